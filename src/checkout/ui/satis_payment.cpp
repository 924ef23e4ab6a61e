// The sales screen's payment side: the payment-type buttons and parts, the
// change frame with its meal cards, the line-edit frame, the discount frame,
// the return frame and the cancellation of the sale.
#include "checkout/ui/satis.h"

#include "checkout/discounts.h"
#include "checkout/lineedits.h"
#include "checkout/payment.h"
#include "checkout/ports.h"
#include "checkout/returns.h"
#include "checkout/salesession.h"
#include "checkout/ui/salegridmodel.h"
#include "checkout/ui/satis_constants.h"
#include "checkout/ui/touchparts.h"
#include "core/connection.h"
#include "core/glossy/candybutton.h"
#include "core/settingschoices.h"
#include "core/settingsstore.h"
#include "core/ui/anamenu.h"
#include "core/ui/msgbox.h"
#include "core/ui/warning.h"
#include "platform/turkishtext.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include <functional>

namespace {

using checkout::PaymentTab;
using Column = checkout::ui::SaleGridModel::Column;
using checkout::ui::kMealCards;
using checkout::ui::kPoleThanks;
using checkout::ui::kPurchaseModeCaption;
using checkout::ui::kZeroAmount;

const QString kDelete = QStringLiteral("SİL");
const QString kPoleTotal = QStringLiteral("TOPLAM : ");
const QString kPoleBlank = QStringLiteral("     ");

constexpr int kFocusBackMs = 700;
constexpr int kPoleAfterEditMs = 100;
constexpr int kPoleAfterRemovalMs = 200;
constexpr int kLongestQuantity = 8;
constexpr int kVariantButtons = 20;
constexpr int kQuantityMode = 1;
constexpr int kPriceMode = 2;
constexpr int kAmountMode = 1;
constexpr int kPercentMode = 2;

bool dropsNonAmountKey(QKeyEvent *event)
{
    return !checkout::isAmountKey(event->text());
}

QFrame *hiddenFrame(const QString &name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: #f8fafc; border: 2px solid #1d3557;"
                                        " border-radius: 6px; }")
                             .arg(name));
    frame->hide();
    return frame;
}

QLabel *frameTitle(const QString &caption, QWidget *parent)
{
    auto *title = new QLabel(caption, parent);
    QFont font = title->font();
    font.setPointSize(14);
    font.setBold(true);
    title->setFont(font);
    return title;
}

void showFrameAt(QFrame *frame, const QPoint &topLeft)
{
    frame->adjustSize();
    frame->move(topLeft);
    frame->show();
    frame->raise();
}

void appendToBox(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->setText(box->text() + text);
    box->end(false);
}

// A notice without a title of its own goes under the program's title.
void showNotice(QWidget *parent, const checkout::Notice &notice)
{
    msgbox::show(parent, QMessageBox::Warning, notice.title.isEmpty() ? modulegeneral::ProgramTitle() : notice.title,
                 notice.text);
}

bool poleDisplayOn()
{
    return !settings::port(settings::key::PoleDisplayPort).isClosed();
}

}  // namespace

// ---------------------------------------------------------------- set-up

void satis::connectPayment()
{
    checkout::keepPartsSettled(m_session);
    connect(&m_session, &checkout::SaleSession::headerChanged, this, &satis::showPaymentParts);
    connect(&m_session, &checkout::SaleSession::saleReset, this, &satis::showPaymentParts);
    connect(&m_session, &checkout::SaleSession::saleReset, this, &satis::clearChangeFrame);
    connect(&m_session, &checkout::SaleSession::totalsChanged, this, [this] {
        if (paraustuframesi->isVisible())
            ShowChangeOnDisplay();
    });

    for (CandyButton *button : satisturu1)
        connect(button, &CandyButton::clicked, this, [this, button] { choosePayment(button->property("index").toInt()); });
    connect(paraustu, &CandyButton::clicked, this, &satis::toggleChangeFrame);
    connect(toplam, &CandyButton::clicked, this, &satis::openDiscountFrame);
    connect(satisiptal, &CandyButton::clicked, this, &satis::cancelSale);
    connect(satisekrani1, &QTableView::clicked, this, &satis::onGridCellClicked);
    connect(this, &satis::priceRequested, this, [this](int line) { openLineEdit(line, true); });
    checkout::ui::hookEvents(adet, {}, [this](QKeyEvent *event) { return onQuantityKey(event); });
}

