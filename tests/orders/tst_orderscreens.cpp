/*
 * Drives the order screen and the windows around it by clicks and key presses, then checks the
 * labels, the database rows and the printed pages. A phone number becomes a row in telefon, is
 * chosen on the call page, opens the delivery frame on the sales screen and is saved as lines in
 * paket or gelal; the waiting list then takes a delivery back for change, payment or cancelling.
 * The tests share the fixture's sale and sales screen with a lazily built order screen. That
 * screen must be destroyed before the fixture is torn down.
 */
#include "accounts/customerpicker.h"
#include "accounts/customers.h"
#include "checkout/checkoutfixture.h"
#include "checkout/lineedits.h"
#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/controls/messagefade.h"
#include "core/db/database.h"
#include "core/grid/ui/listgrid.h"
#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "core/ui/screenfit.h"
#include "orders/calllog.h"
#include "orders/deliveryorders.h"
#include "orders/orderprints.h"
#include "orders/ui/calllogpage.h"
#include "orders/ui/deliveryframe.h"
#include "orders/ui/paketservis.h"
#include "orders/ui/telefonmusteriyenoekel.h"
#include "orders/ui/urunnotu2.h"
#include "orders/ui/waitingorders.h"
#include "platform/report/output.h"
#include "printing/printjob.h"
#include "support/messagecatcher.h"
#include "support/paperprinter.h"
#include "support/screensupport.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <memory>

using checkoutfixture::addUser;
using checkoutfixture::rows;
namespace calls = orders::calls;

namespace {

// A caller-ID device the test rings.
class FakeCallerId : public orders::callerid::Source {
public:
    // Read anew at each check of the device, so a test can flip it while the order screen owns the
    // object.
    bool connected = true;
    bool isConnected() override { return connected; }
    // Stands for the device reporting a number; the tests read the logged row straight after it
    // returns.
    void ring(const QString &number) { emit incomingCall(number); }
};

using testsupport::PaperPrinter;

// The third address is stored empty for every customer made here, which is why the third address
// button is expected to be disabled. The result must be checked by the caller.
bool addCustomer(const QString &name, const QString &surname, const QString &phone, const QString &address = {},
                 const QString &address2 = {})
{
    QSqlDatabase database = connection::Db();
    return db::appendRow(database, "musteriler",
                         {{"ad", name}, {"soyad", surname}, {"telefon", phone}, {"adres", address},
                          {"adres2", address2}, {"adres3", ""}, {"toplamborcu", 0.0}});
}

// Stores the call directly, without the screen's feeds, so no message window appears. The time can
// be set back to make a call of another day.
void logCall(const QString &number, const QDateTime &at = QDateTime::currentDateTime())
{
    QSqlDatabase database = connection::Db();
    // Ends the whole run, because a QVERIFY in a helper would return from the helper alone and let
    // the test go on without its call.
    if (!calls::logCall(database, number, calls::staffOf(database), at).result.ok())
        qFatal("call not logged");
}

MessageFade *shownMessage()
{
    return testsupport::shownWindow<MessageFade>();
}

// Quantity is always 1 and the price is in kuruş, so 9000 is later posted as 90.0. The preparation
// text decides whether the line goes to a kitchen.
checkout::SaleLine line(const QString &barcode, const QString &name, qint64 priceKurus, const QString &preparation)
{
    checkout::SaleLine made = checkoutfixture::saleLine(barcode, name, 1, priceKurus);
    made.preparation = preparation;
    return made;
}

// The keys of the on-screen keyboard share one object name and differ by their index property, so
// a key is found by that number. An unknown index ends the run.
QPushButton *key(QWidget *screen, int index)
{
    for (QPushButton *each : screen->findChildren<QPushButton *>("vkCommand1")) {
        if (each->property("index").toInt() == index)
            return each;
    }
    qFatal("no key %d", index);
}

}  // namespace

// The order screen's pages and phone feeds, the caller registration, the
// phone customer list and the delivery frame of the sales screen.
class tst_orderscreens : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    // Empty until a test first asks for the screen. It is built on the fixture's sale, so it must
    // not outlive it.
    std::unique_ptr<paketservis> m_orders;
    // Not owned; valid from init until cleanup takes the printer out.
    PaperPrinter *m_paper = nullptr;

    // Builds the screen on first use and returns the same one for the rest of the test, so what a
    // test sets on it stays through hide and show.
    paketservis &orderScreen()
    {
        if (!m_orders)
            m_orders = std::make_unique<paketservis>(sale());
        return *m_orders;
    }

    // Also switches the order screen to the call page, so calling it is never just a lookup. It
    // does not show a hidden screen.
    orders::ui::CallLogPage &callPage()
    {
        orderScreen().showPage(paketservis::CallPage);
        return *orderScreen().arayanlar;
    }

    // The call of the number chosen on the call log.
    void chooseCall(const QString &number)
    {
        // The position in calls() is used as the grid row, so both must list the same calls in the
        // same order at this point. With several calls of one number the first is taken.
        orders::ui::CallLogPage &page = callPage();
        for (int row = 0; row < page.calls().size(); ++row) {
            if (page.calls().at(row).phone == number) {
                page.TDBGrid1->setCurrentRow(row);
                return;
            }
        }
        qFatal("no call of %s", qPrintable(number));
    }

    orders::ui::DeliveryFrame &deliveryFrame()
    {
        return *screen().findChild<orders::ui::DeliveryFrame *>("paketframe");
    }

    // Null when no registration window is shown, which the tests also use to wait for it to go.
    urunnotu2 *registration() { return testsupport::shownWindow<urunnotu2>(); }

