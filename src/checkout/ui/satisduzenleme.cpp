/*
 * Shows one past receipt at a time with its header, lines and totals, and lets the user reprint
 * it, prepare an invoice or take it back into the sale to be edited. The opening of the screen, a
 * typed number and the arrows lead to showReceipt, which keeps what it read in m_receipt; the
 * printing and editing keys work from that copy. A failed read goes to showUnread instead, which
 * empties the copy and disables those keys. Editing reverses the receipt in the database first and
 * only then loads its lines into the session of the sales screen that open has stored.
 */
#include "checkout/ui/satisduzenleme.h"

#include "checkout/saleedit.h"
#include "checkout/salesession.h"
#include "checkout/ui/satis.h"
#include "checkout/ui/touchparts.h"
#include "core/db/connection.h"
#include "core/currentuser.h"
#include "core/glossy/candybutton.h"
#include "core/grid/gridmodel.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/readstate.h"
#include "core/settingschoices.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/elidedbox.h"
#include "core/ui/figurelabel.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "core/ui/warning.h"
#include "platform/report/ui/previewwindow.h"
#include "platform/report/ui/templateeditor.h"
#include "platform/turkishtext.h"
#include "printing/printjob.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace {

namespace pastsales = checkout::pastsales;
namespace saleedit = checkout::saleedit;

const QString kTitle = QStringLiteral("SATIŞ GÖRÜNTÜLEME");
const QString kReceipt = QStringLiteral("Fiş");
const QString kInvoiceTitle = QStringLiteral("FATURA");
// The largest number of nine digits, 999999999, is below the int limit of 2147483647, so a number
// of this length can be passed to showReceipt unchanged.
constexpr int kNumberLength = 9;
const QString kReceiptNumberNotNumber = QStringLiteral("Fiş numarasını rakamla yazın");
constexpr int kSalesScreenDelayMs = 10;

enum Column { Barcode, Name, Amount, Price, Total };

// The order must match the rows built in showReceipt: code, name, quantity, price, total. The
// price has no footer, as a sum of unit prices would mean nothing.
grid::Columns lineColumns()
{
    using grid::Column;
    using grid::Footer;
    using grid::ValueKind;
    return {Column(QStringLiteral("barkod2"), QStringLiteral("ÜRÜN KODU"), ValueKind::Text, 150),
            Column(QStringLiteral("urun2"), QStringLiteral("ÜRÜN ADI"), ValueKind::Text, 260).totalled(Footer::Count),
            Column(QStringLiteral("adet"), QStringLiteral("MİKTAR"), ValueKind::Quantity, 90).totalled(Footer::Sum),
            Column(QStringLiteral("fiyat"), QStringLiteral("FİYAT"), ValueKind::Money, 110),
            Column(QStringLiteral("tutar"), QStringLiteral("TUTAR"), ValueKind::Money, 130).totalled(Footer::Sum)};
}

QLineEdit *shownBox(const QString &name, QWidget *parent)
{
    ElidedBox *box = ElidedBox::shown(name, parent);
    // With click focus the Tab key passes these boxes by and stays among the controls the user
    // works with.
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

QLabel *totalLabel(const QString &name, QWidget *parent)
{
    // One width for every receipt: the keys beside it never move as its
    // total grows from one receipt to the next.
    constexpr int kTotalDigits = 9;
    auto *label = new FigureLabel(QStringLiteral("0,00"), kTotalDigits, FigureLabel::kLongestTotal, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::StyledPanel);
    checkout::ui::setBoldPointSize(label, 16);
    return label;
}

}  // namespace

satisduzenleme::satisduzenleme(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("satisduzenleme"));
    setWindowTitle(kTitle);
    // Closing destroys the screen together with m_receipt, so nothing may use it once the close
    // has been carried out. The next opening builds a new one and reads the last receipt again.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *frame = new QGroupBox(QStringLiteral("GEÇMİŞ SATIŞLARINIZ"), this);
    // The builders come before the layouts because they create the widgets the layouts take. The
    // grid, the keys and Frame1 must also all exist before showLastReceipt below, since it fills
    // or disables them whether the read works or not.
    QGridLayout *header = buildFinder(frame);
    satisekrani1 = new grid::ui::ListGrid(QStringLiteral("satisduzenleme"), lineColumns(), frame);
    satisekrani1->setObjectName(QStringLiteral("satisekrani1"));
    satisekrani1->setFilterRowVisible(false);
    QHBoxLayout *commands = buildCommands(frame);
    buildInvoiceFrame(frame);
    auto *inside = new QVBoxLayout(frame);
    inside->addLayout(header);
    inside->addWidget(satisekrani1, 1);
    inside->addWidget(Frame1);
    inside->addLayout(commands);
    auto *root = new QVBoxLayout(this);
    root->addWidget(frame);

    // What the screen shows belongs to the user who opened it.
    connect(&signin::currentUser(), &signin::CurrentUser::signedOut, this, &QWidget::close);
    connect(&signin::currentUser(), &signin::CurrentUser::signedIn, this, &QWidget::close);

    resize(1000, 700);
    // A receipt that could not be read shows no figure and prints nothing;
    // its list says why.
    satisekrani1->reads()->addFigures({toplam1, toplam2});
    showLastReceipt();
    // The number is focused and selected, so the first digit typed replaces the 0 it starts with.
    fisbul->setFocus();
    fisbul->selectAll();
}