QBoxLayout *satis::buildPaymentParts(QWidget *panel)
{
    auto *row = new QHBoxLayout;
    const auto addPart = [&](const QString &caption, const QString &name) {
        auto *label = new QLabel(caption, panel);
        label->setProperty("class", QStringLiteral("caption"));
        QLineEdit *box = checkout::ui::frameBox(name, panel, Qt::AlignRight | Qt::AlignVCenter);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setText(kZeroAmount);
        row->addWidget(label);
        row->addWidget(box, 1);
        return box;
    };
    nakitmiktari = addPart(QStringLiteral("NAKİT"), QStringLiteral("nakitmiktari"));
    posmiktari = addPart(QStringLiteral("POS"), QStringLiteral("posmiktari"));
    return row;
}

void satis::buildPaymentFrames()
{
    buildChangeFrame();
    buildLineEditFrame();
    buildDiscountFrame();
    buildReturnFrame();
}

void satis::buildChangeFrame()
{
    paraustuframesi = hiddenFrame(QStringLiteral("paraustuframesi"), this);
    auto *grid = new QGridLayout(paraustuframesi);
    grid->addWidget(frameTitle(QStringLiteral("PARA ÜSTÜ HESAPLA"), paraustuframesi), 0, 0, 1, 5);

    const QStringList captions{QStringLiteral("TOPLAM TUTAR"), QStringLiteral("VERİLEN"), QStringLiteral("PARA ÜSTÜ")};
    for (int i = 0; i < captions.size(); ++i) {
        auto *label = frameTitle(captions[i], paraustuframesi);
        label->setObjectName(QStringLiteral("etiketp"));
        grid->addWidget(label, 1 + i, 0, 1, 2);
    }
    toplam1 = checkout::ui::frameButton(kZeroAmount, QStringLiteral("toplam1"), paraustuframesi);
    verilen = checkout::ui::frameBox(QStringLiteral("verilen"), paraustuframesi, Qt::AlignRight | Qt::AlignVCenter);
    verilen->setPlaceholderText(kZeroAmount);
    paraustuetiketi = checkout::ui::frameButton(kZeroAmount, QStringLiteral("paraüstü"), paraustuframesi);
    grid->addWidget(toplam1, 1, 2, 1, 3);
    grid->addWidget(verilen, 2, 2, 1, 3);
    grid->addWidget(paraustuetiketi, 3, 2, 1, 3);

    // Keys by index as the keypad numbers them; there is no key 9.
    const QList<QPair<int, QString>> keys{{7, QStringLiteral("7")}, {8, QStringLiteral("8")}, {10, QStringLiteral("9")},
                                          {11, QStringLiteral("4")}, {12, QStringLiteral("5")}, {0, QStringLiteral("6")},
                                          {4, QStringLiteral("1")}, {5, QStringLiteral("2")}, {6, QStringLiteral("3")},
                                          {1, QStringLiteral("0")}, {2, QStringLiteral(",")}, {3, kDelete}};
    auto *keypad = new QGridLayout;
    for (int place = 0; place < keys.size(); ++place) {
        CandyButton *key = checkout::ui::frameButton(keys[place].second, QStringLiteral("paramgir"), paraustuframesi, keys[place].first);
        paramgir << key;
        keypad->addWidget(key, place / 3, place % 3);
        connect(key, &CandyButton::clicked, this, [this, key] {
            if (key->text() == kDelete)
                verilen->clear();
            else
                verilen->setText(verilen->text() + key->text());
            ShowChangeOnDisplay();
        });
    }
    grid->addLayout(keypad, 4, 0, 1, 3);

    const QList<QPair<QString, qint64>> money{{QStringLiteral("200"), 20000}, {QStringLiteral("100"), 10000},
                                              {QStringLiteral("50"), 5000},   {QStringLiteral("20"), 2000},
                                              {QStringLiteral("10"), 1000},   {QStringLiteral("5"), 500},
                                              {QStringLiteral("1"), 100},     {QStringLiteral("0,50"), 50}};
    auto *notes = new QGridLayout;
    for (int i = 0; i < money.size(); ++i) {
        CandyButton *note = checkout::ui::frameButton(money[i].first, QStringLiteral("para"), paraustuframesi, i);
        para << note;
        notes->addWidget(note, i / 2, i % 2);
        const Money value = Money::fromKurus(money[i].second);
        connect(note, &CandyButton::clicked, this, [this, value] {
            verilen->setText(checkout::addMoney(verilen->text(), value));
            ShowChangeOnDisplay();
        });
    }
    grid->addLayout(notes, 4, 3, 1, 2);

    for (int i = 0; i < kMealCards; ++i) {
        CandyButton *card = checkout::ui::frameButton({}, QStringLiteral("yemekkarti"), paraustuframesi, i);
        card->setCheckable(true);
        yemekkarti << card;
        grid->addWidget(card, 5, i);
        connect(card, &CandyButton::clicked, this, [this, i] { chooseMealCard(i); });
    }
    secilenkart = new QLabel(paraustuframesi);
    secilenkart->setObjectName(QStringLiteral("secilenkart"));
    grid->addWidget(secilenkart, 6, 0, 1, 5);

    kaydet2 = checkout::ui::frameButton(QStringLiteral("KAYDET"), QStringLiteral("kaydet2"), paraustuframesi);
    kaydetveyazarkasa2 = checkout::ui::frameButton(QStringLiteral("YAZARKASA"), QStringLiteral("kaydetveyazarkasa2"), paraustuframesi);
    paraustuyazdir = checkout::ui::frameButton(QStringLiteral("YAZDIR"), QStringLiteral("paraustuyazdir"), paraustuframesi);
    paraustukapat = checkout::ui::frameButton(QStringLiteral("KAPAT"), QStringLiteral("paraustukapat"), paraustuframesi);
    grid->addWidget(kaydet2, 7, 0);
    grid->addWidget(kaydetveyazarkasa2, 7, 1);
    grid->addWidget(paraustuyazdir, 7, 2);
    grid->addWidget(paraustukapat, 7, 3, 1, 2);

    connect(paraustuyazdir, &CandyButton::clicked, this, &satis::printFromChangeFrame);
    connect(paraustukapat, &CandyButton::clicked, this, &satis::closeChangeFrame);
    connect(verilen, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (Money::parse(text))
            ShowChangeOnDisplay();
    });
    // Enter posts as the frame's "KAYDET" does, so a sale runs on the keyboard alone.
    checkout::ui::hookEvents(
        verilen,
        [this] {
            verilen->clear();
            paraustuetiketi->setText(kZeroAmount);
        },
        [this](QKeyEvent *event) {
            if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
                kaydet2->click();
                return true;
            }
            return dropsNonAmountKey(event);
        });
}

