/*
 * Prints an order's waiting kitchen lines, one ticket per kitchen, and keeps their state in
 * `masalar` in step with what was printed. A send takes a SendOwner, moves the lines from waiting
 * to a mark bearing the owner's number, and commits; printWaiting() then prints from the lines
 * read in memory, and settle() moves them on to sent, back to waiting or to an unconfirmed mark,
 * or deletes them for a counter order. If the program stops in between, the mark stays behind
 * without its owner. leftSends() finds such lines, leftSendQuestion() words the question, and
 * sendAgain() or markReached() carries out the answer.
 */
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

// The tickets' report templates get their lines under this name, so it has to agree with the name
// used inside them.
const QString kDataSet = QStringLiteral("masalar");

// What each column of a waiting line holds, as its ticket is given it.
db::Dialect::AnswerKind kindOf(const QString &column)
{
    using Kind = db::Dialect::AnswerKind;
    // Types are chosen by column name, and what is listed nowhere is text. A numeric or date
    // column added to orderLineColumns() has to be added here too, or its ticket gets it as text.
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
    // Rows are read by position, so they must hold the columns in the order of orderLineColumns(),
    // which is the order ticketRead() selects them in.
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

// The order matters: settle() and leftSends() turn a name back into its number as its index plus
// one, so "MUTFAK 1" has to come first.
QStringList kitchenNames()
{
    QStringList names;
    for (int kitchen = 1; kitchen <= kKitchens; ++kitchen)
        names << kitchenName(kitchen);
    return names;
}

// Three give "?, ?, ?". Zero gives an empty text and so an empty IN list, which is why settle()
// checks its lists before it builds a counter order's statements.
QString placeholders(qsizetype count)
{
    return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", "));
}

// The order's lines in the state that belong to the kitchens (1 to 5
// unless told), after `lead`.
db::Bound kitchenLines(const QString &lead, const QString &order, const QString &state,
                       const QStringList &kitchens = kitchenNames())
{
    // The values run order, state, kitchens, as in the WHERE below. A lead with a placeholder of
    // its own, such as "SET durum = ?", needs its value put in front of these by the caller.
    QVariantList values{order.trimmed(), state};
    for (const QString &kitchen : kitchens)
        values << kitchen;
    return {lead + QStringLiteral(" WHERE masa = ? AND durum = ? AND hazirlanis IN (%1)").arg(placeholders(kitchens.size())),
            values};
}

// The read of an order's kitchen lines in the state, every column, for
// their tickets.
db::Bound ticketRead(const db::Dialect &dialect, const QString &order, const QString &state,
                     const QStringList &kitchens = kitchenNames())
{
    QStringList columns;
    // NOT is an SQL keyword, so the column of that name has to be quoted.
    for (const QString &column : orderLineColumns())
        columns << (column == QLatin1String("Not") ? QStringLiteral("\"Not\"") : column);
    db::Bound read = kitchenLines(QStringLiteral("SELECT %1 FROM masalar").arg(columns.join(QStringLiteral(", "))), order,
                                  state, kitchens);
    // Sorted by kitchen, then in the order the lines were entered, so a ticket lists the dishes as
    // they were ordered.
    read.sql += QStringLiteral(" ORDER BY hazirlanis, ") + dialect.insertionOrder();
    return read;
}

// How one kitchen's ticket went.
enum class Ticket {
    Printed,
    Failed,
    // Handed over but not confirmed by the print server: it may yet print.
    Unconfirmed,
};

// The defaults mean success, so printTicket() returns an empty answer for a printed ticket.
struct TicketAnswer {
    Ticket ticket = Ticket::Printed;
    QString reason;  // why it did not print
};

