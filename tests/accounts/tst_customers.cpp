/*
 * Exercises the customer account functions against a real database: adding a customer with its
 * opening ledger row, finding one by code, posting movements, and judging a balance against the
 * credit limit. A _data slot fills a table of cases and Qt Test runs the matching slot once for
 * each row of it. The database tests share m_rows, which opens the connection and is reset after
 * each run, so counts over whole tables hold. The helpers in the unnamed namespace write customers
 * and build ledger rows directly, which lets a test start from a cache that disagrees with the
 * ledger.
 */
#include "books/customerledger.h"
#include "accounts/customers.h"
#include "books/ledger.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "support/rowdatabase.h"
#include "support/refusalsaid.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <algorithm>

#include <memory>

namespace {

namespace ledger = books::ledger;

// The odd seconds matter: the opening row must give back this moment to the second, while the
// customer row is compared by date alone.
const QDateTime kAt(QDate(2024, 3, 9), QTime(14, 35, 7));

Money lira(double amount)
{
    return Money::fromStored(amount);
}

// Takes the database first so that calls read alike; testsupport::rows wants it last.
QList<QVariantList> rows(const QSqlDatabase &database, const QString &sql, const QVariantList &values = {})
{
    return testsupport::rows(sql, values, database);
}

// A customer row as a test needs it, with its balance cache.
int insertCustomer(QSqlDatabase database, const QString &name, double balance, double points = 0)
{
    QSqlQuery query(database);
    // RETURNING hands back the new number in the same statement, so next() has to succeed before
    // the value can be read. No ledger row is written, so the balance given here is only the
    // cache. A failure is logged and gives 0.
    if (!db::exec(query,
                  QStringLiteral("INSERT INTO musteriler (ad, soyad, toplamborcu, tumaldiklari, tumodemeleri, kar)"
                                 " VALUES (?, 'YILMAZ', ?, 0, 0, ?) RETURNING no"),
                  {name, balance, points})
        || !query.next()) {
        qWarning("customer: %s", qPrintable(query.lastError().text()));
        return 0;
    }
    return query.value(0).toInt();
}

// The default reference "7" lets a test pick its sale rows out by fisno. Opening rows pass
// std::nullopt and so stay out of that query.
ledger::Row row(const QString &kind, double debit, double credit,
                std::optional<QString> reference = QStringLiteral("7"))
{
    ledger::Row result;
    result.at = kAt;
    result.name = QStringLiteral("AYŞE  YILMAZ");
    result.kind = kind;
    result.debit = lira(debit);
    result.credit = lira(credit);
    result.reference = reference;
    return result;
}

// One call of addCustomer with what it must leave behind. The two lists hold the leading columns
// of the test's SELECTs, in the same order. Refused cases leave them empty, because the test
// returns before it reads them.
struct AddCase {
    accounts::CustomerEntry entry;
    bool added = true;
    QString message;
    QVariantList customer{};  // ad, soyad, ilkborcu, toplamborcu, limit, fiyatgrubu, kartno
    QVariantList opening{};   // musteriadi, islem, urunaldi, odemesi, fisno IS NULL, ilkborcu
};

}  // namespace

// Lets QFETCH and addColumn carry the struct in a QVariant. The macro has to stand at global
// scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(AddCase)

class tst_customers : public QObject {
    Q_OBJECT

private:
    testsupport::RowDatabase m_rows{QStringLiteral("tst_customers")};

    QSqlDatabase database() { return m_rows.open(); }
    static void engines() { testsupport::RowDatabase::addEngineRows(); }

private slots:
    // Qt Test calls this after each data row, also after one that failed. Checks such as
    // customers.size() being 1 depend on nothing being left over.
    void cleanup() { m_rows.reset(); }