void satis::buildLineEditFrame()
{
    urunislemleri = hiddenFrame(QStringLiteral("urunislemleri"), this);
    auto *grid = new QGridLayout(urunislemleri);
    grid->addWidget(frameTitle(QStringLiteral("SATIŞ DÜZENLE"), urunislemleri), 0, 0, 1, 3);
    urununadi = frameTitle({}, urunislemleri);
    urununadi->setObjectName(QStringLiteral("urununadi"));
    grid->addWidget(urununadi, 1, 0, 1, 3);
    adetdegis = checkout::ui::frameBox(QStringLiteral("adetdegis"), urunislemleri, Qt::AlignRight | Qt::AlignVCenter);
    fiyatdegis = checkout::ui::frameBox(QStringLiteral("fiyatdegis"), urunislemleri, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(new QLabel(QStringLiteral("ADET"), urunislemleri), 2, 0);
    grid->addWidget(adetdegis, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("FİYAT"), urunislemleri), 3, 0);
    grid->addWidget(fiyatdegis, 3, 1, 1, 2);
    checkout::ui::hookEvents(adetdegis, [this] { selectLineEditBox(kQuantityMode); }, dropsNonAmountKey);
    checkout::ui::hookEvents(fiyatdegis, [this] { selectLineEditBox(kPriceMode); }, dropsNonAmountKey);

    const QStringList keys{QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("4"),
                           QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("2"),
                           QStringLiteral("3"), QStringLiteral("0"), QStringLiteral(","), kDelete};
    auto *keypad = new QGridLayout;
    for (int i = 0; i < keys.size(); ++i) {
        CandyButton *key = checkout::ui::frameButton(keys[i], QStringLiteral("duzenlemetusu"), urunislemleri, i);
        duzenlemetusu << key;
        keypad->addWidget(key, i / 3, i % 3);
        connect(key, &CandyButton::clicked, this, [this, key] {
            QLineEdit *box = m_lineEditMode == kPriceMode ? fiyatdegis : adetdegis;
            if (key->text() == kDelete) {
                box->clear();
                box->setFocus();
            } else {
                appendToBox(box, key->text());
            }
        });
    }
    grid->addLayout(keypad, 4, 0, 1, 3);

    auto *variants = new QGridLayout;
    for (int i = 0; i < kVariantButtons; ++i) {
        CandyButton *variant = checkout::ui::frameButton({}, QStringLiteral("urun"), urunislemleri, i);
        variant->hide();
        urun << variant;
        variants->addWidget(variant, i / 4, i % 4);
        connect(variant, &CandyButton::clicked, this, [this, variant] { addVariant(variant->text()); });
    }
    grid->addLayout(variants, 0, 3, 5, 1);

    satiskalici = checkout::ui::frameButton(QStringLiteral("SATIŞ FİYATINI KALICI OLARAK DEĞİŞTİR"), QStringLiteral("satiskalici"),
                              urunislemleri);
    vkCommand7 = checkout::ui::frameButton(QStringLiteral("SATIŞ FİYATINI KALICI OLARAK DEĞİŞTİR VE ETİKET YAZDIR"),
                             QStringLiteral("vkCommand7"), urunislemleri);
    urunsil = checkout::ui::frameButton(QStringLiteral("LİSTEDEN SİL"), QStringLiteral("urunsil"), urunislemleri);
    urunislemlerikapat = checkout::ui::frameButton(QStringLiteral("KAPAT"), QStringLiteral("urunislemlerikapat"), urunislemleri);
    grid->addWidget(satiskalici, 5, 0, 1, 4);
    grid->addWidget(vkCommand7, 6, 0, 1, 4);
    grid->addWidget(urunsil, 7, 0, 1, 2);
    grid->addWidget(urunislemlerikapat, 7, 2, 1, 2);
    connect(satiskalici, &CandyButton::clicked, this, [this] { changePriceForGood(false); });
    connect(vkCommand7, &CandyButton::clicked, this, [this] { changePriceForGood(true); });
    connect(urunsil, &CandyButton::clicked, this, &satis::removeEditedLine);
    connect(urunislemlerikapat, &CandyButton::clicked, this, &satis::applyLineEdit);
}