// The receipt number typed or stepped through, and the receipt's header.
QGridLayout *satisduzenleme::buildFinder(QGroupBox *frame)
{
    fisbul = (new FigureBox(FigureBox::Kind::Count, QStringLiteral("fisbul"), frame, kNumberLength))
                 ->listKeys(QStringLiteral("0123456789"));
    fisbul->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fisbul->setText(QStringLiteral("0"));
    fisbulboton = namedwidgets::touchButton(QStringLiteral("fisbulboton"), QStringLiteral("FİŞ BUL"), frame,
                                            checkout::ui::kScreenKey);
    fisno = shownBox(QStringLiteral("fisno"), frame);
    fisno->setAlignment(Qt::AlignCenter);
    Image1 = new QPushButton(QStringLiteral("◀"), frame);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setToolTip(QStringLiteral("Önceki fiş"));
    Image2 = new QPushButton(QStringLiteral("▶"), frame);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setToolTip(QStringLiteral("Sonraki fiş"));
    zamani = shownBox(QStringLiteral("zamani"), frame);
    saat = shownBox(QStringLiteral("saat"), frame);
    odemesekli = shownBox(QStringLiteral("odemesekli"), frame);
    alanmusteri = shownBox(QStringLiteral("alanmusteri"), frame);
    toplam2 = totalLabel(QStringLiteral("toplam2"), frame);
    toplam1 = totalLabel(QStringLiteral("toplam1"), frame);
    // The key and Enter in the box share one slot, so both go through the same number check.
    connect(fisbulboton, &QAbstractButton::clicked, this, &satisduzenleme::findTyped);
    connect(fisbul, &QLineEdit::returnPressed, this, &satisduzenleme::findTyped);
    // The arrows step by receipt number from the receipt shown and take no notice of what is typed
    // in fisbul.
    connect(Image1, &QPushButton::clicked, this, [this] { step(-1); });
    connect(Image2, &QPushButton::clicked, this, [this] { step(1); });

    auto *header = new QGridLayout;
    header->addWidget(new QLabel(QStringLiteral("FİŞ NO  GİRİN"), frame), 0, 0);
    header->addWidget(fisbul, 0, 1);
    header->addWidget(fisbulboton, 0, 2);
    header->addWidget(new QLabel(QStringLiteral("FİŞ NO"), frame), 0, 3);
    auto *stepper = new QHBoxLayout;
    stepper->addWidget(Image1);
    stepper->addWidget(fisno, 1);
    stepper->addWidget(Image2);
    header->addLayout(stepper, 0, 4);
    header->addWidget(new QLabel(QStringLiteral("TARİH:"), frame), 1, 0);
    header->addWidget(zamani, 1, 1);
    header->addWidget(new QLabel(QStringLiteral("SAAT:"), frame), 1, 3);
    header->addWidget(saat, 1, 4);
    header->addWidget(new QLabel(QStringLiteral("ÖDEME ŞEKLİ"), frame), 2, 0);
    header->addWidget(odemesekli, 2, 1);
    header->addWidget(new QLabel(QStringLiteral("MÜŞTERİ ADI"), frame), 2, 3);
    header->addWidget(alanmusteri, 2, 4);
    header->addWidget(new QLabel(QStringLiteral("GENEL TOPLAM"), frame), 1, 5);
    header->addWidget(toplam2, 1, 6);
    header->addWidget(new QLabel(QStringLiteral("TOPLAM"), frame), 2, 5);
    header->addWidget(toplam1, 2, 6);
    header->setColumnStretch(1, 1);
    header->setColumnStretch(4, 1);
    return header;
}

