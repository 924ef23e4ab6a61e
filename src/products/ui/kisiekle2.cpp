#include "products/ui/kisiekle2.h"

#include "core/connection.h"
#include "core/glossy/candybutton.h"
#include "core/settingsstore.h"
#include "core/ui/amountbox.h"
#include "core/ui/filedialogs.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/screenopeners.h"
#include "core/ui/warning.h"
#include "products/editoraids.h"
#include "products/owncodes.h"
#include "products/ports.h"
#include "products/productgroups.h"
#include "products/productpictures.h"
#include "products/readycatalogue.h"
#include "products/ui/quickkeylayout.h"
#include "products/ui/touchkeys.h"

#include "platform/programfolder.h"
#include "platform/turkishtext.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QMap>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

namespace editor = products::editor;
namespace aids = products::aids;

const QString kNumberKeys = QStringLiteral(",0123456789");
using products::ui::kClearKey;
const QString kBookshop = QStringLiteral("K");
const QString kClothing = QStringLiteral("M");
const QString kLightYellow = QStringLiteral("background: rgb(255, 255, 128);");
const QString kLossColour = QStringLiteral("background: #ff3b30; color: white;");

constexpr int kGetirmeMs = 100;
constexpr int kSamplingMs = 100;
constexpr int kNoticeMs = 1000;
constexpr int kPictureWidth = 220;
constexpr int kPictureHeight = 150;
constexpr int kQuickKeysWidth = 520;

// The keypad: index order of the keys, laid out as a calculator.
const QStringList &keypadCaptions()
{
    static const QStringList captions{"7", "8", "9", "4", "5", "6", "1", ",", "2", "3", kClearKey, "0"};
    return captions;
}

QLineEdit *makeBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

QLabel *makeCaption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("class", QStringLiteral("caption"));
    return label;
}

const namedwidgets::KeyLook kCommandKey{.points = 11, .least = {0, 40}};

void showMessage(QWidget *parent, const QString &text)
{
    msgbox::show(parent, QMessageBox::NoIcon, modulegeneral::ProgramTitle(), text);
}

}  // namespace

kisiekle2::kisiekle2(QWidget *parent)
    : QGroupBox(editor::kModeAdd, parent)
    , barkod(makeBox(QStringLiteral("barkod"), this))
    , urun(makeBox(QStringLiteral("urun"), this))
    , grubum(new QComboBox(this))
    , gelis(amountbox::make(QStringLiteral("gelis"), this))
    , gelis2(amountbox::make(QStringLiteral("gelis2"), this))
    , satisf(amountbox::make(QStringLiteral("satisf"), this))
    , satis2(amountbox::make(QStringLiteral("satis2"), this))
    , satis3(amountbox::make(QStringLiteral("satis3"), this))
    , satis4(amountbox::make(QStringLiteral("satis4"), this))
    , kar(makeBox(QStringLiteral("kar"), this))
    , kar2(makeBox(QStringLiteral("kar2"), this))
    , stok(makeBox(QStringLiteral("stok"), this))
    , kritikstok(makeBox(QStringLiteral("kritikstok"), this))
    , kdv(makeBox(QStringLiteral("kdv"), this))
    , a(new QComboBox(this))
    , br(makeBox(QStringLiteral("br"), this))
    , birim2(amountbox::make(QStringLiteral("birim2"), this))
    , Puan(makeBox(QStringLiteral("Puan"), this))
    , aciklama(makeBox(QStringLiteral("aciklama"), this))
    , cesit(makeBox(QStringLiteral("cesit"), this))
    , numara(makeBox(QStringLiteral("numara"), this))
    , ulke(makeBox(QStringLiteral("ulke"), this))
    , hazirlanis(new QComboBox(this))
    , sontarih(new QDateEdit(this))
    , yol1(makeBox(QStringLiteral("yol1"), this))
    , resim1(new QLabel(this))
    , uyari(new QLabel(this))
    , net(new QLabel(aids::kNoWeight, this))
    , adet(makeBox(QStringLiteral("adet"), this))
    , tekgram(new QLabel(aids::kNoWeight, this))
    , getirme(new QTimer(this))
    , verial(new QTimer(this))
    , uyarizamani(new QTimer(this))
{
    setObjectName(QStringLiteral("kisiekle2"));
    setAttribute(Qt::WA_StyledBackground);

    grubum->setObjectName(QStringLiteral("grubum"));
    grubum->setEditable(true);
    grubum->setInsertPolicy(QComboBox::NoInsert);
    grubum->lineEdit()->setPlaceholderText(QStringLiteral("Ürün grubu seçiniz"));
    a->setObjectName(QStringLiteral("a"));
    a->setEditable(true);
    a->addItems(products::editorUnits());
    a->setCurrentText(products::kUnitPiece);
    hazirlanis->setObjectName(QStringLiteral("hazirlanis"));
    hazirlanis->addItems(editor::kitchenRoutings());
    sontarih->setObjectName(QStringLiteral("sontarih"));
    sontarih->setCalendarPopup(true);
    sontarih->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    kdv->setText(QStringLiteral("1"));
    kar2->setReadOnly(true);
    // Prices up to 999.999,99 shown whole, also on a 1024-wide display.
    constexpr int kPriceCharacters = 9;
    for (QLineEdit *price : {gelis, gelis2, satisf, satis2, satis3, satis4})
        screenfit::keepRoomForDigits(price, kPriceCharacters);
    kar2->setFocusPolicy(Qt::NoFocus);
    gelis2->setToolTip(QStringLiteral("KDV hariç alış fiyatı"));
    cesit->setPlaceholderText(QStringLiteral("VİRGÜLLE VE BOŞLUKLA AYIRIN ÖRNEK :    AZ , ORTA , SADE ,"));
    cesit->setToolTip(cesit->placeholderText());
    yol1->hide();
    resim1->setObjectName(QStringLiteral("resim1"));
    resim1->setFixedSize(kPictureWidth, kPictureHeight);
    resim1->setAlignment(Qt::AlignCenter);
    uyari->setObjectName(QStringLiteral("uyari"));
    uyari->hide();
    net->setObjectName(QStringLiteral("net"));
    tekgram->setObjectName(QStringLiteral("tekgram"));
    urun->setMaxLength(products::kNameLength);

    getirme->setObjectName(QStringLiteral("getirme"));
    getirme->setSingleShot(true);
    getirme->setInterval(kGetirmeMs);
    connect(getirme, &QTimer::timeout, barkod, [this] { barkod->setFocus(); });
    verial->setObjectName(QStringLiteral("verial"));
    verial->setInterval(kSamplingMs);
    connect(verial, &QTimer::timeout, this, &kisiekle2::sample);
    uyarizamani->setObjectName(QStringLiteral("uyarizamani"));
    uyarizamani->setSingleShot(true);
    uyarizamani->setInterval(kNoticeMs);
    connect(uyarizamani, &QTimer::timeout, uyari, &QWidget::hide);

    auto *body = new QHBoxLayout;
    body->addWidget(buildBoxes(), 1);
    body->addWidget(buildSide());
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(10, 8, 10, 10);
    root->setSpacing(6);
    root->addLayout(body, 1);
    root->addWidget(buildButtons());
    root->addWidget(buildLabelButtons());
    abc = buildKeyboard();
    abc->hide();

    m_emptyPicture = QPixmap(kPictureWidth, kPictureHeight);
    m_emptyPicture.fill(Qt::white);
    clearPicture();
    connectAids();
    clearEditor();
    showUnitControls(a->currentText(), true);
}