void satis::buildDiscountFrame()
{
    iskontoframesi = hiddenFrame(QStringLiteral("iskontoframesi"), this);
    auto *grid = new QGridLayout(iskontoframesi);
    grid->addWidget(frameTitle(QStringLiteral("İSKONTO"), iskontoframesi), 0, 0, 1, 3);
    baa = frameTitle(kZeroAmount, iskontoframesi);
    baa->setObjectName(QStringLiteral("baa"));
    iskontotutar = checkout::ui::frameBox(QStringLiteral("iskontotutar"), iskontoframesi, Qt::AlignRight | Qt::AlignVCenter);
    iskmikari = checkout::ui::frameBox(QStringLiteral("iskmikari"), iskontoframesi, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(new QLabel(QStringLiteral("TOPLAM"), iskontoframesi), 1, 0);
    grid->addWidget(baa, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("TUTAR OLARAK"), iskontoframesi), 2, 0);
    grid->addWidget(iskontotutar, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("YÜZDE OLARAK"), iskontoframesi), 3, 0);
    grid->addWidget(iskmikari, 3, 1, 1, 2);
    checkout::ui::hookEvents(iskontotutar, [this] { selectDiscountBox(kAmountMode); }, dropsNonAmountKey);
    checkout::ui::hookEvents(iskmikari, [this] { selectDiscountBox(kPercentMode); }, dropsNonAmountKey);

    // "SİL" is key 17.
    const QList<QPair<int, QString>> keys{{7, QStringLiteral("7")}, {8, QStringLiteral("8")}, {9, QStringLiteral("9")},
                                          {4, QStringLiteral("4")}, {5, QStringLiteral("5")}, {6, QStringLiteral("6")},
                                          {1, QStringLiteral("1")}, {2, QStringLiteral("2")}, {3, QStringLiteral("3")},
                                          {0, QStringLiteral("0")}, {10, QStringLiteral(",")}, {17, kDelete}};
    auto *keypad = new QGridLayout;
    for (int place = 0; place < keys.size(); ++place) {
        CandyButton *key = checkout::ui::frameButton(keys[place].second, QStringLiteral("iskontotustakimi"), iskontoframesi,
                                       keys[place].first);
        iskontotustakimi << key;
        keypad->addWidget(key, place / 3, place % 3);
        connect(key, &CandyButton::clicked, this, [this, key] {
            QLineEdit *box = m_discountEntryMode == kPercentMode ? iskmikari : iskontotutar;
            if (key->text() == kDelete) {
                box->setFocus();
                box->clear();
            } else {
                appendToBox(box, key->text());
            }
        });
    }
    grid->addLayout(keypad, 4, 0, 1, 3);

    vkCommand5 = checkout::ui::frameButton(QStringLiteral("TUTAR SEÇ"), QStringLiteral("vkCommand5"), iskontoframesi);
    vkCommand4 = checkout::ui::frameButton(QStringLiteral("YÜZDE SEÇ"), QStringLiteral("vkCommand4"), iskontoframesi);
    vkCommand6 = checkout::ui::frameButton(QStringLiteral("ONAYLA"), QStringLiteral("vkCommand6"), iskontoframesi);
    vkCommand3 = checkout::ui::frameButton(QStringLiteral("KURUŞ YUVARLA"), QStringLiteral("vkCommand3"), iskontoframesi);
    vkCommand1 = checkout::ui::frameButton(QStringLiteral("LİRA YUVARLA"), QStringLiteral("vkCommand1"), iskontoframesi);
    iskkapat = checkout::ui::frameButton(QStringLiteral("KAPAT"), QStringLiteral("iskkapat"), iskontoframesi);
    grid->addWidget(vkCommand5, 5, 0);
    grid->addWidget(vkCommand4, 5, 1);
    grid->addWidget(vkCommand6, 5, 2);
    grid->addWidget(vkCommand3, 6, 0);
    grid->addWidget(vkCommand1, 6, 1);
    grid->addWidget(iskkapat, 6, 2);
    connect(vkCommand5, &CandyButton::clicked, this, [this] { selectDiscountBox(kAmountMode); });
    connect(vkCommand4, &CandyButton::clicked, this, [this] { selectDiscountBox(kPercentMode); });
    connect(vkCommand6, &CandyButton::clicked, this, &satis::confirmDiscount);
    connect(vkCommand3, &CandyButton::clicked, this, [this] { roundAmountToPay(false); });
    connect(vkCommand1, &CandyButton::clicked, this, [this] { roundAmountToPay(true); });
    connect(iskkapat, &CandyButton::clicked, this, &satis::closeDiscountFrame);
}