// The keys under the lines: reprint, invoice, edit, close.
QHBoxLayout *satisduzenleme::buildCommands(QGroupBox *frame)
{
    using checkout::ui::kScreenKey;
    yazdir = namedwidgets::touchButton(QStringLiteral("yazdir"), QStringLiteral("YAZDIR"), frame, kScreenKey);
    kaydetyazarkasa = namedwidgets::touchButton(QStringLiteral("kaydetyazarkasa"), QStringLiteral("FATURA YAZDIR"),
                                                frame, kScreenKey);
    satissil = namedwidgets::touchButton(QStringLiteral("satissil"), QStringLiteral("SATIŞI DÜZENLE"), frame,
                                         kScreenKey);
    kapat = namedwidgets::touchButton(QStringLiteral("kapat"), QStringLiteral("KAPAT"), frame, kScreenKey);
    connect(yazdir, &QAbstractButton::clicked, this, &satisduzenleme::reprint);
    connect(kaydetyazarkasa, &QAbstractButton::clicked, this, &satisduzenleme::openInvoiceFrame);
    connect(satissil, &QAbstractButton::clicked, this, &satisduzenleme::editSale);
    connect(kapat, &QAbstractButton::clicked, this, &QWidget::close);
    auto *commands = new QHBoxLayout;
    for (CandyButton *button : {yazdir, kaydetyazarkasa, satissil, kapat}) {
        button->setMinimumHeight(56);
        commands->addWidget(button);
    }
    return commands;
}

// The invoice frame: the buyer's firm, address and tax number.
void satisduzenleme::buildInvoiceFrame(QGroupBox *frame)
{
    Frame1 = new QFrame(frame);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    firma = new QLineEdit(Frame1);
    firma->setObjectName(QStringLiteral("firma"));
    adres = new QLineEdit(Frame1);
    adres->setObjectName(QStringLiteral("adres"));
    // adres2 holds the tax number, not a second address line: its label says so, and
    // openInvoiceFrame fills it from taxNo. It must stay third wherever the three boxes are passed
    // on together.
    adres2 = new QLineEdit(Frame1);
    adres2->setObjectName(QStringLiteral("adres2"));
    auto *invoice = new QGridLayout(Frame1);
    invoice->addWidget(new QLabel(QStringLiteral("FİRMA ADI"), Frame1), 0, 0);
    invoice->addWidget(firma, 0, 1, 1, 3);
    invoice->addWidget(new QLabel(QStringLiteral("ADRES"), Frame1), 1, 0);
    invoice->addWidget(adres, 1, 1, 1, 3);
    invoice->addWidget(new QLabel(QStringLiteral("VERGİ NO"), Frame1), 2, 0);
    invoice->addWidget(adres2, 2, 1, 1, 3);
    // The keys share row 3, in columns 1 to 3. The addresses of the member pointers are passed so
    // that placeKeys can fill them in, which is why vkCommand1 may be used straight after it.
    namedwidgets::placeKeys(
        Frame1, invoice, checkout::ui::kFrameKey,
        {{&CandyButton1, QStringLiteral("CandyButton1"), QStringLiteral(" YAZDIR"), 3, 1, 1, 1,
          [this] { printInvoice(); }},
         {&vkCommand1, QStringLiteral("vkCommand1"), QStringLiteral("T"), 3, 2, 1, 1,
          [] { report::ui::openDesigner(pastsales::kInvoiceTemplate); }},
         {&vkCommand2, QStringLiteral("vkCommand2"), QStringLiteral("KAPAT"), 3, 3, 1, 1, [this] { Frame1->hide(); }}});
    vkCommand1->setToolTip(QStringLiteral("Fatura şablonunu düzenle"));
    invoice->setColumnStretch(1, 1);
    // The frame starts hidden and is shown only by openInvoiceFrame; each newly read receipt hides
    // it again.
    Frame1->hide();
}

void satisduzenleme::open(satis &salesScreen)
{
    // show may return no screen, and then nothing is opened and nothing stored.
    satisduzenleme *screen = screens::show<satisduzenleme>(&salesScreen);
    if (!screen)
        return;
    // The constructor has already run and read the last receipt by now, so code called from it
    // cannot count on m_salesScreen. Only editSale needs it.
    screen->m_salesScreen = &salesScreen;
    screen->move(0, 0);
}

void satisduzenleme::showLastReceipt()
{
    connection::EnsureOpen();
    QString error;
    // The retry given below looks up the last number again instead of keeping one, so a receipt
    // added in the meantime is found.
    if (const std::optional<int> last = pastsales::lastReceiptNumber(connection::Db(), &error))
        showReceipt(*last);
    else
        showUnread(error, [this] { showLastReceipt(); });
}