// The ticket of one kitchen. It goes to the kitchen's queue, or to the
// system's default printer when that queue does not exist.
TicketAnswer printTicket(const report::DataTable &lines, int kitchen, const QString &printer)
{
    report::Report ticket;
    // A template that does not load or prepare is a plain failure, never unconfirmed: nothing has
    // gone to a printer yet, so its lines can be sent again without printing twice.
    if (!ticket.loadFromFile(ticketTemplate(kitchen)))
        return {Ticket::Failed, ticket.errorString()};
    ticket.setDataSet(kDataSet, lines);
    if (!ticket.prepare())
        return {Ticket::Failed, ticket.errorString()};
    const report::PrintOutcome outcome = ticket.print(printer.trimmed());
    if (outcome == report::PrintOutcome::Printed)
        return {};
    const Ticket failed = outcome == report::PrintOutcome::Unconfirmed ? Ticket::Unconfirmed : Ticket::Failed;
    // With no printer set, the reason also names the empty setting, so the user can see what to
    // fill in.
    if (printer.trimmed().isEmpty())
        return {failed, ticket.errorString() + QStringLiteral(" (%1 ayarı boş)").arg(settings::key::KitchenPrinter(kitchen))};
    return {failed, ticket.errorString()};
}

// What each kitchen's ticket of a send came to.
struct KitchenTicket {
    int kitchen = 0;
    QString printer;
    TicketAnswer answer;
    // How many lines the ticket carried; printWaiting() compares it with the rows settled to
    // notice lines changed by another till.
    qsizetype lines = 0;
};

// The state each kitchen's lines settle in, in one statement: sent where
// the ticket printed, waiting again where it did not, marked unconfirmed
// where the print server did not confirm it; a counter order's go, but for
// the unconfirmed, which stay to be asked about. The kitchens it settled,
// a kitchen for each row; nothing when the database did not take it.
std::optional<QList<int>> settle(QSqlDatabase &database, const SentLines &sent, SendOwner &owner,
                                 const QList<KitchenTicket> &tickets)
{
    // With kitchen 1 printed and kitchen 2 failed, the statement for a table order gets two WHEN
    // parts, with the values "MUTFAK 1", sent, "MUTFAK 2", waiting, and then the order, the mark
    // and the two names again for the WHERE.
    QStringList cases;
    QVariantList states;
    QVariantList settledKitchens;
    QVariantList unconfirmedKitchens;
    for (const KitchenTicket &ticket : tickets) {
        const QString name = kitchenName(ticket.kitchen);
        const Ticket outcome = ticket.answer.ticket;
        if (outcome == Ticket::Unconfirmed)
            unconfirmedKitchens << name;
        else
            settledKitchens << name;
        cases << QStringLiteral("WHEN ? THEN ?");
        states << name
               << (outcome == Ticket::Printed  ? kSent
                   : outcome == Ticket::Failed ? kWaiting
                                               : sent.mark.asUnconfirmed().text());
    }
    // Only rows still under this send's mark are touched, so lines that another till closed or
    // changed during printing are left alone. RETURNING gives a row for each line that was
    // settled.
    const auto of = [&sent](const QVariantList &kitchens) {
        return std::pair{QStringLiteral(" WHERE masa = ? AND durum = ? AND hazirlanis IN (%1) RETURNING hazirlanis")
                             .arg(placeholders(kitchens.size())),
                         QVariantList{sent.order, sent.mark.text()} + kitchens};
    };
    QList<QVariantList> settled;
    QList<QVariantList> unconfirmed;
    db::WriteBatch batch(database, QString());
    bool queued = true;
    if (sent.kept) {
        // The kitchens in the WHERE are the same ones that have a WHEN part. A kitchen without one
        // would fall through the CASE and have its state set to NULL. The CASE values go first
        // because SET stands before WHERE.
        const auto [where, keys] = of(settledKitchens + unconfirmedKitchens);
        queued = batch.read(QStringLiteral("UPDATE masalar SET durum = CASE hazirlanis %1 END").arg(cases.join(QLatin1Char(' ')))
                                + where,
                            states + keys, &settled);
    } else {
        // A counter order's failed lines are deleted along with the printed ones; resultOf() then
        // tells the user to inform the kitchen by hand.
        if (!settledKitchens.isEmpty()) {
            const auto [where, keys] = of(settledKitchens);
            queued = batch.read(QStringLiteral("DELETE FROM masalar") + where, keys, &settled);
        }
        if (queued && !unconfirmedKitchens.isEmpty()) {
            const auto [where, keys] = of(unconfirmedKitchens);
            queued = batch.read(QStringLiteral("UPDATE masalar SET durum = ?") + where,
                                QVariantList{sent.mark.asUnconfirmed().text()} + keys, &unconfirmed);
        }
    }
    // The owner is released in the same batch that settles the lines. Released earlier, it would
    // make lines still under the mark look like an abandoned send to other tills.
    if (!queued || !owner.release(batch) || !batch.commit()) {
        qWarning("%s", qUtf8Printable(batch.error().text()));
        return std::nullopt;
    }
    // Told only after the commit, because until then the release may still come to nothing.
    owner.released();
    // One entry per row, not per kitchen: three lines settled for kitchen 2 give 2, 2, 2, which
    // the caller counts.
    QList<int> kitchens;
    for (const QVariantList &row : std::as_const(settled) + unconfirmed)
        kitchens << kitchenNames().indexOf(row.value(0).toString().trimmed()) + 1;
    return kitchens;
}