    void addingACustomer_data()
    {
        QTest::addColumn<AddCase>("add");
        // Fills the fields the cases have in common, so that a case names only the names, the debt
        // and, where it matters, the limit.
        const auto entry = [](const QString &first, const QString &last, const QString &debt,
                              const QString &limit = QStringLiteral("500")) {
            accounts::CustomerEntry result;
            result.firstName = first;
            result.surname = last;
            result.phone = QStringLiteral("0532 111 22 33");
            result.address = QStringLiteral("Çarşı Mah. 5");
            result.openingDebt = debt;
            result.limit = limit;
            result.cardNumber = QStringLiteral("KDV 123");
            return result;
        };
        // The customer row gets trimmed names, the opening row the names as typed. One blank joins
        // " ALİ " and " VELİ ", which makes three in the middle. The debt lands in urunaldi of the
        // opening row, whose own ilkborcu stays 0.
        testsupport::RowDatabase::addOnBothEngines("opening debt 12,50",
                      AddCase{entry(" ALİ ", " VELİ ", "12,50"), true, "Yeni müşteri başarıyla eklendi",
                              {"ALİ", "VELİ", 12.5, 12.5, 500.0, "1", "KDV 123"},
                              {" ALİ   VELİ ", "Devir", 12.5, 0.0, 1, 0.0}});
        // An empty debt counts as 0 and still writes its "Devir" row, so a new customer has an
        // opening row even when nothing is owed.
        testsupport::RowDatabase::addOnBothEngines("empty surname: two blanks after the name in the opening row",
                      AddCase{entry("ALİ", "", ""), true, "Yeni müşteri başarıyla eklendi",
                              {"ALİ", "", 0.0, 0.0, 500.0, "1", "KDV 123"}, {"ALİ  ", "Devir", 0.0, 0.0, 1, 0.0}});
        // An opening debt that cannot be held is refused, never stored as 0.
        for (const char *debt : {"12,,5", "123456789012345", "12,505"})
            testsupport::RowDatabase::addOnBothEngines(("opening debt " + QByteArray(debt)).constData(), AddCase{entry("ALİ", "VELİ", debt), false,
                                                                     "Eski borç rakam olmalıdır ÖRNEK : 45,60"});
        // Both names have 30 letters. The opening row keeps 25 of the first and 23 of the second,
        // with the blank 49 characters, while the customer row keeps all 60.
        accounts::CustomerEntry longName = entry(QString(30, QLatin1Char('A')), QString(30, QLatin1Char('B')), "0",
                                                 QString());
        longName.secondPriceList = true;
        testsupport::RowDatabase::addOnBothEngines("long names are cut only in the opening row; no limit is 0; second price list",
                      AddCase{longName, true, "Yeni müşteri başarıyla eklendi",
                              {QString(30, 'A'), QString(30, 'B'), 0.0, 0.0, 0.0, "2", "KDV 123"},
                              {QString(25, 'A') + ' ' + QString(23, 'B'), "Devir", 0.0, 0.0, 1, 0.0}});
        testsupport::RowDatabase::addOnBothEngines("no first name", AddCase{entry("  ", "VELİ", "5"), false, "Müşteri adı giriniz!"});
        // Name and debt are valid here, so the refusal can only come from the limit.
        testsupport::RowDatabase::addOnBothEngines("limit that is no amount", AddCase{entry("ALİ", "VELİ", "5", "5-0"), false,
                                                         "Limit bir tutar olmalıdır (ör: 500)."});
    }

    void addingACustomer()
    {
        QFETCH(AddCase, add);
        QSqlDatabase db = database();
        DALVEX_REQUIRE_SERVICE(db.isOpen(), m_rows.error());

        const core::Result result = accounts::addCustomer(db, add.entry, kAt);
        QCOMPARE(result.ok(), add.added);
        QCOMPARE_SAID(result.message(), add.message);
        // The first seven columns line up with AddCase::customer. The others depend on the run,
        // such as the new number, and are checked one by one by index.
        const QList<QVariantList> customers =
            rows(db, "SELECT ad, soyad, ilkborcu, toplamborcu, \"limit\", fiyatgrubu, kartno, no, tarih, telefon,"
                     " tumaldiklari FROM musteriler");
        const QList<QVariantList> ledgerRows =
            rows(db, "SELECT musteriadi, islem, urunaldi, odemesi, CASE WHEN fisno IS NULL THEN 1 ELSE 0 END,"
                     " ilkborcu, musterikod, tarih FROM musteriislemler");
        // A refusal must leave both tables empty. The return also keeps the index checks below
        // from reading an empty list.
        if (!add.added) {
            QCOMPARE(result.title(), QString("Dikkat"));
            QVERIFY(customers.isEmpty());
            QVERIFY(ledgerRows.isEmpty());
            return;
        }
        // The size comes first because QCOMPARE leaves the function on a mismatch, so customers[0]
        // is never read from an empty list.
        QCOMPARE(customers.size(), 1);
        QCOMPARE(customers[0].mid(0, 7), add.customer);
        QCOMPARE(customers[0][7].toInt(), result.key());
        QCOMPARE(db::dateFromDb(customers[0][8]), kAt.date());
        QCOMPARE(customers[0][9].toString(), QString("0532 111 22 33"));
        // The total of purchases stays null for a new customer; a stored 0 would fail here.
        QVERIFY(customers[0][10].isNull());
        QCOMPARE(ledgerRows.size(), 1);
        QCOMPARE(ledgerRows[0].mid(0, 6), add.opening);
        // musterikod holds the customer's number as text, so the key is turned into a string
        // before comparing.
        QCOMPARE(ledgerRows[0][6].toString(), QString::number(result.key()));
        QCOMPARE(db::dateTimeFromDb(ledgerRows[0][7]), kAt);
    }

