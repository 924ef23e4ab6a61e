#include "orders/kitchen.h"

#include "core/ayarmodul.h"
#include "core/database.h"
#include "core/settingskeys.h"
#include "platform/report/report.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace orders::kitchen {

namespace {

const QString kDataSet = QStringLiteral("masalar");

// The waiting lines of one kitchen, as the ticket gets them: every column.
std::optional<report::DataTable> waitingLines(const QSqlDatabase &database, const QString &order, int kitchen,
                                              QString *error)
{
    QSqlQuery query(database);
    if (!db::exec(query,
                  QStringLiteral("SELECT * FROM masalar WHERE masa = ? AND durum = ? AND hazirlanis = ? ORDER BY ")
                      + db::Dialect::of(database).insertionOrder(),
                  {order, kWaiting, kitchenName(kitchen)})) {
        *error = query.lastError().text();
        return std::nullopt;
    }
    return report::readQuery(query, error);
}

bool markSent(QSqlDatabase &database, const QString &order, int kitchen, QString *error)
{
    QSqlQuery query(database);
    if (db::exec(query, QStringLiteral("UPDATE masalar SET durum = ? WHERE masa = ? AND durum = ? AND hazirlanis = ?"),
                 {kSent, order, kWaiting, kitchenName(kitchen)}))
        return true;
    *error = query.lastError().text();
    return false;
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

core::Result resultOf(const QList<Failure> &failures)
{
    if (failures.isEmpty())
        return core::Result::done();
    QStringList lines;
    for (const Failure &failure : failures) {
        const QString printer = failure.printer.trimmed().isEmpty() ? QString() : QStringLiteral(" (%1)").arg(failure.printer);
        lines << QStringLiteral("%1 siparişi yazdırılamadı%2: %3").arg(kitchenName(failure.kitchen), printer, failure.reason);
    }
    lines << (failures.size() == 1 ? QStringLiteral("Bu mutfağın") : QStringLiteral("Bu mutfakların"))
                 + QStringLiteral(" satırları HAZIRLANIYOR olarak bekliyor; yazıcıyı düzeltip siparişi yeniden gönderin.");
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

Outcome printWaiting(QSqlDatabase &database, const QString &order)
{
    Outcome outcome;
    const QString number = order.trimmed();
    for (int kitchen = 1; kitchen <= kKitchens; ++kitchen) {
        QString error;
        const std::optional<report::DataTable> lines = waitingLines(database, number, kitchen, &error);
        const QString printer = printerOf(kitchen);
        if (!lines) {
            outcome.failures.append({kitchen, printer, error});
            continue;
        }
        if (lines->rows.isEmpty())
            continue;
        if (const std::optional<QString> reason = printTicket(*lines, kitchen, printer)) {
            outcome.failures.append({kitchen, printer, *reason});
            continue;
        }
        // The ticket is out: a failed mark only means it may print again.
        markSent(database, number, kitchen, &error);
        outcome.printed.append(kitchen);
    }
    outcome.result = resultOf(outcome.failures);
    return outcome;
}

}  // namespace orders::kitchen