// How the lines of the tickets that did not print stand.
enum class Unprinted {
    WaitingAgain,    // back to waiting: the next send prints them
    LeftMarked,      // settling them failed: a later send asks about them
    MayHaveReached,  // the print server did not confirm the ticket: asked about too
    Gone,            // another till closed or changed them meanwhile
    NotKept,         // a counter order, whose rows go with its send
};

// Builds the message from one line per failed ticket, then one sentence on where their lines
// stand, the same for all of them, then a note if printed tickets could not be recorded.
core::Result resultOf(const QList<Failure> &failures, Unprinted unprinted, bool printedLeftMarked)
{
    QStringList lines;
    for (const Failure &failure : failures) {
        const QString printer = failure.printer.trimmed().isEmpty() ? QString() : QStringLiteral(" (%1)").arg(failure.printer);
        lines << QStringLiteral("%1 siparişi yazdırılamadı%2: %3").arg(kitchenName(failure.kitchen), printer, failure.reason);
    }
    const QString whose = failures.size() == 1 ? QStringLiteral("Bu mutfağın") : QStringLiteral("Bu mutfakların");
    if (!failures.isEmpty()) {
        switch (unprinted) {
        case Unprinted::WaitingAgain:
            lines << whose + QStringLiteral(" satırları HAZIRLANIYOR olarak bekliyor; yazıcıyı düzeltip siparişi yeniden "
                                            "gönderin.");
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
            lines << whose + QStringLiteral(" satırları tezgâh siparişiydi ve yeniden gönderilemez: siparişi mutfağa "
                                            "elden bildirin.");
            break;
        }
    }
    // Independent of the failures above: when all tickets printed but settling failed, this is the
    // only line, and the send still counts as failed because the user will be asked about those
    // lines later.
    if (printedLeftMarked)
        lines << QStringLiteral("Yazdırılan mutfak fişleri veritabanına kaydedilemedi: satırları sorulduğunda o "
                                "mutfaklar için HAYIR deyin.");
    if (lines.isEmpty())
        return core::Result::done();
    // Each line already carries the printer's or the database's reason.
    return core::Result::failed(QString(), lines.join(QLatin1Char('\n')));
}

// An order number of a table of the map: its rows stay once sent.
bool isTableOrder(const QString &order)
{
    // The whole text must be a number from 0 up to but not including kTableCount; an empty text,
    // other text or a higher number is a counter order.
    bool ok = false;
    const int table = order.trimmed().toInt(&ok);
    return ok && table >= 0 && table < kTableCount;
}

}  // namespace

// This text is also what `hazirlanis` holds and what the queries compare with, so changing it
// would cut existing rows off from their kitchen.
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
    // Has to run before markPrinting() in the same transaction: afterwards the lines are no longer
    // waiting and this read would find none.
    return ticketRead(dialect, order, kWaiting);
}