QWidget *kisiekle2::buildBoxes()
{
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(5);
    const auto caption = [this, panel](const QString &key, const QString &text) {
        QLabel *label = makeCaption(text, panel);
        m_captions.insert(key, label);
        return label;
    };

    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(barkod, 1);
    auto *barkodver = namedwidgets::touchButton(QStringLiteral("barkodver"), QStringLiteral("BARKOD VER"), panel,
                                                kCommandKey.withPoints(10));
    vkCommand5 = namedwidgets::touchButton(QStringLiteral("vkCommand5"), QStringLiteral("TERAZİ KODU VER"), panel,
                                           kCommandKey.withPoints(10));
    codeRow->addWidget(barkodver);
    codeRow->addWidget(vkCommand5);
    connect(barkodver, &QAbstractButton::clicked, this, &kisiekle2::takeOwnBarcode);
    connect(vkCommand5, &QAbstractButton::clicked, this, &kisiekle2::takeScaleCode);

    auto *groupRow = new QHBoxLayout;
    groupRow->addWidget(grubum, 1);
    vkCfffff = namedwidgets::touchButton(QStringLiteral("vkCfffff"), QStringLiteral("GRUBU YOKSA EKLE"), panel,
                                         kCommandKey.withPoints(10));
    auto *toplugrup = namedwidgets::touchButton(QStringLiteral("toplugrup"), QStringLiteral("TOPLU GRUP DEĞİŞTİRME"),
                                                panel, kCommandKey.withPoints(10));
    groupRow->addWidget(vkCfffff);
    groupRow->addWidget(toplugrup);
    connect(vkCfffff, &QAbstractButton::clicked, this, &kisiekle2::groupEditorRequested);
    connect(toplugrup, &QAbstractButton::clicked, this, &kisiekle2::bulkRegroupRequested);

    int row = 0;
    grid->addWidget(caption(QStringLiteral("barkod"), QStringLiteral("BARKOD")), row, 0);
    grid->addLayout(codeRow, row++, 1, 1, 5);
    grid->addWidget(caption(QStringLiteral("urun"), QStringLiteral("ÜRÜN ADI")), row, 0);
    grid->addWidget(urun, row++, 1, 1, 5);
    grid->addWidget(caption(QStringLiteral("grubum"), QStringLiteral("ÜRÜN GRUBU")), row, 0);
    grid->addLayout(groupRow, row++, 1, 1, 5);

    const QList<QList<QPair<QString, QWidget *>>> rows{
        {{QStringLiteral("ALIŞ FİYATI"), gelis}, {QStringLiteral("KDV'SİZ ALIŞ"), gelis2}, {QStringLiteral("KDV %"), kdv}},
        {{QStringLiteral("SATIŞ FİYAT"), satisf}, {QStringLiteral("KAR %"), kar}, {QStringLiteral("KAR DURUMU"), kar2}},
        {{QStringLiteral("POS FİYATI"), satis2}, {QStringLiteral("2.FİYAT"), satis3}, {QStringLiteral("4.FİYAT"), satis4}},
        {{QStringLiteral("STOK MİKTARI"), stok}, {QStringLiteral("KİRİTİK STOK"), kritikstok}, {QStringLiteral("BİRİM"), a}},
        {{QStringLiteral("GRAMAJ (gr/ml)"), br}, {QStringLiteral("BİRİM FİYAT"), birim2}, {QStringLiteral("PUAN"), Puan}},
        {{QStringLiteral("RAF ÖMRÜ"), numara}, {QStringLiteral("Ülke"), ulke}, {QStringLiteral("YAZICI"), hazirlanis}}};
    for (const auto &boxes : rows) {
        for (int column = 0; column < boxes.size(); ++column) {
            grid->addWidget(makeCaption(boxes[column].first, panel), row, column * 2);
            grid->addWidget(boxes[column].second, row, column * 2 + 1);
        }
        ++row;
    }
    grid->addWidget(caption(QStringLiteral("aciklama"), QStringLiteral("ÜRÜN AÇIKLAMASI")), row, 0);
    grid->addWidget(aciklama, row, 1, 1, 3);
    sontarihLabel = makeCaption(QStringLiteral("SON KUL. T."), panel);
    grid->addWidget(sontarihLabel, row, 4);
    grid->addWidget(sontarih, row++, 5);
    grid->addWidget(caption(QStringLiteral("cesit"), QStringLiteral("ÜRÜN ÖZELİKLERİ")), row, 0);
    grid->addWidget(cesit, row++, 1, 1, 5);

    sampling = new QWidget(panel);
    auto *samplingRow = new QHBoxLayout(sampling);
    samplingRow->setContentsMargins(0, 0, 0, 0);
    auto *baslat = namedwidgets::touchButton(QStringLiteral("baslat"), QStringLiteral("ÖRNEKLEME BAŞLAT"), sampling,
                                             kCommandKey.withPoints(10));
    auto *aa = new QLabel(QStringLiteral("ADET SAYISINI GİRİN"), sampling);
    aa->setObjectName(QStringLiteral("aa"));
    auto *bb = new QLabel(QStringLiteral("NET ADET GRAMAJI"), sampling);
    bb->setObjectName(QStringLiteral("bb"));
    adet->setParent(sampling);
    adet->setMaximumWidth(70);
    net->setParent(sampling);
    tekgram->setParent(sampling);
    for (QLabel *display : {net, tekgram}) {
        display->setFixedHeight(34);
        display->setMinimumWidth(100);
        display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    samplingRow->addWidget(baslat);
    samplingRow->addWidget(net);
    samplingRow->addWidget(aa);
    samplingRow->addWidget(adet);
    samplingRow->addWidget(bb);
    samplingRow->addWidget(tekgram);
    samplingRow->addStretch(1);
    connect(baslat, &QAbstractButton::clicked, this, &kisiekle2::startSampling);
    grid->addWidget(sampling, row++, 0, 1, 6);

    auto *lossNote = new QLabel(QStringLiteral("Arkaplan kırmızı ise ürünü zararına satıyorsunuz demektir."), panel);
    grid->addWidget(lossNote, row, 0, 1, 4);
    grid->addWidget(uyari, row++, 4, 1, 2);
    for (int column : {1, 3, 5})
        grid->setColumnStretch(column, 1);
    return panel;
}

QWidget *kisiekle2::buildSide()
{
    // The picture and keypad, or the quick-sale keys in their place.
    auto *side = new QWidget(this);
    auto *stack = new QStackedLayout;
    auto *switchKeys = namedwidgets::touchButton(QStringLiteral("hizlituslarigoster"),
                                                 QStringLiteral("HIZLI SATIŞ TUŞLARI"), side,
                                                 kCommandKey.withPoints(10));
    auto *sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    sideColumn->setSpacing(4);
    sideColumn->addWidget(switchKeys);
    sideColumn->addLayout(stack, 1);
    m_quickKeys = new QuickKeyLayout(
        [this] {
            return QuickKeyLayout::Shown{barkod->text(), urun->text(),
                                         !yol1->text().isEmpty() && yol1->text() != products::kNoPicture};
        },
        side);
    connect(switchKeys, &QAbstractButton::clicked, this, [this, stack, switchKeys, side] {
        const bool showKeys = stack->currentWidget() != m_quickKeys;
        stack->setCurrentWidget(showKeys ? static_cast<QWidget *>(m_quickKeys) : stack->widget(0));
        switchKeys->setCaption(showKeys ? QStringLiteral("RESİM VE TUŞ TAKIMI") : QStringLiteral("HIZLI SATIŞ TUŞLARI"));
        side->setMinimumWidth(showKeys ? screenfit::scaled(kQuickKeysWidth) : 0);
    });

    auto *panel = new QWidget(side);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(resim1, 0, Qt::AlignHCenter);
    auto *pictureRow = new QHBoxLayout;
    auto *resimekle1 = namedwidgets::touchButton(QStringLiteral("resimekle1"), QStringLiteral("ÜRÜN RESMİ EKLE"), panel,
                                                 kCommandKey.withPoints(10));
    auto *resimsil1 = namedwidgets::touchButton(QStringLiteral("resimsil1"), QStringLiteral("Sil"), panel,
                                                kCommandKey.withPoints(10));
    auto *Command1 = namedwidgets::touchButton(QStringLiteral("Command1"), QStringLiteral("RESİM KODU VER"), panel,
                                               kCommandKey.withPoints(10));
    pictureRow->addWidget(resimekle1, 2);
    pictureRow->addWidget(resimsil1, 1);
    pictureRow->addWidget(Command1, 1);
    column->addLayout(pictureRow);
    connect(resimekle1, &QAbstractButton::clicked, this, &kisiekle2::openPictureDialog);
    connect(resimsil1, &QAbstractButton::clicked, this, &kisiekle2::removePicture);
    connect(Command1, &QAbstractButton::clicked, this, &kisiekle2::takePictureProductCode);

    auto *tuslar = new QWidget(panel);
    tuslar->setObjectName(QStringLiteral("tuslar"));
    auto *keys = new QGridLayout(tuslar);
    keys->setContentsMargins(0, 0, 0, 0);
    keys->setSpacing(4);
    // Shown as a calculator: 7 8 9 / 4 5 6 / 1 2 3 / , 0 SİL.
    const QList<int> places{0, 1, 2, 3, 4, 5, 6, 9, 7, 8, 11, 10};
    for (int index = 0; index < keypadCaptions().size(); ++index) {
        const QString caption = keypadCaptions().at(index);
        CandyButton *key = namedwidgets::touchButton(QStringLiteral("tus"), caption, tuslar,
                                                     kCommandKey.withPoints(16));
        key->setProperty("index", index);
        key->setMinimumSize(64, 48);
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        keys->addWidget(key, places[index] / 3, places[index] % 3);
        connect(key, &QAbstractButton::clicked, this, [this, caption] { pressKeypad(caption); });
    }
    column->addWidget(tuslar, 1);
    stack->addWidget(panel);
    stack->addWidget(m_quickKeys);
    return side;
}

QWidget *kisiekle2::buildButtons()
{
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto *kaydet = namedwidgets::touchButton(QStringLiteral("kaydet"), QStringLiteral("KAYDET"), panel,
                                             kCommandKey.withPoints(13));
    auto *cmdadd = namedwidgets::touchButton(QStringLiteral("cmdadd"), QStringLiteral("KAYDET VE ÇIK"), panel,
                                             kCommandKey.withPoints(13));
    sayim = namedwidgets::touchButton(QStringLiteral("sayim"), QStringLiteral("ÖRNEK KAYDET"), panel,
                                      kCommandKey.withPoints(13));
    auto *cmdClose = namedwidgets::touchButton(QStringLiteral("cmdClose"), QStringLiteral("KAPAT"), panel,
                                               kCommandKey.withPoints(13));
    for (CandyButton *button : {kaydet, cmdadd, sayim, cmdClose}) {
        button->setMinimumHeight(52);
        row->addWidget(button);
    }
    connect(kaydet, &QAbstractButton::clicked, this, &kisiekle2::save);
    connect(cmdadd, &QAbstractButton::clicked, this, [this] {
        // A refused save keeps the editor open, so nothing typed is lost.
        if (save())
            closeEditor();
    });
    connect(sayim, &QAbstractButton::clicked, this, &kisiekle2::saveSample);
    connect(cmdClose, &QAbstractButton::clicked, this, &kisiekle2::closeEditor);
    return panel;
}

QWidget *kisiekle2::buildLabelButtons()
{
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto *vkCommand6 = namedwidgets::touchButton(QStringLiteral("vkCommand6"), QStringLiteral("KAYDET VE ETİKET BAS"),
                                                 panel, kCommandKey.withPoints(10));
    auto *vkCommand7 = namedwidgets::touchButton(QStringLiteral("vkCommand7"),
                                                 QStringLiteral("KAYDET VE FİŞ RAF ETİKETİ "), panel,
                                                 kCommandKey.withPoints(10));
    auto *vkCommand10 = namedwidgets::touchButton(QStringLiteral("vkCommand10"), QStringLiteral("TERAZİ BARKOD YAZDIR"),
                                                  panel, kCommandKey.withPoints(10));
    for (CandyButton *button : {vkCommand6, vkCommand7, vkCommand10})
        row->addWidget(button);
    connect(vkCommand6, &QAbstractButton::clicked, this, &kisiekle2::saveAndShowQuickLabels);
    connect(vkCommand7, &QAbstractButton::clicked, this, &kisiekle2::saveAndPrintShelfLabel);
    connect(vkCommand10, &QAbstractButton::clicked, this, &kisiekle2::printWeighedLabel);
    return panel;
}

void kisiekle2::saveAndPrintShelfLabel()
{
    if (!products::labels().printsLabels()) {
        screenopeners::showNotReady(this);
        return;
    }
    if (save())
        products::labels().printSavedShelfLabel(m_savedCode);
}

void kisiekle2::saveAndShowQuickLabels()
{
    if (!products::labels().printsLabels()) {
        screenopeners::showNotReady(this);
        return;
    }
    if (save())
        products::labels().showQuickLabels(m_savedCode);
}

void kisiekle2::printWeighedLabel()
{
    if (!products::labels().printsLabels()) {
        screenopeners::showNotReady(this);
        return;
    }
    net->setText(products::devices().liveWeightText().value_or(aids::kNoWeight));
    products::labels().printWeighedLabel({barkod->text(), urun->text(), satisf->text(), satis3->text(), satis4->text(),
                                          birim2->text(), ulke->text(), sontarih->date()});
}

QWidget *kisiekle2::buildKeyboard()
{
    return products::ui::letterKeyboard(QStringLiteral("abc"), QStringLiteral("vkCommand1"), QStringLiteral("ENTER"),
                                        this, [this](int index, const QString &caption) { pressLetter(index, caption); });
}

// ---------------------------------------------------------------- aids

void kisiekle2::connectAids()
{
    // Enter moves on; the cursor goes where the next figure is typed.
    const QList<QWidget *> watched{barkod, urun, gelis, gelis2, satisf, satis2, satis3, satis4, stok, kritikstok,
                                   kar, Puan, numara, birim2, adet, br};
    for (QWidget *box : watched)
        box->installEventFilter(this);
    connect(grubum, &QComboBox::activated, this, &kisiekle2::chooseGroup);
    connect(grubum, &QComboBox::editTextChanged, this, [this] {
        if (!m_showing)
            recomputeCostWithoutVat();
    });
    connect(gelis, &QLineEdit::textChanged, this, &kisiekle2::costChanged);
    connect(satisf, &QLineEdit::textChanged, this, &kisiekle2::priceChanged);
    connect(kar, &QLineEdit::textChanged, this, &kisiekle2::marginTyped);
    connect(gelis2, &QLineEdit::textEdited, this, [this] { m_costWithoutVatTyped = true; });
    connect(stok, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_showing)
            kritikstok->setText(aids::proposedCriticalStock(text));
    });
    connect(br, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (const std::optional<QString> price = aids::unitPrice(text, satisf->text()))
            birim2->setText(*price);
    });
    // Chosen from the list or typed, a unit shows its controls.
    connect(a, &QComboBox::editTextChanged, this, [this] {
        if (!m_showing)
            unitChosen();
    });
}

