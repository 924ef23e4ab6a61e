#include "orders/kitchen.h"

#include "checkout/tablerows.h"
#include "core/ayarmodul.h"
#include "core/db/database.h"
#include "core/db/writebatch.h"
#include "core/db/writeowner.h"
#include "core/settingskeys.h"
#include "orders/tablemap.h"
#include "orders/tableorders.h"
#include "platform/money.h"
#include "platform/report/printer.h"
#include "platform/report/report.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <limits>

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

// The order's lines in the state that belong to kitchens 1 to 5, after `lead`.
db::Bound kitchenLines(const QString &lead, const QString &order, const QString &state)
{
    QVariantList values{order.trimmed(), state};
    for (const QString &kitchen : kitchenNames())
        values << kitchen;
    return {lead + QStringLiteral(" WHERE masa = ? AND durum = ? AND hazirlanis IN (%1)").arg(placeholders(kKitchens)),
            values};
}

// The read of an order's kitchen lines in the state, every column, for
// their tickets.
db::Bound ticketRead(const db::Dialect &dialect, const QString &order, const QString &state)
{
    QStringList columns;
    for (const QString &column : orderLineColumns())
        columns << (column == QLatin1String("Not") ? QStringLiteral("\"Not\"") : column);
    db::Bound read =
        kitchenLines(QStringLiteral("SELECT %1 FROM masalar").arg(columns.join(QStringLiteral(", "))), order, state);
    read.sql += QStringLiteral(" ORDER BY hazirlanis, ") + dialect.insertionOrder();
    return read;
}

// How one kitchen's ticket went: printed when no reason is given.
struct TicketAnswer {
    std::optional<QString> reason;
    // Handed over but not confirmed by the print server: it may yet print.
    bool unconfirmed = false;
};

// The ticket of one kitchen. It goes to the kitchen's queue, or to the
// system's default printer when that queue does not exist.
TicketAnswer printTicket(const report::DataTable &lines, int kitchen, const QString &printer)
{
    report::Report ticket;
    if (!ticket.loadFromFile(ticketTemplate(kitchen)))
        return {ticket.errorString()};
    ticket.setDataSet(kDataSet, lines);
    if (!ticket.prepare())
        return {ticket.errorString()};
    const report::PrintOutcome outcome = ticket.print(printer.trimmed());
    if (outcome == report::PrintOutcome::Printed)
        return {};
    if (printer.trimmed().isEmpty())
        return {ticket.errorString() + QStringLiteral(" (%1 ayarı boş)").arg(settings::key::KitchenPrinter(kitchen)),
                outcome == report::PrintOutcome::Unconfirmed};
    return {ticket.errorString(), outcome == report::PrintOutcome::Unconfirmed};
}

// How the lines of a ticket that did not print stand.
enum class Unprinted {
    WaitingAgain,  // back to waiting: the next send prints them
    LeftMarked,    // putting them back failed: a later send asks about them
    MayHaveReached,  // the print server did not confirm the ticket: asked about too
    Gone,          // another till closed or changed them meanwhile
    NotKept,       // a counter order, whose rows go with its send
};

// The rows of one kitchen that the send marked, settled once its ticket
// was handed over: sent when it printed, waiting again when it did not; a
// counter order's go either way. How many there were, or nothing when the
// database did not take it.
std::optional<qsizetype> settle(QSqlDatabase &database, const SentLines &sent, int kitchen, bool printed)
{
    const QString where = QStringLiteral(" WHERE masa = ? AND durum = ? AND hazirlanis = ? RETURNING masa");
    const QVariantList keys{sent.order, sent.mark, kitchenName(kitchen)};
    const db::Bound statement =
        sent.kept ? db::Bound{QStringLiteral("UPDATE masalar SET durum = ?") + where,
                              QVariantList{printed ? kSent : kWaiting} + keys}
                  : db::Bound{QStringLiteral("DELETE FROM masalar") + where, keys};
    QSqlQuery query(database);
    QString error;
    if (!db::exec(query, statement.sql, statement.values, &error)) {
        qWarning("%s", qUtf8Printable(error));
        return std::nullopt;
    }
    qsizetype rows = 0;
    while (query.next())
        ++rows;
    return rows;
}

