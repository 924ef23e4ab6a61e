/*
 * Writes rows through the books functions into a real database, then reads the tables back with
 * plain SQL and compares the columns. Each test opens a connection under its own name through the
 * shared fixture, requires it to be open before writing, and closes it at the end. The paired
 * _data slots hand over to the fixture's engine list, and cleanup resets the fixture between runs.
 */
#include "books/moneybooks.h"
#include "core/db/statements.h"
#include "cashfixture.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The seconds are set and the milliseconds are zero, so the value can be compared exactly after a
// round trip and the journal's clock text can be checked as 14:35:07.
const QDateTime kAt(QDate(2024, 3, 9), QTime(14, 35, 7));
// Ten characters over the 50 that the text columns keep, so a missing cut shows up.
const QString kLongNote = QString(60, QLatin1Char('x'));

}  // namespace

class tst_moneybooks : public QObject {
    Q_OBJECT

private:
    CashFixture m_fixture;

    QSqlDatabase database(const QString &name) { return m_fixture.open(name); }

    // Gives the first row of the result. With no rows it yields an empty list, and reading a
    // column from that with value() stays within bounds.
    static QVariantList row(QSqlDatabase &database, const QString &sql)
    {
        return CashFixture::rows(database, sql).value(0);
    }

    static int count(QSqlDatabase &database, const QString &table) { return CashFixture::count(database, table); }

    void engines() { CashFixture::engines(); }

private slots:
    // QtTest calls this after each run of a test, also when a check failed and returned before
    // close().
    void cleanup() { m_fixture.reset(); }

    void bookRows_data() { engines(); }
    void bookRows()
    {
        QSqlDatabase bookDb = database(QStringLiteral("tst_moneybooks_books"));
        DALVEX_REQUIRE_SERVICE(bookDb.isOpen(), QStringLiteral("PostgreSQL (DALVEX_TEST_PGHOST)"));

        books::BookRow in{kAt, books::kind::Sale, *Money::parse("25,5"), {}, QStringLiteral("AYŞE"), QStringLiteral("17"),
                         books::note::CashSale};
        books::BookRow out{kAt, books::kind::Expense, {}, *Money::parse("12,35"), QStringLiteral("AYŞE"),
                          books::reference::Manual, kLongNote};
        QString error;
        QVERIFY2(books::appendBookRow(bookDb, books::Book::Cash, in, &error), qPrintable(error));
        QVERIFY2(books::appendBookRow(bookDb, books::Book::CreditCard, out, &error), qPrintable(error));

        const QVariantList cashRow = row(bookDb, "SELECT tarih, islem, gelen, cıkan, farkbakiye, satisiyapan, fisno,"
                                                " aciklama FROM kasa");
        QCOMPARE(db::dateTimeFromDb(cashRow.value(0)), kAt);
        // mid(1, 7) leaves out the time, which is checked above. The balance is income less
        // expense: 25.5 - 0 = 25.5.
        QCOMPARE(cashRow.mid(1, 7), (QVariantList{books::kind::Sale, 25.5, 0.0, 25.5, "AYŞE", "17", "Nakit Satış"}));
        // Amounts are whole kuruş; the note is cut to 50.
        const QVariantList cardRow = row(bookDb, "SELECT cıkan, farkbakiye, aciklama FROM kredikarti");
        QCOMPARE(cardRow.value(0).toDouble(), 12.35);
        QCOMPARE(cardRow.value(1).toDouble(), -12.35);
        QCOMPARE(cardRow.value(2).toString(), kLongNote.left(50));
        // Neither write may spill into the table of the third book.
        QCOMPARE(count(bookDb, "pos"), 0);
        bookDb.close();
    }