void satis::buildReturnFrame()
{
    iadesecenekleri = hiddenFrame(QStringLiteral("iadesecenekleri"), this);
    auto *grid = new QGridLayout(iadesecenekleri);
    grid->addWidget(frameTitle(QStringLiteral("İADE BİLGİLERİ"), iadesecenekleri), 0, 0, 1, 2);
    iadeturu = new QComboBox(iadesecenekleri);
    iadeturu->setObjectName(QStringLiteral("iadeturu"));
    iadeturu->addItems({QStringLiteral("PEŞİN"), QStringLiteral("POS"), QStringLiteral("İNDİRİMLİ"),
                        QStringLiteral("VERESİYE"), QStringLiteral("GAZETE İADE")});
    iadeturu->setFocusPolicy(Qt::NoFocus);
    iadetarihi = new QDateEdit(QDate::currentDate(), iadesecenekleri);
    iadetarihi->setObjectName(QStringLiteral("iadetarihi"));
    iadetarihi->setCalendarPopup(true);
    iadetarihi->setFocusPolicy(Qt::NoFocus);
    iadesecenekikapat = checkout::ui::frameButton(QStringLiteral("TAMAM"), QStringLiteral("iadesecenekikapat"), iadesecenekleri);
    grid->addWidget(new QLabel(QStringLiteral("SATIŞ TÜRÜ"), iadesecenekleri), 1, 0);
    grid->addWidget(iadeturu, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("SATILDIĞI TARİH"), iadesecenekleri), 2, 0);
    grid->addWidget(iadetarihi, 2, 1);
    grid->addWidget(iadesecenekikapat, 3, 0, 1, 2);

    connect(iadeturu, &QComboBox::activated, this, &satis::chooseReturnMethod);
    connect(iadetarihi, &QDateEdit::dateChanged, this, [this](QDate day) { checkout::setSoldOn(m_session, day); });
    connect(iadesecenekikapat, &CandyButton::clicked, this, [this] {
        iadesecenekleri->hide();
        focusBarcode();
    });
}