void satisduzenleme::showReceipt(int number)
{
    connection::EnsureOpen();
    QString error;
    // There are two different misses: an empty result means the read failed and goes to
    // showUnread, while a result with found unset means the read worked but no receipt has this
    // number.
    std::optional<pastsales::PastReceipt> found = pastsales::findReceipt(connection::Db(), number, &error);
    if (!found) {
        // The number is captured by value, so the retry asks for the same receipt even if another
        // number has been typed since.
        showUnread(error, [this, number] { showReceipt(number); });
        return;
    }
    // A number that finds nothing clears the receipt shown before.
    m_receipt = *found;
    // The number asked for is shown even when it finds nothing, so the user sees which receipt is
    // missing.
    fisno->setText(QString::number(number));
    // Without a receipt there is no date to format, so the box is left blank.
    zamani->setText(m_receipt.found ? trtext::formatDate(m_receipt.date) : QString());
    saat->setText(m_receipt.time);
    odemesekli->setText(m_receipt.paymentKind);
    alanmusteri->setText(m_receipt.customerName);
    // A return shows its lines and sums below zero, as its total is.
    const qint64 sign = m_receipt.countedSign();
    // The header total is shown as stored, because it already carries its sign; only the sum of
    // the lines is multiplied. For a return whose lines add up to 25,00 the lower total shows
    // -25,00.
    toplam2->setText(m_receipt.headerTotal.text());
    toplam1->setText((m_receipt.lineSum() * sign).text());
    // The unit price keeps its sign while quantity and total change theirs: 2 pieces at 10,00 in a
    // return show as -2, 10,00 and -20,00, so quantity times price still gives the total.
    QList<QVariantList> rows;
    for (const pastsales::PastLine &line : m_receipt.lines)
        rows.append({line.barcode, line.name, QVariant::fromValue(sign < 0 ? -line.quantity : line.quantity),
                     QVariant::fromValue(line.unitPrice), QVariant::fromValue(line.total() * sign)});
    satisekrani1->model()->setRows(rows);
    // Editing needs only a receipt that exists, while both printing keys need lines: a receipt
    // without lines can be edited but not printed.
    satissil->setEnabled(m_receipt.found);
    yazdir->setEnabled(!m_receipt.lines.isEmpty());
    kaydetyazarkasa->setEnabled(!m_receipt.lines.isEmpty());
    // The buyer shown in the frame belongs to the receipt before; opening the frame again looks up
    // the buyer of this one.
    Frame1->hide();
}

void satisduzenleme::showUnread(const QString &driverText, std::function<void()> readAgain)
{
    // The copy is emptied along with the boxes, so no key can act on a receipt that is no longer
    // on the screen. The two totals are not cleared here, as the constructor has tied them to the
    // list's read state.
    m_receipt = pastsales::PastReceipt{};
    for (QLineEdit *box : {fisno, zamani, saat, odemesekli, alanmusteri})
        box->clear();
    // The retry repeats the read that failed: showReceipt with the same number, or
    // showLastReceipt.
    satisekrani1->setReadAgain(std::move(readAgain));
    satisekrani1->model()->setUnread(driverText);
    for (QWidget *key : std::initializer_list<QWidget *>{satissil, yazdir, kaydetyazarkasa})
        key->setEnabled(false);
    Frame1->hide();
}

void satisduzenleme::findTyped()
{
    const std::optional<qint64> number = figurebox::readCount(fisbul, kReceiptNumberNotNumber, kTitle);
    // The comparison is made in 64 bits before narrowing. 3000000000 cast to int would turn into
    // -1294967296 and look up a wrong receipt; here it is passed over and the receipt shown stays.
    if (number && *number <= std::numeric_limits<int>::max())
        showReceipt(int(*number));
}

void satisduzenleme::step(int by)
{
    const int number = m_receipt.number + by;
    // Stepping back from receipt 0 would give -1 and does nothing. There is no upper limit: a
    // number past the last receipt is looked up and shown as empty.
    if (number >= 0)
        showReceipt(number);
}

