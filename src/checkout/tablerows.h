#pragma once

#include "core/database.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <optional>

// The stored lines of an open table order (masalar). What a till loaded of
// them is kept as a version: a save, a cancel or a posting of the table goes
// ahead only while the rows are as that till loaded them, so two tills never
// double, drop or post one table's lines twice.
namespace checkout::tablerows {

inline const QString kChangedElsewhere = QStringLiteral("Masa başka bir kasada değişti, yeniden yükleyin");

// The columns a version covers, to lead a SELECT on masalar: whatever a
// save, a move or a merge changes. The kitchen state and the bill mark are
// left out: printing changes them without changing the order. Each is read
// as text, so a version reads the same whichever way its rows come.
QString versionColumns();
inline constexpr int kVersionColumns = 12;
// Where the opening time stands among them.
inline constexpr int kOpenedAtColumn = 7;

// The version of the rows read with versionColumns() in front, in any order;
// empty for a table without rows.
class Version {
public:
    void add(const QSqlQuery &query);
    void add(const QVariantList &row);
    QString text() const;

private:
    QStringList m_rows;
};

// The version of the table's rows as they are stored now; *openedAt gets
// the opening time of the last row read, when asked.
std::optional<QString> storedVersion(const QSqlDatabase &database, const QString &table, QString *error,
                                     QString *openedAt = nullptr);

enum class Check { Unchanged, Changed, Failed };

// The read of the table's rows that storedVersion() runs, for a caller that
// sends it in a batch, and the check of the rows it gave.
db::Bound versionRead(db::Engine engine, const QString &table);
Check checkOf(const QList<QVariantList> &rows, const QString &loaded);

// Inside the caller's transaction (begun for writing): makes other tills'
// writers of masalar wait until it ends, then compares the table's rows
// with the version loaded.
Check lockAndCheck(QSqlDatabase &database, const QString &table, const QString &loaded, QString *error,
                   QString *openedAt = nullptr);

}  // namespace checkout::tablerows
