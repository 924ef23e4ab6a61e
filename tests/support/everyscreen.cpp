/*
 * Opens each screen of the program in turn for a test, filled with demanding data, and passes it
 * to the caller's visitor. Five tables, joined by all(), pair a name with a function that opens
 * the window, a flag for windows that block in their own modal loop, and an optional step that
 * works the open window into a further state. whileOpen() runs one entry in a fixed order: open,
 * state, visit, close. The helpers before the tables press buttons by caption and rely on
 * listsRead() to wait for rows. Many entries share the instances held by screens::get, above all
 * the sales screen and its session.
 */
#include "support/everyscreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTreeWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSqlQuery>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include "accounts/ui/alisraporu.h"
#include "accounts/ui/alisyeni.h"
#include "accounts/ui/musterduzenle.h"
#include "accounts/ui/musterihareketler2.h"
#include "accounts/ui/musterihesbi.h"
#include "accounts/ui/musteriek.h"
#include "accounts/ui/musteriislemleri.h"
#include "accounts/ui/musterilistesi.h"
#include "accounts/ui/musteriodemegunu.h"
#include "accounts/ui/siparistakip.h"
#include "accounts/ui/siparisurunbul.h"
#include "accounts/ui/stokbulara.h"
#include "accounts/ui/tedarikcibul.h"
#include "accounts/ui/toptanciduzenle2.h"
#include "accounts/ui/toptanciekle.h"
#include "accounts/ui/toptancihesabi.h"
#include "accounts/ui/toptanciislemleri.h"
#include "accounts/ui/toptancirapor.h"
#include "cash/dayend/ui/kasaraporuyeni.h"
#include "cash/dayend/ui/kasaraporuyeni2.h"
#include "cash/dayend/ui/zparogu.h"
#include "cash/ui/bookviewers.h"
#include "cash/ui/gidergrub.h"
#include "cash/ui/kasa2021.h"
#include "cash/ui/kasahesabi.h"
#include "cash/ui/ledgerscreens.h"
#include "cash/ui/tillscreens.h"
#include "checkout/checkoutfixture.h"
#include "checkout/salesession.h"
#include "checkout/ui/frmcustomers.h"
#include "checkout/ui/satis.h"
#include "checkout/ui/quickkeyframes.h"
#include "checkout/ui/satisduzenleme.h"
#include "checkout/ui/satishizli.h"
#include "checkout/ui/satisodeme2.h"
#include "core/controls/klavyeyeni.h"
#include "core/currentuser.h"
#include "core/db/database.h"
#include "core/db/connection.h"
#include "core/grid/gridmodel.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/anamenu.h"
#include "core/ui/ayarlar.h"
#include "core/ui/databaseproblem.h"
#include "core/ui/frmabout.h"
#include "core/ui/frmaccount.h"
#include "core/ui/frmaddaccount.h"
#include "core/ui/frmbackup.h"
#include "core/ui/frmeditaccount.h"
#include "core/ui/frmlogin.h"
#include "core/ui/kullaniciislemleri.h"
#include "core/ui/nerdenbaslamaliyim.h"
#include "core/ui/notyaz.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "core/ui/servis.h"
#include "devices/ui/frmprint.h"
#include "devices/ui/monitorarka.h"
#include "devices/ui/scalefilescreen.h"
#include "devices/ui/smstekligonder.h"
#include "devices/ui/teraziayarim.h"
#include "devices/ui/vatgroupscreen.h"
#include "orders/ui/calllogpage.h"
#include "orders/ui/paketservis.h"
#include "orders/ui/telefonmusteriyenoekel.h"
#include "orders/ui/urunnotu2.h"
#include "platform/report/plaintext.h"
#include "platform/report/ui/previewwindow.h"
#include "platform/report/ui/templateeditor.h"
#include "pricing/ui/hizlietiket.h"
#include "pricing/ui/hizlifiyatdegis.h"
#include "pricing/ui/labelprinting.h"
#include "pricing/ui/productcollector.h"
#include "pricing/ui/toplufiyat.h"
#include "pricing/ui/toplufiyat2.h"
#include "pricing/ui/toplufiyatraporu.h"
#include "pricing/ui/toplum.h"
#include "products/picktargets.h"
#include "products/productrecord.h"
#include "products/ui/alimyapp.h"
#include "products/ui/excelimports.h"
#include "products/ui/frm_stok_hareket2.h"
#include "products/ui/grub.h"
#include "products/ui/hizligiris.h"
#include "products/ui/kisiekle2.h"
#include "products/ui/kritikstokraporu.h"
#include "products/ui/productticklist.h"
#include "products/ui/manuelsat.h"
#include "products/ui/resimkonumubelirle.h"
#include "products/ui/sayim.h"
#include "products/ui/sfiyat.h"
#include "products/ui/stokeklemenu.h"
#include "products/ui/stokhesaplar.h"
#include "products/ui/stoklistesi.h"
#include "products/ui/topligrubdegistirme.h"
#include "products/ui/uretimrecetesi.h"
#include "products/ui/urunislemleri.h"
#include "products/ui/urunlistesiyeni.h"
#include "reports/ui/garsonperfonmansi.h"
#include "reports/ui/genelrapor.h"
#include "reports/ui/raporgirrcik.h"
#include "reports/ui/raporgrafik.h"
#include "reports/ui/raporgrafikgenel.h"
#include "reports/ui/raporlar.h"
#include "reports/ui/raporlarrestarant.h"
#include "reports/ui/raporlaryeni.h"
#include "reports/ui/raporozel.h"
#include "reports/ui/supheliraporlar.h"
#include "staff/ui/birimekle.h"
#include "staff/ui/persoenraporlari.h"
#include "staff/ui/personelistesi.h"
#include "support/screensupport.h"
#include "support/longestday.h"
#include "accounts/customers.h"
#include "platform/programfolder.h"

