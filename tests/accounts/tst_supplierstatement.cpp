/*
 * Checks how a supplier's statement is read for a period and how its rows are corrected or
 * deleted, with both tests of stored data run on SQLite and PostgreSQL. Rows are written straight
 * into the ledger, then read through books::statement or changed through the suppliers functions,
 * and the ledger, the cached totals and the audit rows are compared. Changes depend on the
 * signed-in user, so a test signs one in before it calls them. Two further tests need no database
 * and check the rules that go by a row's kind.
 */
#include "accounts/supplierstatement.h"
#include "accountsfixture.h"
#include "books/audit.h"
#include "books/ledger.h"
#include "support/refusalsaid.h"

#include <QtTest>

using namespace accounts;
namespace statement = books::statement;
using testsupport::rows;

namespace {

// Both days belong to the period. The rows below are placed on its edges, down to the second.
const QDate kFirst(2024, 3, 10);
const QDate kLast(2024, 3, 12);

// Writes the ledger row alone and leaves the supplier's cached totals as they were, so a test can
// tell when they are recomputed. The name is ACME for every supplier; the number is what tells
// them apart.
bool addRow(QSqlDatabase database, int supplier, const QDateTime &at, const QString &kind, double bought,
            double paid)
{
    return db::appendRow(database, QStringLiteral("toptanciislemleri"),
                         {{QStringLiteral("tarih"), db::toDb(at)},
                          {QStringLiteral("firmano"), QString::number(supplier)},
                          {QStringLiteral("firmadi"), QStringLiteral("ACME")},
                          {QStringLiteral("islem"), kind},
                          {QStringLiteral("aldiklarin"), bought},
                          {QStringLiteral("odemelerin"), paid},
                          {QStringLiteral("faturano"), QStringLiteral("F-") + kind.left(3)}});
}

// Flattens a statement to two values a line, first debit less credit, then the running balance. A
// debit of 10 followed by a credit of 4, starting from 5, reads 10, 15, -4, 11.
QList<double> debits(const statement::Statement &statement)
{
    QList<double> values;
    for (const statement::Line &line : statement.lines)
        values << line.debit.toDouble() - line.credit.toDouble() << line.balance.toDouble();
    return values;
}

}  // namespace

class tst_supplierstatement : public QObject {
    Q_OBJECT

private slots:
    // The signed-in user outlives a single test, so a manager left signed in would carry those
    // rights into the next one.
    void cleanup() { signin::currentUser().signOut(); }