    // Both rows or neither.
    void aFailedOpeningRowAddsNoCustomer()
    {
        // Declared outside the inner block so that the connection is closed before the folder with
        // its file is removed.
        QTemporaryDir dir;
        {
            const platform::ScopedConnection file = platform::ScopedConnection::sqliteFile(dir.filePath("failure.db"));
            QSqlDatabase db = file.database();
            QString error;
            QVERIFY2(db::schema::create(db, db::schema::Target::Main, &error), qPrintable(error));
            // Only the ledger insert is made to fail. The customer insert itself can succeed, so a
            // count of 0 afterwards shows that it was undone or never kept. RAISE is SQLite's own,
            // which is why this test uses a file of its own and not the engine rows.
            QVERIFY(testsupport::run("CREATE TRIGGER inject BEFORE INSERT ON musteriislemler"
                                     " BEGIN SELECT RAISE(ABORT, 'injected'); END",
                                     {}, db));
            accounts::CustomerEntry entry;
            entry.firstName = "ALİ";
            const core::Result result = accounts::addCustomer(db, entry, kAt);
            QVERIFY(result.hasFailed());
            QVERIFY(result.message().startsWith(accounts::kCustomerNotAdded));
            QCOMPARE(rows(db, "SELECT COUNT(*) FROM musteriler"), (QList<QVariantList>{{0}}));
        }
    }

    void findingACustomer_data() { engines(); }
    void findingACustomer()
    {
        QSqlDatabase db = database();
        DALVEX_REQUIRE_SERVICE(db.isOpen(), m_rows.error());
        const int no = insertCustomer(db, "AYŞE", 140.25, 3);
        // Sets the columns insertCustomer leaves out. "limit" is an SQL keyword and needs the
        // quotes.
        QVERIFY(testsupport::run("UPDATE musteriler SET \"limit\" = 500, fiyatgrubu = '2', kartno = 'K-1'"
                                 " WHERE no = ?",
                                 {no}, db));

        // The code is text as a user may type it; blanks around the number must not matter.
        const std::optional<accounts::Customer> found = accounts::findCustomer(db, " " + QString::number(no) + " ");
        QVERIFY(found);
        QCOMPARE(found->caption(), QString("AYŞE  YILMAZ"));
        QCOMPARE(found->balance, Money::fromKurus(14025));
        QCOMPARE(found->limit, Money::fromKurus(50000));
        QCOMPARE(found->priceGroup, QString("2"));
        QCOMPARE(found->cardNumber, QString("K-1"));
        QCOMPARE(found->points, 3.0);
        // None of these may find the customer: zero, nothing, a letter, text that merely starts
        // with a digit, and a proper number that has no row.
        for (const QString &code : QStringList{"0", "", "x", "1 OR 1=1", QString::number(no + 1)})
            QVERIFY2(!accounts::findCustomer(db, code), qPrintable(code));
        QCOMPARE(accounts::allCustomers(db)->size(), 1);
    }