namespace everyscreen {

namespace {

// Goes through the common screens registry and narrows the result to QWidget, so that entries for
// unrelated window types can return the same thing from their lambdas.
template <typename Screen>
QWidget *shown()
{
    return screens::show<Screen>();
}

// The touch screens the program shows over the whole display.
template <typename Screen>
QWidget *filled()
{
    Screen &screen = screens::get<Screen>();
    screenfit::fillScreen(&screen);
    return &screen;
}

// Presses the window's button of that caption, as its user does.
bool press(QWidget *window, const QString &caption)
{
    // The search covers children at any depth and stops at the first match. The caption must be
    // equal to the last character, including mnemonics, spaces and letter case, which is why
    // callers write "&Düzenle", " EKLE" or "BEK LEYEN". A caption changed in a window therefore
    // has to be changed in its entry here too.
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->text() == caption) {
            // click() runs the connected slots before it returns, so a slot that opens a modal
            // window holds this call until that window closes. Qt ignores the click on a disabled
            // button, so true means that the button was found, not that its action ran.
            button->click();
            return true;
        }
    }
    return false;
}

// The window of that type that a press on `from` showed.
template <typename Window>
QWidget *pressedOn(QWidget *from, const QString &caption)
{
    // `from` must not be null, since press() uses it at once. Without a button of that caption the
    // result is nullptr, which an entry returns unchanged and whileOpen() hands on to the visitor
    // as a window that did not open.
    if (!press(from, caption))
        return nullptr;
    return testsupport::shownWindow<Window>();
}

// The report with its figures worked out: the key pressed once its lists
// have read their rows, as the user does.
QWidget *worked(QWidget *report, const QString &caption)
{
    // The order of the two conditions matters: the button is pressed only once every list has
    // stopped loading, so the report does not work on half-read rows. qWaitFor() keeps handling
    // events meanwhile and gives up after its default five seconds. A timeout and a missing button
    // both give nullptr.
    if (!QTest::qWaitFor([report] { return listsRead(report); }) || !press(report, caption))
        return nullptr;
    // Laid out anew for the figures, as the window is before it is drawn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return report;
}

// The first call of the call log chosen and its state editor opened over the
// page, as DURUMU DÜZENLE does.
void editCallState(QWidget *window)
{
    // The cast is unchecked, so this step may only be attached to an entry whose opener returns a
    // paketservis, as the call log entries do.
    auto *orders = static_cast<paketservis *>(window);
    if (!QTest::qWaitFor([orders] { return listsRead(orders); }))
        return;
    // The row is made current before the button is pressed, because the editor opens for the
    // chosen call. If the lists do not finish in time, neither happens and the visitor sees the
    // plain call page.
    orders->arayanlar->TDBGrid1->setCurrentRow(0);
    press(orders->arayanlar, QStringLiteral("DURUMU DÜZENLE"));
}

// The staff list with its card open for a new person, its departments and
// job titles read (a moment after the list first opens).
QWidget *addingStaff()
{
    personelistesi::open();
    QWidget *list = &screens::get<personelistesi>();
    // listsRead() looks at GridModel objects only, so it would not notice that this combo box is
    // still empty. Its item count is watched separately before worked() waits for the grids and
    // presses the button. A window without a gorevi box, or one whose titles never arrive, gives
    // nullptr.
    const auto *titles = list->findChild<QComboBox *>(QStringLiteral("gorevi"));
    if (!titles || !QTest::qWaitFor([titles] { return titles->count() > 0; }))
        return nullptr;
    return worked(list, QStringLiteral(" EKLE"));
}

// A product of that code is in the shop's product master.
bool productExists(const QString &code)
{
    QSqlQuery query(connection::Db());
    // A query that fails and one that finds no row both give false, so callers simply pass over
    // the code. The code is bound as a parameter and needs no quoting.
    return db::exec(query, QStringLiteral("SELECT 1 FROM urunler WHERE barkod = ?"), {code}) && query.next();
}

// The shop's customer of that number, as the pickers hand it on.
accounts::Customer customer(int number)
{
    // An unknown number gives a default-made Customer instead of an error, so the caller still
    // opens its window, only with default values in it.
    return accounts::findCustomer(connection::Db(), QString::number(number)).value_or(accounts::Customer{});
}

// The supplier of that number chosen the user's way: the window's "..."
// opens the supplier picker, where its row is chosen.
void chooseSupplier(QWidget *window, int number)
{
    // The button is found by its object name, not by its caption. Each step that finds nothing
    // returns without a word, and the window then stays open with no supplier chosen.
    auto *pick = window->findChild<QAbstractButton *>(QStringLiteral("Image6"));
    if (!pick)
        return;
    pick->click();
    auto *picker = testsupport::shownWindow<tedarikcibul>();
    if (!picker)
        return;
    // The rows are read straight after the click with no wait, so the picker has to have filled
    // its list by the time it is shown.
    for (int row = 0; row < picker->ListView1->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = picker->ListView1->topLevelItem(row);
        for (int column = 0; column < item->columnCount(); ++column) {
            // The column holding the number is not fixed: any column after the first may match.
            // toInt() tolerates spaces around the digits, so the trimmed comparison turns padded
            // text away: for 7, a cell "7" in column 1 matches, while " 7" or a "7" in column 0
            // does not. Text that is no number converts to 0, so 0 must not be passed as the
            // number.
            if (item->text(column).toInt() == number && item->text(column).trimmed() == item->text(column)
                && column > 0) {
                // The item has to be current before choose() is called, since choose() is given no
                // row of its own. The return then skips the hide() below, which is meant for a
                // search without a match.
                picker->ListView1->setCurrentItem(item);
                picker->choose();
                return;
            }
        }
    }
    // No row had the number: the picker is put away so that it does not stay on top of the window
    // the visitor is about to see.
    picker->hide();
}

