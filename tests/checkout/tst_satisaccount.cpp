/*
 * Runs sales to a customer account from the till screen against a fixture database. Each test
 * scans a barcode, presses a button or picks a refund method, works the customer picker that
 * opens, and then reads the sale header, the message boxes or the database tables for the outcome.
 * The fixture owns the screen, the sale and the database, and the slots share one message catcher
 * that init() makes anew. Customers must be in the database before the picker opens if a test
 * expects to find them there. Posting and window changes are waited for with QTRY macros.
 */
#include "accounts/customers.h"
#include "accounts/ui/musteriek.h"
#include "accounts/ui/musterihesbi.h"
#include "accounts/ui/musterilistesi.h"
#include "accounts/ui/salesscreens.h"
#include "checkoutfixture.h"
#include "core/settingsstore.h"
#include "core/ui/figurequestion.h"
#include "core/ui/screens.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

using checkoutfixture::rows;

// Returns the new customer's key, which the ledger and debt queries need. Surname and limit are
// fixed at YILMAZ and 500, so tests vary the opening debt alone to get above or below the limit.
// Only "2" as the price group turns on the second price list.
int addCustomer(const QString &name, const QString &debt, const QString &priceGroup = QStringLiteral("1"))
{
    accounts::CustomerEntry entry;
    entry.firstName = name;
    entry.surname = QStringLiteral("YILMAZ");
    entry.openingDebt = debt;
    entry.limit = QStringLiteral("500");
    entry.secondPriceList = priceGroup == QLatin1String("2");
    QSqlDatabase database = connection::Db();
    return accounts::addCustomer(database, entry).key();
}

// Answers the part-payment question with the text given, once.
class PartPaymentAnswerer : public QObject {
public:
    explicit PartPaymentAnswerer(const QString &answer) : m_answer(answer)
    {
        // The question is modal and blocks the code that opened it, so the answer has to come from
        // a timer that runs inside the dialog's own event loop. Ticks that find no visible
        // question as the active modal window do nothing.
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<FigureQuestion *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            // Recorded before the answer is typed, so the last part is the amount the dialog
            // offered by itself. Comparing the whole list in a test also shows how many times the
            // question came.
            asked << dialog->windowTitle() + "|" + dialog->findChild<QLabel *>()->text() + "|" + dialog->box()->text();
            dialog->box()->setText(m_answer);
            dialog->accept();
        });
        m_poll.start(10);
    }
    QStringList asked;

private:
    QString m_answer;
    QTimer m_poll;
};

}  // namespace

class tst_satisaccount : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::MessageCatcher> m_messages;

    // Enters the code as a cashier would, with key events into the barcode box ended by Return, so
    // the screen's own handlers add the line.
    void scan(const QString &code)
    {
        QLineEdit *barkod = child<QLineEdit>("barkod");
        barkod->setFocus();
        testsupport::typeText(barkod, code);
        QTest::keyClick(barkod, Qt::Key_Return);
    }

    // Looked up afresh at each use, because the picker can close and come back during a test; a
    // pointer kept from earlier might not be the window now shown. The tests read null as no
    // picker on screen.
    musterilistesi *picker() { return testsupport::shownWindow<musterilistesi>(); }

    // Leaves out the "Devir" rows and sorts by no, so a test compares just the postings, in the
    // order of their numbers. Each row is the text, the amount bought and the amount paid.
    QList<QVariantList> ledger(int customer)
    {
        return rows("SELECT islem, urunaldi, odemesi FROM musteriislemler WHERE musterikod = ? AND islem <> 'Devir'"
                    " ORDER BY no",
                    {QString::number(customer)});
    }

