// The barcode box of the sales screen: entering codes, the queue of scale
// and count codes, its keys, and the frame for codes the product master
// does not know.
#include "checkout/ui/satis.h"

#include "checkout/barcodescan.h"
#include "checkout/discounts.h"
#include "checkout/payment.h"
#include "checkout/ports.h"
#include "checkout/saleentry.h"
#include "checkout/salesession.h"
#include "checkout/scanqueue.h"
#include "checkout/ui/satis_constants.h"
#include "checkout/ui/touchparts.h"
#include "core/connection.h"
#include "core/controls/keyboardtargets.h"
#include "core/controls/klavyeyeni.h"
#include "core/glossy/candybutton.h"
#include "core/currentuser.h"
#include "core/settingschoices.h"
#include "core/ui/msgbox.h"
#include "core/ui/warning.h"
#include "platform/programfolder.h"
#include "platform/turkishtext.h"
#include "products/productrecord.h"
#include "products/readycatalogue.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSoundEffect>
#include <QTableView>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace {

using checkout::PaymentTab;
using checkout::ui::kDiscountCaption;
using checkout::ui::kPastSalesPermission;
using checkout::ui::kPurchaseModeCaption;
using checkout::ui::kZeroAmount;
using checkout::ui::kZeroWeight;

const QString kBlankTitle = QStringLiteral("    ");
const QString kNameKeyboardCode = QStringLiteral("satis.urunadi");
constexpr int kHandOverMs = 10;
constexpr int kDeleteKey = 2;  // "SİL" of the frame's keypad

}  // namespace

// ---------------------------------------------------------------- set-up

void satis::connectBarcodeEntry()
{
    m_scanQueue = new checkout::ScanQueue(this);
    connect(m_scanQueue, &checkout::ScanQueue::due, this, &satis::enterQueued);

    checkout::ui::hookEvents(barkod, {}, [this](QKeyEvent *event) { return onBarcodeKey(event); });
    buildMissingProductFrame();
}