// A folder of the program folder about 200 characters deep, made.
QString deepFolder()
{
    QString path = platform::programFolder().path();
    const QString step = QStringLiteral("ŞUBE_MERKEZ_DEPO_TERAZİ_DOSYALARI_2024");
    // Each step adds 39 characters, the slash and the 38 of the name, until the path has at least
    // 200. From a program folder of 30 characters the lengths run 69, 108, 147, 186, 225. The
    // result is thus at most 238 long, unless the program folder itself is deeper, in which case
    // its path is returned unchanged.
    while (path.size() < 200)
        path += QLatin1Char('/') + step;
    // mkpath() makes the missing parents as well and accepts a folder that is already there, so
    // repeated calls arrive at the same path.
    QDir().mkpath(path);
    return path;
}

// A sale of the longest product by the thousand at the largest price, in
// place of what the sales screen held: a line of ten billion.
checkout::SaleSession &largestSale()
{
    checkout::SaleSession &sale = screens::get<satis>().session();
    // The session belongs to the shared sales screen and may still hold lines from an earlier
    // entry. Clearing it first makes the total depend on the one line below alone.
    sale.ResetSaleScreen();
    const longestday::Values &values = longestday::longest();
    constexpr double kThousand = 1000;
    // The price is handed over as a whole number of hundredths: 9999999.99 becomes 999999999. It
    // is rounded, not cut off, because the product of a double and 100 can fall just short of the
    // whole number and would then lose a hundredth.
    sale.insertLineAtTop(
        checkoutfixture::saleLine(longestday::kWideProduct, values.wide, kThousand, qRound64(values.price * 100)));
    // Inserting a line is followed by this call wherever it is done in these tables, so that a
    // window opened on the sale finds totals that include the line.
    sale.RecalculateTotals();
    return sale;
}

// The customer screen on a second monitor as large as the display, showing
// the largest sale.
QWidget *customerScreen()
{
    // Made without a parent, so nothing else deletes it: the pointer goes back through the table
    // entry to whileOpen(), which does. The screen is given the session by reference, so the sales
    // screen that owns the session has to outlive it.
    auto *screen = new monitorarka(largestSale(), nullptr);
    const QScreen *display = QGuiApplication::primaryScreen();
    // The monitor record is made up from the primary display, so the window can be shown on a
    // machine with one monitor only.
    screen->showOn(mdlMonitors::MonitorRecord{display->name(), display->availableGeometry(), false});
    return screen;
}

}  // namespace

// Names a control for a test message as window, dot, control. A control without an object name
// borrows that of its nearest named ancestor: an unnamed viewport inside TDBGrid1 is reported as
// TDBGrid1. An unnamed control placed directly in a named window therefore gives the window's name
// twice. `box` must not be null.
QString placeOf(const QWidget *box)
{
    QString name = box->objectName();
    for (const QWidget *up = box->parentWidget(); name.isEmpty() && up; up = up->parentWidget())
        name = up->objectName();
    return box->window()->objectName() + QLatin1Char('.') + name;
}

