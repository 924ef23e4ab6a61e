#include "orders/kitchen.h"

#include "core/ayarmodul.h"
#include "core/db/database.h"
#include "core/settingskeys.h"
#include "orders/tableorders.h"
#include "platform/report/report.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace orders::kitchen {

namespace {

const QString kDataSet = QStringLiteral("masalar");

// What each column of a waiting line holds, as its ticket is given it.
db::Dialect::AnswerKind kindOf(const QString &column)
{
    using Kind = db::Dialect::AnswerKind;
    static const QStringList real{QStringLiteral("miktar"), QStringLiteral("fiyat"), QStringLiteral("toplam"),
                                  QStringLiteral("gelis"), QStringLiteral("gercektutar")};
    static const QStringList whole{QStringLiteral("urunno"), QStringLiteral("hesapfisi"), QStringLiteral("fisno")};
    if (real.contains(column))
        return Kind::Real;
    if (whole.contains(column))
        return Kind::Whole;
    return column == QLatin1String("tarih") ? Kind::Moment : Kind::Text;
}

// The lines of one kitchen, as its ticket gets them: typed as the driver
// gives a query's values.
report::DataTable linesOf(const QList<QVariantList> &waiting, int kitchen, const db::Dialect &dialect)
{
    report::DataTable table;
    table.columns = orderLineColumns();
    static const qsizetype place = orderLineColumns().indexOf(QStringLiteral("hazirlanis"));
    for (const QVariantList &row : waiting) {
        if (row.value(place).toString() != kitchenName(kitchen))
            continue;
        QVariantList values;
        for (qsizetype column = 0; column < table.columns.size(); ++column)
            values << dialect.batchValue(row.value(column), kindOf(table.columns[column]));
        table.rows.append(values);
    }
    return table;
}

QStringList kitchenNames()
{
    QStringList names;
    for (int kitchen = 1; kitchen <= kKitchens; ++kitchen)
        names << kitchenName(kitchen);
    return names;
}

QString placeholders(qsizetype count)
{
    return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", "));
}

// The order's lines that wait for kitchens 1 to 5, after `lead`.
db::Bound waitingLines(const QString &lead, const QString &order)
{
    QVariantList values{order.trimmed(), kWaiting};
    for (const QString &kitchen : kitchenNames())
        values << kitchen;
    return {lead + QStringLiteral(" WHERE masa = ? AND durum = ? AND hazirlanis IN (%1)").arg(placeholders(kKitchens)),
            values};
}

// The lines of the kitchens whose tickets did not print, where the send
// marked them, go back from sent to waiting, so that the next send prints
// them; a row rewritten since is another till's and is left alone. False
// when the database did not take it.
bool returnToWaiting(QSqlDatabase &database, const QList<QVariantList> &marked, const QList<Failure> &failures,
                     QString *error)
{
    QStringList failed;
    for (const Failure &failure : failures)
        failed << kitchenName(failure.kitchen);
    QVariantList values{kWaiting, kSent};
    for (const QVariantList &row : marked) {
        if (failed.contains(row.value(0).toString()))
            values << row.value(1);
    }
    if (values.size() == 2)
        return true;
    const db::Dialect dialect = db::Dialect::of(database);
    const QString rowPlace = dialect.rowPlace();
    return db::run(database,
                   {QStringLiteral("UPDATE masalar SET durum = ? WHERE durum = ? AND %1 IN (%2)")
                        .arg(dialect.insertionOrder(), QStringList(values.size() - 2, rowPlace).join(", ")),
                    values},
                   error);
}

// The ticket of one kitchen; the reason when it did not print. It goes to
// the kitchen's queue, or to the system's default printer when that queue
// does not exist.
std::optional<QString> printTicket(const report::DataTable &lines, int kitchen, const QString &printer)
{
    report::Report ticket;
    if (!ticket.loadFromFile(ticketTemplate(kitchen)))
        return ticket.errorString();
    ticket.setDataSet(kDataSet, lines);
    if (!ticket.prepare())
        return ticket.errorString();
    if (ticket.print(printer.trimmed()) == report::PrintOutcome::Printed)
        return std::nullopt;
    if (printer.trimmed().isEmpty())
        return ticket.errorString() + QStringLiteral(" (%1 ayarı boş)").arg(settings::key::KitchenPrinter(kitchen));
    return ticket.errorString();
}