bool kisiekle2::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (onKey(watched, key->key(), key->text()))
            return true;
        break;
    }
    case QEvent::MouseButtonPress:
        onPressed(watched);
        break;
    case QEvent::FocusOut:
        if (watched == barkod)
            checkCode();
        else if (watched == gelis)
            recomputeCostWithoutVat();
        else if (watched == gelis2)
            leaveCostWithoutVat();
        break;
    default:
        break;
    }
    return QGroupBox::eventFilter(watched, event);
}

bool kisiekle2::onKey(QObject *box, int key, const QString &text)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const QHash<QObject *, QWidget *> next{{barkod, urun},   {urun, grubum},   {gelis, satisf},
                                              {satisf, satis2}, {satis2, satis3}, {satis3, stok},
                                              {gelis2, satisf}, {satis4, stok},   {birim2, satis2}};
        if (box == stok)
            save();
        else if (QWidget *target = next.value(box))
            target->setFocus();
        return true;
    }
    const QList<QObject *> numeric{gelis, gelis2, satisf, satis2, satis3, satis4, stok, kritikstok, kar, Puan, numara,
                                   birim2};
    const bool printable = !text.isEmpty() && text.at(0).isPrint();
    return numeric.contains(box) && printable && !kNumberKeys.contains(text);
}

