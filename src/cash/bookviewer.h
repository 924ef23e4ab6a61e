#pragma once

#include "books/moneybooks.h"
#include "core/backgroundrunner.h"
#include "core/result.h"
#include "core/grid/gridcolumn.h"

#include <QDateTime>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <optional>

// What the book viewers show of one money book over a period: the rows, the
// balance carried over from before the period, the period's totals and the
// balance of the whole book; and their manual entries.
namespace cash::viewer {

// From the first moment to the last one, both shown to the second and both
// included: the half-open range [from, to + 1 s) of the stored times.
struct Period {
    QDateTime from;
    QDateTime to;
};

struct Figures {
    Money carriedOver;  // devreden: every row before the period
    Money in;           // gg: GELEN of the period's rows
    Money out;          // cc: ÇIKAN of the period's rows
    Money balance;      // kasatoplami: the whole book
};

// All four figures in one pass over the book; empty with *error (the
// engine's reason) on failure.
std::optional<Figures> figures(const QSqlDatabase &database, books::Book book, const Period &period,
                               QString *error = nullptr);

// The same on a thread of its own, through a connection of its own to the
// database (a kept one to the server, a new one to the file): the screen's
// list is not held up by them. A later read overtakes one under way, whose
// figures are then never reported.
class FiguresReader : public QObject {
    Q_OBJECT
public:
    explicit FiguresReader(QObject *parent = nullptr);

    // `database`: a connection of this thread to the database read.
    void read(const QSqlDatabase &database, books::Book book, const Period &period);
    // A read is under way, overtaken or not.
    bool isReading() const { return m_runner.isPending(); }

signals:
    void figuresRead(const cash::viewer::Figures &figures);
    void failed(const QString &reason);

private:
    // Waits for the reads under way when it goes: they report to this object.
    background::Runner m_runner;
};

// The statement listing the period's rows, newest first, with its bound
// values; columns id, tarih, islem, aciklama, gelen, cıkan, satisiyapan, fisno,
// an amount of 0 read as none (an empty cell).
QString listSql(books::Book book);
QVariantList listValues(const Period &period);
// The list grid's columns over those of listSql: the key hidden first.
grid::Columns listColumns();

enum class Direction { Add, TakeOut };  // "EKLE", "ÇIKAR"

struct Entry {
    Direction direction = Direction::Add;
    QString note;        // aciklama
    QString amountText;  // toplam, with the decimal comma
    QString user;
    QDateTime at;
};

// A manual "Vriman" row into the cash or POS book. Refused with "Açıklama
// Giriniz" for an empty note (checked first) and "Toplam Sayı Giriniz" for
// an amount that is no number; done with the book's saved message.
core::Result book(QSqlDatabase &database, books::Book book, const Entry &entry);

}  // namespace cash::viewer