private slots:
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        checkout::installAccountScreens(std::make_unique<accounts::ui::SalesAccountScreens>());
        installFakePrinter();
        m_messages = std::make_unique<testsupport::MessageCatcher>();
        // The two prices differ so that the amount posted tells which price list was used: 10 for
        // an ordinary customer, 9 for one on the second list.
        QVERIFY(checkoutfixture::addProduct({.barcode = "111", .name = "ELMA", .price1 = 10, .price3 = 9}));
        signIn("ŞÜKRÜ", "Personel");
        installFakePrinter();
        screen().show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen()));
    }

    void cleanup()
    {
        // Hidden rather than closed, since closing the picker while the sale is on the account tab
        // makes it return. It has to be gone before the sales fixture is torn down.
        if (musterilistesi *shown = picker())
            shown->hide();
        m_messages.reset();
        tearDownSales();
        checkout::installAccountScreens(nullptr);
    }

    // Scan, the account button, the customer, the confirmation, the part
    // payment, the posting and its print.
    void accountSaleFromTheScreen()
    {
        settings::Store &store = settings::Store::instance();
        // These four settings decide which steps follow the choice of a customer: the booking
        // mode, the part-payment question, no automatic full amount, and the question about
        // printing.
        QVERIFY(store.setText(settings::key::AccountBookingMode, "TOPLU"));
        QVERIFY(store.setText(settings::key::AskAccountPayment, "EVET"));
        QVERIFY(store.setText(settings::key::AccountPaymentFullAmount, "HAYIR"));
        QVERIFY(store.setText(settings::key::AskPrintAccountReceipt, "EVET"));
        // A second customer, so that the search for "vel" has something to filter out: two rows
        // before it, one after.
        addCustomer("ALİ", "0");
        const int veli = addCustomer("VELİ", "100", "2");

        scan("111");
        QCOMPARE(sale().lineCount(), 1);
        button("satisturu1", 2)->click();
        QTRY_VERIFY(picker());
        QCOMPARE(picker()->windowModality(), Qt::ApplicationModal);
        QCOMPARE(sale().header().paymentTab, checkout::PaymentTab::Account);
        QCOMPARE(picker()->DGCustomer->model()->rowCount(), 2);

        testsupport::typeText(picker()->txtSearch, "vel");
        QCOMPARE(picker()->DGCustomer->model()->rowCount(), 1);
        QCOMPARE(picker()->musteriad->text(), QString("VELİ  YILMAZ"));
        // Must exist before sec is clicked, because the part-payment dialog opens while that click
        // is being handled. The two queued Yes answers serve the posting question and then the
        // print question.
        PartPaymentAnswerer answerer("5");
        m_messages->queueAnswers({QMessageBox::Yes, QMessageBox::Yes});
        picker()->sec->click();

        QTRY_VERIFY(sale().isEmpty());
        QVERIFY(!picker());
        QCOMPARE(m_messages->messages.size(), 2);
        QCOMPARE(m_messages->messages[0].title, QString("CARİ HESAPLAR"));
        QCOMPARE(m_messages->messages[0].text, QString("VELİ  YILMAZ  MÜŞTERİNİN HESABINA EKLENSİNMİ ??"));
        QCOMPARE(m_messages->messages[1].text, QString("  FİŞ YAZDIRILSINMI  ?  "));
        QCOMPARE(answerer.asked,
                 QStringList{"SATIŞIN BİR KISMINI ÖDEMİŞSE ÖDEDİĞİ TUTARI GİRİN|Yaptığı ödeme|0"});
        // Price group 2: the line at price 3.
        QCOMPARE(ledger(veli), (QList<QVariantList>{{"1 ADET ELMA", 9.0, 0.0}, {"YAPILAN ÖDEME", 0.0, 5.0}}));
        // The opening debt of 100 plus the sale of 9 less the 5 paid now gives 104. The receipt
        // row below still carries the full 9 as cari, with nakit at 0.
        QCOMPARE(rows("SELECT toplamborcu FROM musteriler WHERE no = ?", {veli}), (QList<QVariantList>{{104.0}}));
        QCOMPARE(rows("SELECT odemesi, cari, nakit FROM fisno"), (QList<QVariantList>{{"VERESİYE", 9.0, 0.0}}));
        // The cash handed over is in the till's cash book.
        QCOMPARE(rows("SELECT islem, gelen, aciklama FROM kasa"),
                 (QList<QVariantList>{{"Müşteri Nakit", 5.0, "YAPILAN ÖDEME"}}));
        QCOMPARE(printer().printed.size(), 1);
        QCOMPARE(printer().printed[0].paidNow, Money::fromKurus(500));
        QCOMPARE(child<QLabel>("musteriadi2")->text(), QString("PEŞİN MÜŞTERİ"));
    }

    // A refusal keeps the picker and leaves the customer on the sale;
    // "KAPAT" then gives the sale its walk-in customer and the cash tab.
    void refusalAndKapat()
    {
        QVERIFY(settings::Store::instance().setText(settings::key::AccountBookingMode, "TEK"));
        // With no extra allowance the ceiling is the limit of 500, which the opening debt of 600
        // already exceeds before the 10 for this sale is added.
        QVERIFY(settings::Store::instance().setText(settings::key::CustomerCreditAllowance, "0"));
        addCustomer("VELİ", "600");
        scan("111");
        button("satisturu1", 2)->click();
        QTRY_VERIFY(picker());
        picker()->sec->click();
        QTRY_COMPARE(m_messages->messages.size(), 2);
        QCOMPARE(m_messages->messages[1].text, QString("MÜŞTERİ LİMİTİNİ VE EK LİMİTİ AŞTI SATIŞ YAPILAMAZ"));
        QVERIFY(picker());
        QCOMPARE(child<QLabel>("musteriadi2")->text(), QString("VELİ  YILMAZ"));
        // The refusal must come before anything is written, so no receipt row may exist.
        QCOMPARE(rows("SELECT COUNT(*) FROM fisno"), (QList<QVariantList>{{0}}));

        picker()->kapat->click();
        QVERIFY(!picker());
        QCOMPARE(sale().header().customerCode, QString("0"));
        QCOMPARE(sale().header().paymentTab, checkout::PaymentTab::Cash);
        QCOMPARE(child<QLabel>("musteriadi2")->text(), QString("PEŞİN MÜŞTERİ"));
        // Giving up the account does not give up the sale: the scanned line stays and can still be
        // paid in cash.
        QCOMPARE(sale().lineCount(), 1);
    }

    // The account button's picker closed without a customer comes back
    // while the sale is on the account tab.
    void closedPickerComesBack()
    {
        addCustomer("VELİ", "0");
        scan("111");
        button("satisturu1", 2)->click();
        QTRY_VERIFY(picker());
        picker()->close();
        QTRY_VERIFY(picker());
        // The picker opened by the account button is application modal, as the first test checks;
        // the one that returns after a close is not, so the till stays usable behind it.
        QCOMPARE(picker()->windowModality(), Qt::NonModal);
        // Unlike close(), kapat takes the sale off the account tab, so the picker stays away.
        picker()->kapat->click();
        QTRY_VERIFY(!picker());
        // Without a line the account button opens the customer list.
        sale().ResetSaleScreen();
        button("satisturu1", 2)->click();
        QTRY_VERIFY(screens::get<musterihesbi>().isVisible());
        QVERIFY(!picker());
        screens::get<musterihesbi>().close();
    }

    // "VERESİYE" as the refund: the picker asks the return question and
    // the return goes to the account.
    void returnToTheAccount()
    {
        QVERIFY(settings::Store::instance().setText(settings::key::AccountBookingMode, "TOPLU"));
        const int veli = addCustomer("VELİ", "100");
        auto *method = child<QComboBox>("iadeturu");
        button("satisturu1", 3)->click();
        method->setCurrentIndex(3);
        // QComboBox emits activated for a user's choice and not for setCurrentIndex, so the test
        // sends the signal itself.
        emit method->activated(3);
        QCOMPARE(m_messages->lastText(), QString("Önce satış yapın.Sonra müşteriyi seçin"));
        // With no line scanned the choice is refused and the method falls back to the cash refund,
        // which is why the choice is made again after the scan.
        QCOMPARE(sale().header().returnMethod, checkout::ReturnMethod::CashRefund);

        scan("111");
        method->setCurrentIndex(3);
        emit method->activated(3);
        QTRY_VERIFY(picker());
        QCOMPARE(picker()->windowModality(), Qt::NonModal);
        picker()->sec->click();
        QTRY_VERIFY(sale().isEmpty());
        QCOMPARE(m_messages->messages.last().text, QString("VELİ  YILMAZ  MÜŞTERİDEN İADE ALINSINMI ??"));
        // A return is posted as a negative purchase, not as a payment: -10 here, which takes the
        // debt from 100 to 90.
        QCOMPARE(ledger(veli), (QList<QVariantList>{{"ELMAİade verdi", -10.0, 0.0}}));
        QCOMPARE(rows("SELECT odemesi, toplam, cari FROM fisno"), (QList<QVariantList>{{"İADE", -10.0, -10.0}}));
        QCOMPARE(rows("SELECT toplamborcu FROM musteriler WHERE no = ?", {veli}), (QList<QVariantList>{{90.0}}));
        QCOMPARE(rows("SELECT COUNT(*) FROM suphelisatislar"), (QList<QVariantList>{{1}}));
    }

    // A buy-back ticked in the picker holds for that posting only.
    void buyBackHoldsForOnePosting()
    {
        QVERIFY(settings::Store::instance().setText(settings::key::AccountBookingMode, "TEK"));
        const int veli = addCustomer("VELİ", "100");
        scan("111");
        button("satisturu1", 2)->click();
        QTRY_VERIFY(picker());
        picker()->urunalimi->click();
        QCOMPARE(picker()->islem->text(), QString("ÜRÜN ALIMI"));
        picker()->sec->click();
        QTRY_VERIFY(sale().isEmpty());
        // A buy-back lowers the debt by the goods' price, 100 - 10 = 90, and writes no receipt
        // row. The ordinary sale that follows adds 10 again and ends at 100, with the one receipt.
        QCOMPARE(rows("SELECT toplamborcu FROM musteriler WHERE no = ?", {veli}), (QList<QVariantList>{{90.0}}));
        QCOMPARE(rows("SELECT COUNT(*) FROM fisno"), (QList<QVariantList>{{0}}));

        scan("111");
        button("satisturu1", 2)->click();
        QTRY_VERIFY(picker());
        // Both the tick and its caption must be cleared when the picker opens again, or the next
        // sale would be posted with the wrong sign.
        QVERIFY(!picker()->urunalimi->isChecked());
        QVERIFY(picker()->islem->text().isEmpty());
        picker()->sec->click();
        QTRY_VERIFY(sale().isEmpty());
        QCOMPARE(rows("SELECT toplamborcu FROM musteriler WHERE no = ?", {veli}), (QList<QVariantList>{{100.0}}));
        QCOMPARE(rows("SELECT odemesi FROM fisno"), (QList<QVariantList>{{"VERESİYE"}}));
    }

    // "YENİ MÜŞTERİ EKLE": the add screen, modal; closing it closes the
    // picker, which comes back with the new customer.
    void newCustomerFromThePicker()
    {
        scan("111");
        button("satisturu1", 2)->click();
        QTRY_VERIFY(picker());
        picker()->yenimusteri->click();
        musteriek *adding = nullptr;
        // The assignment sits inside the macro so that each retry looks for the modal window
        // again; the extra parentheses mark it as intended.
        QTRY_VERIFY((adding = qobject_cast<musteriek *>(QApplication::activeModalWidget())));
        testsupport::typeText(adding->txtLName, "Şule");
        adding->addCustomer();
        QCOMPARE(m_messages->lastText(), QString("Yeni müşteri başarıyla eklendi"));
        adding->close();
        QTRY_VERIFY(picker());
        QCOMPARE(picker()->windowModality(), Qt::NonModal);
        QCOMPARE(picker()->DGCustomer->model()->rowCount(), 1);
        // The name is first name, two spaces, surname. The surname was left empty, so the two
        // spaces remain at the end.
        QCOMPARE(picker()->musteriad->text(), QString("Şule  "));
    }

    void pictures()
    {
        DALVEX_SCREENSHOT_TEST();
        addCustomer("VELİ", "100");
        // The debt is given as text with a decimal comma, and lies above the limit of 500 that
        // addCustomer() sets.
        addCustomer("AYŞE", "550,75");
        scan("111");
        button("satisturu1", 2)->click();
        QTRY_VERIFY(picker());
        picker()->nakiturunalimi->click();
        QVERIFY(testsupport::saveScreenshot(picker(), "musterilistesi"));
        picker()->yenimusteri->click();
        musteriek *adding = nullptr;
        QTRY_VERIFY((adding = qobject_cast<musteriek *>(QApplication::activeModalWidget())));
        QVERIFY(testsupport::saveScreenshot(adding, "musteriek"));
        // cleanup() hides the picker alone, so the modal add screen has to be closed here.
        adding->close();
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_satisaccount)
#include "tst_satisaccount.moc"