void satis::buildMissingProductFrame()
{
    urunbulunamadiframesi = new QFrame(this);
    urunbulunamadiframesi->setObjectName(QStringLiteral("urunbulunamadıframesi"));
    urunbulunamadiframesi->setStyleSheet(QStringLiteral(
        "QFrame#urunbulunamadıframesi { background: #fff4e5; border: 2px solid #b23a48; border-radius: 6px; }"));
    auto *grid = new QGridLayout(urunbulunamadiframesi);

    urunbuunamadibeklet = checkout::ui::frameButton(QStringLiteral("ÜRÜN BULUNAMADI"), QStringLiteral("urunbuunamadibeklet"),
                                      urunbulunamadiframesi);
    urunbuunamadibeklet->setFocusPolicy(Qt::StrongFocus);
    bulunulamayaurun = checkout::ui::frameBox(QStringLiteral("bulunulamayaurun"), urunbulunamadiframesi);
    yeniurunadi = checkout::ui::frameBox(QStringLiteral("urunadi"), urunbulunamadiframesi);
    yeniurunadi->setMaxLength(products::kNameLength);
    urunsatisi = checkout::ui::frameBox(QStringLiteral("urunsatisi"), urunbulunamadiframesi);
    urunsatisi->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    klavye1 = checkout::ui::frameButton(QStringLiteral("KLAVYE"), QStringLiteral("klavye1"), urunbulunamadiframesi);
    urunbuunamadikaydet = checkout::ui::frameButton(QStringLiteral("KAYDET"), QStringLiteral("urunbuunamadikaydet"),
                                      urunbulunamadiframesi);
    urunbulunamadikapat = checkout::ui::frameButton(QStringLiteral("KAPAT"), QStringLiteral("urunbulunamadikapat"),
                                      urunbulunamadiframesi);

    grid->addWidget(urunbuunamadibeklet, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Barkodu"), urunbulunamadiframesi), 1, 0);
    grid->addWidget(bulunulamayaurun, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Ürün adı"), urunbulunamadiframesi), 2, 0);
    grid->addWidget(yeniurunadi, 2, 1, 1, 2);
    grid->addWidget(klavye1, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Satış fiyatı"), urunbulunamadiframesi), 3, 0);
    grid->addWidget(urunsatisi, 3, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("T.L."), urunbulunamadiframesi), 3, 3);

    // Index 2 is "SİL"; the keys stand as on a calculator.
    const QStringList captions{QStringLiteral("0"), QStringLiteral(","), QStringLiteral("SİL"), QStringLiteral("1"),
                               QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                               QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")};
    const QList<int> layout{9, 10, 11, 6, 7, 8, 3, 4, 5, 1, 0, kDeleteKey};
    auto *keypad = new QGridLayout;
    for (int index = 0; index < captions.size(); ++index)
        bununamayanurunfiyat << checkout::ui::frameButton(captions[index], QStringLiteral("bununamayanurunfiyat"),
                                            urunbulunamadiframesi, index);
    for (int place = 0; place < layout.size(); ++place)
        keypad->addWidget(bununamayanurunfiyat[layout[place]], place / 3, place % 3);
    grid->addLayout(keypad, 4, 0, 1, 4);
    grid->addWidget(urunbuunamadikaydet, 5, 0, 1, 2);
    grid->addWidget(urunbulunamadikapat, 5, 2, 1, 2);
    urunbulunamadiframesi->hide();

    for (CandyButton *key : bununamayanurunfiyat) {
        connect(key, &CandyButton::clicked, this, [this, key] {
            if (key->property("index").toInt() == kDeleteKey)
                urunsatisi->clear();
            else
                urunsatisi->setText(urunsatisi->text() + key->text());
        });
    }
    connect(urunsatisi, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!text.isEmpty() && !Money::parse(text))
            urunsatisi->clear();
    });
    connect(yeniurunadi, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int cursor = yeniurunadi->cursorPosition();
        yeniurunadi->setText(trtext::upperProductName(text));
        yeniurunadi->setCursorPosition(cursor);
    });
    for (QWidget *box : {static_cast<QWidget *>(urunbuunamadibeklet), static_cast<QWidget *>(urunsatisi),
                         static_cast<QWidget *>(yeniurunadi)})
        checkout::ui::hookEvents(box, {}, [this, box](QKeyEvent *event) { return onMissingProductKey(box, event); });
    connect(urunbuunamadikaydet, &CandyButton::clicked, this, &satis::quickAddProduct);
    connect(urunbulunamadikapat, &CandyButton::clicked, this, &satis::closeMissingProduct);

    klavye::TargetRegistry::shared().add(kNameKeyboardCode, this, [this](const QString &text) {
        yeniurunadi->setText(trtext::upperProductName(text));
    });
    connect(klavye1, &CandyButton::clicked, this, [this] {
        klavyeyeni::ShowFor(kNameKeyboardCode, this);
        yeniurunadi->setFocus();
    });

    hazirurunlerdenbul = new QTimer(this);
    hazirurunlerdenbul->setObjectName(QStringLiteral("hazirurunlerdenbul"));
    hazirurunlerdenbul->setSingleShot(true);
    hazirurunlerdenbul->setInterval(kHandOverMs);
    connect(hazirurunlerdenbul, &QTimer::timeout, this, &satis::fillNameFromCatalogue);
}

// ---------------------------------------------------------------- keys

// Letter commands run on Alt+letter only, so a product name typed for a
// search never fires one.
bool satis::onBarcodeKey(QKeyEvent *event)
{
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enterBarcode();
        return true;
    case Qt::Key_Escape:
        urunbul->click();
        return true;
    case Qt::Key_Asterisk:
        if (!keypad)
            return false;
        adet->setText(barkod->text());
        barkod->clear();
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        if (!keypad)
            return false;
        stepNewestQuantity(event->key() == Qt::Key_Plus ? 1 : -1);
        return true;
    case Qt::Key_F1:
        switchPaymentTab(PaymentTab::Cash);
        return true;
    case Qt::Key_F2:
        switchPaymentTab(PaymentTab::Card);
        return true;
    case Qt::Key_F3:
        kaydet->click();
        return true;
    case Qt::Key_F4:
        takeTenPercentOff();
        return true;
    case Qt::Key_F5:
        nakit->click();
        return true;
    case Qt::Key_F6:
        beklet->click();
        return true;
    case Qt::Key_F7:
        paraustu->click();
        return true;
    case Qt::Key_F8:
        satisiptal->click();
        return true;
    case Qt::Key_F9:
        switchPaymentTab(PaymentTab::Return);
        return true;
    case Qt::Key_F10:
        emit cashReportRequested();
        return true;
    case Qt::Key_S:
        if (!event->modifiers().testFlag(Qt::AltModifier))
            return false;
        if (signin::currentUser().Yetki(kPastSalesPermission))
            emit pastSalesRequested();
        return true;
    default:
        return false;
    }
}