core::Result resultOf(const QList<Failure> &failures, Unprinted unprinted)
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
    case Unprinted::LeftMarked:
        lines << whose + QStringLiteral(" satırları geri alınamadı: bir sonraki gönderimde ya da masa açılınca "
                                        "yeniden gönderilip gönderilmeyecekleri sorulacak.");
        break;
    case Unprinted::MayHaveReached:
        lines << whose + QStringLiteral(" fişi yazdırılmış olabilir: satırları bir sonraki gönderimde ya da masa "
                                        "açılınca yeniden gönderilip gönderilmeyecekleri sorulacak.");
        break;
    case Unprinted::Gone:
        lines << whose + QStringLiteral(" satırları bu arada başka bir kasada kapatıldı ya da değişti: siparişi "
                                        "mutfağa elden bildirin.");
        break;
    case Unprinted::NotKept:
        lines << whose + QStringLiteral(" satırları tezgâh siparişiydi ve yeniden gönderilemez: siparişi mutfağa elden "
                                        "bildirin.");
        break;
    }
    // Each line already carries the printer's or the database's reason.
    return core::Result::failed(QString(), lines.join(QLatin1Char('\n')));
}

// The number of a send, out of its mark.
std::optional<qint64> sendNumberOf(const QString &state)
{
    if (!isBeingPrinted(state))
        return std::nullopt;
    bool ok = false;
    const qint64 number = state.mid(kBeingPrinted.size() + 1).toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// An order number of a table of the map: its rows stay once sent.
bool isTableOrder(const QString &order)
{
    bool ok = false;
    const int table = order.trimmed().toInt(&ok);
    return ok && table >= 0 && table < kTableCount;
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
    return ticketRead(dialect, order, kWaiting);
}

db::Bound markPrinting(const QString &order, const QString &mark)
{
    db::Bound statement = kitchenLines(QStringLiteral("UPDATE masalar SET durum = ?"), order, kWaiting);
    statement.values.prepend(mark);
    return statement;
}

SendOwner::SendOwner(QSqlDatabase database) : m_database(std::move(database)) {}

SendOwner::~SendOwner() = default;

bool SendOwner::take()
{
    // A number no running program holds: another send's, busy, is passed over.
    constexpr int kTries = 5;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        m_number = QRandomGenerator::system()->bounded(1, std::numeric_limits<qint32>::max());
        m_owner = std::make_unique<db::WriteOwner>(m_database, db::WriteOwner::Of::KitchenSend, m_number);
        if (m_owner->take())
            return true;
    }
    m_owner.reset();
    return false;
}

QString SendOwner::mark() const
{
    return kBeingPrinted + QLatin1Char(' ') + QString::number(m_number);
}

PrintAnswer printWaiting(QSqlDatabase &database, const SentLines &sent)
{
    PrintAnswer outcome;
    const db::Dialect dialect = db::Dialect::of(database);
    Unprinted unprinted = sent.kept ? Unprinted::WaitingAgain : Unprinted::NotKept;
    QString serverAway;
    for (int kitchen = 1; kitchen <= kKitchens; ++kitchen) {
        const report::DataTable lines = linesOf(sent.lines, kitchen, dialect);
        if (lines.rows.isEmpty())
            continue;
        const QString printer = printerOf(kitchen);
        const TicketAnswer ticket = serverAway.isEmpty() ? printTicket(lines, kitchen, printer) : TicketAnswer{serverAway};
        const std::optional<QString> &reason = ticket.reason;
        // A server that stalls on one ticket is not waited for again.
        if (reason && (*reason == report::why::serverUnreachable() || ticket.unconfirmed))
            serverAway = report::why::serverUnreachable();
        if (ticket.unconfirmed) {
            // It may have reached the kitchen: its lines stay marked for
            // the waiter to settle once this send ends.
            outcome.failures.append({kitchen, printer, *reason});
            unprinted = Unprinted::MayHaveReached;
            continue;
        }
        const std::optional<qsizetype> settled = settle(database, sent, kitchen, !reason);
        if (!reason) {
            outcome.printed.append(kitchen);
            continue;
        }
        outcome.failures.append({kitchen, printer, *reason});
        if (!sent.kept)
            continue;
        if (!settled && unprinted != Unprinted::MayHaveReached)
            unprinted = Unprinted::LeftMarked;
        else if (*settled < lines.rows.size() && unprinted == Unprinted::WaitingAgain)
            unprinted = Unprinted::Gone;
    }
    outcome.result = resultOf(outcome.failures, unprinted);
    return outcome;
}