// ---------------------------------------------------------------- payment type

void satis::showPaymentParts()
{
    nakitmiktari->setText(m_session.header().cashPart.text());
    posmiktari->setText(m_session.header().cardPart.text());
}

void satis::choosePayment(int index)
{
    const auto tab = static_cast<PaymentTab>(index);
    switch (checkout::choosePaymentType(m_session, tab, adet->text())) {
    case checkout::PaymentChoice::Done:
        if (tab == PaymentTab::Cash || tab == PaymentTab::Card)
            adet->clear();
        break;
    case checkout::PaymentChoice::AmountKept:
        break;
    case checkout::PaymentChoice::CustomerList:
    case checkout::PaymentChoice::CustomerPicker:
        // The customer account screens are not built yet.
        mainmenu::showNotReady(this);
        break;
    case checkout::PaymentChoice::ReturnFrame:
        iadetarihi->setDate(QDate::currentDate());
        showFrameAt(iadesecenekleri, satisekrani1->mapTo(this, QPoint(0, 0)));
        break;
    }
    showHeader();
    focusBarcode();
    gec->start(kFocusBackMs);
}

// ---------------------------------------------------------------- change frame

void satis::toggleChangeFrame()
{
    if (paraustuframesi->isVisible()) {
        paraustuframesi->hide();
    } else {
        showFrameAt(paraustuframesi, QPoint(0, 0));
        verilen->setFocus();
    }
    toplam1->setText(m_session.totals().net.text());
    verilen->clear();
    paraustuetiketi->setText(kZeroAmount);
}

void satis::ShowChangeOnDisplay()
{
    const Money total = m_session.totals().net;
    toplam1->setText(total.text());
    // Until an amount is given there is no change to show.
    const checkout::ChangeFigures figures = changeFrameFigures();
    const bool given = figures.givenIsNumber && !verilen->text().trimmed().isEmpty();
    const Money change = figures.change;
    paraustuetiketi->setText(given ? checkout::changeText(change) : kZeroAmount);
    if (poleDisplayOn())
        checkout::devices().showOnPoleDisplay(kPoleTotal + total.text(), QStringLiteral("PARA USTU: ") + change.text(),
                                              total.text(), kPoleAfterEditMs);
}

checkout::ChangeFigures satis::changeFrameFigures() const
{
    return checkout::changeFigures(verilen->text(), m_session.totals().net);
}

bool satis::changeFrameAccepts()
{
    if (const std::optional<QString> refusal = checkout::changeRefusal(changeFrameFigures())) {
        modulegeneral::ShowWarning(*refusal, this);
        verilen->setFocus();
        return false;
    }
    return true;
}

void satis::printFromChangeFrame()
{
    if (!changeFrameAccepts())
        return;
    nakit->click();
    closeChangeFrame();
}

void satis::closeChangeFrame()
{
    paraustuframesi->hide();
    clearChangeFrame();
    focusBarcode();
}

void satis::clearChangeFrame()
{
    verilen->clear();
    paraustuetiketi->setText(kZeroAmount);
    secilenkart->clear();
    for (CandyButton *card : yemekkarti)
        card->setChecked(false);
}