void satis::switchPaymentTab(PaymentTab tab)
{
    // Lines already in the sale keep their prices; new ones take the tab's.
    checkout::SaleHeader header = m_session.header();
    header.paymentTab = tab;
    m_session.setHeader(header);
}

// F4 takes 10 % off the amount to pay while the account button reads
// "İND.", as a general discount, so what is posted is what is shown; every
// further F4 takes 10 % of the new amount.
void satis::takeTenPercentOff()
{
    CandyButton *account = satisturu1[static_cast<int>(PaymentTab::Account)];
    if (account->text() != kDiscountCaption) {
        switchPaymentTab(PaymentTab::Account);
        return;
    }
    const checkout::DiscountResult discount = checkout::takeTenPercentOff(m_session);
    if (!discount.applied) {
        modulegeneral::ShowWarning(discount.notice.text, this);
        return;
    }
    for (CandyButton *button : satisturu1)
        button->setChecked(false);
    account->setEnabled(false);
}

void satis::stepNewestQuantity(double step)
{
    barkod->clear();
    if (!m_session.isEmpty())
        stepLineQuantity(0, step > 0 ? 1 : -1);
    focusBarcode();
}

// ---------------------------------------------------------------- entry

void satis::enterBarcode()
{
    checkout::ScanRules rules;
    rules.heldSaleTickets = settings::isYes(settings::key::RovingClerk) && settings::isYes(settings::key::HeldSaleTickets);
    rules.queueWeighedCodes = settings::isYes(settings::key::WeighedCodeQueue);
    const checkout::Scan scan = checkout::parseScan(barkod->text(), rules);

    switch (scan.kind) {
    case checkout::ScanKind::NameSearch:
        barkod->clear();
        emit productSearchRequested(scan.code);
        return;
    case checkout::ScanKind::HeldTicket:
        barkod->clear();
        focusBarcode();
        checkout::orderScreen().recallHeldSaleByTicket(scan.code);
        return;
    case checkout::ScanKind::Queued:
        barkod->clear();
        m_scanQueue->push(scan);
        focusBarcode();
        return;
    case checkout::ScanKind::Unreadable:
        clearEntry();
        modulegeneral::ShowWarning(scan.message, this);
        focusBarcode();
        return;
    case checkout::ScanKind::Nothing:
        clearEntry();
        return;
    case checkout::ScanKind::Product:
        AddSaleLine(scan.code, scan.quantity.value_or(checkout::entryQuantity(adet->text())));
        return;
    }
}

void satis::enterQueued(const checkout::Scan &scan)
{
    AddSaleLine(scan.code, scan.quantity.value_or(Quantity::units(1)));
}

checkout::EntryOptions satis::entryOptions() const
{
    checkout::EntryOptions options;
    options.mergeRepeated = settings::choice<settings::RepeatedCode>() == settings::RepeatedCode::Merged;
    options.askZeroPrice = settings::choice<settings::ZeroPricedProduct>() == settings::ZeroPricedProduct::AskPrice;
    options.showStock = signin::currentUser().IsManager();
    options.purchaseMode = lkontor->text() == kPurchaseModeCaption;
    if (m_session.header().freePrice)
        options.freeUnitPrice = Money::parse(birimfiyat->text()).value_or(Money());
    return options;
}

void satis::AddSaleLine(const QString &code, Quantity quantity)
{
    connection::EnsureOpen();
    const checkout::Entry entry =
        checkout::enterCode(m_session, connection::Db(), code, quantity, entryOptions());
    switch (entry.outcome) {
    case checkout::EntryOutcome::NotFound:
        showProductMissing(code.trimmed());
        return;
    case checkout::EntryOutcome::NoCode:
        clearEntry();
        return;
    case checkout::EntryOutcome::Merged:
    case checkout::EntryOutcome::Added:
        showEnteredLine(entry);
        return;
    }
}

void satis::showEnteredLine(const checkout::Entry &entry)
{
    checkout::devices().sendFeedLine(*alici, entry.feedLine);
    if (entry.outcome == checkout::EntryOutcome::Added) {
        const checkout::SaleLine &line = m_session.line(entry.index);
        satilanurun2->setText(entry.soldCaption);
        urunbarkodu->setText(line.barcode);
        urunadi->setText(line.name);
        urunagiirligi->setText(line.quantity.text());
        aciklama->setText(line.description);
        urunfiyati->setText(line.unitPrice.text());

        birimfiyat->setText(kZeroAmount);
        terazitoplam->setText(kZeroAmount);
        satilanresim->setPixmap(m_defaultPicture);
        satilanurun->clear();
        net->setText(kZeroWeight);
        checkout::SaleHeader header = m_session.header();
        if (header.mixedMode)
            checkout::devices().tareScale();
        if (header.freePrice || header.countCode) {
            header.freePrice = false;
            header.countCode = false;
            m_session.setHeader(header);
        }
    }
    clearEntry();
    if (entry.asksPrice)
        emit priceRequested(entry.index);
}