    void balancesAtTheDayBoundaries_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgres") << "postgres";
    }

    // Carried over: everything before the first day, to its last second.
    // Listed: the first day from midnight to the last day's last second.
    void balancesAtTheDayBoundaries()
    {
        QFETCH(QString, engine);
        testsupport::EngineDatabase engineDb(engine, QStringLiteral("tst_supplierstatement_") + engine);
        DALVEX_REQUIRE_SERVICE(engineDb.isOpen(), engineDb.error());
        QSqlDatabase database = engineDb.database();
        const int acme = accountsfixture::addSupplierRow("ACME", 0, 0, 0, database);
        // BETA's row of 50 lies inside the period and would shift the balances if the reading did
        // not keep to one supplier.
        const int other = accountsfixture::addSupplierRow("BETA", 0, 0, 0, database);
        QVERIFY(addRow(database, acme, QDateTime(kFirst.addDays(-5), QTime(9, 0)), "Devir", 20, 0));
        QVERIFY(addRow(database, acme, QDateTime(kFirst.addDays(-1), QTime(23, 59, 59)), "KASA gece", 0, 15));
        QVERIFY(addRow(database, acme, QDateTime(kFirst, QTime(0, 0, 0)), "Ürün alındı 1", 10, 0));
        QVERIFY(addRow(database, acme, QDateTime(kFirst, QTime(23, 59, 59)), "KASA öğle", 0, 4));
        QVERIFY(addRow(database, acme, QDateTime(kLast, QTime(0, 0, 0)), "POS KASA", 0, 1));
        QVERIFY(addRow(database, acme, QDateTime(kLast, QTime(23, 59, 59)), "Ürün alındı 2", 7, 0));
        QVERIFY(addRow(database, acme, QDateTime(kLast.addDays(1), QTime(0, 0, 0)), "Ürün alındı 3", 100, 0));
        QVERIFY(addRow(database, other, QDateTime(kFirst, QTime(12, 0)), "Ürün alındı 9", 50, 0));

        const QString code = QString::number(acme);
        // The period is given as first day, last day and whether the newest row comes first.
        std::optional<statement::Statement> oldestFirst =
            statement::read(database, books::ledger::suppliers(), code, {kFirst, kLast, false});
        QVERIFY(oldestFirst);
        // 20 bought less 15 paid, the second of these one second before the period begins.
        QCOMPARE(oldestFirst->carriedOver.toDouble(), 5.0);
        // From 5 the balance runs 15, 11, 10, 17. The purchase of 100 at midnight after the last
        // day is already outside.
        QCOMPARE(debits(*oldestFirst), (QList<double>{10, 15, -4, 11, -1, 10, 7, 17}));
        QCOMPARE(oldestFirst->lines.first().day, kFirst);
        QCOMPARE(oldestFirst->lines.first().time, QTime(0, 0));
        QCOMPARE(oldestFirst->lines.last().day, kLast);
        QCOMPARE(oldestFirst->lines.last().time, QTime(23, 59, 59));
        QCOMPARE(oldestFirst->closing.toDouble(), 17.0);

        // Newest first: the running balance follows the order shown.
        std::optional<statement::Statement> newestFirst =
            statement::read(database, books::ledger::suppliers(), code, {kFirst, kLast, true});
        QVERIFY(newestFirst);
        // The same four rows from the same 5 carried over: 12, 11, 7, 17. The balances in between
        // differ from those above, the last one does not.
        QCOMPARE(debits(*newestFirst), (QList<double>{7, 12, -1, 11, -4, 7, 10, 17}));

        // A single day, and a period without rows, still carry the balance.
        std::optional<statement::Statement> lastDay =
            statement::read(database, books::ledger::suppliers(), code, {kLast, kLast, false});
        QVERIFY(lastDay);
        // The rows of the first day now count as carried over: 5 + 10 - 4 = 11.
        QCOMPARE(lastDay->carriedOver.toDouble(), 11.0);
        QCOMPARE(lastDay->lines.size(), 2);
        std::optional<statement::Statement> empty =
            statement::read(database, books::ledger::suppliers(), code, {kLast.addDays(5), kLast.addDays(6), false});
        QVERIFY(empty);
        QVERIFY(empty->lines.isEmpty());
        // Everything before the period is counted, the 100 that fell outside the first one too: 17
        // + 100 = 117.
        QCOMPARE(empty->carriedOver.toDouble(), 117.0);
    }

    void correctingAnAmount_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgres") << "postgres";
    }

    void correctingAnAmount()
    {
        QFETCH(QString, engine);
        testsupport::EngineDatabase engineDb(engine, QStringLiteral("tst_supplierstatement_edit_") + engine);
        DALVEX_REQUIRE_SERVICE(engineDb.isOpen(), engineDb.error());
        QSqlDatabase database = engineDb.database();
        // The cached 99 matches nothing in the ledger, so it shows whether a call has recomputed
        // the totals.
        const int acme = accountsfixture::addSupplierRow("ACME", 99, 99, 0, database);
        const QDateTime at(kFirst, QTime(10, 0));
        // This row holds an amount on both sides, which shows that a correction changes one of
        // them and keeps the other. The three rows share one time and are told apart by their
        // kind.
        QVERIFY(addRow(database, acme, at, "Ürün alındı A.F.F-1", 100, 40));
        QVERIFY(addRow(database, acme, at, "POS KASA ACME ÖDEME  0", 0, 25));
        QVERIFY(addRow(database, acme, at, "SENET ÖDEME  0", 0, 5));
        // Gives 0 when no row has the kind, since value falls back to a default on an empty list.
        const auto rowNo = [&](const QString &kind) {
            return rows("SELECT no FROM toptanciislemleri WHERE islem = ?", {kind}, database).value(0).value(0).toInt();
        };
        const int purchase = rowNo("Ürün alındı A.F.F-1");
        const int card = rowNo("POS KASA ACME ÖDEME  0");
        const int note = rowNo("SENET ÖDEME  0");
        // Reads the row again on each call, so the deletions at the end are given the amounts as
        // corrected, not the first ones.
        const auto shown = [&](int row) { return testsupport::listedRow(database, books::ledger::suppliers(), row); };
        const auto cache = [&] { return rows("SELECT borcun, aldiklarin, ödemelerin FROM toptanci", {}, database); };
        const auto audits = [&] {
            return rows("SELECT musterikod, odemesi, urun2, fiyat, toplam, fisno, satisiyapan FROM suphelisatislar",
                        {}, database);
        };

        // A cashier may not, whatever the screen showed.
        testsupport::signInUser({1, 2, 3}, signin::Role::Staff, QStringLiteral("KASİYER"));
        const core::Result refused = suppliers::editMovement(database, acme, shown(purchase), "120", at);
        QVERIFY(refused.wasRefused());
        QCOMPARE(refused.message(), statement::kManagerOnly);
        QVERIFY(suppliers::deleteMovement(database, acme, shown(card), at).wasRefused());
        QVERIFY(audits().isEmpty());
        // A refusal changes nothing at all: no audit row is written and even the stale totals stay
        // as they were.
        QCOMPARE(cache().value(0), (QVariantList{99.0, 99.0, 0.0}));

        testsupport::signInUser({}, signin::Role::Manager, QStringLiteral("MÜDÜR"));
        QCOMPARE_SAID(suppliers::editMovement(database, acme, shown(purchase), "12a", at).message(),
                 suppliers::kNotANumber);
        // A promissory note's row is refused whatever the amount, although the same row may be
        // deleted further down.
        QCOMPARE(suppliers::editMovement(database, acme, shown(note), "1", at).message(), statement::kNotEditable);
        // Another supplier's number finds nothing.
        QCOMPARE(suppliers::editMovement(database, acme + 1, shown(purchase), "1", at).message(),
                 statement::kRowMissing);

        // A purchase row's debit, a card payment's credit.
        QVERIFY(suppliers::editMovement(database, acme, shown(purchase), "120,50", at).ok());
        QVERIFY(suppliers::editMovement(database, acme, shown(card), "30", at).ok());
        QCOMPARE(rows("SELECT aldiklarin, odemelerin FROM toptanciislemleri ORDER BY no", {}, database),
                 (QList<QVariantList>{{120.5, 40.0}, {0.0, 30.0}, {0.0, 5.0}}));
        // The first change that goes through replaces the stale 99. After both, 120.5 bought less
        // 40 + 30 + 5 paid leaves 45.5.
        QCOMPARE(cache().value(0), (QVariantList{45.5, 120.5, 75.0}));
        const QString code = QString::number(acme);
        // Each correction leaves one audit row with the old amount, the new one, the number of the
        // ledger row and the manager's name. The amounts are those of the corrected side alone:
        // 100 to 120.5, without the 40 paid on that row.
        QCOMPARE(audits(), (QList<QVariantList>{
                               {code, books::audit::kLedgerAmountEdited, "Ürün alındı A.F.F-1", 100.0, 120.5,
                                QString::number(purchase), "MÜDÜR"},
                               {code, books::audit::kLedgerAmountEdited, "POS KASA ACME ÖDEME  0", 25.0, 30.0,
                                QString::number(card), "MÜDÜR"}}));

        // Deleting every movement leaves the cache at 0.
        for (const int no : {purchase, card, note})
            QVERIFY(suppliers::deleteMovement(database, acme, shown(no), at).ok());
        QCOMPARE(cache().value(0), (QVariantList{0.0, 0.0, 0.0}));
        // The third audit row, after the two corrections, belongs to the purchase, which was
        // deleted first. A deletion is recorded with the row's net amount, 120.5 - 40 = 80.5, and
        // 0 as the new one.
        QCOMPARE(audits().value(2), (QVariantList{code, books::audit::kLedgerRowDeleted, "Ürün alındı A.F.F-1",
                                                  80.5, 0.0, QString::number(purchase), "MÜDÜR"}));
    }

    // Kinds carry invoice numbers or a supplier's name inside them, so the side has to be found
    // without knowing the whole text. No side means the amount may not be corrected; a failure
    // prints the kind concerned.
    void kindsThatMayBeCorrected()
    {
        using statement::Side;
        const QList<QPair<QString, std::optional<Side>>> cases{
            {"Kayıt", Side::Debit},           {"Ürün alındı A.F.12", Side::Debit},
            {"Ürün alındı-0", Side::Debit},   {"Devir", Side::Debit},
            {"KASA ACME ÖDEME  0", Side::Credit}, {"POS KASA ACME ÖDEME  0", Side::Credit},
            {"iade ürün verildi-0", Side::Credit}, {"SENET ÖDEME  0", std::nullopt},
            {"ÇEK ÖDEME  0", std::nullopt},   {"Firma kaydı", std::nullopt},
            {"Ürün iade A.Fat.12", std::nullopt}};
        for (const auto &[kind, side] : cases)
            QVERIFY2(suppliers::editableSide(kind) == side, qPrintable(kind));
    }

    // The link takes its number from the line's document, without the surrounding blanks, and its
    // day from the line; the kind decides whether it is a return.
    void invoiceRowsLeadToThePurchaseReport()
    {
        statement::Line line;
        line.day = kFirst;
        line.document = QStringLiteral(" F-7 ");
        line.kind = QStringLiteral("Ürün iade A.Fat.F-7");
        const std::optional<suppliers::InvoiceLink> link = suppliers::invoiceLink("3", line);
        QVERIFY(link);
        QCOMPARE(link->number, QStringLiteral("F-7"));
        QVERIFY(link->isReturn);
        QCOMPARE(link->day, kFirst);
        // The document number is still there, so it is the kind alone that rules the link out.
        line.kind = QStringLiteral("Ürün alındı-0");  // a credit purchase on the card
        QVERIFY(!suppliers::invoiceLink("3", line));
    }
};

// No widget is used here, so an application object without a GUI is enough and no display is
// needed.
QTEST_GUILESS_MAIN(tst_supplierstatement)
#include "tst_supplierstatement.moc"
