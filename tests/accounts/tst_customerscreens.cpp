/*
 * Drives the customer screens as a user would and checks what they show, which messages they raise
 * and what ends up in the database. Each test gets accounts set up by init(), inserts its
 * customers through the shared connection, opens a screen and works its fields and methods. A
 * MessageCatcher records the messages and gives queued answers to questions. For the SMS tests
 * small local servers play the provider, and their address must be in the settings before the
 * screen sends. Windows are deleted before the accounts are torn down.
 */
#include "accounts/customeraccount.h"
#include "accounts/customerpayments.h"
#include "accounts/ui/musterduzenle.h"
#include "accounts/ui/musterihareketler2.h"
#include "accounts/ui/musterihesbi.h"
#include "accountsfixture.h"
#include "core/ayarmodul.h"
#include "core/grid/gridmodel.h"
#include "core/grid/ui/gridprintdialog.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/elidedlabel.h"
#include "devices/smsgateway.h"
#include "devices/ui/smstekligonder.h"
#include "support/messagecatcher.h"
#include "support/paperprinter.h"
#include "support/screensupport.h"
#include "support/refusalsaid.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using accountsfixture::run;
using accountsfixture::scalar;
using testsupport::rows;

namespace {

// The balance is also written as the total of purchases with payments at 0, so the customer's own
// columns agree. No ledger row comes with it; tests that book or correct something insert those
// themselves. Gives 0 if the insert fails.
int addCustomer(const QString &name, double balance, double limit, const QString &phone = QStringLiteral("0532"))
{
    QSqlQuery query(connection::Db());
    if (!db::exec(query,
                  QStringLiteral("INSERT INTO musteriler (ad, soyad, telefon, toplamborcu, tumaldiklari, tumodemeleri,"
                                 " \"limit\") VALUES (?, 'YILMAZ', ?, ?, ?, 0, ?) RETURNING no"),
                  {name, phone, balance, balance, limit})
        || !query.next())
        return 0;
    return query.value(0).toInt();
}

// Answers every request with the same body.
class Gateway : public QTcpServer {
public:
    // Listening without a port number makes the system choose a free one, so several servers can
    // run side by side.
    explicit Gateway(QByteArray body) : m_body(std::move(body))
    {
        listen(QHostAddress::LocalHost);
        // The server lives in the test's own thread. It can accept and answer only while an event
        // loop runs, which is what the waiting checks in the tests provide.
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // Waits for the blank line that ends the HTTP headers. What was asked is not
                // looked at.
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                // The exact length tells the client that the answer is whole: "<code>200</code>"
                // is announced as 16 bytes.
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(m_body.size())
                              + "\r\nConnection: close\r\n\r\n" + m_body);
                // Closes only after the pending bytes are written; abort() would throw them away.
                socket->disconnectFromHost();
            });
        });
    }
    // The port is known only once listen() has run, which the constructor has done.
    QString host() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

private:
    QByteArray m_body;
};

// Takes every request and hangs up without an answer, or with the start of
// one (`begun`) that never comes to its end.
class SilentGateway : public QTcpServer {
public:
    explicit SilentGateway(QByteArray begun = {})
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this, begun] {
            QTcpSocket *socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket, begun] {
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                // An empty `begun` writes nothing, so the client sees the connection close without
                // a single byte of answer.
                socket->write(begun);
                socket->disconnectFromHost();
            });
        });
    }
    QString host() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
};

}  // namespace

// QObject has to be the first base, as moc requires. The folder is a private base, so its set-up
// and tear-down are called only from init() and cleanup().
class tst_customerscreens : public QObject, private accountsfixture::AccountsFolder {
    Q_OBJECT

private slots:
    // If the set-up fails, Qt Test skips the test function and does not run it on missing
    // accounts.
    void init() { QVERIFY(setUpAccounts(true)); }
    void cleanup()
    {
        // The screens are handed out as references and outlive the test function, so they are
        // deleted here, while the accounts they work on still exist.
        testsupport::deleteWindows();
        tearDownAccounts();
    }