std::optional<QList<LeftSend>> leftSends(QSqlDatabase &database, QString *error)
{
    const bool server = db::Dialect::of(database).isServer();
    db::Bound read{QStringLiteral("SELECT masa, durum, masa2, hazirlanis, urun, miktar FROM masalar WHERE durum LIKE ?"),
                   {kBeingPrinted + QStringLiteral(" %")}};
    if (server) {
        // The send's number stands after the mark's word.
        const db::Bound gone = db::WriteOwner::goneOnServer(
            db::WriteOwner::Of::KitchenSend, QStringLiteral("SUBSTR(durum, %1)").arg(kBeingPrinted.size() + 2));
        read.sql += QStringLiteral(" AND ") + gone.sql;
        read.values += gone.values;
    }
    read.sql += QStringLiteral(" ORDER BY masa, durum, hazirlanis, ") + db::Dialect::of(database).insertionOrder();
    QSqlQuery query(database);
    if (!db::exec(query, read.sql, read.values, error))
        return std::nullopt;
    QList<LeftSend> left;
    while (query.next()) {
        const QString order = query.value(0).toString().trimmed();
        const QString mark = query.value(1).toString().trimmed();
        if (left.isEmpty() || left.last().order != order || left.last().mark != mark) {
            const std::optional<qint64> number = sendNumberOf(mark);
            // SQLite's owners are lock files beside it.
            if (!number
                || (!server && !db::WriteOwner::goneLocally(database, db::WriteOwner::Of::KitchenSend, *number)))
                continue;
            LeftSend send;
            send.order = order;
            send.mark = mark;
            send.kept = isTableOrder(order);
            const QString caption = query.value(2).toString().trimmed();
            send.orderName = send.kept ? (caption.isEmpty() ? tablemap::tableLabel(order.toInt()) : caption)
                                       : QStringLiteral("Sipariş No %1").arg(order);
            left.append(send);
        }
        left.last().lines.append({query.value(3).toString().trimmed(), query.value(4).toString().trimmed(),
                                  Quantity::fromStored(query.value(5).toDouble()).text()});
    }
    return left;
}

QString leftSendQuestion(const LeftSend &left)
{
    QStringList told{
        QStringLiteral("%1: mutfak fişi yazdırılırken gönderim yarıda kaldı (program kapandı ya da veritabanı "
                       "bağlantısı koptu). Şu satırlar mutfağa ulaşmamış olabilir:")
            .arg(left.orderName)};
    QString kitchen;
    QStringList dishes;
    const auto tellKitchen = [&] {
        if (!dishes.isEmpty())
            told << QStringLiteral("%1: %2").arg(kitchen, dishes.join(QStringLiteral(", ")));
        dishes.clear();
    };
    for (const LeftSend::Line &line : left.lines) {
        if (line.kitchen != kitchen) {
            tellKitchen();
            kitchen = line.kitchen;
        }
        dishes << QStringLiteral("%1 × %2").arg(line.name, line.quantity);
    }
    tellKitchen();
    told << QStringLiteral("Mutfağa sorun: bu satırlar mutfağa yeniden gönderilsin mi?")
         << QStringLiteral("EVET: fişleri yeniden yazdırılır. HAYIR: mutfağa ulaşmış sayılır, yazdırılmaz.");
    return told.join(QLatin1Char('\n'));
}

PrintAnswer sendAgain(QSqlDatabase &database, const LeftSend &left)
{
    PrintAnswer answer;
    const auto failed = [&answer, &left](const QString &error) {
        answer.result = core::Result::failed(
            error, QStringLiteral("%1 satırları mutfağa yeniden gönderilemedi; yeniden deneyin.").arg(left.orderName));
        return answer;
    };
    SendOwner owner(database);
    if (!owner.take())
        return failed(QStringLiteral("mutfak gönderimi kilidi alınamadı"));
    // Taken over under this send's mark while still as they were left, in
    // one transaction: a till that settled them first leaves none.
    SentLines sent;
    sent.order = left.order;
    sent.mark = owner.mark();
    sent.kept = left.kept;
    db::WriteBatch batch(database, checkout::tablerows::kTableRows);
    db::Bound takeOver = kitchenLines(QStringLiteral("UPDATE masalar SET durum = ?"), left.order, left.mark);
    takeOver.values.prepend(sent.mark);
    if (!batch.read(ticketRead(db::Dialect::of(database), left.order, left.mark), &sent.lines) || !batch.add(takeOver)
        || !batch.commit())
        return failed(batch.error().text());
    if (sent.lines.isEmpty())
        return answer;
    return printWaiting(database, sent);
}

core::Result markReached(QSqlDatabase &database, const LeftSend &left)
{
    const db::Bound settleAll =
        left.kept ? db::Bound{QStringLiteral("UPDATE masalar SET durum = ? WHERE masa = ? AND durum = ?"),
                              {kSent, left.order, left.mark}}
                  : db::Bound{QStringLiteral("DELETE FROM masalar WHERE masa = ? AND durum = ?"), {left.order, left.mark}};
    QString error;
    if (!db::run(database, settleAll, &error))
        return core::Result::failed(error, QStringLiteral("Satırlar mutfağa ulaşmış olarak kaydedilemedi; yeniden deneyin."));
    return core::Result::done();
}

}  // namespace orders::kitchen