// A click on a box makes it the keypad's target.
void kisiekle2::onPressed(QObject *box)
{
    if (const int index = keypadTargets().indexOf(static_cast<QLineEdit *>(box)); index >= 0)
        nereye = index + 1;
    if (box == gelis)
        recomputeCostWithoutVat();
    if (box == urun && settings::value(settings::key::TradeCode) != kBookshop) {
        abc->adjustSize();
        abc->move((width() - abc->width()) / 2, height() - abc->height() - 8);
        abc->show();
        abc->raise();
    }
}

QList<QLineEdit *> kisiekle2::keypadTargets() const
{
    return {gelis, gelis2, satisf, satis2, satis3, stok, kritikstok, adet, kar, satis4};
}

void kisiekle2::pressKeypad(const QString &caption)
{
    QLineEdit *box = products::ui::keypadBox(keypadTargets(), nereye);
    products::ui::pressKey(box, caption);
    if (box == gelis2 && caption != kClearKey)
        m_costWithoutVatTyped = true;
}

void kisiekle2::pressLetter(int index, const QString &caption)
{
    if (index == products::ui::kLastLetterKey)
        abc->hide();
    else
        products::ui::typeLetter(urun, index, caption);
}

void kisiekle2::chooseGroup()
{
    kdv->setText(products::groups::vatOf(connection::Db(), grubum->currentText()));
    gelis->setFocus();
    nereye = 1;
    recomputeCostWithoutVat();
}