// A new screen adds its line to its family, in the order of the names.
const QList<Screen> &saleScreens()
{
    // Built on the first call and kept; no window opens until an entry's function is called. The
    // values stand in the order name, opener, modal flag, state step and, in one entry, the
    // answers to message boxes. The first entry creates its own customer list with new and returns
    // only the form opened from it, so it ties the list's deletion to the form's; otherwise the
    // list would stay behind when whileOpen() deletes the form.
    static const QList<Screen> screens = {
        {"frmcustomer_addmod", [] { auto *list = new frmcustomers; list->show(); list->DataGrid1->setCurrentRow(0); QWidget *form = pressedOn<frmcustomer_addmod>(list, QStringLiteral("&Düzenle")); QObject::connect(form, &QObject::destroyed, list, &QObject::deleteLater); return form; }},
        {"frmcustomers", [] { frmcustomers::open(); return &screens::get<frmcustomers>(); }},
        {"manuelsat", [] { return &manuelsat::open(products::pickmode::Sale); }},
        {"monitorarka", [] { return customerScreen(); }},
        {"paketservis", [] {
             screens::get<paketservis>().showOnTop();
             return &screens::get<paketservis>();
         }},
        {"paketservis (table map)", [] {
             paketservis &orders = screens::get<paketservis>();
             orders.showOnTop();
             orders.showPage(paketservis::TablePage);
             return &orders;
         }},
        {"paketservis (call log)", [] {
             paketservis &orders = screens::get<paketservis>();
             orders.showOnTop();
             orders.showPage(paketservis::CallPage);
             return &orders;
         }},
        {"paketservis (a call chosen)", [] {
             paketservis &orders = screens::get<paketservis>();
             orders.showOnTop();
             orders.showPage(paketservis::CallPage);
             return &orders;
         }, false,
         [](QWidget *window) {
             auto *orders = static_cast<paketservis *>(window);
             // The rows arrive after the page is shown, so choosing one has to wait for them. On a
             // timeout no call is chosen and the visitor still gets the page.
             if (QTest::qWaitFor([orders] { return listsRead(orders); }))
                 orders->arayanlar->TDBGrid1->setCurrentRow(0);
         }},
        {"paketservis (a call's state edited)", [] {
             paketservis &orders = screens::get<paketservis>();
             orders.showOnTop();
             orders.showPage(paketservis::CallPage);
             return &orders;
         }, false, editCallState},
        {"satis", [] {
             // With the line of a product just scanned.
             satis &sales = screens::get<satis>();
             sales.showSignedIn(signin::currentUser().user());
             // Only a code and a quantity are passed here, unlike insertLineAtTop(), which takes a
             // finished line with its own name and price.
             sales.AddSaleLine(QStringLiteral("8690000000017"), Quantity::fromStored(1));
             return &sales;
         }},
        {"satis (a return of the widest product)", [] {
             // The return tab, as F9 gives it, with the line of the longest name.
             satis &sales = screens::get<satis>();
             sales.showSignedIn(signin::currentUser().user());
             // The key goes to the sales window itself and must come before the line is added, so
             // that the line lands on the return tab and not on the ordinary sale.
             QTest::keyClick(&sales, Qt::Key_F9);
             sales.AddSaleLine(longestday::kWideProduct, Quantity::fromStored(1));
             return &sales;
         }},
        // Every held-sale key taken by a sale of the largest total, as
        // BEKLEYEN lists them over an empty sale.
        {"satis (the held sales listed)", [] {
             satis &sales = screens::get<satis>();
             // The sale is emptied before the screen is shown, because the state step presses the
             // button for an empty sale. That button's caption contains a space, and press()
             // compares it exactly.
             sales.session().ResetSaleScreen();
             sales.showSignedIn(signin::currentUser().user());
             return &sales;
         }, false, [](QWidget *sales) { press(sales, QStringLiteral("BEK LEYEN")); }},
        {"satisduzenleme", [] {
             satisduzenleme::open(screens::get<satis>());
             return &screens::get<satisduzenleme>();
         }},
        {"satishizli", [] { return shown<satishizli>(); }},
        {"satisodeme2 (an account customer)", [] {
             // The line and the customer as the sale and the picker hand them
             // over: the screen itself reads nothing for them.
             satis &sales = screens::get<satis>();
             sales.showSignedIn(signin::currentUser().user());
             const longestday::Values &values = longestday::longest();
             sales.session().insertLineAtTop(
                 checkoutfixture::saleLine(longestday::kWideProduct, values.wide, 1, qRound64(values.price * 100)));
             sales.session().RecalculateTotals();
             // The payment screen is opened last, when the line is on the sale and the totals are
             // worked out, since it is given the sales screen to take them from.
             satisodeme2::open(sales);
             return &screens::get<satisodeme2>();
         }, false,
         [](QWidget *window) {
             const longestday::Values &values = longestday::longest();
             static_cast<satisodeme2 *>(window)->takeCustomer(
                 {longestday::kCustomer, longestday::customerName(values), values.address, longestday::kCustomerPhone});
         }},
        // A sale of about twenty billion paid in cash: the parts and the
        // change calculator show it whole.
        {"satisodeme2 (twenty billion in cash)", [] {
             satis &sales = screens::get<satis>();
             sales.showSignedIn(signin::currentUser().user());
             // This must come before the second line is inserted, because it begins by clearing
             // the sale and would remove that line. Each of the two lines is a thousand pieces at
             // the largest price, about ten billion, which makes the twenty billion of the entry's
             // name.
             largestSale();
             const longestday::Values &values = longestday::longest();
             constexpr double kThousand = 1000;
             sales.session().insertLineAtTop(checkoutfixture::saleLine(longestday::kTurkishProduct, values.capitals,
                                                                       kThousand, qRound64(values.price * 100)));
             sales.session().RecalculateTotals();
             satisodeme2::open(sales);
             return &screens::get<satisodeme2>();
         }, false,
         [](QWidget *window) {
             auto *payment = static_cast<satisodeme2 *>(window);
             // The amount is the sale's own net total in its own text form, so the one press
             // covers the whole sale in cash and no formatting rule is repeated here.
             payment->miktar->setText(screens::get<satis>().session().totals().net.text());
             press(payment, QStringLiteral("NAKİTE EKLE"));
         }},
        {"satisodeme2", [] {
             // The split payment opens on a sale in progress.
             satis &sales = screens::get<satis>();
             sales.showSignedIn(signin::currentUser().user());
             // Three pieces at 2500 hundredths, that is 25.00 each, add 75.00 to the sale.
             sales.session().insertLineAtTop(checkoutfixture::saleLine("8690001", "ÇAY 1000 G", 3, 2500));
             sales.session().RecalculateTotals();
             satisodeme2::open(sales);
             return &screens::get<satisodeme2>();
         }},
        {"sfiyat",
         []() -> QWidget * {
             // This call comes back only when the window has been closed, so there is no pointer
             // to return. The modal flag of the entry tells whileOpen() to look for the window
             // while the call is still running.
             sfiyat::openModal(&screens::get<satis>());
             return nullptr;
         },
         true},
        {"sfiyat (a product looked up)",
         []() -> QWidget * {
             sfiyat::openModal(&screens::get<satis>());
             return nullptr;
         },
         true,
         [](QWidget *window) {
             // Runs inside the modal loop: whileOpen() calls it from its timer once the window is
             // visible. The code is put into the box first because check() takes no argument.
             auto *checker = static_cast<sfiyat *>(window);
             checker->fiyargorbarkodu->setText(longestday::kWideProduct);
             checker->check();
         }},
        {"telefonmusteriyenoekel", [] { return &telefonmusteriyenoekel::open(QStringLiteral("05321234567")); }},
        // The number given to the customer of the longest names: the question
        // names them.
        {"telefonmusteriyenoekel (a customer given the number)",
         [] { return &telefonmusteriyenoekel::open(QStringLiteral("05321234567")); }, false,
         [](QWidget *window) {
             auto *numbers = static_cast<telefonmusteriyenoekel *>(window);
             if (QTest::qWaitFor([numbers] { return listsRead(numbers); })) {
                 numbers->TDBGrid1->setCurrentRow(0);
                 // assign() works on the current row, hence the choice just before it. The
                 // question it raises gets the No listed at the end of this entry.
                 numbers->assign();
             }
         },
         // Not given after all: the window stays open.
         {QMessageBox::No}},
        {"urunnotu2", [] {
             paketservis &orders = screens::get<paketservis>();
             orders.showOnTop();
             orders.showPage(paketservis::CallPage);
             // Returns the window opened by the button and not the call page beneath it, so the
             // visitor examines that window and whileOpen() deletes it alone.
             return pressedOn<urunnotu2>(&orders, QStringLiteral("YENİ MÜŞTERİ KAYDET"));
         }},
    };
    return screens;
}