void satisduzenleme::reprint()
{
    printing::PrintDatabase print;
    QString error = print.error();
    // The tables are filled only if the print database opened; otherwise the error taken from it
    // above is the one reported.
    if (!print.isOpen()
        || !pastsales::fillReprintTables(print.database(), m_receipt, {firma->text(), adres->text(), adres2->text()},
                                         printing::receiptFooter(), &error)) {
        // An empty list is a plain notice to the user, while any other reason is shown as a failed
        // print.
        if (error == pastsales::kEmptyListRefusal)
            msgbox::show(this, QMessageBox::Information, kTitle, error);
        else
            modulegeneral::ShowWarning(report::notPrinted(kReceipt, error), this);
        return;
    }
    // The template is chosen now and copied into the lambda, so stepping to another receipt before
    // it runs cannot change it.
    const QString name = pastsales::reprintTemplate(m_receipt);
    // A reprint goes where receipts go.
    QTimer::singleShot(0, this, [this, name] {
        // This runs from the event loop after reprint has returned, when its print database object
        // and its error text are gone, hence the string of its own. With this as the context, the
        // job is dropped if the screen is destroyed first.
        QString error;
        if (printing::printTemplate(name, report::kReceiptQueue, &error) != report::PrintOutcome::Printed)
            modulegeneral::ShowWarning(report::notPrinted(kReceipt, error), this);
    });
}

void satisduzenleme::openInvoiceFrame()
{
    // The boxes are filled from the customer's record each time the frame opens, replacing what
    // was typed before. They remain editable, and printInvoice takes the text as it then stands.
    const pastsales::InvoiceParty party = pastsales::partyOf(connection::Db(), m_receipt.customerCode);
    firma->setText(party.name);
    adres->setText(party.address);
    adres2->setText(party.taxNo);
    Frame1->show();
    firma->setFocus();
}

void satisduzenleme::printInvoice()
{
    printing::PrintDatabase print;
    QString error = print.error();
    if (!print.isOpen()
        || !pastsales::fillInvoiceTables(print.database(), m_receipt, {firma->text(), adres->text(), adres2->text()},
                                         printing::receiptFooter(), QDateTime::currentDateTime(), &error)) {
        msgbox::show(this, QMessageBox::Warning, kInvoiceTitle, error);
        return;
    }
    // Unlike a reprint, the pages are prepared within this call, while the print database object
    // still exists.
    const std::optional<report::PreparedReport> pages =
        printing::prepareTemplate(pastsales::kInvoiceTemplate, &error);
    if (!pages) {
        msgbox::show(this, QMessageBox::Warning, kInvoiceTitle, error);
        return;
    }
    // The invoice goes to a preview window, not straight to a printer.
    report::ui::PreviewWindow::showPages(QStringLiteral("faturaonizleme"), kInvoiceTitle, *pages);
}

void satisduzenleme::editSale()
{
    // A receipt reversed once must not be reversed again, or its sale would be taken back twice.
    if (m_receipt.paymentKind == saleedit::kEditedKind) {
        msgbox::show(this, QMessageBox::Information, kTitle, saleedit::kAlreadyEdited);
        return;
    }
    if (!m_salesScreen)
        return;
    satis &salesScreen = *m_salesScreen;
    // The sale screen is checked before the question is asked, so the user is not made to confirm
    // an edit that an unfinished sale would then block.
    if (const QString inTheWay = checkout::saleInTheWay(salesScreen.session()); !inTheWay.isEmpty()) {
        msgbox::show(this, QMessageBox::Warning, kTitle, inTheWay);
        return;
    }
    // No is the default answer, so a stray Enter does not reverse the receipt.
    if (!msgbox::ask(this, QMessageBox::Warning, kTitle, saleedit::kEditQuestion, QMessageBox::No))
        return;
    connection::EnsureOpen();
    const saleedit::ReceiptReversal result = saleedit::reverseReceipt(
        connection::Db(), {m_receipt.number, signin::currentUser().CurrentUserName(), settings::recipesOn(),
                           QDateTime::currentDateTime()});
    // After a failure the receipt is read again, so the screen shows what the database holds now;
    // nothing has been loaded into the sale.
    if (!result.outcome.ok()) {
        msgbox::show(this, QMessageBox::Warning, kTitle, result.outcome.message());
        showReceipt(m_receipt.number);
        return;
    }
    // The lines enter the sale only once the reversal has succeeded. Loaded earlier, a failed
    // reversal would leave the same goods both in the old receipt and in the new sale.
    saleedit::loadIntoSale(salesScreen.session(), connection::Db(), result.lines, m_receipt.number);
    salesScreen.show();
    salesScreen.raise();
    salesScreen.activateWindow();
    // The timer belongs to the sales screen, so it still fires after this window has closed.
    salesScreen.sonagec->start(kSalesScreenDelayMs);
    close();
}
