#include "books/ledger.h"
#include "core/db/database.h"
#include "support/testsupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <algorithm>
#include <memory>

// The account-ledger engine over its shapes and both engines: the rows as
// each shape writes them, the sums, the cache kept by each of the ways a
// movement may treat it, two tills at once, and a failed movement.
namespace {

namespace ledger = books::ledger;

const QDateTime kAt(QDate(2024, 3, 9), QTime(14, 35, 7));

Money lira(double amount)
{
    return Money::fromStored(amount);
}

// What a test needs to know of a shape besides the shape.
struct Kind {
    const ledger::Shape *shape = nullptr;
    QString accountColumns;  // the columns an account row is added with
    QVariantList accountValues;
};

Kind kindOf(const QString &tag)
{
    if (tag.startsWith(QLatin1String("customers")))
        return {&ledger::customers(), QStringLiteral("ad, soyad"), {QStringLiteral("AYŞE"), QStringLiteral("YILMAZ")}};
    if (tag.startsWith(QLatin1String("payroll")))
        return {&ledger::payroll(), QStringLiteral("ad, soyadi"), {QStringLiteral("ALİ"), QStringLiteral("VELİ")}};
    return {&ledger::suppliers(), QStringLiteral("firma"), {QStringLiteral("ACME GIDA")}};
}

// Empty values as "NULL", whatever type the driver gives them.
QVariantList shown(QVariantList values)
{
    for (QVariant &value : values) {
        if (value.isNull())
            value = QStringLiteral("NULL");
    }
    return values;
}

ledger::Row row(const QString &kind, std::optional<double> debit, std::optional<double> credit)
{
    ledger::Row result;
    result.at = kAt;
    result.name = QStringLiteral("AYŞE");
    result.kind = kind;
    if (debit)
        result.debit = lira(*debit);
    if (credit)
        result.credit = lira(*credit);
    return result;
}

}  // namespace

class tst_ledger : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::EngineDatabase> m_engine;
    Kind m_kind;

    // The engine and the shape of the current row: "customers/sqlite" …
    QSqlDatabase database()
    {
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        m_kind = kindOf(tag);
        m_engine = std::make_unique<testsupport::EngineDatabase>(tag.section(QLatin1Char('/'), 1),
                                                                 QStringLiteral("tst_ledger"));
        return m_engine->database();
    }

    const ledger::Shape &shape() const { return *m_kind.shape; }

    // An account with that cached balance, where the shape keeps a cache.
    int addAccount(QSqlDatabase db, double balance = 0)
    {
        const ledger::Shape &s = shape();
        QSqlQuery query(db);
        QVariantList values = m_kind.accountValues;
        QString columns = m_kind.accountColumns;
        QString placeholders = QStringList(values.size(), QStringLiteral("?")).join(QStringLiteral(", "));
        if (s.keepsCache()) {
            values << balance;
            columns += QStringLiteral(", %1, %2, %3").arg(s.cachedBalance, s.cachedDebits, s.cachedCredits);
            placeholders += QStringLiteral(", ?, 0, 0");
        }
        if (!db::exec(query,
                      QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                          .arg(s.accountTable, columns, placeholders, s.accountKey),
                      values)
            || !query.next()) {
            qWarning("account: %s", qPrintable(query.lastError().text()));
            return 0;
        }
        return query.value(0).toInt();
    }

    QVariantList cache(QSqlDatabase db, int account)
    {
        const ledger::Shape &s = shape();
        return testsupport::rows(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?")
                                     .arg(s.cachedBalance, s.cachedDebits, s.cachedCredits, s.accountTable, s.accountKey),
                                 {account}, db)
            .value(0);
    }

    int rowCount(QSqlDatabase db, int account)
    {
        return testsupport::rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                     .arg(shape().table, shape().accountColumn),
                                 {QString::number(account)}, db)
            .value(0)
            .value(0)
            .toInt();
    }

    static void addRows(std::initializer_list<const char *> shapes)
    {
        QTest::addColumn<bool>("unused");
        for (const char *shape : shapes)
            for (const char *engine : {"sqlite", "postgres"})
                QTest::addRow("%s/%s", shape, engine) << true;
    }
    static void shapesAndEngines() { addRows({"customers", "suppliers", "payroll"}); }
    // The payroll ledger keeps no balance on its accounts.
    static void cachingShapesAndEngines() { addRows({"customers", "suppliers"}); }