const QList<Screen> &accountScreens()
{
    static const QList<Screen> screens = {
        {"alisraporu", [] { return &alisraporu::openList(); }},
        {"alisyeni", [] { return alisyeni::open(); }},
        // Lines of the largest figures, and of the longest name where the
        // shop holds it.
        {"alisyeni (lines)", [] {
             alisyeni *invoice = alisyeni::open();
             // The figures are given as text with a decimal comma, in the form they would be
             // typed. Multiplied out, 9999,999 by 999,99 comes to about 9999899, and the second
             // line reaches 9999999,99 with a single piece, so both lines fill seven digits before
             // the comma.
             invoice->takeIncomingLines({{QStringLiteral("8690000000017"), {}, QStringLiteral("9999,999"),
                                          QStringLiteral("999,99")},
                                         {QStringLiteral("8690000099901"), {}, QStringLiteral("1"),
                                          QStringLiteral("9999999,99")}});
             // The lines reach the grid some time after they are handed over. The result of the
             // wait is not used: if none arrives, the invoice is returned as it stands.
             QTest::qWaitFor([invoice] { return invoice->entry().grid().lineCount() > 0; });
             return invoice;
         }},
        {"alisyeni (a supplier chosen)", [] { return alisyeni::open(); }, false,
         [](QWidget *invoice) { chooseSupplier(invoice, longestday::kSupplier); }},
        {"klavyeyeni (purchase invoice)",
         []() -> QWidget * {
             // The invoice number, typed on the keyboard over the invoice.
             klavyeyeni::ShowFor(QStringLiteral("22"), alisyeni::open());
             return nullptr;
         },
         true},
        {"musterduzenle", [] { return &musterduzenle::openFor(1); }},
        {"musterihareketler2", [] {
             // Inside this lambda the local name hides the shown() template used by the
             // neighbouring entries.
             const accounts::Customer shown = customer(longestday::kCustomer);
             return &musterihareketler2::openFor(shown.no, shown.firstName + QLatin1Char(' ') + shown.surname,
                                                 shown.balance.text());
         }},
        {"musterihesbi", [] { return &musterihesbi::open(); }},
        {"musteriek", [] { return shown<musteriek>(); }},
        {"musteriislemleri", [] { return &musteriislemleri::open(); }},
        {"musterilistesi", [] { return &musterilistesi::open(QString(), false); }},
        {"musteriodemegunu", [] { return shown<musteriodemegunu>(); }},
        {"siparistakip", [] { return &siparistakip::open(); }},
        {"siparistakip (a supplier chosen)", [] { return &siparistakip::open(); }, false,
         [](QWidget *orders) { chooseSupplier(orders, longestday::kSupplier); }},
        // 500 lines of the longest products, their stock of eight digits:
        // the list scrolls, the figures further down whole too.
        {"siparistakip (an order of the longest products)", [] { return &siparistakip::open(); }, false,
         [](QWidget *window) {
             auto *orders = static_cast<siparistakip *>(window);
             // The supplier is chosen before the entry tab is opened and the lines are added, the
             // order in which an order is put together by hand.
             chooseSupplier(orders, longestday::kSupplier);
             orders->XTab1->setCurrentIndex(siparistakip::EntryTab);
             const QStringList codes{longestday::kWideProduct, longestday::kTurkishProduct, longestday::kWeighedProduct};
             QList<accounts::orders::OrderLine> lines;
             for (int line = 0; line < longestday::kManyRows; ++line) {
                 if (const auto found = accounts::orders::lookUpProduct(connection::Db(), codes.at(line % codes.size())))
                     lines << *found;
             }
             orders->appendLines(lines);
             orders->RecalcTotals();
         }},
        {"siparisurunbul", [] { return &siparisurunbul::open(); }},
        {"stokbulara",
         []() -> QWidget * {
             alisyeni::open()->openBulkPicker();
             return nullptr;
         },
         true},
        {"tedarikcibul", [] { return &tedarikcibul::open(QString(), false); }},
        {"toptanciduzenle2", [] { return &toptanciduzenle2::openFor(longestday::kSupplier); }},
        {"toptanciekle", [] { return &toptanciekle::open(); }},
        {"toptancihesabi", [] { return &toptancihesabi::open(); }},
        {"toptanciislemleri", [] { return &toptanciislemleri::open(); }},
        {"toptancirapor", [] { return &toptancirapor::openFor(false); }},
    };
    return screens;
}