db::Bound markPrinting(const QString &order, const KitchenMark &mark)
{
    db::Bound statement = kitchenLines(QStringLiteral("UPDATE masalar SET durum = ?"), order, kWaiting);
    // The mark belongs to the SET, which stands before the WHERE, so its value goes in front.
    statement.values.prepend(mark.text());
    return statement;
}

SendOwner::SendOwner(QSqlDatabase database) : m_database(std::move(database)) {}

// Defined here, where db::WriteOwner is a complete type, as deleting the owner requires.
SendOwner::~SendOwner() = default;

bool SendOwner::take(db::WriteBatch &batch)
{
    // A number no running program holds: on SQLite another send's, busy,
    // is passed over; on the server the one number is as good as any.
    constexpr int kTries = 5;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        // The upper bound is exclusive and the lower is 1, so the number is never 0. Each try
        // draws a new one and replaces the owner before it.
        m_number = QRandomGenerator::system()->bounded(1, std::numeric_limits<qint32>::max());
        m_owner = std::make_unique<db::WriteOwner>(m_database, db::WriteOwner::Of::KitchenSend, m_number);
        if (m_owner->take(batch))
            return true;
    }
    // After five failed tries no owner is kept, so release() and released() have nothing to do.
    // The caller must give up the send, as sendAgain() does.
    m_owner.reset();
    return false;
}

bool SendOwner::release(db::WriteBatch &batch)
{
    // No owner counts as released, so that settling can go on without one.
    return !m_owner || m_owner->release(batch);
}

void SendOwner::released()
{
    if (m_owner)
        m_owner->released();
}

// Holds the number of the last try, so it stands for an owned send only after take() has returned
// true.
KitchenMark SendOwner::mark() const
{
    return KitchenMark(m_number);
}

// The lines must already be committed under sent.mark, since settle() finds them by it. They are
// printed from sent.lines and not read again, so a change made meanwhile shows only when they are
// settled.
PrintAnswer printWaiting(QSqlDatabase &database, const SentLines &sent, SendOwner &owner)
{
    PrintAnswer outcome;
    const db::Dialect dialect = db::Dialect::of(database);
    QList<KitchenTicket> tickets;
    QString serverAway;
    for (int kitchen = 1; kitchen <= kKitchens; ++kitchen) {
        const report::DataTable lines = linesOf(sent.lines, kitchen, dialect);
        if (lines.rows.isEmpty())
            continue;
        KitchenTicket ticket{kitchen, printerOf(kitchen), {}, lines.rows.size()};
        // Once the print server has stalled or could not be reached, the remaining kitchens fail
        // at once. If kitchen 1 is unconfirmed, kitchens 2 and 3 are not tried, and for a table
        // order their lines go back to waiting.
        ticket.answer = serverAway.isEmpty() ? printTicket(lines, kitchen, ticket.printer)
                                             : TicketAnswer{Ticket::Failed, serverAway};
        // A server that stalls on one ticket is not waited for again.
        if (ticket.answer.ticket == Ticket::Unconfirmed || ticket.answer.reason == report::why::serverUnreachable())
            serverAway = report::why::serverUnreachable();
        // An unconfirmed ticket is listed among the failures too, so the user hears of it.
        if (ticket.answer.ticket == Ticket::Printed)
            outcome.printed.append(kitchen);
        else
            outcome.failures.append({kitchen, ticket.printer, ticket.answer.reason});
        tickets.append(ticket);
    }
    // Nothing to print: the owner goes as it ends.
    if (tickets.isEmpty())
        return outcome;
    // All kitchens are settled together after the last ticket, so a stop during printing leaves
    // the lines of the tickets already printed under the mark as well.
    const std::optional<QList<int>> settled = settle(database, sent, owner, tickets);
    // The starting assumption; the loop changes it where a ticket calls for a different message.
    Unprinted unprinted = sent.kept ? Unprinted::WaitingAgain : Unprinted::NotKept;
    bool printedLeftMarked = false;
    for (const KitchenTicket &ticket : std::as_const(tickets)) {
        const Ticket answer = ticket.answer.ticket;
        // Nothing was settled, so all lines are still marked, and those that did print will be
        // asked about as well. The message therefore has to tell the user to answer no for them.
        if (!settled) {
            printedLeftMarked = printedLeftMarked || answer == Ticket::Printed;
            if (answer != Ticket::Printed && unprinted != Unprinted::MayHaveReached)
                unprinted = Unprinted::LeftMarked;
        } else if (answer == Ticket::Unconfirmed) {
            // An unconfirmed ticket decides the message whatever the order of the kitchens: it
            // replaces Gone, and the branch below only replaces WaitingAgain.
            unprinted = Unprinted::MayHaveReached;
        } else if (answer == Ticket::Failed && sent.kept && settled->count(ticket.kitchen) < ticket.lines
                   && unprinted == Unprinted::WaitingAgain) {
            // Fewer rows came back than the ticket had lines, for example 2 of 3, so some were no
            // longer under this send's mark when it was settled.
            unprinted = Unprinted::Gone;
        }
    }
    outcome.result = resultOf(outcome.failures, unprinted, printedLeftMarked);
    return outcome;
}