void satis::clearEntry()
{
    barkod->clear();
    adet->clear();
    sabitdara->setText(kZeroWeight);
    focusBarcode();
}

// The picker's hand-off: weighed and counted-by-weight products wait in the
// entry row for the scale panel with their unit price shown; the others
// enter the sale at once.
void satis::takePickedProduct(const QString &picked)
{
    const std::optional<products::Product> product = products::findByBarcode(connection::Db(), picked);
    satilanresim->setPixmap(m_defaultPicture);
    if (product) {
        const QString picture = platform::pathInside(platform::programFolder().filePath(QStringLiteral("resim")),
                                                     product->resimyolu);
        const QPixmap pixmap(picture);
        if (!picture.isEmpty() && !pixmap.isNull())
            satilanresim->setPixmap(pixmap);
    }
    if (product && (product->a == products::kUnitKilogram || product->a == products::kUnitCountedByWeight)) {
        const checkout::SaleHeader &header = m_session.header();
        birimfiyat->setText(checkout::priceForTab(*product, header.paymentTab, header.returnMethod).text());
        m_session.setEntryCode(product->barkod);
        focusBarcode();
        return;
    }
    AddSaleLine(picked, checkout::entryQuantity(adet->text()));
}

// ---------------------------------------------------------------- missing products

void satis::showProductMissing(const QString &code)
{
    bulunulamayaurun->setText(code);
    clearEntry();
    urunbulunamadiframesi->adjustSize();
    urunbulunamadiframesi->move(satisekrani1->mapTo(this, QPoint(0, 0)));
    urunbulunamadiframesi->show();
    urunbulunamadiframesi->raise();
    const QString sound = platform::programFolder().filePath(QStringLiteral("uyari.wav"));
    if (QFileInfo::exists(sound)) {
        auto *effect = new QSoundEffect(this);
        connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
            if (!effect->isPlaying())
                effect->deleteLater();
        });
        effect->setSource(QUrl::fromLocalFile(sound));
        effect->play();
    }
    hazirurunlerdenbul->start();
    urunbuunamadibeklet->setFocus();
}

void satis::fillNameFromCatalogue()
{
    yeniurunadi->clear();
    if (const std::optional<QString> name = products::lookUpReadyProduct(bulunulamayaurun->text()))
        yeniurunadi->setText(*name);
    urunsatisi->setFocus();
}

bool satis::onMissingProductKey(QObject *box, QKeyEvent *event)
{
    const int key = event->key();
    if (box == urunbuunamadibeklet) {
        if (key == Qt::Key_Escape) {
            yeniurunadi->clear();
            urunsatisi->clear();
            barkod->clear();
            focusBarcode();
        } else if (key == Qt::Key_F9) {
            quickAddProduct();
        } else if (key == Qt::Key_Tab || key == Qt::Key_Space) {
            yeniurunadi->setFocus();
        } else {
            return false;
        }
        return true;
    }
    if (box == urunsatisi) {
        if (key == Qt::Key_Escape)
            closeMissingProduct();
        else if (key == Qt::Key_F9)
            quickAddProduct();
        else
            return !checkout::isAmountKey(event->text());
        return true;
    }
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void satis::quickAddProduct()
{
    const QString code = bulunulamayaurun->text().trimmed();
    if (const auto problem = products::checkQuickAdd(yeniurunadi->text(), urunsatisi->text())) {
        msgbox::show(this, QMessageBox::NoIcon, kBlankTitle, problem->message);
        if (problem->field == products::QuickAddField::Name)
            yeniurunadi->setFocus();
        else
            urunsatisi->setFocus();
        return;
    }
    // A failed insert is not reported: entering the code again opens the
    // frame anew.
    QSqlDatabase database = connection::Db();
    products::addQuickSaleProduct(database, code, yeniurunadi->text(), *Money::parse(urunsatisi->text()));
    yeniurunadi->clear();
    urunsatisi->clear();
    urunbulunamadiframesi->hide();
    barkod->setText(code);
    focusBarcode();
    enterBarcode();
}

void satis::closeMissingProduct()
{
    urunbulunamadiframesi->hide();
    focusBarcode();
}