const QList<Screen> &stockScreens()
{
    // The GridPrintDialog entry deletes the product list itself. The dialog runs inside the press
    // made by worked(), and for a modal entry whileOpen() closes just the dialog and receives no
    // pointer to the window beneath it, so the list has to be removed once the press returns.
    static const QList<Screen> screens = {
        {"alimyapp", [] { return &alimyapp::open(); }},
        {"excelsayimdanal", [] { return &excelsayimdanal::open(); }},
        {"excellverial", [] { return &excellverial::open(); }},
        {"excellverial2", [] { return &excellverial2::open(); }},
        {"frm_stok_hareket2", [] { return &frm_stok_hareket2::open(); }},
        {"grub", [] { return &grub::open(); }},
        {"GridPrintDialog", []() -> QWidget * { urunlistesiyeni::showScreen(); worked(&urunlistesiyeni::screen(), QStringLiteral("YAZDIR")); delete &urunlistesiyeni::screen(); return nullptr; }, true},
        // The one question that asks a figure: the weight of a weighed label.
        {"FigureQuestion (weighed label)", []() -> QWidget * {
             products::Product product;
             product.barkod = QStringLiteral("1234");
             // The question appears within this call, which blocks until it is closed, so the
             // product can live on the stack. Its barcode is the one field set here.
             pricing::ui::ProductLabels().printListLabel(products::ListLabel::WeighedBarcode, product);
             return nullptr;
         }, true},
        {"hizlietiket", [] { return &hizlietiket::open(); }},
        // With products scanned: of the longest name where the shop holds it.
        {"hizlietiket (scanned)", [] {
             hizlietiket &labels = hizlietiket::open();
             for (const QString code : {QStringLiteral("8690000000017"), QStringLiteral("8690000099901")}) {
                 // Codes the shop does not hold are skipped before they reach the box, so the
                 // entry works whether or not the product with the longest name has been added.
                 if (!productExists(code))
                     continue;
                 labels.barkod->setText(code);
                 labels.addFromBox();
             }
             return &labels;
         }},
        {"hizlifiyatdegis", [] { return &hizlifiyatdegis::open(); }},
        {"hizlifiyatdegis (new prices typed)", [] {
             // New prices of seven digits typed over the first row.
             hizlifiyatdegis &screen = hizlifiyatdegis::open();
             screen.grub->setCurrentText(QStringLiteral("TÜMÜ"));
             // The group is set first, because listByGroup() takes no argument and lists by what
             // the box shows.
             screen.listByGroup();
             grid::GridModel *rows = screen.satisekrani1->model();
             // Both conditions are needed: an empty model that is not loading also counts as read,
             // and the row count makes sure that row 0 exists before it is written to. Without
             // rows the screen is returned with no new prices.
             if (QTest::qWaitFor([&] { return listsRead(&screen) && rows->rowCount() > 0; })) {
                 rows->setData(rows->index(0, hizlifiyatdegis::NewCost), QStringLiteral("2345678,90"));
                 rows->setData(rows->index(0, hizlifiyatdegis::NewPrice), QStringLiteral("1500000"));
             }
             return &screen;
         }},
        {"hizligiris", [] { return &hizligiris::open(); }},
        {"kritikstokraporu", [] { return &kritikstokraporu::open(); }},
        {"resimkonumubelirle", [] { return &resimkonumubelirle::open(); }},
        {"sayim", [] { return &sayim::open(); }},
        {"sayim2", [] { return &sayim2::open(); }},
        {"stokeklemenu", [] { return stokeklemenu::open(); }},
        {"stokeklemenu (a product looked up)", [] { return stokeklemenu::open(); }, false,
         [](QWidget *window) {
             auto *goodsIn = static_cast<stokeklemenu *>(window);
             // The box is looked up by object name and used without a check, so the name barkod in
             // the window and the one here have to change together.
             goodsIn->findChild<QLineEdit *>(QStringLiteral("barkod"))->setText(longestday::kWideProduct);
             goodsIn->lookUp();
         }},
        {"stokhesaplar", [] { return stokhesaplar::open(); }},
        {"stoklistesi", [] { return &stoklistesi::open(); }},
        {"topligrubdegistirme", [] { return &topligrubdegistirme::open(); }},
        {"toplufiyat2", [] { return &toplufiyat2::open(); }},
        {"Toplufiyat", [] { return &Toplufiyat::open(); }},
        // Every product ticked and moved over at a new price, as AKTAR does.
        {"Toplufiyat (AKTAR pressed)", [] { return &Toplufiyat::open(); }, false,
         [](QWidget *window) {
             auto *prices = static_cast<Toplufiyat *>(window);
             if (!QTest::qWaitFor([prices] { return listsRead(prices); }))
                 return;
             // The rows belong to the collector's list, which is complete only after the wait
             // above; ticking earlier would miss products that come in later.
             grid::GridModel *rows = prices->collector->list()->ListView1->model();
             for (int row = 0; row < rows->rowCount(); ++row)
                 rows->setTicked(row, true);
             // The price has to be in its box before AKTAR is pressed, as the press moves the
             // ticked rows over at that price.
             prices->odemeyap->setText(QStringLiteral("12,50"));
             press(prices, QStringLiteral("AKTAR"));
         }},
        {"Toplufiyat (a product to change)", [] {
             Toplufiyat &prices = Toplufiyat::open();
             QString error;
             // 129900 kuruş is a new price of 1299,00. The error text is taken into a local and
             // not looked at, so a product that could not be added leaves the screen without it.
             prices.collector->add({{QStringLiteral("8690000000017"), pricing::Repricing::to(Money::fromKurus(129900))}}, &error);
             return &prices;
         }},
        {"toplufiyatraporu", [] { return &toplufiyatraporu::openFor(&screens::get<Toplufiyat>()); }},
        {"toplum", [] { return &toplum::open(); }},
        {"uretimrecetesi", [] { return &uretimrecetesi::open(); }},
        {"urunislemleri", [] { return urunislemleri::open(); }},
        {"urunlistesiyeni", [] {
             urunlistesiyeni::showScreen();
             return &urunlistesiyeni::screen();
         }},
        {"urunlistesiyeni (quick edit)", [] {
             urunlistesiyeni::showScreen();
             return &urunlistesiyeni::screen();
         }, false, [](QWidget *list) { static_cast<urunlistesiyeni *>(list)->startQuickEdit(); }},
        {"urunlistesiyeni (quick edit closed)", [] {
             urunlistesiyeni::showScreen();
             return &urunlistesiyeni::screen();
         }, false, [](QWidget *window) {
             auto *list = static_cast<urunlistesiyeni *>(window);
             list->startQuickEdit();
             // Started and stopped at once, so that the visitor sees the list as quick editing
             // leaves it behind, not as it was first opened.
             list->stopQuickEdit();
         }},
        {"urunlistesiyeni (product form)", [] {
             urunlistesiyeni::openFromMainMenu();
             return &urunlistesiyeni::screen();
         }},
        // The product form on a product counted by weight: its sampling row shows.
        {"urunlistesiyeni (product form, counted by weight)", [] {
             urunlistesiyeni::openFromMainMenu();
             urunlistesiyeni::screen().editor()->findChild<QComboBox *>(QStringLiteral("a"))->setEditText(products::kUnitCountedByWeight);
             return &urunlistesiyeni::screen();
         }},
        // The product form with the quick-sale keys in place of its picture.
        {"urunlistesiyeni (product form, quick-sale keys)", [] {
             urunlistesiyeni::openFromMainMenu();
             // The press shows the keys within the same window, so the type looked for is that of
             // the list itself. Going through pressedOn() still gives nullptr if the button is
             // missing.
             return pressedOn<urunlistesiyeni>(&urunlistesiyeni::screen(), QStringLiteral("HIZLI SATIŞ TUŞLARI"));
         }},
    };
    return screens;
}