std::optional<QList<LeftSend>> leftSends(QSqlDatabase &database, QString *error)
{
    const db::Bound marked = KitchenMark::heldIn(QStringLiteral("durum"));
    // The mark alone is not enough, as a send still printing has it too. Only lines whose owner is
    // gone are left over.
    const db::Bound gone =
        db::WriteOwner::gone(database, db::WriteOwner::Of::KitchenSend, KitchenMark::sendIn(QStringLiteral("durum")));
    // The sorting is what lets the loop below gather the lines of one order, mark and kitchen into
    // one entry by looking at the last entry alone. The bound values follow the order of the two
    // conditions.
    const db::Bound read{QStringLiteral("SELECT masa, durum, masa2, hazirlanis, urun, miktar FROM masalar WHERE %1 AND %2"
                                        " ORDER BY masa, durum, hazirlanis, ")
                                 .arg(marked.sql, gone.sql)
                             + db::Dialect::of(database).insertionOrder(),
                         marked.values + gone.values};
    QSqlQuery query(database);
    if (!db::exec(query, read.sql, read.values, error))
        return std::nullopt;
    QList<LeftSend> left;
    while (query.next()) {
        const QString order = query.value(0).toString().trimmed();
        const std::optional<KitchenMark> mark = KitchenMark::of(query.value(1).toString().trimmed());
        const int kitchen = kitchenNames().indexOf(query.value(3).toString().trimmed()) + 1;
        if (!mark)
            continue;
        // Two lines for kitchen 1 and one for kitchen 2 under the same mark give two entries, so
        // each kitchen is asked about separately.
        if (left.isEmpty() || left.last().order != order || left.last().mark != *mark || left.last().kitchen != kitchen) {
            LeftSend send;
            send.order = order;
            send.mark = *mark;
            send.kitchen = kitchen;
            // Whether the rows stay once sent is worked out from the order number again, because
            // the query has no column for it.
            send.kept = isTableOrder(order);
            const QString caption = query.value(2).toString().trimmed();
            // A table goes by its stored caption, or by its label on the map when the caption is
            // empty; a counter order is named by its number.
            send.orderName = send.kept ? (caption.isEmpty() ? tablemap::tableLabel(order.toInt()) : caption)
                                       : QStringLiteral("Sipariş No %1").arg(order);
            left.append(send);
        }
        left.last().lines.append(
            {query.value(4).toString().trimmed(), Quantity::fromStored(query.value(5).toDouble()).text()});
    }
    return left;
}