private slots:
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        // The order matters: KEMAL ends up on courier button 0 and SELİM on button 1, and tests
        // below pick couriers by button index.
        QVERIFY(addUser("KEMAL", "Paketci"));
        QVERIFY(addUser("SELİM", "Paketci"));
        auto paper = std::make_unique<PaperPrinter>();
        // Kept before the move hands the printer over, so tests can read its jobs.
        m_paper = paper.get();
        report::installPrinter(std::move(paper));
    }

    void cleanup()
    {
        // The order screen goes first because it was built on the sale that tearDownSales takes
        // down.
        m_orders.reset();
        // These windows stand on their own and are found by type, so one left open would be picked
        // up by the next test's shownMessage or registration.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (qobject_cast<MessageFade *>(window) || qobject_cast<urunnotu2 *>(window)
                || qobject_cast<telefonmusteriyenoekel *>(window))
                delete window;
        }
        report::installPrinter(nullptr);
        tearDownSales();
    }

    // A number from the listener and one from the caller-ID device are each
    // logged, announced as plain text and shown as the last caller; the
    // device's state follows its check.
    void feedsLogTheirCalls()
    {
        // The markup in the name gives the plain text check something to catch: as rich text the
        // tags would vanish from the label.
        QVERIFY(addCustomer("<b>AHMET</b>", "YILMAZ", "05321234567", "ÇINAR SK. 5"));
        auto device = std::make_unique<FakeCallerId>();
        // The device moves into the order screen below; this pointer is how the test goes on
        // ringing it.
        FakeCallerId *ringer = device.get();
        orders::phone::ListenerConfig config;
        // Port 0 lets the system choose a free port, which is read back from the listener for the
        // connection.
        config.port = 0;
        orderScreen().startPhoneFeeds(std::move(device), config);
        QVERIFY(orderScreen().dinleyici->text().startsWith("TELEFON HATTI DİNLENİYOR"));

        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, orderScreen().listener().port());
        QVERIFY(peer.waitForConnected(3000));
        // The country prefix is turned into a leading zero: +905321234567 is stored as
        // 05321234567, the form in which the customer is found.
        peer.write("+905321234567\r\n");
        // The number travels over a socket, so the row appears only once the event loop has run.
        QTRY_COMPARE(rows("SELECT mus_tel, mus_adi, adres, durumu FROM telefon"),
                     (QList<QVariantList>{{"05321234567", "<b>AHMET</b> YILMAZ", "ÇINAR SK. 5", "BAKILMADI"}}));
        QCOMPARE(orderScreen().sonarayan->text(), QString("05321234567"));
        // A number put into this field is taken as a call, as openCallLogShowsNewCalls does; it is
        // empty again once the call is handled.
        QVERIFY(orderScreen().arayantelefon->text().isEmpty());
        MessageFade *message = shownMessage();
        QVERIFY(message);
        QCOMPARE(message->lTitle->text(), QString("DALVEX POS"));
        QVERIFY(message->saat->text().startsWith("Arama Zamanı "));
        QCOMPARE(message->lDescription->text(), QString("<b>AHMET</b> YILMAZ"));
        QCOMPARE(message->lDescription->textFormat(), Qt::PlainText);
        QCOMPARE(message->Label1->text(), QString("05321234567"));

        ringer->ring("02125556677");
        // An unknown number still gets a row, with customer number 0 and a fixed name. The message
        // window words it differently from the table.
        QCOMPARE(rows("SELECT mus_tel, mus_adi, mus_no FROM telefon ORDER BY id").last(),
                 (QVariantList{"02125556677", "KAYITSIZ TELEFON", "0"}));
        // The first message may still be on screen, so wait for a different window and not just
        // for any.
        QTRY_VERIFY(shownMessage() && shownMessage() != message);
        QCOMPARE(shownMessage()->lDescription->text(), QString("KAYITLI DEĞİL"));

        // Six digits are too short to log: the number shows as the last caller, but the table
        // stays at two rows.
        ringer->ring("123456");
        QCOMPARE(orderScreen().sonarayan->text(), QString("123456"));
        QCOMPARE(rows("SELECT COUNT(*) FROM telefon").first().first().toInt(), 2);

        // Emits the timer's signal by name, so the check runs now and not after its interval.
        QMetaObject::invokeMethod(orderScreen().callerIdPoll()->Timer1, "timeout");
        QCOMPARE(orderScreen().telefon->text(), QString("CALLER ID AKTİF"));
        ringer->connected = false;
        QMetaObject::invokeMethod(orderScreen().callerIdPoll()->Timer1, "timeout");
        QCOMPARE(orderScreen().telefon->text(), QString("CALLER ID PASİF"));
    }

    // "ARAMA EKLE": the customer the picker chooses is logged as a call,
    // unless its number is too short.
    void manualCall()
    {
        // Called for its side effect alone. The picker gets nothing but a mode, so the screen that
        // takes its call has to exist already.
        orderScreen();
        accounts::picker::CustomerPicker picker(accounts::picker::mode::OrderCaller);
        accounts::Customer customer;
        customer.no = 1;
        customer.phone = "05551112233";
        QCOMPARE(picker.choose(&customer, {}), accounts::picker::After::Hide);
        // Five digits add no row, so the table still holds just the first number.
        customer.phone = "12345";
        picker.choose(&customer, {});
        QCOMPARE(rows("SELECT mus_tel FROM telefon"), (QList<QVariantList>{{"05551112233"}}));
    }

    // Today's calls with their colours; the state filter takes one state
    // exactly, the number filter any part of it.
    void callLogAndItsFilters()
    {
        QSqlDatabase database = connection::Db();
        // The logging order fixes the ids: 05321234567 becomes call 2, the one set to İŞLEMDE
        // below. The third call is from yesterday and stays out until the date is moved.
        logCall("02125556677");
        logCall("05321234567");
        logCall("05559990000", QDateTime::currentDateTime().addDays(-1));
        QString error;
        QVERIFY(calls::setState(database, 2, "İŞLEMDE", &error));
        orders::ui::CallLogPage &page = callPage();
        QCOMPARE(page.calls().size(), 2);
        QCOMPARE(page.tarih1->date(), QDate::currentDate());
        grid::GridProxy *shown = page.TDBGrid1->rows();
        QCOMPARE(shown->data(shown->index(0, orders::ui::CallLogPage::State), Qt::BackgroundRole).value<QColor>(),
                 QColor(0, 255, 255));
        QCOMPARE(shown->data(shown->index(1, orders::ui::CallLogPage::KindOfOrder), Qt::BackgroundRole).value<QColor>(),
                 QColor(255, 0, 0));
        // Both filters apply together. İŞLEMDE leaves 05321234567, and 5566 occurs only in
        // 02125556677, so the two leave nothing; index 0 lifts the state filter and one row
        // returns.
        page.durumlari->setCurrentText("İŞLEMDE");
        QCOMPARE(shown->rowCount(), 1);
        page.TDBGrid1->setFilterText(orders::ui::CallLogPage::Phone, "5566");
        QCOMPARE(shown->rowCount(), 0);
        page.durumlari->setCurrentIndex(0);
        QCOMPARE(shown->rowCount(), 1);
        QCOMPARE(shown->data(shown->index(0, orders::ui::CallLogPage::Phone)).toString(), QString("02125556677"));
        // The date is the start of a range, not a single day: set to yesterday it gives
        // yesterday's call and both of today's, three rows.
        page.tarih1->setDate(QDate::currentDate().addDays(-1));
        page.TDBGrid1->setFilterText(orders::ui::CallLogPage::Phone, "");
        QCOMPARE(shown->rowCount(), 3);
    }

    // A call that comes in while "ARAYANLAR" is open shows on it at once,
    // with the call chosen and the state filter as they were.
    void openCallLogShowsNewCalls()
    {
        logCall("02125556677");
        orderScreen().show();
        orders::ui::CallLogPage &page = callPage();
        chooseCall("02125556677");
        page.durumlari->setCurrentText("BAKILMADI");
        // Setting the text brings in a call just as the feeds do. Nothing afterwards reopens or
        // reloads the page, so the second row must come from the page's own refresh.
        orderScreen().arayantelefon->setText("05321234567");
        QCOMPARE(page.calls().size(), 2);
        // The new call starts as BAKILMADI too, so the active state filter lets both rows through.
        QCOMPARE(page.TDBGrid1->rows()->rowCount(), 2);
        QCOMPARE(page.tel->text(), QString("02125556677"));
        QCOMPARE(page.durumlari->currentText(), QString("BAKILMADI"));
    }

    // The state editor and the address chooser act on the chosen call.
    void stateAndAddressOfACall()
    {
        QVERIFY(addCustomer("AHMET", "YILMAZ", "05321234567", "ÇINAR SK. 5", "OKUL YANI"));
        logCall("05321234567");
        testsupport::MessageCatcher messages;
        orders::ui::CallLogPage &page = callPage();
        // No current row means no chosen call, so the editor must ask for one and stay closed.
        page.TDBGrid1->setCurrentRow(-1);
        page.durumlariduzenle->click();
        QCOMPARE(messages.lastText(), QString("Listeden bir telefon seçin"));
        QVERIFY(!page.durumuduzenle->isVisible());

        // A child of a hidden window never counts as visible, so the screen must be shown before a
        // frame can be checked as open.
        orderScreen().show();
        chooseCall("05321234567");
        // The button's words depend on the caller: a registered number offers editing, an unknown
        // one offers saving.
        QCOMPARE(page.yenikaydet->text(), QString("ARAYANI DÜZENLE"));
        page.durumlariduzenle->click();
        QVERIFY(page.durumuduzenle->isVisible());
        QCOMPARE(page.durumbaslik->text(), QString("05321234567"));
        QCOMPARE(page.durumlari2->currentText(), QString("BAKILMADI"));
        page.durumlari2->setCurrentText("GERİ ARANACAK");
        page.durumukaydet->click();
        QCOMPARE(messages.lastText(), QString("Durum düzenlemesi yapıldı"));
        QVERIFY(!page.durumuduzenle->isVisible());
        QCOMPARE(rows("SELECT durumu FROM telefon"), (QList<QVariantList>{{"GERİ ARANACAK"}}));

        page.vkCommand3->click();
        QVERIFY(page.adresframe->isVisible());
        QCOMPARE(page.advesoyad->text(), QString("AHMET"));
        // The buttons count from 0, so index 1 is the second address, OKUL YANI. The third address
        // is empty and its button is disabled.
        QCOMPARE(page.adresler[1]->text(), QString("OKUL YANI"));
        QVERIFY(!page.adresler[2]->isEnabled());
        // Choosing an address closes the frame and writes it to the call, replacing the one the
        // call was logged with.
        page.adresler[1]->click();
        QVERIFY(!page.adresframe->isVisible());
        QCOMPARE(rows("SELECT adres FROM telefon"), (QList<QVariantList>{{"OKUL YANI"}}));

        // A filter that leaves no call leaves none chosen: neither the
        // editor nor the address chooser opens on the call it hid.
        chooseCall("05321234567");
        // No logged number contains 9999. The two buttons answer differently: the editor reports
        // an empty list, while the address chooser asks for a call to be chosen.
        page.TDBGrid1->setFilterText(orders::ui::CallLogPage::Phone, "9999");
        QVERIFY(page.sutun1->text().isEmpty());
        page.durumlariduzenle->click();
        QCOMPARE(messages.lastText(), QString("Listede  telefon bulunmamaktadır"));
        QVERIFY(!page.durumuduzenle->isVisible());
        page.vkCommand3->click();
        QCOMPARE(messages.lastText(), QString("Listeden bir telefon seçin"));
        QVERIFY(!page.adresframe->isVisible());
        page.TDBGrid1->setFilterText(orders::ui::CallLogPage::Phone, "");
    }

    // An unregistered caller is registered on the screen's keyboard, which
    // renames the calls of the number; a known caller is loaded and edited;
    // an edit that finds no customer says so.
    void callerRegistration()
    {
        // Two calls of one number, to show that registering it renames both and not just the
        // chosen one.
        logCall("02125556677");
        logCall("02125556677");
        testsupport::MessageCatcher messages;
        orderScreen().show();
        chooseCall("02125556677");
        orders::ui::CallLogPage &page = callPage();
        QCOMPARE(page.yenikaydet->text(), QString("ARAYANI KAYDET"));
        page.yenikaydet->click();
        urunnotu2 *screen = registration();
        QVERIFY(screen);
        QCOMPARE(screen->tel->text(), QString("02125556677"));
        QCOMPARE(screen->yenimusteri->text(), QString("YENİ MÜŞTERİ KAYDET"));
        // Saving without a name is refused and leaves the window open for the typing that follows.
        screen->yenimusteri->click();
        QCOMPARE(messages.lastText(), QString("Müşteri adı giriniz!"));

        for (int index : {63, 60, 41, 44, 19, 44})  // A L İ, a blank taken back, a blank
            key(screen, index)->click();
        // The trailing blank is kept as typed, and it is stored that way in musteriler and in the
        // calls.
        QCOMPARE(screen->advesoyad->text(), QString("ALİ "));
        // A press on the address field sends the keyboard's next keys there; the heading tells the
        // user which field is being filled.
        QTest::mousePress(screen->adres, Qt::LeftButton);
        QCOMPARE(screen->aaaa->text(), QString("MÜŞTERİ ADRESİNİ GİRİN"));
        key(screen, 8)->click();
        key(screen, 18)->click();
        key(screen, 7)->click();
        QCOMPARE(screen->adres->text(), QString("5"));
        screen->yenimusteri->click();
        QCOMPARE(messages.lastText(), QString("Müşteri kayıt edildi"));
        // After saving a new customer the window goes by itself, a little later. The edit further
        // down behaves otherwise: it empties its fields and stays open.
        QTRY_VERIFY(!registration());
        // Only the name, number and address were entered. The surname of one blank, the limit of
        // 500 and the card number 0 are filled in by the save.
        QCOMPARE(rows("SELECT ad, soyad, telefon, adres, \"limit\", kartno FROM musteriler"),
                 (QList<QVariantList>{{"ALİ ", " ", "02125556677", "5", 500.0, "0"}}));
        QCOMPARE(rows("SELECT mus_adi, adres2 FROM telefon"),
                 (QList<QVariantList>{{"ALİ ", "5"}, {"ALİ ", "5"}}));

        // Chosen again because the number is registered by now, which changes the button's words
        // and what it opens.
        chooseCall("02125556677");
        QCOMPARE(page.yenikaydet->text(), QString("ARAYANI DÜZENLE"));
        page.yenikaydet->click();
        screen = registration();
        QVERIFY(screen);
        QCOMPARE(screen->yenimusteri->text(), QString("DÜZENLE"));
        // The customer's data may arrive after the window opens, so the test waits for it before
        // typing over the name.
        QTRY_COMPARE(screen->adres->text(), QString("5"));
        screen->advesoyad->setText("ALİ VELİ");
        screen->yenimusteri->click();
        QCOMPARE(messages.lastText(), QString("Müşteri Bilgileri Düzenlendi"));
        QCOMPARE(rows("SELECT ad FROM musteriler"), (QList<QVariantList>{{"ALİ VELİ"}}));
        QVERIFY(screen->advesoyad->text().isEmpty());
        QVERIFY(screen->isVisible());

        // The edit looks the customer up by the number in the field. No one has this one, so the
        // message appears and the stored name stays ALİ VELİ.
        screen->tel->setText("09999999999");
        screen->advesoyad->setText("KİMSE");
        screen->yenimusteri->click();
        QVERIFY(messages.lastText().startsWith("Bu telefon numarasıyla kayıtlı müşteri bulunamadı."));
        QCOMPARE(rows("SELECT ad FROM musteriler"), (QList<QVariantList>{{"ALİ VELİ"}}));
    }

    // A number given to a customer chosen from the filtered list, after a Yes.
    void phoneCustomerList()
    {
        QVERIFY(addCustomer("AHMET", "KAYA", "05321234567"));
        QVERIFY(addCustomer("MEHMET", "AHMETOĞLU", "02121234567"));
        QVERIFY(addCustomer("ŞAHİN", "ER", "02161234567"));
        testsupport::MessageCatcher messages;
        telefonmusteriyenoekel &list = telefonmusteriyenoekel::open("05559998877");
        QCOMPARE(list.TDBGrid1->rows()->rowCount(), 3);
        // The filter ignores case and matches inside the first name: AHMET and ŞAHİN contain AH.
        // MEHMET is left out, although his surname AHMETOĞLU contains it.
        list.TDBGrid1->setFilterText(telefonmusteriyenoekel::FirstName, "ah");
        QCOMPARE(list.TDBGrid1->rows()->rowCount(), 2);
        // Added to the name filter, not put in its place. Of the two left, only AHMET's number
        // contains 05.
        list.TDBGrid1->setFilterText(telefonmusteriyenoekel::Phone, "05");
        QCOMPARE(list.TDBGrid1->rows()->rowCount(), 1);
        list.TDBGrid1->setCurrentRow(0);
        // One answer for the first question. The second assign finds the queue empty and is taken
        // as a Yes, which is how the number gets changed.
        messages.queueAnswers({QMessageBox::No});
        list.assign();
        QCOMPARE(messages.messages.last().title, QString("MÜŞTERİYE TELEFON ATAMA"));
        QCOMPARE(messages.lastText(), QString("05559998877 TELEFON NUMARASI AHMET KAYA MÜŞTERİNİZE  EKLENSİNMİ ?  "));
        QVERIFY(list.isVisible());
        QCOMPARE(rows("SELECT telefon FROM musteriler WHERE ad = 'AHMET'"), (QList<QVariantList>{{"05321234567"}}));
        // The list deletes itself after a successful assignment, so the reference must not be used
        // from then on; the QPointer turns null and shows it.
        QPointer<telefonmusteriyenoekel> open(&list);
        list.assign();
        QCOMPARE(rows("SELECT telefon FROM musteriler WHERE ad = 'AHMET'"), (QList<QVariantList>{{"05559998877"}}));
        QTRY_VERIFY(!open);
    }

    // A delivery from a call on the sales screen: the courier is chosen
    // before it may go; saved, its lines wait, its ticket prints and its
    // kitchen line goes to the kitchen.
    void deliveryOnTheSalesScreen()
    {
        QVERIFY(addCustomer("AHMET", "YILMAZ", "05321234567", "ÇINAR SK. 5"));
        logCall("05321234567");
        ayarmodul::WriteSetting("ayar", "MUTFAK1", "mutfak1", ayarmodul::SettingsFile());
        testsupport::MessageCatcher messages;
        signIn("AYŞE", "Personel");
        orderScreen().show();
        chooseCall("05321234567");
        // Hands the call to the sales screen: the order screen hides, the delivery frame appears
        // and the buttons for the kind of sale give way to it.
        callPage().siparishazirla->click();
        QVERIFY(!orderScreen().isVisible());
        QVERIFY(deliveryFrame().isVisible());
        QVERIFY(button("satisturu1", 0)->isHidden());
        QCOMPARE(child<QLabel>("siparisturu")->text(), QString("PAKET SERVİS"));
        QCOMPARE(child<QLabel>("paketmusterisi")->text(), QString("AHMET YILMAZ"));
        QVERIFY(!deliveryFrame().paketkaydet->isEnabled());
        // The courier is written to the call at once, before the order is saved. Button 1 is
        // SELİM, the second courier added in init.
        button("motorcu", 1)->click();
        QVERIFY(deliveryFrame().paketkaydet->isEnabled());
        QCOMPARE(button("motorcu", 1)->ColorButtonUp(), candy::White);
        QCOMPARE(rows("SELECT motorcu, siparisturu FROM telefon"), (QList<QVariantList>{{"SELİM", "PAKET"}}));

        // One line for a kitchen and one ready-made, so that the kitchen ticket can be checked for
        // holding the first and leaving out the second.
        sale().insertLineAtTop(line("101", "KÖFTE", 12000, "MUTFAK 1"));
        sale().insertLineAtTop(line("102", "AYRAN", 1500, "HAZIR ÜRÜN"));
        sale().RecalculateTotals();
        // Saving stores the lines as waiting, moves the call to İŞLEMDE, empties the sale and puts
        // the sales screen back to normal, with the courier button in its usual colour.
        deliveryFrame().paketkaydet->click();
        QCOMPARE(rows("SELECT urun, durum, garson, musteri FROM paket ORDER BY urun"),
                 (QList<QVariantList>{{"AYRAN", "BEKLEME", "AYŞE", "AHMET YILMAZ"},
                                      {"KÖFTE", "BEKLEME", "AYŞE", "AHMET YILMAZ"}}));
        QCOMPARE(rows("SELECT durumu FROM telefon"), (QList<QVariantList>{{"İŞLEMDE"}}));
        // Its kitchen line went out as a counter order, which keeps no rows.
        QCOMPARE(rows("SELECT COUNT(*) FROM masalar"), (QList<QVariantList>{{0}}));
        QVERIFY(sale().isEmpty());
        QVERIFY(!deliveryFrame().isVisible());
        QVERIFY(!button("satisturu1", 0)->isHidden());
        QCOMPARE(button("motorcu", 1)->ColorButtonUp(), olecolor::Rgb(254, 0, 150));
        // The delivery ticket may come a moment after the save, so wait for both jobs. The
        // kitchen's job is the first and the ticket the last.
        QTRY_COMPARE(m_paper->jobs.size(), 2);
        const QString ticket = m_paper->jobs.last().text;
        QVERIFY2(ticket.contains("PAKET SİPARİŞ") && ticket.contains("AHMET YILMAZ") && ticket.contains("SELİM")
                     && ticket.contains("ÇINAR SK. 5"),
                 qPrintable(ticket));
        QCOMPARE(m_paper->jobs.first().printer, QString("mutfak1"));
        QVERIFY(m_paper->jobs.first().text.contains("KÖFTE") && !m_paper->jobs.first().text.contains("AYRAN"));
        // The catcher has been there from the start, so this also proves that nothing along the
        // way raised a message.
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.lastText()));
    }

    // A takeaway order has no courier and goes out without one.
    void takeawayOnTheSalesScreen()
    {
        logCall("02125556677");
        signIn("AYŞE", "Personel");
        orderScreen().show();
        chooseCall("02125556677");
        callPage().gelhazirla->click();
        // The caller is not registered, which does not stop a takeaway order from being prepared.
        QVERIFY(deliveryFrame().isVisible());
        QCOMPARE(child<QLabel>("siparisturu")->text(), QString("GEL AL"));
        QVERIFY(button("motorcu", 0)->isHidden());
        QVERIFY(child<QLabel>("kuryesec")->isHidden());
        QVERIFY(deliveryFrame().paketkaydet->isEnabled());
        sale().insertLineAtTop(line("102", "AYRAN", 1500, "HAZIR ÜRÜN"));
        sale().RecalculateTotals();
        deliveryFrame().paketkaydet->click();
        // Takeaway lines have their own table, gelal, and must not turn up among the deliveries in
        // paket.
        QCOMPARE(rows("SELECT urun FROM gelal"), (QList<QVariantList>{{"AYRAN"}}));
        QVERIFY(rows("SELECT * FROM paket").isEmpty());
        // The courier buttons were hidden for this order alone and must be back for the next
        // delivery.
        QVERIFY(!button("motorcu", 0)->isHidden());
    }

    // The waiting list: an order goes back onto the sales screen to be
    // changed or paid through the sales screen's posting, has its ticket
    // printed, or is cancelled after a Yes.
    void waitingOrders()
    {
        logCall("02125556677");
        QSqlDatabase database = connection::Db();
        // Gives call 1 its courier beforehand, so the order can be saved below without a press on
        // a courier button, and the waiting list shows KEMAL.
        QVERIFY(calls::setCourier(database, 1, "KEMAL").ok());
        testsupport::MessageCatcher messages;
        signIn("AYŞE", "Personel");
        orderScreen().show();
        orderScreen().showPage(paketservis::DeliveryPage);
        // With no orders at all the message differs from the one for a list in which none is
        // chosen, checked further down.
        orderScreen().paketler->toSale->click();
        QCOMPARE(messages.lastText(), QString("Listede  sipariş bulunmamaktadır"));

        chooseCall("02125556677");
        callPage().siparishazirla->click();
        sale().insertLineAtTop(line("101", "PİDE", 9000, "HAZIR ÜRÜN"));
        sale().RecalculateTotals();
        deliveryFrame().paketkaydet->click();
        orderScreen().show();
        orderScreen().showPage(paketservis::DeliveryPage);
        // Stays valid through the hiding and showing below, because the order screen is the same
        // object until cleanup.
        orders::ui::WaitingOrdersPage &list = *orderScreen().paketler;
        QCOMPARE(list.orders().size(), 1);
        QCOMPARE(list.list->model()->text(0, 8), QString("KEMAL"));
        list.list->setCurrentRow(-1);
        list.toSale->click();
        QCOMPARE(messages.lastText(), QString("Listeden bir sipariş seçin"));

        list.list->setCurrentRow(0);
        list.printTicket->click();
        // The click fills the print database and starts a timer that prints later, so the contents
        // can be read here before anything is printed.
        QVERIFY(orderScreen().bills->timer->isActive());
        printing::PrintDatabase print;
        QCOMPARE(rows("SELECT cariadi, mesaj FROM zgecicifisbilgileri", {}, print.database()),
                 (QList<QVariantList>{{"MASA 1", "AYŞE"}}));

        // A line left on the sale makes the list refuse to load an order over it. Only after
        // ResetSaleScreen does the same click go through.
        sale().insertLineAtTop(line("103", "ÇAY", 1000, "HAZIR ÜRÜN"));
        list.toSale->click();
        QVERIFY(messages.lastText().startsWith("Satış ekranında bitmemiş bir satış var"));
        sale().ResetSaleScreen();
        list.toSale->click();
        QVERIFY(!orderScreen().isVisible());
        QVERIFY(deliveryFrame().isVisible());
        // The order brings its courier back: KEMAL is button 0, and white marks the chosen one.
        QCOMPARE(button("motorcu", 0)->ColorButtonUp(), candy::White);
        QCOMPARE(sale().line(0).name, QString("PİDE"));
        // Leaving the frame gives up the change, not the order: its row is still in paket and can
        // be paid next.
        deliveryFrame().paketiptal->click();
        QCOMPARE(rows("SELECT COUNT(*) FROM paket").first().first().toInt(), 1);

        orderScreen().show();
        orderScreen().showPage(paketservis::DeliveryPage);
        list.list->setCurrentRow(0);
        // Payment loads the order as an ordinary sale, without the delivery frame. OrderLoaded
        // marks the sale as coming from an order when it is posted.
        list.takePayment->click();
        QVERIFY(!deliveryFrame().isVisible());
        QVERIFY(!button("satisturu1", 0)->isHidden());
        QVERIFY(sale().header().order.OrderLoaded);
        // Posting writes 9000 kuruş as 90.0, completes the call and removes the waiting lines, so
        // the order cannot be paid twice.
        button("kaydet")->click();
        QCOMPARE(rows("SELECT toplam FROM fisno"), (QList<QVariantList>{{90.0}}));
        QCOMPARE(rows("SELECT durumu FROM telefon"), (QList<QVariantList>{{"TAMAMLANDI"}}));
        QVERIFY(rows("SELECT * FROM paket").isEmpty());

        logCall("02125556678");
        orderScreen().show();
        chooseCall("02125556678");
        callPage().siparishazirla->click();
        sale().insertLineAtTop(line("101", "PİDE", 9000, "HAZIR ÜRÜN"));
        sale().RecalculateTotals();
        // This call was given no courier in advance, so one must be chosen before the order can be
        // saved.
        button("motorcu", 0)->click();
        deliveryFrame().paketkaydet->click();
        orderScreen().show();
        orderScreen().showPage(paketservis::DeliveryPage);
        list.list->setCurrentRow(0);
        list.cancel->click();
        // AYŞE may not remove orders as signed in so far: the click gives the refusal without a
        // question and the order stays.
        QCOMPARE(messages.lastText(), checkout::kNoRemovePermission);
        QCOMPARE(list.orders().size(), 1);
        // With 6 passed at sign-in the same click gets as far as the question. No keeps the order;
        // the next click finds no queued answer, counts as Yes and removes it.
        signIn("AYŞE", "Personel", {6});
        messages.queueAnswers({QMessageBox::No});
        list.cancel->click();
        QCOMPARE(messages.messages.last().title, QString(" SİLME ONAYI "));
        QCOMPARE(messages.lastText(), QString(" PAKET SERVİS SİLİNSİNMİ ? "));
        QCOMPARE(list.orders().size(), 1);
        list.cancel->click();
        QVERIFY(list.orders().isEmpty());
        QVERIFY(rows("SELECT * FROM paket").isEmpty());
        // Cancelling removes the lines but leaves the call at İŞLEMDE.
        QCOMPARE(rows("SELECT durumu FROM telefon WHERE mus_tel = '02125556678'"), (QList<QVariantList>{{"İŞLEMDE"}}));
    }

    // Each reopening shows the page of the settings, the call log on today.
    void openingPage_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("page");
        QTest::newRow("orders") << "Tüm Siparişler" << int(paketservis::DeliveryPage);
        QTest::newRow("takeaway") << "Gel AL" << int(paketservis::TakeawayPage);
        QTest::newRow("tables") << "Masalar" << int(paketservis::TablePage);
        QTest::newRow("calls") << "Telefon Çağrı" << int(paketservis::CallPage);
    }

    void openingPage()
    {
        QFETCH(QString, setting);
        QFETCH(int, page);
        // Set before the screen is shown, since the start page is chosen on showing.
        settings::Store::instance().setText(settings::key::OrderScreenStartPage, setting);
        orderScreen().show();
        // Moves the page and the date away from what is expected, so a match after the next show
        // comes from the reopening. In the tables row the page is already the expected one and the
        // date alone has to change.
        orderScreen().showPage(paketservis::TablePage);
        orderScreen().arayanlar->tarih1->setDate(QDate(2020, 1, 1));
        orderScreen().hide();
        orderScreen().show();
        QCOMPARE(orderScreen().siparistibi->currentIndex(), page);
        QCOMPARE(orderScreen().arayanlar->tarih1->date(), QDate::currentDate());
        orderScreen().kapat->click();
        QVERIFY(!orderScreen().isVisible());
    }

    // Escape closes a frame first, then the screen.
    void escapeCloses()
    {
        orderScreen().show();
        orderScreen().showPage(paketservis::CallPage);
        // Opened directly, without choosing a call, because only the closing order matters: the
        // first Escape takes the frame and the second the screen.
        orderScreen().arayanlar->durumuduzenle->show();
        QTest::keyClick(&orderScreen(), Qt::Key_Escape);
        QVERIFY(!orderScreen().arayanlar->durumuduzenle->isVisible());
        QVERIFY(orderScreen().isVisible());
        QTest::keyClick(&orderScreen(), Qt::Key_Escape);
        QVERIFY(!orderScreen().isVisible());

        // Escape deletes both of these windows and does not just hide them, so the test waits for
        // the pointers to turn null.
        QPointer<urunnotu2> registering(new urunnotu2);
        registering->openFor("02125556677", false);
        QTest::keyClick(registering.data(), Qt::Key_Escape);
        QTRY_VERIFY(!registering);
        QPointer<telefonmusteriyenoekel> list(&telefonmusteriyenoekel::open("02125556677"));
        QTest::keyClick(list.data(), Qt::Key_Escape);
        QTRY_VERIFY(!list);
    }

    // Nothing cut or past the edge at 1024 × 768 and 1366 × 768: every page
    // of the order screen, the registration, the phone customer list, and
    // the sales screen taking a delivery order.
    void fitsTheScreen_data()
    {
        testsupport::addScreenSizeRows();
    }

    void fitsTheScreen()
    {
        QFETCH(QSize, size);
        // Makes the windows lay themselves out for the size of the data row, whatever the real
        // screen measures.
        screenfit::setAvailableSize(size);
        signIn("AYŞE", "Personel");
        QVERIFY(addCustomer("AHMET", "YILMAZ", "05321234567", "ÇINAR SK. 5"));
        logCall("05321234567");
        // Misfits of all windows are gathered and reported together, so one failing page does not
        // hide the others.
        QStringList unfitted;
        orderScreen().showOnTop();
        // Goes by the enum's numbers, so a page is covered only if its value lies between
        // DeliveryPage and CallPage.
        for (int page = paketservis::DeliveryPage; page <= paketservis::CallPage; ++page) {
            orderScreen().showPage(page);
            unfitted << testsupport::unfittedControls(&orderScreen(), size);
        }
        auto *registering = new urunnotu2;  // as the call page makes it; closing deletes it
        registering->openFor(QString(), false);
        unfitted << testsupport::unfittedControls(registering, size);
        registering->close();
        telefonmusteriyenoekel &list = telefonmusteriyenoekel::open(QStringLiteral("05321234567"));
        unfitted << testsupport::unfittedControls(&list, size);
        list.close();
        chooseCall("05321234567");
        callPage().siparishazirla->click();
        // The perde label must be gone before the sales screen is measured in its delivery state.
        QTRY_VERIFY(!child<QLabel>("perde")->isVisible());
        unfitted << testsupport::unfittedControls(&screen(), size);
        // Taken back before the check, because a failing QVERIFY2 returns at once and would leave
        // the size in force for later tests.
        screenfit::setAvailableSize({});
        QVERIFY2(unfitted.isEmpty(), qPrintable(unfitted.join(QLatin1Char('\n'))));
    }

    void screenshots()
    {
        DALVEX_SCREENSHOT_TEST();
        QVERIFY(addCustomer("AHMET", "YILMAZ", "05321234567", "ÇINAR SK. 5", "OKUL YANI"));
        logCall("05321234567");
        logCall("02125556677");
        // The width goes into the file names, so the pictures of the two sizes do not overwrite
        // each other.
        for (const QSize &size : {QSize(1366, 768), QSize(1024, 768)}) {
            const QString width = QString::number(size.width());
            orderScreen().resize(size);
            orderScreen().show();
            orderScreen().showPage(paketservis::CallPage);
            QVERIFY(testsupport::saveScreenshot(&orderScreen(), "arayanlar-" + width));
            chooseCall("05321234567");
            callPage().vkCommand3->click();
            QVERIFY(testsupport::saveScreenshot(&orderScreen(), "adresler-" + width));
            // Closes the address chooser, which would otherwise still be open on the call page in
            // the next round.
            callPage().closeFrame();
            // Lives on the stack, so it must not be closed here: closing deletes the window. It
            // ends with the round instead.
            urunnotu2 registering;
            registering.resize(size.width() * 3 / 4, 600);
            registering.openFor("05321234567", true);
            // The customer may load after openFor returns; without the wait the picture could show
            // empty fields.
            QTRY_COMPARE(registering.advesoyad->text(), QString("AHMET"));
            QVERIFY(testsupport::saveScreenshot(&registering, "urunnotu2-" + width));
            orderScreen().showPage(paketservis::DeliveryPage);
            QVERIFY(testsupport::saveScreenshot(&orderScreen(), "paketservis-" + width));
            orderScreen().hide();
        }
    }
};

QTEST_MAIN(tst_orderscreens)
#include "tst_orderscreens.moc"