const QList<Screen> &officeScreens()
{
    static const QList<Screen> screens = {
        {"birimekle", [] { return &birimekle::openFor(staff::Lookup::Departments); }},
        {"garsonperfonmansi", [] { return garsonperfonmansi::open(); }},
        {"gelir", [] { return shown<gelir>(); }},
        {"genelrapor", [] { return genelrapor::open(); }},
        {"gider", [] { return shown<gider>(); }},
        {"gidergrub", [] { return shown<gidergrub>(); }},
        {"kasa2021", [] { return shown<kasa2021>(); }},
        {"kasabanka", [] { return shown<kasabanka>(); }},
        {"kasaekleyeni", [] { return kasaekleyeni::openFor(cash::till::CashMove::Add); }},
        {"kasahesabi", [] { return shown<kasahesabi>(); }},
        {"kasanakit", [] { return shown<kasanakit>(); }},
        {"kasapos", [] { return shown<kasapos>(); }},
        {"kasaraporuyeni", [] { return shown<kasaraporuyeni>(); }},
        {"kasaraporuyeni (worked out)", [] { return worked(shown<kasaraporuyeni>(), QStringLiteral("RAPOR AL")); }},
        {"kasaraporuyeni2", [] {
             kasaraporuyeni2::openChecked(nullptr);
             return &screens::get<kasaraporuyeni2>();
         }},
        {"kasateslimal", [] { return kasateslimal::openFor(cash::till::HandOverMode::HandOver); }},
        {"klavyeyeni",
         []() -> QWidget * {
             // The product filter of the sale-line report.
             klavyeyeni::ShowFor(QStringLiteral("24"), raporlaryeni::open());
             return nullptr;
         },
         true},
        {"persoenraporlari", [] { return &persoenraporlari::openFor(1, QStringLiteral("ALİ VELİ"), Money::fromKurus(900000)); }},
        {"personelistesi", [] {
             personelistesi::open();
             return &screens::get<personelistesi>();
         }},
        {"personelistesi (adding)", [] { return addingStaff(); }},
        {"PreviewWindow", [] { return report::ui::PreviewWindow::showPages(QStringLiteral("onizleme"), QStringLiteral("ÖNİZLEME"), report::plainTextReport(QStringLiteral("AYÇİÇEK YAĞI 5 LT  1.250,50"), 210)); }},
        {"raporgirrcik", [] { return raporgirrcik::open(); }},
        {"raporgirrcik (worked out)", [] { return worked(raporgirrcik::open(), QStringLiteral("HESAPLA")); }},
        {"raporgrafik", [] { return raporgrafik::open(raporgrafik::Preset::Monthly); }},
        // The chart's list: a window of its own over the chart screen.
        {"raporgrafikgenel", []() -> QWidget * {
             raporgrafik *charts = raporgrafik::open(raporgrafik::Preset::AsLeft);
             // The report is chosen before viewer() is asked for, since the list returned is the
             // one that shows that report. The visitor gets this list and not the chart screen
             // below it.
             charts->chooseReport(reports::charts::ReportType::ProductList);
             return charts->viewer();
         }},
        {"raporlar", [] { return raporlar::open(); }},
        {"raporlarrestarant", [] { return raporlarrestarant::open(); }},
        {"raporlaryeni", [] { return raporlaryeni::open(); }},
        {"raporozel", [] {
             // The range moves with the clock, from 30 days before today up to today: on 31 March
             // it starts on 1 March. The rows found thus depend on the day of the run.
             return raporozel::openWith(nullptr, QDate::currentDate().addDays(-30), QDate::currentDate());
         }},
        {"raporozel (worked out)", [] {
             return worked(raporozel::openWith(nullptr, QDate::currentDate().addDays(-30), QDate::currentDate()),
                           QStringLiteral("HESAPLA"));
         }},
        {"supheliraporlar", [] { return supheliraporlar::open(); }},
        {"zparogu", [] { return shown<zparogu>(); }},
    };
    return screens;
}