    // Customers without a credit limit only after "Tüm müşteri hesapları";
    // the total counts them all; a balance stops the delete.
    void theList()
    {
        // BEKİR and CEMAL have a limit and are listed at first; AHMET has none and is hidden. The
        // total is still 0,50 + 10,00 + 0,00 = 10,50.
        addCustomer(QStringLiteral("BEKİR"), 0.5, 500);
        addCustomer(QStringLiteral("AHMET"), 10, 0);
        const int clear = addCustomer(QStringLiteral("CEMAL"), 0, 100);
        musterihesbi &list = musterihesbi::open();
        QCOMPARE(list.DataGrid1->model()->rowCount(), 2);
        QCOMPARE(list.topl->text(), QStringLiteral("10,50"));
        list.Option1->setChecked(true);
        QCOMPARE(list.DataGrid1->model()->rowCount(), 3);
        // The current customer stays current when the list widens.
        QCOMPARE(list.DataGrid1->model()->text(list.DataGrid1->currentRow(), 1), QStringLiteral("BEKİR"));

        testsupport::MessageCatcher catcher;
        // Two small letters are enough to find BEKİR, and the search empties its field afterwards.
        list.txtName->setText(QStringLiteral("be"));
        list.searchByName();
        QCOMPARE(list.currentAccount(), scalar("SELECT no FROM musteriler WHERE ad = 'BEKİR'").toInt());
        QVERIFY(list.txtName->text().isEmpty());
        // BEKİR owes 0,50, which is enough to stop the delete.
        list.deleteAccount();
        QCOMPARE(catcher.lastText(), accounts::kHasBalance);
        // The customers here all have the number 0532, so 9 matches none of them.
        list.Text1->setText(QStringLiteral("9"));
        list.searchByTelephone();
        QCOMPARE(catcher.lastText(), QStringLiteral("KAYIT BULUNAMADI!"));

        // CEMAL owes nothing, so this delete goes through and his row is gone.
        list.txtName->setText(QStringLiteral("CEM"));
        list.searchByName();
        list.deleteAccount();
        QCOMPARE(catcher.lastText(), accounts::kCustomerDeleted);
        QCOMPARE(scalar("SELECT COUNT(*) FROM musteriler WHERE no = ?", {clear}).toInt(), 0);
    }