// The wording depends on the mark: unconfirmed means the server took the ticket, otherwise the
// send broke off while printing. A yes is carried out by sendAgain(), a no by markReached().
QString leftSendQuestion(const LeftSend &left)
{
    const QString place = QStringLiteral("%1, %2").arg(left.orderName, kitchenName(left.kitchen));
    const QString why =
        left.mark.unconfirmed()
            ? QStringLiteral("%1: yazıcı sunucusu mutfak fişini aldı ama yazdırıldığını onaylamadı. Fiş mutfağa "
                             "ulaşmış da olabilir, ulaşmamış da:")
            : QStringLiteral("%1: mutfak fişi yazdırılırken gönderim yarıda kaldı (program kapandı ya da veritabanı "
                             "bağlantısı koptu). Şu satırlar mutfağa ulaşmamış olabilir:");
    QStringList dishes;
    // Both values are filled in by one call, so a "%2" inside a product name stays as it is and
    // does not take the quantity.
    for (const LeftSend::Line &line : left.lines)
        dishes << QStringLiteral("%1 × %2").arg(line.name, line.quantity);
    return QStringList{why.arg(place), dishes.join(QStringLiteral(", ")),
                       QStringLiteral("%1 mutfağına sorun: bu satırlar yeniden gönderilsin mi?").arg(kitchenName(left.kitchen)),
                       QStringLiteral("EVET: fişi yeniden yazdırılır. HAYIR: mutfağa ulaşmış sayılır, yazdırılmaz.")}
        .join(QLatin1Char('\n'));
}

namespace {

// The left lines of one kitchen, as they were left.
db::Bound leftLines(const QString &lead, const LeftSend &left)
{
    // Bound to the old mark and to one kitchen, so the answer for one ticket does not touch the
    // order's other lines, nor lines sent since.
    return kitchenLines(lead, left.order, left.mark.text(), {kitchenName(left.kitchen)});
}

}  // namespace

PrintAnswer sendAgain(QSqlDatabase &database, const LeftSend &left)
{
    PrintAnswer answer;
    const auto failed = [&answer, &left](const QString &error) {
        answer.result = core::Result::failed(
            error, QStringLiteral("%1 satırları mutfağa yeniden gönderilemedi; yeniden deneyin.").arg(left.orderName));
        return answer;
    };
    // Lives until the function returns, so the lines have a running owner for as long as
    // printWaiting() is at work on them.
    SendOwner owner(database);
    // Taken over under this send's mark while still as they were left, in
    // one transaction: a till that settled them first leaves none.
    db::WriteBatch batch(database, checkout::tablerows::kTableRows);
    if (!owner.take(batch))
        return failed(QStringLiteral("mutfak gönderimi kilidi alınamadı"));
    SentLines sent;
    sent.order = left.order;
    sent.mark = owner.mark();
    sent.kept = left.kept;
    // Looks for the old mark, so it is queued before the update that replaces it; the other way
    // round it would find nothing to print.
    const db::Bound read =
        ticketRead(db::Dialect::of(database), left.order, left.mark.text(), {kitchenName(left.kitchen)});
    db::Bound takeOver = leftLines(QStringLiteral("UPDATE masalar SET durum = ?"), left);
    takeOver.values.prepend(sent.mark.text());
    if (!batch.read(read, &sent.lines) || !batch.add(takeOver) || !batch.commit())
        return failed(batch.error().text());
    // Only one kitchen's lines were read, so at most one ticket is printed. If another till
    // settled them first, the list is empty and nothing prints.
    return printWaiting(database, sent, owner);
}

core::Result markReached(QSqlDatabase &database, const LeftSend &left)
{
    // Ends as a printed ticket does in settle(): a table's lines become sent, a counter order's
    // are deleted. No owner is needed because nothing is printed and a single statement does the
    // work.
    const db::Bound settleAll = left.kept ? [&] {
        db::Bound update = leftLines(QStringLiteral("UPDATE masalar SET durum = ?"), left);
        update.values.prepend(kSent);
        return update;
    }()
                                          : leftLines(QStringLiteral("DELETE FROM masalar"), left);
    QString error;
    if (!db::run(database, settleAll, &error))
        return core::Result::failed(error, QStringLiteral("Satırlar mutfağa ulaşmış olarak kaydedilemedi; yeniden deneyin."));
    return core::Result::done();
}

}  // namespace orders::kitchen