const QList<Screen> &systemScreens()
{
    using devices::ui::ScaleFileScreen;
    using devices::ui::VatGroupScreen;
    static const QList<Screen> screens = {
        {"anamenu", [] { return filled<anamenu>(); }},
        {"ayarlar", [] { return shown<ayarlar>(); }},
        // A database file chosen that is not there: the message names its path.
        {"ayarlar (a missing database file chosen)", [] { return shown<ayarlar>(); }, false,
         [](QWidget *settings) {
             // deepFolder() makes the folder but nothing makes the file, so the path is missing in
             // its last part only.
             databasefile::acceptAsMainDatabase(settings, deepFolder() + QStringLiteral("/DALVEXPOS.db"));
         }},
        {"DatabaseProblemDialog",
         []() -> QWidget * {
             // As the start does while the database does not open.
             DatabaseProblemDialog problem(QStringLiteral("bağlantı yok"));
             problem.exec();
             return nullptr;
         },
         true},
        {"DatabaseProblemDialog (a missing file named)",
         []() -> QWidget * {
             DatabaseProblemDialog problem(QStringLiteral("Veritabanı dosyası bulunamadı: ") + deepFolder()
                                           + QStringLiteral("/DALVEXPOS.db"));
             problem.exec();
             return nullptr;
         },
         true},
        {"frmAbout", [] { return shown<frmAbout>(); }},
        {"FrmAccount", [] { return shown<FrmAccount>(); }},
        {"FrmAddAccount", [] { return pressedOn<FrmAddAccount>(shown<FrmAccount>(), QStringLiteral("Ekle")); }},
        {"frmBackUp", [] { return shown<frmBackUp>(); }},
        // A folder about 200 characters deep chosen as the place of the backup.
        {"frmBackUp (a deep folder chosen)", [] { return shown<frmBackUp>(); }, false,
         [](QWidget *window) {
             auto *place = window->findChild<QComboBox *>(QStringLiteral("Drive1"));
             const QString folder = deepFolder();
             // The item shows the path with the platform's separators and carries the form with
             // forward slashes as its data. It is added at the end, so count() - 1 is its index.
             place->addItem(QDir::toNativeSeparators(folder), folder);
             place->setCurrentIndex(place->count() - 1);
         }},
        {"frmEditAccount", [] { return pressedOn<frmEditAccount>(shown<FrmAccount>(), QStringLiteral("Düzenle")); }},
        {"frmlogin", [] { return shown<frmlogin>(); }},
        {"frmprint", [] { return &frmprint::open(true); }},
        {"kullaniciislemleri", [] { return shown<kullaniciislemleri>(); }},
        {"nerdenbaslamaliyim", [] { return shown<nerdenbaslamaliyim>(); }},
        {"notyaz", [] { return shown<notyaz>(); }},
        {"scale files (Aclas)", [] { return &ScaleFileScreen::open(ScaleFileScreen::Kind::Aclas); }},
        {"scale files (CAS LP-1.6)", [] { return &ScaleFileScreen::open(ScaleFileScreen::Kind::CasLp16); }},
        {"scale files (CAS LP-1)", [] { return &ScaleFileScreen::open(ScaleFileScreen::Kind::CasLp1); }},
        {"scale files (Digi)", [] { return &ScaleFileScreen::open(ScaleFileScreen::Kind::Digi); }},
        {"scale files (Mettler)", [] { return &ScaleFileScreen::open(ScaleFileScreen::Kind::Mettler); }},
        // Prepared into a deep folder: the message and the box name its path.
        {"scale files (Mettler, prepared)", [] { return &ScaleFileScreen::open(ScaleFileScreen::Kind::Mettler); }, false,
         [](QWidget *window) {
             auto *scale = static_cast<ScaleFileScreen *>(window);
             // The folder already exists when its path is typed, so the preparation has somewhere
             // to write. The text uses the platform's separators, as a user would see them.
             scale->terazikonumu->setText(QDir::toNativeSeparators(deepFolder()));
             press(scale, QStringLiteral("HAZIRLA"));
         }},
        {"servis", [] { return shown<servis>(); }},
        {"smstekligonder", [] { return &smstekligonder::openForNumber(QStringLiteral("05321234567")); }},
        {"TemplateEditor", [] { return report::ui::openDesigner(QStringLiteral("fis.fr3")); }},
        {"teraziayarim", [] { return &teraziayarim::open(); }},
        {"VatGroupScreen (register)", [] { return &VatGroupScreen::open(VatGroupScreen::Device::Register); }},
        {"VatGroupScreen (terminal)", [] { return &VatGroupScreen::open(VatGroupScreen::Device::Terminal); }},
    };
    return screens;
}

const QList<Screen> &all()
{
    // A screen added to a family turns up here by itself, while a new family has to be added to
    // this sum. The entries are copies, so an entry from all() and the same one from its family
    // list are different objects and should be compared by name.
    static const QList<Screen> screens = saleScreens() + accountScreens() + stockScreens() + officeScreens()
                                         + systemScreens();
    return screens;
}

// Tells whether no grid model below the window is still loading. A window without such models
// counts as read at once, and so does a model that has not begun to load, so a caller that needs
// rows must check the row count as well. Models are found as QObject children, at any depth.
bool listsRead(const QWidget *window)
{
    const QList<grid::GridModel *> lists = window->findChildren<grid::GridModel *>();
    return std::none_of(lists.cbegin(), lists.cend(), [](const grid::GridModel *list) { return list->isLoading(); });
}

// Calls `visit` once for the entry, with nullptr when no window came up, so the visitor must
// expect null and can report it. The call returns after the window has been closed.
void whileOpen(const Screen &screen, const std::function<void(QWidget *)> &visit)
{
    if (!screen.modal) {
        // A QPointer, because the state step or the visitor may close a window that deletes itself
        // on closing. It then turns null, and the window is neither used nor deleted a second time
        // below.
        const QPointer<QWidget> open = screen.open();
        if (open && screen.state)
            screen.state(open);
        visit(open);
        // Made anew for the next test: hidden first, as a close does, since
        // what its controls do as they lose the focus needs the whole window.
        if (open) {
            open->hide();
            // Deleted directly, not through deleteLater(), so the window is gone before the next
            // entry opens.
            delete open;
        }
        return;
    }
    // The modal window is found from inside its own loop, where its
    // messages are answered too.
    bool visited = false;
    // open() blocks for a modal window, so the work has to happen inside the loop that window
    // runs. The timer fires there every 10 milliseconds. The lambda captures locals by reference,
    // which holds because they live until open() has returned.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget *window = QApplication::activeModalWidget();
        // Nothing modal yet, a message box in front, or a window not yet shown: the timer keeps
        // running and the next tick looks again. A message raised on the way is therefore not
        // mistaken for the screen itself.
        if (!window || qobject_cast<QMessageBox *>(window) || !window->isVisible())
            return;
        // Stopped before the state step, because that step and the visitor may wait with
        // qWaitFor(), which runs the event loop; a further tick would then start a second visit
        // within the first.
        watch.stop();
        visited = true;
        const QPointer<QWidget> open = window;
        if (screen.state)
            screen.state(window);
        // The guarded pointer is passed, not `window`: if the state step closed and destroyed the
        // window, the visitor gets nullptr and no dangling pointer.
        visit(open);
        // Closing ends the window's own loop and lets open() return. It is not deleted here, since
        // its loop is still running further up the call stack and some of these windows live on
        // the stack of their opener.
        if (open && open->isVisible())
            open->close();
    });
    watch.start();
    screen.open();
    // open() came back without a modal window having been seen. The visitor is called all the
    // same, so that a screen that fails to appear does not pass unnoticed.
    if (!visited)
        visit(nullptr);
}

}  // namespace everyscreen