void kisiekle2::recomputeCostWithoutVat()
{
    gelis2->setText(aids::costWithoutVat(gelis->text(), kdv->text()));
    m_costWithoutVatTyped = false;
}

// Only a figure typed there changes the cost: passing through the box must
// not round the cost by way of its VAT-free form.
void kisiekle2::leaveCostWithoutVat()
{
    if (!m_costWithoutVatTyped)
        return;
    const QString cost = aids::costWithVat(gelis2->text(), kdv->text());
    m_costWithoutVatTyped = false;
    if (!cost.isEmpty())
        gelis->setText(cost);
}

void kisiekle2::costChanged()
{
    if (m_showing)
        return;
    recomputeCostWithoutVat();
    showMargin(true);
}

void kisiekle2::priceChanged()
{
    if (m_showing)
        return;
    for (QLineEdit *copy : {satis2, satis3, satis4})
        copy->setText(satisf->text());
    showMargin(false);
}

void kisiekle2::showMargin(bool afterCostChange)
{
    const aids::Margin margin = aids::margin(gelis->text(), satisf->text(), afterCostChange);
    const QString colour = margin.loss ? kLossColour : QString();
    satisf->setStyleSheet(colour);
    kar2->setStyleSheet(colour);
    if (margin.text)
        kar2->setText(*margin.text);
}