    // A sum that cannot be held is refused with a sentence and writes
    // nothing, on every road: the books, the journal, a batch of inserts.
    void amountsPastTheLimitAreNotWritten_data() { engines(); }
    void amountsPastTheLimitAreNotWritten()
    {
        QSqlDatabase bookDb = database(QStringLiteral("tst_moneybooks_past"));
        DALVEX_REQUIRE_SERVICE(bookDb.isOpen(), QStringLiteral("PostgreSQL (DALVEX_TEST_PGHOST)"));
        // Makes 10.000.000.000.000,01, one kuruş above ten trillion.
        const Money past = *Money::parse("9.999.999.999.999,99") + *Money::parse("0,02");
        QString error;
        QVERIFY(!books::appendBookRow(bookDb, books::Book::Cash,
                                      {kAt, books::kind::Sale, past, {}, QStringLiteral("AYŞE"), QStringLiteral("17"),
                                       books::note::CashSale},
                                      &error));
        QVERIFY2(error.contains(QStringLiteral("hiçbir şey yazılmadı")), qPrintable(error));
        // Emptied before each further attempt, so an old sentence cannot satisfy the next check.
        error.clear();
        QVERIFY(!books::appendJournalRow(bookDb, {kAt, QStringLiteral("KASA"), {}, past, QStringLiteral("AYŞE")}, &error));
        QVERIFY2(error.contains(QStringLiteral("hiçbir şey yazılmadı")), qPrintable(error));
        error.clear();
        // Only the second row is past the limit. The count of 0 below shows that the first one is
        // not left behind either.
        QVERIFY(!db::insertRows(bookDb, QStringLiteral("kasa"), {QStringLiteral("gelen"), QStringLiteral("cıkan")},
                                {{1.0, 0.0}, {past.toDouble(), 0.0}}, &error));
        QVERIFY2(error.contains(QStringLiteral("hiçbir şey yazılmadı")), qPrintable(error));
        QCOMPARE(count(bookDb, "kasa"), 0);
        QCOMPARE(count(bookDb, "kasadefteri"), 0);
        bookDb.close();
    }

    void journalRows_data() { engines(); }
    void journalRows()
    {
        QSqlDatabase journal = database(QStringLiteral("tst_moneybooks_journal"));
        DALVEX_REQUIRE_SERVICE(journal.isOpen(), QStringLiteral("PostgreSQL (DALVEX_TEST_PGHOST)"));

        const QString text = QStringLiteral("KASA GİDER ") + kLongNote;
        QString error;
        QVERIFY2(books::appendJournalRow(journal, {kAt, text, {}, *Money::parse("12,35"), QStringLiteral("MEHMET")},
                                        &error),
                 qPrintable(error));
        const QVariantList values = row(journal, "SELECT islem, gelen, cıkan, farkbakiye, saat, satisiyapan"
                                                 " FROM kasadefteri");
        // The text has 11 + 60 = 71 characters, so 50 remain: the prefix and 39 of the x.
        QCOMPARE(values.value(0).toString(), text.left(50));
        QCOMPARE(values.value(1).toDouble(), 0.0);
        QCOMPARE(values.value(2).toDouble(), 12.35);
        QCOMPARE(values.value(3).toDouble(), -12.35);
        QCOMPARE(values.value(4).toString(), QStringLiteral("14:35:07"));
        QCOMPARE(values.value(5).toString(), QStringLiteral("MEHMET"));
        journal.close();
    }

    // The writers run inside the caller's transaction and go with it.
    void rowsFollowTheCallersTransaction_data() { engines(); }
    void rowsFollowTheCallersTransaction()
    {
        QSqlDatabase bookDb = database(QStringLiteral("tst_moneybooks_transaction"));
        DALVEX_REQUIRE_SERVICE(bookDb.isOpen(), QStringLiteral("PostgreSQL (DALVEX_TEST_PGHOST)"));
        {
            // Nothing commits, so leaving this block rolls the rows back. The counts must stay
            // outside it, where the transaction has ended. A writer that committed by itself would
            // leave its row behind and fail them.
            db::Transaction transaction(bookDb);
            QVERIFY(books::appendBookRow(bookDb, books::Book::Card,
                                        {kAt, books::kind::Sale, Money::fromKurus(1000), {}, {}, "1", {}}));
            QVERIFY(books::appendJournalRow(bookDb, {kAt, QStringLiteral("KASA EKLE"), Money::fromKurus(1000), {}, {}}));
        }
        QCOMPARE(count(bookDb, "pos"), 0);
        QCOMPARE(count(bookDb, "kasadefteri"), 0);
        bookDb.close();
    }
};

QTEST_APPLESS_MAIN(tst_moneybooks)
#include "tst_moneybooks.moc"
