/*
 * Reads a money book's totals and row list for a period, and books manual additions and
 * withdrawals. The totals come from one SQL statement shared by the blocking figures() and the
 * background FiguresReader, and both pass its single row through figuresOf(), so they agree on
 * values and errors. The list is supplied as SQL, values and columns for a grid to run. A manual
 * entry is checked first and then appended as one book row in its own transaction, with no journal
 * row.
 */
#include "cash/bookviewer.h"

#include "core/db/database.h"
#include "core/db/rowreader.h"

#include <memory>

namespace cash::viewer {

namespace {

// The end is moved one second on because the queries compare with tarih < ?. A period ending at
// 23:59:59 gets the bound 00:00:00 of the next day, so rows within that last second still count.
QVariantList rangeValues(const Period &period)
{
    return {db::toDb(period.from), db::toDb(period.to.addSecs(1))};
}

struct Statement {
    QString sql;
    QVariantList values;
};

// Four sums in one pass over the table: the balance before the period, the period's gelen and
// cıkan, and the balance of the whole book, which ignores the period's end.
Statement figuresStatement(books::Book book, const Period &period)
{
    // The five placeholders take from, then from and to twice; their order must follow the SQL
    // text.
    const QVariantList range = rangeValues(period);
    return {QStringLiteral("SELECT SUM(CASE WHEN tarih < ? THEN farkbakiye ELSE 0 END),"
                           " SUM(CASE WHEN tarih >= ? AND tarih < ? THEN gelen ELSE 0 END),"
                           " SUM(CASE WHEN tarih >= ? AND tarih < ? THEN cıkan ELSE 0 END),"
                           " SUM(farkbakiye) FROM %1")
                .arg(books::tableOf(book)),
            QVariantList{range.at(0)} + range + range};
}

// SUM over an empty table is NULL, which storedSum turns into 0.
Money sumOf(const db::Cell &cell)
{
    return books::storedSum(cell.toVariant());
}

// The figures from the statement's one row; the reason when there is none.
std::optional<Figures> figuresOf(db::RowReader &rows, QString *error)
{
    // Writes through error unchecked, so callers must pass a valid pointer.
    if (!rows.next()) {
        *error = db::failureReason(rows.failed() ? rows.error() : QStringLiteral("toplam satırı gelmedi."));
        return std::nullopt;
    }
    const Figures read{sumOf(rows.cell(0)), sumOf(rows.cell(1)), sumOf(rows.cell(2)), sumOf(rows.cell(3))};
    // Read to its end: a statement left unread is cancelled on the server.
    while (rows.next()) {
    }
    return read;
}

}  // namespace

std::optional<Figures> figures(const QSqlDatabase &database, books::Book book, const Period &period, QString *error)
{
    const Statement statement = figuresStatement(book, period);
    db::RowReader rows(database, statement.sql, statement.values);
    // A local string stands in because figuresOf needs a target even when the caller gave none. On
    // success the caller's error is set to empty.
    QString reason;
    std::optional<Figures> read = figuresOf(rows, &reason);
    if (error)
        *error = reason;
    return read;
}

FiguresReader::FiguresReader(QObject *parent) : QObject(parent) {}

void FiguresReader::read(const QSqlDatabase &database, books::Book book, const Period &period)
{
    struct Outcome {
        std::optional<Figures> figures;
        QString reason;
    };
    // Shared by both callbacks: the first fills it in while reading, the second turns it into a
    // signal. The shared pointer keeps it alive until both are done with it.
    auto outcome = std::make_shared<Outcome>();
    // Captures the connection's name, not the connection, since Qt allows a connection to be used
    // only in the thread that owns it. The statement is built here, before the work starts.
    m_runner.start(
        [source = database.connectionName(), statement = figuresStatement(book, period), outcome](background::Runner::Run) {
            // One reader: the statement is read whole on the lead's connection.
            db::PartedRead::Plan whole;
            whole.readers = 1;
            const QString failure = db::PartedRead::read(
                source, statement.sql, statement.values, whole,
                [&outcome](db::RowReader &rows, const db::PartedRead::Part &) {
                    outcome->figures = figuresOf(rows, &outcome->reason);
                    // Handing the reason back reports a missing totals row as a failure of the
                    // read.
                    return outcome->figures ? QString() : outcome->reason;
                },
                {});
            if (!failure.isEmpty())
                outcome->reason = db::failureReason(failure);
        },
        [this, outcome] {
            if (outcome->figures)
                emit figuresRead(*outcome->figures);
            else
                emit failed(outcome->reason);
        });
}

// A zero gelen or cıkan is returned as NULL. Ordering by id as well keeps rows of the same moment
// in a fixed order, the highest id first.
QString listSql(books::Book book)
{
    return QStringLiteral("SELECT id, tarih, islem, aciklama, CASE WHEN gelen = 0 THEN NULL ELSE gelen END AS gelen,"
                          " CASE WHEN cıkan = 0 THEN NULL ELSE cıkan END AS cıkan, satisiyapan, fisno FROM %1"
                          " WHERE tarih >= ? AND tarih < ? ORDER BY tarih DESC, id DESC")
        .arg(books::tableOf(book));
}

// Two values, in the order of the two placeholders in listSql().
QVariantList listValues(const Period &period)
{
    return rangeValues(period);
}

grid::Columns listColumns()
{
    using grid::ValueKind;
    const QString amount = QStringLiteral("###0.00");
    return {grid::Column("id", "ıd", ValueKind::Number, 40),
            grid::Column("tarih", "TARİH", ValueKind::DateTime, 160),
            grid::Column("islem", "İŞLEM", ValueKind::Text, 90),
            grid::Column("aciklama", "AÇIKLAMA", ValueKind::Text, 320),
            grid::Column("gelen", "GELEN", ValueKind::Money, 100).formatted(amount),
            grid::Column("cıkan", "ÇIKAN", ValueKind::Money, 100).formatted(amount),
            grid::Column("satisiyapan", "PERSONEL", ValueKind::Text, 110),
            grid::Column("fisno", "FİŞ NO", ValueKind::Text, 80)};
}

// Both refusals come before the transaction, so invalid input does not touch the database.
core::Result book(QSqlDatabase &database, books::Book book, const Entry &entry)
{
    if (entry.note.isEmpty())
        return core::Result::refused(QStringLiteral("Açıklama Giriniz"));
    const std::optional<Money> amount = Money::parse(entry.amountText, typedfigure::Sign::NotBelowZero);
    if (!amount)
        return core::Result::refused(
            Money::refusal(entry.amountText, QStringLiteral("Toplam Sayı Giriniz"), typedfigure::Sign::NotBelowZero));

    const bool adding = entry.direction == Direction::Add;
    // Taking out 25 gives in 0 and out 25, so the balance falls by 25. The typed amount stays
    // unsigned; the direction alone picks the side.
    books::BookRow row{entry.at, books::kind::Transfer, adding ? *amount : Money(), adding ? Money() : *amount,
                entry.user, books::reference::Manual, entry.note};
    QString error;
    db::Transaction transaction(database);
    const bool written = books::appendBookRow(database, book, row, &error);
    const QString prefix = book == books::Book::Card ? QStringLiteral("POS") : QStringLiteral("KASA");
    return core::finish(database, transaction, written, error,
                         prefix + (adding ? QStringLiteral(" EKLEME YAPILDI") : QStringLiteral(" ÇIKIŞ YAPILDI")));
}

}  // namespace cash::viewer