void satis::chooseMealCard(int index)
{
    const QString caption = yemekkarti[index]->text();
    checkout::chooseMealCard(m_session, caption);
    m_mealCardIndex = index;
    secilenkart->setText(caption);
    for (int i = 0; i < yemekkarti.size(); ++i)
        yemekkarti[i]->setChecked(i == index);
}

// ---------------------------------------------------------------- line edits

void satis::onGridCellClicked(const QModelIndex &index)
{
    if (index.row() >= m_session.lineCount())
        return;
    if (index.column() == Column::Quantity || index.column() == Column::UnitPrice)
        openLineEdit(index.row(), false);
}

void satis::openLineEdit(int line, bool askPrice)
{
    if (line < 0 || line >= m_session.lineCount())
        return;
    const checkout::SaleLine &saleLine = m_session.line(line);
    m_editedLine = line;
    urununadi->setText(saleLine.name);
    adetdegis->clear();
    fiyatdegis->setText(askPrice ? QString() : saleLine.unitPrice.text());
    const QStringList variants = saleLine.variants.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int i = 0; i < urun.size(); ++i) {
        urun[i]->setText(variants.value(i).trimmed());
        urun[i]->setVisible(i < variants.size());
    }
    showFrameAt(urunislemleri, satisekrani1->mapTo(this, QPoint(0, 0)));
    m_lineEditMode = askPrice ? kPriceMode : kQuantityMode;
    (askPrice ? fiyatdegis : adetdegis)->setFocus();
}

// A click into the price box without permission 7 goes back to the
// quantity; the price is checked again when it is applied.
void satis::selectLineEditBox(int mode)
{
    if (mode == kPriceMode && m_editedLine >= 0 && m_editedLine < m_session.lineCount()
        && !checkout::mayChangePriceOf(m_session.line(m_editedLine))) {
        modulegeneral::ShowWarning(checkout::kNoPricePermission, this);
        m_lineEditMode = kQuantityMode;
        adetdegis->setFocus();
        return;
    }
    m_lineEditMode = mode;
    QLineEdit *box = mode == kPriceMode ? fiyatdegis : adetdegis;
    box->clear();
    box->setFocus();
}

void satis::applyLineEdit()
{
    const checkout::EditResult result =
        checkout::applyLineEdit(m_session, editor(), m_editedLine, adetdegis->text(), fiyatdegis->text());
    if (!result.applied && !result.message.isEmpty()) {
        modulegeneral::ShowWarning(result.message, this);
        if (result.message == checkout::kPriceNotNumber)
            fiyatdegis->clear();
        else
            fiyatdegis->setText(m_session.line(m_editedLine).unitPrice.text());
        fiyatdegis->setFocus();
        return;
    }
    closeLineEdit();
    if (result.applied)
        showAmountToPayOnPole(kPoleAfterEditMs);
}

void satis::changePriceForGood(bool printLabel)
{
    const int line = m_editedLine;
    const checkout::EditResult result =
        checkout::changePriceForGood(m_session, editor(), line, adetdegis->text(), fiyatdegis->text());
    if (!result.applied) {
        if (!result.message.isEmpty())
            modulegeneral::ShowWarning(result.message, this);
        return;
    }
    if (printLabel)
        emit quickLabelRequested(m_session.line(line).barcode.trimmed());
    closeLineEdit();
    showAmountToPayOnPole(kPoleAfterEditMs);
}

void satis::addVariant(const QString &variant)
{
    checkout::addVariant(m_session, m_editedLine, variant);
    closeLineEdit();
}

void satis::removeEditedLine()
{
    QString feedLine;
    const checkout::EditResult result = checkout::removeLine(m_session, editor(), m_editedLine, &feedLine);
    if (!result.applied && !result.message.isEmpty()) {
        modulegeneral::ShowWarning(result.message, this);
        focusBarcode();
        return;
    }
    if (result.applied) {
        sendFeed(feedLine);
        showAmountToPayOnPole(kPoleAfterRemovalMs);
    }
    adet->clear();
    closeLineEdit();
}

void satis::closeLineEdit()
{
    urunislemleri->hide();
    m_editedLine = -1;
    m_lineEditMode = kQuantityMode;
    barkod->clear();
    focusBarcode();
}

