/*
 * Clicks and types on the sales screen as a cashier would, then checks the rows, the receipt
 * number and the messages that follow. A posting that succeeds writes the receipt, its line and
 * the cash row, empties the sale and moves the receipt number on. A refused or failed one must
 * leave the sale and the tables as they were. Set-up signs in with a selling role after the
 * message catcher is in place, so a test needing another role signs in again.
 */
#include "checkout/saleposting.h"
#include "checkoutfixture.h"
#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/settingskeys.h"
#include "support/messagecatcher.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// -1 when the table cannot be counted.
int count(const QString &table)
{
    // A table name cannot be bound as a parameter, so it is joined into the statement; callers
    // pass fixed names only.
    const QList<QVariantList> counted = checkoutfixture::rows(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    return counted.isEmpty() ? -1 : counted[0].value(0).toInt();
}

}  // namespace

class tst_satisposting : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    // Made anew for each test, so lastText() cannot return a message left by an earlier one.
    std::unique_ptr<testsupport::MessageCatcher> m_messages;

    void addLine()
    {
        // Two at 250 kuruş come to 5,00, the total against which the tests below set 4,50 (short)
        // and 5 (exact).
        sale().insertLineAtTop(checkoutfixture::saleLine("869", "SU", 2, 250));
        sale().RecalculateTotals();
    }

    QString fileReceiptNumber() const
    {
        return ayarmodul::ReadSetting(settings::section::Ayar, settings::key::LastReceiptNumber,
                                      folder().settingsFile());
    }

    QString shownReceiptNumber() { return child<QComboBox>("fisnumarasi")->currentText(); }

    // The amount the customer gave, typed into the change frame.
    void giveMoney(const QString &given)
    {
        // The frame has to be showing first, or the later check that posting hides it would prove
        // nothing.
        child<QFrame>("paraustuframesi")->show();
        child<QLineEdit>("verilen")->setText(given);
    }

private slots:
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        m_messages = std::make_unique<testsupport::MessageCatcher>();
        signIn("ŞÜKRÜ", "Personel");
    }

    void cleanup()
    {
        m_messages.reset();
        tearDownSales();
    }

    void emptySaleRefusals()
    {
        child<CandyButton>("kaydet")->click();
        QCOMPARE(m_messages->lastText(), QString("Önce satış yapın"));

        // Without this the refusal from kaydet would still be in the list and the check on nakit
        // would fail.
        m_messages->messages.clear();
        child<CandyButton>("nakit")->click();
        QVERIFY(m_messages->messages.isEmpty());
        QCOMPARE(count("fisno") + count("satislar") + count("kasa"), 0);
    }

    void changeFrameRefusesTooLittleMoney()
    {
        addLine();
        giveMoney("4,50");
        child<CandyButton>("kaydet2")->click();
        QCOMPARE(m_messages->lastText(), QString("PARAYI EKSİK ALDINIZ"));
        QCOMPARE(count("fisno"), 0);
        QCOMPARE(sale().lineCount(), 1);

        // The refusal kept the line, so the same sale is tried again with exactly its total.
        giveMoney("5");
        child<CandyButton>("kaydet2")->click();
        QCOMPARE(count("fisno"), 1);
        QVERIFY(child<QFrame>("paraustuframesi")->isHidden());
        QVERIFY(sale().isEmpty());
    }

    // F3 in the barcode box posts; the box then shows the next number.
    void postingShowsTheNextReceiptNumber()
    {
        QCOMPARE(shownReceiptNumber(), QString("1"));
        addLine();
        QTest::keyClick(child<QLineEdit>("barkod"), Qt::Key_F3);
        QVERIFY(m_messages->messages.isEmpty());
        QCOMPARE(count("fisno"), 1);
        QCOMPARE(count("satislar"), 1);
        QCOMPARE(shownReceiptNumber(), QString("2"));
        // The screen is compared at once, but the file is polled, which allows for a write that
        // lands a little later.
        QTRY_COMPARE(fileReceiptNumber(), QString("2"));
        QCOMPARE(child<CandyButton>("toplam")->text(), QString("0,00"));
        QVERIFY(sale().isEmpty());

        QSqlQuery query(connection::Db());
        QVERIFY(query.exec("SELECT satisiyapan, fisno FROM kasa") && query.next());
        QCOMPARE(query.value(0).toString(), QString("ŞÜKRÜ"));
        // The cash row carries number 1, shown before posting, not the 2 shown after it.
        QCOMPARE(query.value(1).toString(), QString("1"));
    }

    void aFailedPostingKeepsTheSale()
    {
        // ABORT undoes only the failing insert and leaves an open transaction open, so the zero
        // counts below also show that nothing written earlier in the posting was kept.
        QVERIFY(QSqlQuery(connection::Db())
                    .exec("CREATE TRIGGER inject BEFORE INSERT ON satislar BEGIN SELECT RAISE(ABORT, 'disk'); END"));
        addLine();
        child<CandyButton>("kaydet")->click();
        QVERIFY(m_messages->lastText().startsWith(checkout::kSaleNotSaved));
        QCOMPARE(sale().lineCount(), 1);
        QCOMPARE(child<CandyButton>("toplam")->text(), QString("5,00"));
        QCOMPARE(shownReceiptNumber(), QString("1"));
        // No number has been written to the file yet, so the setting reads as empty.
        QCOMPARE(fileReceiptNumber(), QString());
        QCOMPARE(count("fisno") + count("satislar") + count("kasa"), 0);
    }

    void theNoSaleRoleCannotPost()
    {
        // Replaces the selling role that init signed in with.
        signIn("ŞÜKRÜ", "Personel-SatisYok");
        addLine();
        QTest::keyClick(child<QLineEdit>("barkod"), Qt::Key_F3);
        QTest::keyClick(child<QLineEdit>("barkod"), Qt::Key_F5);
        QCOMPARE(count("fisno"), 0);
        QCOMPARE(sale().lineCount(), 1);
    }
};

QTEST_MAIN(tst_satisposting)
#include "tst_satisposting.moc"