void kisiekle2::marginTyped()
{
    if (m_showing)
        return;
    const QString price = aids::priceFromMargin(gelis->text(), kar->text(), satisf->text());
    if (price != satisf->text())
        satisf->setText(price);
}

void kisiekle2::unitChosen()
{
    showUnitControls(a->currentText(), true);
}

// Products counted by weight show the sampling; they keep no best-before
// date, so the date picker gives way.
void kisiekle2::showUnitControls(const QString &unit, bool switchDatePicker)
{
    const bool counted = unit == products::kUnitCountedByWeight;
    sampling->setVisible(counted);
    sayim->setVisible(counted);
    if (counted && !trtext::parseNumber(adet->text()))
        adet->setText(editor::kDefaultSampleCount);
    if (switchDatePicker) {
        sontarih->setVisible(!counted);
        sontarihLabel->setVisible(!counted);
    }
}

// Leaving the code box: a code another product has is refused; an unknown
// maker's code (8 or 13 characters) takes its name from the ready-products
// catalogue.
void kisiekle2::checkCode()
{
    if (m_checkingCode || barkod->text().trimmed().isEmpty())
        return;
    m_checkingCode = true;
    if (products::codeHeldByAnother(connection::Db(), barkod->text(), m_loadedNo).value_or(false)) {
        msgbox::show(this, QMessageBox::Information, modulegeneral::ProgramTitle(), products::kCodeHeld);
        barkod->clear();
        barkod->setFocus();
    } else if (aids::codeIsLookedUp(barkod->text())) {
        lookUpReadyProduct();
    }
    m_checkingCode = false;
}

void kisiekle2::lookUpReadyProduct()
{
    if (const std::optional<QString> name = products::lookUpReadyProduct(barkod->text())) {
        urun->setText(*name);
        gelis->setFocus();
    } else {
        urun->setFocus();
    }
}

void kisiekle2::takeOwnBarcode()
{
    const products::OwnCode own = products::takeOwnBarcode();
    if (own.code.isEmpty()) {
        modulegeneral::ShowWarning(own.message, this);
        return;
    }
    barkod->setText(own.code);
    urun->setFocus();
}

void kisiekle2::takeScaleCode()
{
    barkod->setText(products::takeScaleCode());
}

void kisiekle2::takePictureProductCode()
{
    barkod->setText(products::takePictureProductCode());
}

// ---------------------------------------------------------------- pictures

void kisiekle2::openPictureDialog()
{
    if (m_pictureFolder.isEmpty())
        m_pictureFolder = platform::programFolder().absolutePath();
    const QString path = filedialogs::openFile(this, QStringLiteral("Ürün resmi seçin"), m_pictureFolder,
                                               QStringLiteral("Resimler (*.jpg *.jpeg *.png *.bmp *.gif)"));
    if (path.isEmpty())
        return;
    m_pictureFolder = QFileInfo(path).absolutePath();
    choosePicture(path);
}