void satis::stepLineQuantity(int line, int step)
{
    QString feedLine;
    const checkout::EditResult result = checkout::stepQuantity(m_session, editor(), line, step, &feedLine);
    if (!result.applied && !result.message.isEmpty())
        modulegeneral::ShowWarning(result.message, this);
    if (!feedLine.isEmpty())
        sendFeed(feedLine);
}

bool satis::onQuantityKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        barkod->clear();
        focusBarcode();
        return true;
    }
    if (dropsNonAmountKey(event))
        return true;
    if (!event->text().isEmpty() && adet->text().size() >= kLongestQuantity) {
        modulegeneral::ShowWarning(checkout::kQuantityTooLong, this);
        adet->clear();
        focusBarcode();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- discounts

void satis::openDiscountFrame()
{
    toplam->setChecked(false);
    const checkout::Notice refusal = checkout::discountFrameRefusal(m_session);
    if (!refusal.isEmpty()) {
        showNotice(this, refusal);
        focusBarcode();
        return;
    }
    baa->setText(toplam->text());
    showFrameAt(iskontoframesi, satisekrani1->mapTo(this, QPoint(0, 0)));
    selectDiscountBox(kAmountMode);
}

void satis::selectDiscountBox(int mode)
{
    m_discountEntryMode = mode;
    iskontotutar->clear();
    iskmikari->clear();
    (mode == kPercentMode ? iskmikari : iskontotutar)->setFocus();
}

void satis::confirmDiscount()
{
    const checkout::DiscountResult result =
        checkout::confirmDiscount(m_session, iskontotutar->text(), iskmikari->text());
    if (!result.notice.isEmpty())
        showNotice(this, result.notice);
    if (!result.applied)
        return;
    iskontotutar->setText(result.discount.text());
    closeDiscountFrame();
}

void satis::roundAmountToPay(bool toTenLira)
{
    const checkout::Notice refusal = toTenLira ? checkout::roundToTenLira(m_session) : checkout::roundToLira(m_session);
    if (!refusal.isEmpty())
        modulegeneral::ShowWarning(refusal.text, this);
    closeDiscountFrame();
}

void satis::closeDiscountFrame()
{
    iskontoframesi->hide();
    iskmikari->clear();
    focusBarcode();
}

// ---------------------------------------------------------------- returns and cancellation

void satis::chooseReturnMethod(int index)
{
    switch (checkout::chooseReturnMethod(m_session, static_cast<checkout::ReturnMethod>(index))) {
    case checkout::ReturnMethodChoice::Kept:
        break;
    case checkout::ReturnMethodChoice::SaleFirst:
        modulegeneral::ShowWarning(checkout::kReturnNeedsSale, this);
        break;
    case checkout::ReturnMethodChoice::CustomerPicker:
        // The customer account screens are not built yet; until they are,
        // the account refund is not offered.
        iadesecenekleri->hide();
        mainmenu::showNotReady(this);
        checkout::chooseReturnMethod(m_session, checkout::ReturnMethod::CashRefund);
        break;
    }
    focusBarcode();
}

void satis::cancelSale()
{
    const QString question = lkontor->text() == kPurchaseModeCaption ? checkout::kCancelPurchaseQuestion
                                                                     : checkout::kCancelSaleQuestion;
    if (!msgbox::ask(this, QMessageBox::Warning, modulegeneral::ProgramTitle(), question)) {
        focusBarcode();
        return;
    }
    sendFeed(checkout::cancelSale(m_session, editor()));
    if (poleDisplayOn())
        checkout::devices().showOnPoleDisplay(settings::value(settings::key::BusinessName), kPoleThanks,
                                              m_session.totals().net.text(), kPoleAfterEditMs);
    focusBarcode();
}

// ---------------------------------------------------------------- shared

void satis::showAmountToPayOnPole(int delayMs)
{
    if (!poleDisplayOn())
        return;
    const QString amount = m_session.totals().net.text();
    checkout::devices().showOnPoleDisplay(kPoleBlank, kPoleTotal + amount, amount, delayMs);
}

void satis::sendFeed(const QString &line)
{
    checkout::devices().sendFeedLine(*alici, line);
}

checkout::Editor satis::editor() const
{
    connection::EnsureOpen();
    return {connection::Db(), kullanici->text()};
}