    // A payment from the card: the question, the booking, the card reloaded
    // with the ledger's balance.
    void aPaymentOnTheCard()
    {
        const int no = addCustomer(QStringLiteral("AYŞE"), 250, 500);
        // The ledger needs the same 250 as the cache: the card is reloaded with the ledger's
        // balance after the booking, and without this row the 150,00 below would not come out.
        QVERIFY(run("INSERT INTO musteriislemler (tarih, musterikod, islem, urunaldi, odemesi) VALUES"
                    " ('2024-01-01 10:00:00', ?, 'Devir', 250, 0)",
                    {QString::number(no)}));
        musterduzenle &card = musterduzenle::openFor(no);
        QCOMPARE(card.toplamborcu->text(), QStringLiteral("250,00"));
        testsupport::MessageCatcher catcher;
        // Twenty digits are kept as typed and refused, nothing booked.
        const QString twenty = QStringLiteral("12345678901234567890");
        testsupport::typeText(card.odemesi, twenty);
        card.confirmPayment(false);
        QCOMPARE_SAID(catcher.lastText(), accounts::payments::kAmountNotNumber);
        QCOMPARE(card.odemesi->text(), twenty);
        // The field for the cash given has its own check and its own message, so it is tried
        // separately with the same digits.
        testsupport::typeText(card.toplamverilen, twenty);
        card.confirmCashGiven();
        QCOMPARE_SAID(catcher.lastText(), accounts::payments::kCashAmountNotNumber);
        QCOMPARE(card.toplamverilen->text(), twenty);
        // A refused amount must reach neither table; the one ledger row is the opening balance.
        QCOMPARE(scalar("SELECT COUNT(*) FROM musteriislemler").toInt(), 1);
        QCOMPARE(scalar("SELECT COUNT(*) FROM kasadefteri").toInt(), 0);
        card.odemesi->setText(QStringLiteral("100"));
        card.odemeturu->setCurrentIndex(1);
        // The answer is queued beforehand because the question comes up inside confirmPayment. No
        // is also the default button, and it must leave the ledger as it was.
        catcher.queueAnswers({QMessageBox::No});
        card.confirmPayment(false);
        QCOMPARE(catcher.lastText(), accounts::payments::kPaymentQuestion);
        QCOMPARE(catcher.messages.last().detail, QStringLiteral("100,00 TL"));
        QCOMPARE(catcher.messages.last().defaultButton, QMessageBox::No);
        QCOMPARE(scalar("SELECT COUNT(*) FROM musteriislemler").toInt(), 1);
        catcher.queueAnswers({QMessageBox::Yes});
        // Amount and payment type are entered again, so the second try does not depend on what the
        // card keeps after a No.
        card.odemesi->setText(QStringLiteral("100"));
        card.odemeturu->setCurrentIndex(1);
        card.confirmPayment(false);
        QCOMPARE(catcher.lastText(), accounts::payments::kPaymentDone);
        // The row booked with entry 1 of odemeturu carries fisno "-3".
        QCOMPARE(rows("SELECT odemesi, fisno FROM musteriislemler WHERE odemesi > 0"),
                 (QList<QVariantList>{{100.0, "-3"}}));
        // 250 less the 100 paid. The payment type also returns to its first entry for the next
        // payment.
        QCOMPARE(card.toplamborcu->text(), QStringLiteral("150,00"));
        QCOMPARE(card.odemeturu->currentIndex(), 0);
    }