private slots:
    void cleanup() { m_engine.reset(); }

    // Every column a shape writes, as it writes it: an amount left unset is
    // 0 in the customer ledger and empty in the others; texts are cut to
    // the shape's limits; the payroll ledger keeps debit less credit beside
    // them, and the day alone. The sums read unset amounts as 0.
    void appendAndSums_data() { shapesAndEngines(); }
    void appendAndSums()
    {
        QSqlDatabase db = database();
        DALVEX_REQUIRE_SERVICE(db.isOpen(), m_engine->error());
        const ledger::Shape &s = shape();
        ledger::Row full = row(QStringLiteral("Devir"), 10.105, std::nullopt);
        full.account = QStringLiteral("7");
        full.name = QString(60, QLatin1Char('N'));
        full.document = QString(60, QLatin1Char('D'));
        full.reference = QStringLiteral("-1");
        full.opening = lira(3);
        ledger::Row bare;
        bare.at = kAt;
        bare.account = QStringLiteral("7");
        ledger::Row payment = row(QStringLiteral("Ödeme"), std::nullopt, 3.333);
        payment.account = QStringLiteral("7");
        ledger::Row elsewhere = row(QStringLiteral("Devir"), 99, 0);
        elsewhere.account = QStringLiteral("8");
        QString error;
        QVERIFY2(ledger::appendRows(db, s, {full, bare, payment, elsewhere}, &error), qPrintable(error));

        const QVariant empty = QStringLiteral("NULL");
        const QVariant unset = s.unsetAmountsAsZero ? QVariant(0.0) : empty;
        const auto column = [](const QString &name) { return name.isEmpty() ? QStringLiteral("NULL") : name; };
        QList<QVariantList> written = testsupport::rows(
            QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7 FROM %8 WHERE %9 = '7' ORDER BY no")
                .arg(s.kindColumn, s.debitColumn, s.creditColumn, column(s.nameColumn), column(s.documentColumn),
                     column(s.referenceColumn), column(s.openingColumn), s.table, s.accountColumn),
            {}, db);
        QCOMPARE(written.size(), 3);
        for (QVariantList &values : written)
            values = shown(values);
        const int nameLength = s.nameLimit > 0 ? s.nameLimit : 60;
        const QVariant name = s.nameColumn.isEmpty() ? empty : QVariant(QString(nameLength, QLatin1Char('N')));
        QCOMPARE(written[0].mid(0, 4), (QVariantList{"Devir", 10.11, unset, name}));
        if (!s.documentColumn.isEmpty())
            QCOMPARE(written[0][4].toString(), QString(s.documentLimit, QLatin1Char('D')));
        QCOMPARE(written[0][5], s.referenceColumn.isEmpty() ? empty : QVariant("-1"));
        QCOMPARE(written[0][6], s.openingColumn.isEmpty() ? empty : QVariant(3.0));
        QCOMPARE(written[1].mid(0, 3), (QVariantList{empty, unset, unset}));
        QCOMPARE(written[1][5], empty);
        QCOMPARE(written[1][6], s.openingColumn.isEmpty() ? empty : unset);
        QCOMPARE(written[2].mid(1, 2), (QVariantList{unset, 3.33}));
        if (!s.signedColumn.isEmpty()) {
            const QList<QVariantList> signedAmounts = testsupport::rows(
                QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '7' ORDER BY no").arg(s.signedColumn, s.table, s.accountColumn),
                {}, db);
            QCOMPARE(shown(signedAmounts[0]) + shown(signedAmounts[1]) + shown(signedAmounts[2]),
                     (QVariantList{10.11, empty, -3.33}));
        }
        const QVariant stored = testsupport::rows(QStringLiteral("SELECT tarih FROM %1").arg(s.table), {}, db)[0][0];
        if (s.daysOnly)
            QCOMPARE(db::dateFromDb(stored), kAt.date());
        else
            QCOMPARE(db::dateTimeFromDb(stored), kAt);

        const std::optional<ledger::Sums> sums = ledger::sums(db, s, QStringLiteral("7"), &error);
        QVERIFY2(sums, qPrintable(error));
        QCOMPARE(sums->debits, lira(10.11));
        QCOMPARE(sums->credits, lira(3.33));
        QCOMPARE(sums->balance(), lira(6.78));
        QCOMPARE(ledger::sums(db, s, QStringLiteral("9"))->balance(), Money());
    }

    // A recompute sets the cache from the whole ledger; an adjustment moves
    // it by the rows from what it held; following the ledger sets it from the
    // ledger's sums before the rows plus the rows. On a cache that was right
    // they agree; on one that was wrong the adjustment keeps it wrong.
    void cacheRecomputeAgainstAdjust_data() { cachingShapesAndEngines(); }
    void cacheRecomputeAgainstAdjust()
    {
        QSqlDatabase db = database();
        DALVEX_REQUIRE_SERVICE(db.isOpen(), m_engine->error());
        const ledger::Shape &s = shape();
        const int right = addAccount(db, 0);
        const int wrong = addAccount(db, 0);
        for (const int account : {right, wrong})
            QVERIFY(ledger::post(db, s, {account, {row("Devir", 100, 0)}, ledger::Cache::Recompute}));
        QVERIFY(testsupport::run(QStringLiteral("UPDATE %1 SET %2 = 999 WHERE %3 = ?")
                                     .arg(s.accountTable, s.cachedBalance, s.accountKey),
                                 {wrong}, db));

        const ledger::Row purchase = row("Ürün", 40, 15);
        for (const int account : {right, wrong}) {
            const std::optional<ledger::Posted> adjusted =
                ledger::post(db, s, {account, {purchase}, ledger::Cache::Adjust});
            QVERIFY(adjusted && adjusted->accountFound);
            QCOMPARE(adjusted->balanceAfter - adjusted->balanceBefore, lira(25));
        }
        QCOMPARE(cache(db, right), (QVariantList{125.0, 140.0, 15.0}));
        QCOMPARE(cache(db, wrong), (QVariantList{1024.0, 140.0, 15.0}));

        for (const int account : {right, wrong}) {
            const std::optional<ledger::Posted> recomputed =
                ledger::post(db, s, {account, {row("Ödeme", 0, 5.005)}, ledger::Cache::Recompute});
            QVERIFY(recomputed);
            QCOMPARE(recomputed->balanceAfter, lira(119.99));
        }
        QCOMPARE(cache(db, right), (QVariantList{119.99, 140.0, 20.01}));
        QCOMPARE(cache(db, wrong), cache(db, right));

        // Following the ledger sets the balance and both sums from the ledger.
        QVERIFY(testsupport::run(QStringLiteral("UPDATE %1 SET %2 = 5 WHERE %3 = ?")
                                     .arg(s.accountTable, s.cachedBalance, s.accountKey),
                                 {wrong}, db));
        const std::optional<ledger::Posted> followed =
            ledger::post(db, s, {wrong, {row("Satış", 10, 0)}, ledger::Cache::FollowLedger});
        QVERIFY(followed);
        QCOMPARE(followed->balanceBefore, lira(119.99));
        QCOMPARE(cache(db, wrong), (QVariantList{129.99, 150.0, 20.01}));

        // A number without an account keeps its rows and moves no cache.
        const std::optional<ledger::Posted> nobody =
            ledger::post(db, s, {wrong + right + 50, {row("X", 5, 0)}, ledger::Cache::Recompute});
        QVERIFY(nobody && !nobody->accountFound);
        QCOMPARE(rowCount(db, wrong + right + 50), 1);

        // The maintenance of the account card: the recompute on its own.
        QVERIFY(ledger::maintainCache(db, s, wrong).result.ok());
        QCOMPARE(cache(db, wrong), (QVariantList{129.99, 150.0, 20.01}));
    }

    // Two tills move one account at once with every kind of movement its
    // writers use: the cache equals the ledger after the run, and every
    // movement that sets the cache from the ledger read a balance no other
    // movement read.
    void twoTillsAtOnce_data() { shapesAndEngines(); }
    void twoTillsAtOnce()
    {
        constexpr int kMovements = 40;
        QSqlDatabase db = database();
        DALVEX_REQUIRE_SERVICE(db.isOpen(), m_engine->error());
        const ledger::Shape &s = shape();
        const int account = addAccount(db, 0);

        QStringList errors[2];
        QList<qint64> followed[2];
        const auto open = [this] { return m_engine->openAnother(); };
        QVERIFY(testsupport::onTills(2, open, [&](int till, QSqlDatabase &connection) {
            for (int i = 0; i < kMovements; ++i) {
                ledger::Movement movement{account, {row("SATIŞ", 1.25, 0), row("SATIŞ", 1.25, 0)}};
                switch ((i + till) % 3) {
                case 0:
                    movement.cache = ledger::Cache::FollowLedger;
                    break;
                case 1:
                    movement.cache = ledger::Cache::Recompute;
                    break;
                default:
                    movement.cache = ledger::Cache::Adjust;
                    break;
                }
                db::Transaction transaction(connection);
                QString error;
                const std::optional<ledger::Posted> posted = ledger::post(connection, s, movement, &error);
                if (!posted || !transaction.commit())
                    errors[till] << error + connection.lastError().text();
                else if (movement.cache == ledger::Cache::FollowLedger)
                    followed[till] << posted->balanceBefore.kurus();
            }
        }));
        QVERIFY2(errors[0].isEmpty() && errors[1].isEmpty(), qPrintable((errors[0] + errors[1]).join('\n')));
        QList<qint64> seen = followed[0] + followed[1];
        std::sort(seen.begin(), seen.end());
        QVERIFY(std::adjacent_find(seen.begin(), seen.end()) == seen.end());
        const Money total = lira(2 * kMovements * 2.5);
        QCOMPARE(ledger::sums(db, s, QString::number(account))->balance(), total);
        if (s.keepsCache())
            QCOMPARE(cache(db, account), (QVariantList{total.toDouble(), total.toDouble(), 0.0}));
    }

    // A movement whose cache cannot be written leaves neither rows nor
    // cache once its transaction is rolled back.
    void aFailedWriteLeavesNothing_data() { cachingShapesAndEngines(); }
    void aFailedWriteLeavesNothing()
    {
        QSqlDatabase db = database();
        DALVEX_REQUIRE_SERVICE(db.isOpen(), m_engine->error());
        const ledger::Shape &s = shape();
        const int account = addAccount(db, 40);
        // Statements of the schema are not prepared.
        QSqlQuery ddl(db);
        if (m_engine->isServer()) {
            QVERIFY(ddl.exec("CREATE FUNCTION inject() RETURNS trigger AS $$ BEGIN"
                             " RAISE EXCEPTION 'injected'; END $$ LANGUAGE plpgsql"));
            QVERIFY(ddl.exec(QStringLiteral("CREATE TRIGGER inject BEFORE UPDATE ON %1 FOR EACH ROW"
                                            " WHEN (NEW.%2 IS DISTINCT FROM OLD.%2) EXECUTE FUNCTION inject()")
                                 .arg(s.accountTable, s.cachedBalance)));
        } else {
            QVERIFY(ddl.exec(QStringLiteral("CREATE TRIGGER inject BEFORE UPDATE OF %2 ON %1"
                                            " WHEN NEW.%2 IS NOT OLD.%2 BEGIN SELECT RAISE(ABORT, 'injected'); END")
                                 .arg(s.accountTable, s.cachedBalance)));
        }
        for (const ledger::Cache way : {ledger::Cache::FollowLedger, ledger::Cache::Adjust, ledger::Cache::Recompute}) {
            db::Transaction transaction(db);
            QString error;
            const std::optional<ledger::Posted> posted = ledger::post(
                db, s, {account, {row("A", 5, 0), row("B", 7, 0)}, way}, &error);
            QVERIFY(!posted);
            QVERIFY2(error.contains(QLatin1String("injected")), qPrintable(error));
        }
        QCOMPARE(rowCount(db, account), 0);
        QCOMPARE(cache(db, account), (QVariantList{40.0, 0.0, 0.0}));
    }
};

QTEST_GUILESS_MAIN(tst_ledger)
#include "tst_ledger.moc"