// How the lines of a ticket that did not print stand.
enum class Unprinted {
    WaitingAgain,  // back to waiting: the next send prints them
    MarkedSent,    // putting them back failed: they stay marked sent
    NotKept,       // a counter order, whose rows went with its send
};

core::Result resultOf(const QList<Failure> &failures, Unprinted unprinted, const QString &markError)
{
    if (failures.isEmpty())
        return core::Result::done();
    QStringList lines;
    for (const Failure &failure : failures) {
        const QString printer = failure.printer.trimmed().isEmpty() ? QString() : QStringLiteral(" (%1)").arg(failure.printer);
        lines << QStringLiteral("%1 siparişi yazdırılamadı%2: %3").arg(kitchenName(failure.kitchen), printer, failure.reason);
    }
    const QString whose = failures.size() == 1 ? QStringLiteral("Bu mutfağın") : QStringLiteral("Bu mutfakların");
    switch (unprinted) {
    case Unprinted::WaitingAgain:
        lines << whose + QStringLiteral(" satırları HAZIRLANIYOR olarak bekliyor; yazıcıyı düzeltip siparişi yeniden gönderin.");
        break;
    case Unprinted::MarkedSent:
        lines << whose + QStringLiteral(" satırları gönderilmiş olarak kaydedildi ve yeniden gönderilince yazdırılmaz: "
                                        "siparişi mutfağa elden bildirin.");
        qWarning("%s", qUtf8Printable(markError));
        break;
    case Unprinted::NotKept:
        lines << whose + QStringLiteral(" satırları tezgâh siparişiydi ve yeniden gönderilemez: siparişi mutfağa elden "
                                        "bildirin.");
        break;
    }
    // Each line already carries the printer's or the database's reason.
    return core::Result::failed(QString(), lines.join(QLatin1Char('\n')));
}

}  // namespace

QString kitchenName(int kitchen)
{
    return QStringLiteral("MUTFAK %1").arg(kitchen);
}

QString ticketTemplate(int kitchen)
{
    return QStringLiteral("mutfak%1.fr3").arg(kitchen);
}

QString printerOf(int kitchen)
{
    return ayarmodul::ReadProgramSetting(settings::key::KitchenPrinter(kitchen));
}

db::Bound waitingRead(const db::Dialect &dialect, const QString &order)
{
    QStringList columns;
    for (const QString &column : orderLineColumns())
        columns << (column == QLatin1String("Not") ? QStringLiteral("\"Not\"") : column);
    const QString rowPlace = dialect.insertionOrder();
    db::Bound read = waitingLines(
        QStringLiteral("SELECT %1, %2 FROM masalar").arg(columns.join(QStringLiteral(", ")), rowPlace), order);
    read.sql += QStringLiteral(" ORDER BY hazirlanis, ") + rowPlace;
    return read;
}

db::Bound markSent(const db::Dialect &dialect, const QString &order)
{
    db::Bound mark = waitingLines(QStringLiteral("UPDATE masalar SET durum = ?"), order);
    mark.sql += QStringLiteral(" RETURNING hazirlanis, ") + dialect.insertionOrder();
    mark.values.prepend(kSent);
    return mark;
}

PrintAnswer printWaiting(QSqlDatabase &database, const SentLines &sent)
{
    PrintAnswer outcome;
    const db::Dialect dialect = db::Dialect::of(database);
    for (int kitchen = 1; kitchen <= kKitchens; ++kitchen) {
        const report::DataTable lines = linesOf(sent.lines, kitchen, dialect);
        if (lines.rows.isEmpty())
            continue;
        const QString printer = printerOf(kitchen);
        if (const std::optional<QString> reason = printTicket(lines, kitchen, printer)) {
            outcome.failures.append({kitchen, printer, *reason});
            continue;
        }
        outcome.printed.append(kitchen);
    }
    QString markError;
    const Unprinted unprinted = !sent.kept ? Unprinted::NotKept
                              : returnToWaiting(database, sent.marked, outcome.failures, &markError)
                                  ? Unprinted::WaitingAgain
                                  : Unprinted::MarkedSent;
    outcome.result = resultOf(outcome.failures, unprinted, markError);
    return outcome;
}

}  // namespace orders::kitchen