    // The payment's receipt is offered on the receipt printer, whatever the
    // system's default printer is.
    void aPaymentReceiptOffersTheReceiptPrinter()
    {
        testsupport::InstalledPaperPrinter paper;
        // The default is set to the label queue, so the receipt printer cannot be offered merely
        // because it is the default.
        paper->defaultPrinter = report::kLabelQueue;
        const int no = addCustomer(QStringLiteral("AYŞE"), 250, 500);
        musterduzenle &card = musterduzenle::openFor(no);
        testsupport::MessageCatcher catcher;
        card.odemesi->setText(QStringLiteral("100"));
        QString offered;
        // The print dialog is modal and holds confirmPayment until it is closed. The timer keeps
        // firing in the dialog's event loop, notes the printer offered and rejects the dialog;
        // without it the test would hang.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&offered] {
            if (auto *dialog = qobject_cast<grid::ui::GridPrintDialog *>(QApplication::activeModalWidget())) {
                offered = dialog->printers()->currentText();
                dialog->reject();
            }
        });
        poll.start(10);
        card.confirmPayment(true);
        // Rejecting the print dialog does not turn the payment into a failure.
        QCOMPARE(catcher.lastText(), accounts::payments::kPaymentDone);
        QCOMPARE(offered, QStringLiteral("fis"));
    }

    // A correction on the statement shows the customer's new balance at once;
    // deleting asks with the row's amount under the question.
    void theStatementAfterACorrection()
    {
        testsupport::signInUser({}, signin::Role::Manager, QStringLiteral("MÜDÜR"));
        const int no = addCustomer(QStringLiteral("AYŞE"), 70, 500);
        const QDateTime now = QDateTime::currentDateTime();
        // Debt 100 less payment 30 gives the 70 stored with the customer. The payment is the later
        // of the two, which makes it row 1 on the statement.
        QVERIFY(run("INSERT INTO musteriislemler (tarih, musterikod, islem, urunaldi, odemesi, fisno) VALUES"
                    " (?, ?, 'Devir', 100, 0, NULL), (?, ?, 'Ödeme yaptı ', 0, 30, '-1')",
                    {db::toDb(now.addSecs(-60)), QString::number(no), db::toDb(now.addSecs(-30)), QString::number(no)}));
        musterihareketler2 &statement = musterihareketler2::openFor(no, QStringLiteral("AYŞE  YILMAZ"), "70,00");
        QCOMPARE(statement.borc->text(), QStringLiteral("Toplam Borç 70,00"));
        QCOMPARE(statement.statement().lines.size(), 2);
        // The layout is settled only when the window is on screen, so the list's position is taken
        // after this.
        QVERIFY(QTest::qWaitForWindowExposed(&statement));
        const QPoint listAt = statement.satisekrani1->mapTo(&statement, QPoint());
        statement.editRow(1);
        QCOMPARE(statement.tutar->text(), QStringLiteral("30,00"));
        // The correction opens in the place kept for it: the rows stay under
        // the finger.
        QApplication::processEvents();
        QCOMPARE(statement.satisekrani1->mapTo(&statement, QPoint()), listAt);
        // Raising the payment from 30 to 40 brings the debt to 100 - 40 = 60.
        statement.tutar->setText(QStringLiteral("40"));
        statement.saveAmount();
        QCOMPARE(statement.borc->text(), QStringLiteral("Toplam Borç 60,00"));

        testsupport::MessageCatcher catcher;
        // The row is opened again for the delete. The question shows the corrected 40,00, and
        // without the payment the full 100 is owed again.
        statement.editRow(1);
        statement.deleteRow();
        QCOMPARE(catcher.messages.last().text, accounts::kRowDeleteQuestion);
        QCOMPARE(catcher.messages.last().detail, QStringLiteral("40,00 TL"));
        QCOMPARE(statement.borc->text(), QStringLiteral("Toplam Borç 100,00"));
        // The customer's stored balance has to follow too, not just the label on the statement.
        QCOMPARE(rows("SELECT toplamborcu FROM musteriler"), (QList<QVariantList>{{100.0}}));
    }

    // The list is kept until the provider takes the message.
    void smsNumbersKeptUntilSent()
    {
        const QString settings = ayarmodul::SettingsFile();
        ayarmodul::WriteSetting("ayar", "smsadi", "dukkan", settings);
        Gateway refusing("<code>452</code><message>alici hatali</message>");
        ayarmodul::WriteSetting("ayar", "smssunucu", refusing.host(), settings);
        // Both numbers go into the list, while the number field shows one caption for them all.
        smstekligonder &screen = smstekligonder::openForAll({"5321234567", "5331112233"});
        QCOMPARE(screen.numara->text(), QStringLiteral("TÜM MÜŞTERİLER"));
        screen.mesaj->setPlainText(QStringLiteral("Ödeme günü & hatırlatma"));
        testsupport::MessageCatcher catcher;
        // Made before the first send so that the signal cannot be missed; it serves the second
        // send as well.
        QSignalSpy finished(screen.gateway(), &devices::sms::Gateway::finished);
        screen.send();
        // Sending rewrites the text in the field at once: Turkish letters lose their marks and "&"
        // becomes a blank, which leaves three blanks in a row.
        QCOMPARE(screen.mesaj->toPlainText(), QStringLiteral("Odeme gunu   hatirlatma"));
        QVERIFY(finished.wait(10000));
        // The message may follow the signal a little later, so it is waited for and not checked at
        // once.
        QTRY_COMPARE(catcher.lastText(), QStringLiteral("Mesaj alıcıları hatalı (452)\nalici hatali"));
        QCOMPARE(screen.numaralar->count(), 2);

        Gateway taking("<code>200</code>");
        // The screen stays open while the address changes, so the second send has to use the new
        // setting.
        ayarmodul::WriteSetting("ayar", "smssunucu", taking.host(), settings);
        screen.send();
        QVERIFY(finished.wait(10000));
        QTRY_COMPARE(catcher.lastText(), devices::sms::kSent);
        // Only now, with code 200, is the list emptied.
        QCOMPARE(screen.numaralar->count(), 0);

        // With the list empty and the number field cleared, the missing number is what the user
        // hears about, although smsadi is empty as well.
        ayarmodul::WriteSetting("ayar", "smsadi", "", settings);
        screen.numara->clear();
        screen.send();
        QCOMPARE(catcher.lastText(), devices::sms::kNumberMissing);
    }

    // A provider that took the request and never answered, or whose answer
    // broke off, may have sent the messages: the user is told so, not asked
    // to try again.
    void smsTakenWithoutAnswer_data()
    {
        QTest::addColumn<QByteArray>("begun");
        QTest::newRow("no answer") << QByteArray();
        // The header promises 100 bytes and 7 arrive. The code breaks off after its first digit
        // and must not be taken for a result.
        QTest::newRow("an answer broken off")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n<code>2");
    }

    void smsTakenWithoutAnswer()
    {
        QFETCH(QByteArray, begun);
        const QString settings = ayarmodul::SettingsFile();
        ayarmodul::WriteSetting("ayar", "smsadi", "dukkan", settings);
        SilentGateway silent(begun);
        ayarmodul::WriteSetting("ayar", "smssunucu", silent.host(), settings);
        smstekligonder &screen = smstekligonder::openForAll({"5321234567"});
        screen.mesaj->setPlainText(QStringLiteral("Kampanya"));
        testsupport::MessageCatcher catcher;
        QSignalSpy finished(screen.gateway(), &devices::sms::Gateway::finished);
        screen.send();
        QVERIFY(finished.wait(10000));
        QTRY_COMPARE(catcher.lastText(), devices::sms::kMaybeSent);
        QCOMPARE(screen.durum->text(), devices::sms::kMaybeSent);
        // The number stays in the list, since nothing confirmed that the message went out.
        QCOMPARE(screen.numaralar->count(), 1);
    }

    // "KALAN SMS" shows the balance lines of the account page and nothing
    // taken for a send's reply.
    void smsBalance_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("shown");
        // The balance line is shown first although it comes second on the page.
        QTest::newRow("balance") << QByteArray("<p>Cari Kodu: 4711</p><p>Kalan SMS: 1250</p>")
                                 << "Kalan SMS: 1250</p>\nCari Kodu: 4711";
        // A bare 200 is a send's success code; here it must read as a page without a balance.
        QTest::newRow("a status code alone") << QByteArray("<code>200</code><message>OK</message>")
                                             << devices::sms::kNoBalance;
        QTest::newRow("no answer") << QByteArray() << devices::sms::kBalanceUnreachable;
    }

    void smsBalance()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, shown);
        const QString settings = ayarmodul::SettingsFile();
        ayarmodul::WriteSetting("ayar", "smsadi", "dukkan", settings);
        // Both servers are started for each row, and an empty page stands for the silent one.
        Gateway answering(page);
        SilentGateway silent;
        ayarmodul::WriteSetting("ayar", "smssunucu", page.isEmpty() ? silent.host() : answering.host(), settings);
        musterihesbi &list = musterihesbi::open();
        testsupport::MessageCatcher catcher;
        list.askSmsBalance();
        // askSmsBalance returns before the answer is there, so the test waits up to ten seconds
        // for the first message.
        QTRY_VERIFY_WITH_TIMEOUT(!catcher.messages.isEmpty(), 10000);
        QCOMPARE(catcher.lastText(), shown);
    }
};

// Widgets need a full QApplication, which this macro provides.
QTEST_MAIN(tst_customerscreens)
#include "tst_customerscreens.moc"