    // A sale's movement: rows, cache equal to the ledger, then the points;
    // a number with no customer row keeps its rows and touches nothing else.
    void postingAMovement_data() { engines(); }
    void postingAMovement()
    {
        QSqlDatabase db = database();
        DALVEX_REQUIRE_SERVICE(db.isOpen(), m_rows.error());
        // No ledger row backs the 999. It is there so that a cache moved by the sale's 12.5 would
        // show as 1011.5 and not as the 112.5 the ledger gives.
        const int no = insertCustomer(db, "AYŞE", 999, 10);
        // A second customer with a balance of its own; it must still read 50 after the postings to
        // others.
        const int other = insertCustomer(db, "ALİ", 50);
        // Posts first and adds points only if the customer row exists and there are points to add.
        // False means that the posting or the points failed; a missing customer alone does not.
        const auto post = [&db](int customer, const QList<ledger::Row> &rows, ledger::Cache cache, double points) {
            const std::optional<ledger::Posted> posted =
                ledger::post(db, ledger::customers(), {customer, rows, cache});
            return posted && (!posted->accountFound || points == 0 || books::customerledger::addPoints(db, customer, points));
        };
        // The cache is set from the ledger, not moved from what it held.
        QVERIFY(post(no, {row("Devir", 100, 0, std::nullopt)}, ledger::Cache::Keep, 0));
        QVERIFY(post(other, {row("Devir", 50, 0, std::nullopt)}, ledger::Cache::Keep, 0));

        // With the opening 100 already in the ledger this comes to 100 + 20 + 7.5 - 15 = 112.5,
        // the value FollowLedger must write into the cache.
        const ledger::Movement sale{
            no, {row("2 ADET ELMA", 20, 0), row("1 ADET ARMUT", 7.5, 0), row("YAPILAN ÖDEME", 0, 15)},
            ledger::Cache::FollowLedger};
        QString error;
        const std::optional<ledger::Posted> posted = ledger::post(db, ledger::customers(), sale, &error);
        QVERIFY2(posted, qPrintable(error));
        QVERIFY(books::customerledger::addPoints(db, no, 4.5));
        QVERIFY(posted->accountFound);
        // The balance before is the ledger's 100 and not the cached 999.
        QCOMPARE(posted->balanceBefore, lira(100));
        QCOMPARE(posted->balanceAfter, lira(112.5));
        QCOMPARE(rows(db, "SELECT toplamborcu, kar FROM musteriler WHERE no = ?", {no}),
                 (QList<QVariantList>{{112.5, 14.5}}));
        QCOMPARE(ledger::sums(db, ledger::customers(), QString::number(no))->balance(), lira(112.5));
        // ORDER BY no gives the rows in the order they were posted, and the filter on fisno leaves
        // out the opening row.
        QCOMPARE(rows(db, "SELECT islem, urunaldi, odemesi, fisno, musterikod, ilkborcu FROM musteriislemler"
                          " WHERE fisno = '7' ORDER BY no"),
                 (QList<QVariantList>{{"2 ADET ELMA", 20.0, 0.0, "7", QString::number(no), 0.0},
                                      {"1 ADET ARMUT", 7.5, 0.0, "7", QString::number(no), 0.0},
                                      {"YAPILAN ÖDEME", 0.0, 15.0, "7", QString::number(no), 0.0}}));

        // A movement that keeps the balance still moves the points.
        QVERIFY(post(no, {row("Fatura kesildi", 0, 0)}, ledger::Cache::Keep, -2));
        // The points go from 14.5 to 12.5, while the debt stays at 112.5 because the row carries
        // neither debit nor credit.
        QCOMPARE(rows(db, "SELECT toplamborcu, kar FROM musteriler WHERE no = ?", {no}),
                 (QList<QVariantList>{{112.5, 12.5}}));

        // A number without a customer is no error: the result has a value, and only accountFound
        // tells the difference.
        const std::optional<ledger::Posted> nobody =
            ledger::post(db, ledger::customers(), {9999, {row("X", 5, 0)}, ledger::Cache::FollowLedger});
        QVERIFY(nobody);
        QVERIFY(!nobody->accountFound);
        QCOMPARE(rows(db, "SELECT COUNT(*) FROM musteriislemler WHERE musterikod = '9999'"), (QList<QVariantList>{{1}}));
        QCOMPARE(rows(db, "SELECT toplamborcu FROM musteriler WHERE no = ?", {other}), (QList<QVariantList>{{50.0}}));
    }

    // The limit is 500 in every row, set in the test itself. The extra amount is added on top of
    // it, so with 100 the refusal starts above 600. Both borders belong to the milder answer.
    void creditLimit_data()
    {
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("extra");
        QTest::addColumn<int>("credit");
        // The enum travels as int, which spares it a metatype declaration.
        const int within = int(accounts::Credit::Within);
        const int over = int(accounts::Credit::OverLimit);
        const int refused = int(accounts::Credit::Refused);
        QTest::newRow("at the limit") << 500.0 << 100.0 << within;
        QTest::newRow("a kuruş above") << 500.01 << 100.0 << over;
        QTest::newRow("at the extra limit") << 600.0 << 100.0 << over;
        QTest::newRow("above the extra limit") << 600.01 << 100.0 << refused;
        // With no extra amount there is no range for OverLimit, and one kuruş above 500 is refused
        // at once.
        QTest::newRow("no extra limit") << 500.01 << 0.0 << refused;
        QTest::newRow("credit balance") << -20.0 << 0.0 << within;
    }

    void creditLimit()
    {
        QFETCH(double, balance);
        QFETCH(double, extra);
        QFETCH(int, credit);
        QCOMPARE(int(accounts::creditOf(lira(balance), lira(500), lira(extra))), credit);
    }
};

// These tests show no windows, so the application is made without a GUI.
QTEST_GUILESS_MAIN(tst_customers)
#include "tst_customers.moc"
