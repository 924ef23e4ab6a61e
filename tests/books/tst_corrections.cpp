#include "books/audit.h"
#include "books/ledger.h"
#include "books/statement.h"
#include "core/currentuser.h"
#include "core/db/database.h"
#include "support/testsupport.h"

#include <QMutex>
#include <QSqlQuery>
#include <QtTest>

#include <algorithm>
#include <memory>

// Statement corrections of one ledger row by several tills at once, each
// showing the row as it was listed: one correction goes in, with one audit
// row, and every later one is refused; the money books and the journal
// follow the row.
namespace {

namespace ledger = books::ledger;
namespace statement = books::statement;

const QDateTime kAt(QDate(2024, 3, 9), QTime(14, 35, 7));
const QString kJournalText = QStringLiteral("KASA AYŞE YILMAZ  Müşteriniz ödeme yaptı");

// A cash payment's credit may be corrected; the cash book and the journal
// move with it.
const statement::Rules &cashPaymentRules()
{
    static const statement::Rules rules{
        [](const QString &) { return std::optional<statement::Side>(statement::Side::Credit); },
        [](const statement::StoredRow &row) {
            books::Booking booking;
            booking.book = books::Book::Cash;
            booking.bookKind = books::kind::CustomerCash;
            booking.bookNote = row.kind;
            booking.bookReference = books::reference::Manual;
            booking.journalText = kJournalText;
            return std::optional<books::Booking>(booking);
        }};
    return rules;
}

struct Outcomes {
    QMutex mutex;
    QList<core::Result> results;
    void add(const core::Result &result)
    {
        const QMutexLocker lock(&mutex);
        results << result;
    }
    int count(core::Result::Status status) const
    {
        return int(std::count_if(results.cbegin(), results.cend(),
                                 [status](const core::Result &result) { return result.status() == status; }));
    }
    QStringList failures() const
    {
        QStringList messages;
        for (const core::Result &result : results) {
            if (result.hasFailed())
                messages << result.message();
        }
        return messages;
    }
};

}  // namespace

class tst_corrections : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::EngineDatabase> m_engine;
    int m_customer = 0;
    int m_row = 0;

    // A customer with one cash payment of 30 booked in the ledger, the cash
    // book and the journal.
    bool seed(QSqlDatabase db)
    {
        QSqlQuery query(db);
        if (!db::exec(query,
                      "INSERT INTO musteriler (ad, soyad, toplamborcu, tumaldiklari, tumodemeleri)"
                      " VALUES ('AYŞE', 'YILMAZ', 70, 100, 30) RETURNING no")
            || !query.next())
            return false;
        m_customer = query.value(0).toInt();
        ledger::Row opening;
        opening.at = kAt;
        opening.kind = QStringLiteral("Devir");
        opening.debit = Money::fromKurus(10000);
        ledger::Row payment = opening;
        payment.kind = QStringLiteral("Ödeme yaptı ");
        payment.debit.reset();
        payment.credit = Money::fromKurus(3000);
        payment.reference = QStringLiteral("-1");
        const std::optional<books::Booking> booking = cashPaymentRules().booking(statement::StoredRow{});
        if (!ledger::post(db, ledger::customers(), {m_customer, {opening, payment}, ledger::Cache::Recompute})
            || !books::book(db, *booking, Money::fromKurus(3000), QStringLiteral("MÜDÜR"), kAt))
            return false;
        m_row = testsupport::rows("SELECT no FROM musteriislemler WHERE fisno = '-1'", {}, db).value(0).value(0).toInt();
        return m_row > 0;
    }

    QSqlDatabase open(const QString &engine)
    {
        m_engine = std::make_unique<testsupport::EngineDatabase>(engine, QStringLiteral("tst_corrections"));
        return m_engine->database();
    }

    double sum(QSqlDatabase db, const QString &sql)
    {
        return testsupport::rows(sql, {}, db).value(0).value(0).toDouble();
    }

    // The ledger, its cache, the cash book and the journal tell one story.
    void checkAgreement(QSqlDatabase db, double payment)
    {
        QCOMPARE(sum(db, "SELECT COALESCE(SUM(odemesi), 0) FROM musteriislemler"), payment);
        QCOMPARE(sum(db, "SELECT toplamborcu FROM musteriler"), 100 - payment);
        QCOMPARE(sum(db, "SELECT tumodemeleri FROM musteriler"), payment);
        QCOMPARE(sum(db, "SELECT COALESCE(SUM(farkbakiye), 0) FROM kasa WHERE islem = 'Müşteri Nakit'"), payment);
        QCOMPARE(sum(db, "SELECT COALESCE(SUM(farkbakiye), 0) FROM kasadefteri"), payment);
    }

    static void writers()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("writers");
        QTest::newRow("sqlite, two writers") << "sqlite" << 2;
        QTest::newRow("postgres, two writers") << "postgres" << 2;
        QTest::newRow("postgres, eight writers") << "postgres" << 8;
    }