void kisiekle2::choosePicture(const QString &path)
{
    const QPixmap picture(path);
    if (picture.isNull()) {
        clearPicture();
        return;
    }
    showPicture(path);
    if (urun->text().isEmpty()) {
        const std::optional<QString> name = products::pictures::productNameFromFile(path);
        if (!name) {
            clearPicture();
            return;
        }
        if (editor::hasProductNamed(connection::Db(), *name)) {
            msgbox::show(this, QMessageBox::Information, modulegeneral::ProgramTitle(),
                         QStringLiteral("Bu ürün kayıtlıdır  "));
            urun->clear();
            clearPicture();
        } else {
            urun->setText(*name);
            lookUpReadyProduct();
        }
    }
    if (barkod->text().isEmpty())
        takePictureProductCode();
    nereye = 3;
}

void kisiekle2::removePicture()
{
    clearPicture();
}

void kisiekle2::showPicture(const QString &path)
{
    const QPixmap picture(path);
    if (picture.isNull()) {
        clearPicture();
        return;
    }
    resim1->setPixmap(picture.scaled(resim1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    yol1->setText(path);
}

void kisiekle2::clearPicture()
{
    resim1->setPixmap(m_emptyPicture);
    yol1->setText(products::kNoPicture);
}

// ---------------------------------------------------------------- sampling

void kisiekle2::startSampling()
{
    verial->start();
}

void kisiekle2::sample()
{
    net->setText(products::devices().liveWeightText().value_or(aids::kNoWeight));
    tekgram->setText(aids::pieceWeight(net->text(), adet->text()));
}

void kisiekle2::stopSampling()
{
    verial->stop();
}

// ---------------------------------------------------------------- form

void kisiekle2::setMode(const QString &caption)
{
    setTitle(caption);
    barkod->setEnabled(caption == editor::kModeAdd);
}

editor::Form kisiekle2::form() const
{
    editor::Form form;
    form.mode = mode();
    form.no = m_loadedNo;
    form.loadedStock = m_loadedStock;
    form.barkod = barkod->text();
    form.urun = urun->text();
    form.grubum = grubum->currentText();
    form.gelis = gelis->text();
    form.gelis2 = gelis2->text();
    form.satisf = satisf->text();
    form.satis2 = satis2->text();
    form.satis3 = satis3->text();
    form.satis4 = satis4->text();
    form.stok = stok->text();
    form.kritikstok = kritikstok->text();
    form.kdv = kdv->text();
    form.a = a->currentText();
    form.birim2 = birim2->text();
    form.Puan = Puan->text();
    form.aciklama = aciklama->text();
    form.cesit = cesit->text();
    form.numara = numara->text();
    form.ulke = ulke->text();
    form.hazirlanis = hazirlanis->currentText();
    form.sontarih = sontarih->date();
    form.yol1 = yol1->text();
    form.tekgram = tekgram->text();
    form.adet = adet->text();
    return form;
}

void kisiekle2::showForm(const editor::Form &form)
{
    m_showing = true;
    setMode(form.mode);
    m_loadedNo = form.no;
    m_loadedStock = form.loadedStock;
    barkod->setText(form.barkod);
    urun->setText(form.urun);
    grubum->setCurrentText(form.grubum);
    gelis->setText(form.gelis);
    gelis2->setText(form.gelis2);
    satisf->setText(form.satisf);
    satis2->setText(form.satis2);
    satis3->setText(form.satis3);
    satis4->setText(form.satis4);
    stok->setText(form.stok);
    kritikstok->setText(form.kritikstok);
    kdv->setText(form.kdv);
    a->setCurrentText(form.a);
    birim2->setText(form.birim2);
    Puan->setText(form.Puan);
    aciklama->setText(form.aciklama);
    cesit->setText(form.cesit);
    numara->setText(form.numara);
    ulke->setText(form.ulke);
    // A stored routing the list does not offer is kept as it is.
    if (!form.hazirlanis.isEmpty() && hazirlanis->findText(form.hazirlanis) < 0)
        hazirlanis->addItem(form.hazirlanis);
    hazirlanis->setCurrentIndex(std::max(0, hazirlanis->findText(form.hazirlanis)));
    sontarih->setDate(form.sontarih);
    adet->setText(form.adet);
    tekgram->setText(form.tekgram);
    if (form.yol1 == products::kNoPicture || form.yol1.isEmpty())
        clearPicture();
    else
        showPicture(form.yol1);
    m_costWithoutVatTyped = false;
    m_showing = false;
}

void kisiekle2::clearEditor()
{
    editor::Form cleared = form();
    editor::clear(cleared);
    showForm(cleared);
    stopSampling();
    net->setText(QStringLiteral("0,00"));
}

void kisiekle2::loadProduct(const products::Product &product)
{
    const editor::Form loaded = editor::fromProduct(product);
    showForm(loaded);
    showMargin(false);
    showUnitControls(product.a, false);
}

void kisiekle2::refreshGroups()
{
    const QString text = grubum->currentText();
    m_showing = true;
    grubum->clear();
    grubum->addItems(products::groups::names(connection::Db()));
    grubum->setCurrentIndex(-1);
    grubum->setEditText(text);
    m_showing = false;
}

void kisiekle2::selectFirstGroup()
{
    if (grubum->count() == 0)
        return;
    grubum->setCurrentIndex(0);
    chooseGroup();
}

void kisiekle2::focusCodeSoon()
{
    getirme->start();
}

void kisiekle2::focusCode()
{
    barkod->setFocus();
}

void kisiekle2::focusName()
{
    urun->setFocus();
}

void kisiekle2::focusPrice()
{
    satisf->setFocus();
}

void kisiekle2::setCode(const QString &code)
{
    barkod->setText(code);
}

void kisiekle2::applyTradeCaptions()
{
    const QString trade = settings::value(settings::key::TradeCode);
    const bool bookshop = trade == kBookshop;
    const bool clothing = trade == kClothing;
    const auto relabel = [this](const QString &box, const QString &plain, const QString &book, const QString &cloth,
                                bool bookshop, bool clothing) {
        m_captions.value(box)->setText(bookshop ? book : clothing ? cloth : plain);
    };
    relabel(QStringLiteral("grubum"), QStringLiteral("ÜRÜN GRUBU"), QStringLiteral("RAF"), QStringLiteral("RENK"),
            bookshop, clothing);
    relabel(QStringLiteral("aciklama"), QStringLiteral("ÜRÜN AÇIKLAMASI"), QStringLiteral("YAYIN EVİ"),
            QStringLiteral("BEDEN"), bookshop, clothing);
    relabel(QStringLiteral("urun"), QStringLiteral("ÜRÜN ADI"), QStringLiteral("KİTAP VE YAZAR"),
            QStringLiteral("MODEL"), bookshop, clothing);
    relabel(QStringLiteral("cesit"), QStringLiteral("ÜRÜN ÖZELİKLERİ"), QStringLiteral("ANA KATEGORİ"),
            QStringLiteral("ANA KATEGORİ"), bookshop, clothing);
    const QString marked = bookshop || clothing ? kLightYellow : QString();
    m_captions.value(QStringLiteral("aciklama"))->setStyleSheet(marked);
    m_captions.value(QStringLiteral("cesit"))->setStyleSheet(marked);
    vkCfffff->setText(bookshop ? QStringLiteral("RAF YOKSA EKLE") : QStringLiteral("GRUBU YOKSA EKLE"));
    vkCommand5->setVisible(!bookshop && !clothing);
}

// ---------------------------------------------------------------- saving

bool kisiekle2::save()
{
    stopSampling();
    editor::Form typed = form();
    const editor::SaveAnswer answer = editor::save(connection::Db(), typed);
    showForm(typed);
    return finishSave(answer);
}

bool kisiekle2::saveSample()
{
    editor::Form typed = form();
    const editor::SaveAnswer answer = editor::saveSample(connection::Db(), typed);
    showForm(typed);
    stopSampling();
    return finishSave(answer);
}

// After a save the editor is emptied for the next product; an edit also
// closes it. A refused or failed save keeps everything typed.
bool kisiekle2::finishSave(const editor::SaveAnswer &answer)
{
    if (answer.result.wasRefused()) {
        showMessage(this, answer.result.message());
        const QMap<editor::Box, QLineEdit *> boxes{
            {editor::Box::Barcode, barkod},     {editor::Box::Name, urun},
            {editor::Box::Price, satisf},       {editor::Box::Cost, gelis},
            {editor::Box::CardPrice, satis2},   {editor::Box::SecondPrice, satis3},
            {editor::Box::FourthPrice, satis4}, {editor::Box::Stock, stok},
            {editor::Box::CriticalStock, kritikstok}, {editor::Box::Vat, kdv},
            {editor::Box::Points, Puan}};
        if (answer.focus && boxes.contains(*answer.focus))
            boxes.value(*answer.focus)->setFocus();
        return false;
    }
    if (answer.result.hasFailed()) {
        msgbox::show(this, QMessageBox::Critical, modulegeneral::ProgramTitle(), answer.result.message());
        return false;
    }
    if (answer.saved()) {
        m_savedCode = answer.savedCode;
        showNotice(answer.result.message());
        if (!answer.pictureProblem.isEmpty())
            msgbox::show(this, QMessageBox::Information, modulegeneral::ProgramTitle(), answer.pictureProblem);
    }
    const bool editing = mode() != editor::kModeAdd;
    clearEditor();
    emit productsChanged();
    if (editing)
        closeEditor();
    setMode(editor::kModeAdd);
    barkod->setFocus();
    return answer.saved();
}

void kisiekle2::showNotice(const QString &text)
{
    uyari->setText(text);
    uyari->show();
    uyarizamani->start();
}

void kisiekle2::closeEditor()
{
    setMode(editor::kModeAdd);
    clearEditor();
    abc->hide();
    hide();
    emit editorClosed();
}