private slots:
    void init() { testsupport::signInUser({}, signin::Role::Manager, QStringLiteral("MÜDÜR")); }
    void cleanup()
    {
        signin::currentUser().signOut();
        m_engine.reset();
    }

    // Every till deletes the same row: one deletes it, the others are told
    // it is gone; one audit row; the payment leaves the cash book and the
    // journal once.
    void oneDeletion_data() { writers(); }
    void oneDeletion()
    {
        QFETCH(QString, engine);
        QFETCH(int, writers);
        QSqlDatabase db = open(engine);
        DALVEX_REQUIRE_SERVICE(db.isOpen(), m_engine->error());
        QVERIFY(seed(db));

        Outcomes outcomes;
        const statement::Line shown = testsupport::listedRow(db, ledger::customers(), m_row);
        const auto another = [this] { return m_engine->openAnother(); };
        QVERIFY(testsupport::onTills(writers, another,
                                     [&](int, QSqlDatabase &connection) {
                                         outcomes.add(statement::deleteRow(connection, ledger::customers(), m_customer,
                                                                           shown, cashPaymentRules(), kAt));
                                     }));
        QVERIFY2(outcomes.failures().isEmpty(), qPrintable(outcomes.failures().join('\n')));
        QCOMPARE(outcomes.count(core::Result::Status::Done), 1);
        QCOMPARE(outcomes.count(core::Result::Status::Refused), writers - 1);
        for (const core::Result &result : std::as_const(outcomes.results)) {
            if (result.wasRefused())
                QCOMPARE(result.message(), statement::kRowMissing);
        }
        QCOMPARE(testsupport::rows("SELECT odemesi, fiyat, toplam FROM suphelisatislar", {}, db),
                 (QList<QVariantList>{{books::audit::kLedgerRowDeleted, -30.0, 0.0}}));
        checkAgreement(db, 0);
    }

    // Every till sets its own amount on the row as it listed it: one edit
    // goes in, every other is told the row changed; one audit row, from the
    // amount listed to the amount of the edit that went in.
    void oneEditOfTheListedRow_data() { writers(); }
    void oneEditOfTheListedRow()
    {
        QFETCH(QString, engine);
        QFETCH(int, writers);
        QSqlDatabase db = open(engine);
        DALVEX_REQUIRE_SERVICE(db.isOpen(), m_engine->error());
        QVERIFY(seed(db));

        Outcomes outcomes;
        const statement::Line shown = testsupport::listedRow(db, ledger::customers(), m_row);
        const auto another = [this] { return m_engine->openAnother(); };
        QVERIFY(testsupport::onTills(writers, another,
                                     [&](int till, QSqlDatabase &connection) {
                                         outcomes.add(statement::editAmount(connection, ledger::customers(), m_customer,
                                                                            shown, cashPaymentRules(),
                                                                            Money::fromKurus(100 * (till + 1)), kAt));
                                     }));
        QVERIFY2(outcomes.failures().isEmpty(), qPrintable(outcomes.failures().join('\n')));
        QCOMPARE(outcomes.count(core::Result::Status::Done), 1);
        QCOMPARE(outcomes.count(core::Result::Status::Refused), writers - 1);
        for (const core::Result &result : std::as_const(outcomes.results)) {
            if (result.wasRefused()) {
                QCOMPARE(result.message(), core::kChangedElsewhere);
                QVERIFY(statement::listIsStale(result));
            }
        }
        const QList<QVariantList> audits = testsupport::rows("SELECT fiyat, toplam FROM suphelisatislar", {}, db);
        QCOMPARE(audits.size(), 1);
        QCOMPARE(audits[0][0].toDouble(), 30.0);
        checkAgreement(db, audits[0][1].toDouble());

        // The refused till lists the row afresh and corrects it from there.
        const statement::Line again = testsupport::listedRow(db, ledger::customers(), m_row);
        QVERIFY(statement::editAmount(db, ledger::customers(), m_customer, again, cashPaymentRules(),
                                      Money::fromKurus(2500), kAt)
                    .ok());
        checkAgreement(db, 25);
    }
};

QTEST_GUILESS_MAIN(tst_corrections)
#include "tst_corrections.moc"
