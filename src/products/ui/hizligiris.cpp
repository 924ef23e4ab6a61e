/*
 * Lets a product be entered or changed by code, with Enter leading from box to box and a keypad
 * filling the figures. A lookup or a pick puts the product's figures in the boxes and remembers
 * the stock and prices shown, with the code they belong to. boxes() gathers the typed texts and
 * these remembered values into one record, quickentry does the work on it, and showBoxes() puts a
 * record back. nereye has to follow the cursor by hand, since it names the box the keypad writes
 * to.
 */
#include "products/ui/hizligiris.h"

#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "platform/shownquantity.h"
#include "platform/turkishtext.h"
#include "products/picktargets.h"
#include "products/productgroups.h"
#include "products/ui/grub.h"
#include "products/ui/manuelsat.h"
#include "products/ui/touchkeys.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

namespace quickentry = products::quickentry;

// Milliseconds between building the form and reading the groups, so the constructor itself doesn't
// wait for that query.
constexpr int kGroupFillMs = 100;

}  // namespace

hizligiris::hizligiris(QWidget *parent)
    : KeypadEntryForm(QStringLiteral("hizligiris"), QStringLiteral("HIZLI GİRİŞ"), parent)
    , bulunulamayaurun(makeBox(QStringLiteral("bulunulamayaurun")))
    , urunadi(makeBox(QStringLiteral("urunadi")))
    , grubum(new QComboBox(this))
    , kdv(new FigureBox(FigureBox::Kind::Percent, QStringLiteral("kdv"), this))
    , gelis(makeFigureBox(FigureBox::Kind::Money, QStringLiteral("gelis")))
    , urunsatisi(makeFigureBox(FigureBox::Kind::Money, QStringLiteral("urunsatisi")))
    , satis2(new FigureBox(FigureBox::Kind::Money, QStringLiteral("satis2"), this))
    , satis3(new FigureBox(FigureBox::Kind::Money, QStringLiteral("satis3"), this))
    , stok(makeFigureBox(FigureBox::Kind::Quantity, QStringLiteral("stok")))
    , a(new QComboBox(this))
    , grupyenile(new QTimer(this))
{
    setAttribute(Qt::WA_DeleteOnClose);

    grubum->setObjectName(QStringLiteral("grubum"));
    grubum->setEditable(true);
    grubum->setInsertPolicy(QComboBox::NoInsert);
    a->setObjectName(QStringLiteral("a"));
    a->addItems({QStringLiteral("KİLOGRAM"), QStringLiteral("ADET"), QStringLiteral("Sayim")});
    a->setCurrentText(QStringLiteral("ADET"));
    kdv->setText(quickentry::kDefaultVat);
    bulunulamayaurun->setMaxLength(30);

    frameBody(QStringLiteral("hizlifiyat"), QStringLiteral("HIZLI FİYAT DEĞİŞTİRME "), buildBoxes(), buildKeypad());

    for (QLineEdit *box : std::initializer_list<QLineEdit *>{bulunulamayaurun, urunadi, gelis, urunsatisi, stok})
        box->installEventFilter(this);
    // The order gives the numbers used for nereye, counted from 1: sale price, purchase price,
    // stock. Reordering the list would send keypad digits to the wrong box.
    setKeypadTargets({urunsatisi, gelis, stok});
    // The card and discounted prices follow the sale price.
    connect(urunsatisi, &QLineEdit::textChanged, this, [this](const QString &text) {
        satis2->setText(text);
        satis3->setText(text);
    });
    // Once the code differs from m_shownFor, the remembered stock and prices are dropped. Typing
    // the old code back doesn't restore them; a new lookup or pick does.
    connect(bulunulamayaurun, &QLineEdit::textChanged, this, [this] {
        // What was shown belongs to the code it was shown for.
        if (bulunulamayaurun->text() != m_shownFor) {
            m_stockShown.reset();
            m_pricesShown = {};
        }
    });
    // activated comes from the user's choice, not from setCurrentIndex() or setEditText(), so
    // showing a product's group doesn't replace its VAT with the group's.
    connect(grubum, &QComboBox::activated, this, &hizligiris::chooseGroup);

    grupyenile->setObjectName(QStringLiteral("grupyenile"));
    grupyenile->setSingleShot(true);
    connect(grupyenile, &QTimer::timeout, this, &hizligiris::fillGroups);
    grupyenile->start(kGroupFillMs);

    products::registerPickTarget(products::pickmode::QuickEntry,
                                 [this](const products::ProductRow &picked) { takePick(picked); });
    resize(900, 560);
}

hizligiris::~hizligiris()
{
    // The registered function holds this form's pointer, so an empty one takes its place before
    // the form is gone; a later pick would otherwise call into a deleted object.
    products::registerPickTarget(products::pickmode::QuickEntry, {});
}

hizligiris &hizligiris::open()
{
    return *screens::show<hizligiris>();
}

QWidget *hizligiris::buildBoxes()
{
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(6);
    const auto currency = [panel] { return makeLabel(QStringLiteral("T.L."), panel); };
    CandyButton *bul = namedwidgets::touchButton(QStringLiteral("bul"), QStringLiteral("BUL"), panel, {.points = 12});
    CandyButton *vkCommand1 = namedwidgets::touchButton(QStringLiteral("vkCommand1"), QStringLiteral("YOKSA EKLE"),
                                                        panel, {.points = 10});
    for (CandyButton *button : {bul, vkCommand1})
        button->setMinimumSize(110, 40);
    connect(bul, &QAbstractButton::clicked, this, &hizligiris::openPicker);
    connect(vkCommand1, &QAbstractButton::clicked, this, [] { grub::openModal(); });

    // row moves on with the last widget of each line. The ten lines take rows 0 to 9, so row ends
    // at 10, an empty row that gets the spare height and keeps the boxes together at the top.
    int row = 0;
    grid->addWidget(makeLabel(QStringLiteral("Barkodu"), panel), row, 0);
    grid->addWidget(bulunulamayaurun, row, 1, 1, 2);
    grid->addWidget(bul, row++, 3);
    grid->addWidget(makeLabel(QStringLiteral("Ürün adı"), panel), row, 0);
    grid->addWidget(urunadi, row++, 1, 1, 3);
    grid->addWidget(makeLabel(QStringLiteral("Grup"), panel), row, 0);
    grid->addWidget(grubum, row, 1, 1, 2);
    grid->addWidget(vkCommand1, row++, 3);
    grid->addWidget(makeLabel(QStringLiteral("%"), panel), row, 0);
    grid->addWidget(kdv, row++, 1);
    const QList<QPair<QString, QLineEdit *>> prices{{QStringLiteral("Alış Fiyatı"), gelis},
                                                   {QStringLiteral("Satış fiyatı"), urunsatisi},
                                                   {QStringLiteral("Pos fiyatı"), satis2},
                                                   {QStringLiteral("indirimli"), satis3}};
    for (const auto &[label, box] : prices) {
        grid->addWidget(makeLabel(label, panel), row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(currency(), row++, 2);
    }
    grid->addWidget(makeLabel(QStringLiteral("Stok"), panel), row, 0);
    grid->addWidget(stok, row++, 1);
    grid->addWidget(makeLabel(QStringLiteral("Birim"), panel), row, 0);
    grid->addWidget(a, row++, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);
    return panel;
}

QWidget *hizligiris::buildKeypad()
{
    CandyButton *kaydet =
        namedwidgets::touchButton(QStringLiteral("urunbuunamadikaydet"), QStringLiteral("KAYDET"), this,
                                  {.points = 14});
    CandyButton *kapat =
        namedwidgets::touchButton(QStringLiteral("urunbulunamadikapat"), QStringLiteral("KAPAT"), this, {.points = 14});
    connect(kaydet, &QAbstractButton::clicked, this, &hizligiris::save);
    connect(kapat, &QAbstractButton::clicked, this, &QWidget::close);
    return keypadPanel({kaydet, kapat});
}

void hizligiris::fillGroups()
{
    grubum->clear();
    screenfit::keepChoiceWithinRoom(grubum);
    grubum->addItems(products::groups::names(connection::Db()));
    if (grubum->count() > 0) {
        grubum->setCurrentIndex(0);
        // Setting the index from code sends no activated signal, so the VAT of the first group is
        // fetched by hand. With no groups the box keeps the default VAT from the constructor.
        chooseGroup();
    }
    // Comes last because chooseGroup() moves the cursor to the purchase price. nereye stays at 2,
    // so the keypad still writes there while the cursor waits for a code.
    bulunulamayaurun->setFocus();
}

void hizligiris::chooseGroup()
{
    kdv->setText(products::groups::vatOf(connection::Db(), grubum->currentText()));
    gelis->setFocus();
    nereye = 2;
}

products::quickentry::Boxes hizligiris::boxes() const
{
    quickentry::Boxes typed;
    typed.code = bulunulamayaurun->text();
    typed.name = urunadi->text();
    typed.group = grubum->currentText();
    typed.vat = kdv->text();
    typed.cost = gelis->text();
    typed.price = urunsatisi->text();
    typed.cardPrice = satis2->text();
    typed.discountedPrice = satis3->text();
    typed.stock = stok->text();
    typed.unit = a->currentText();
    typed.stockShown = m_stockShown;
    typed.pricesShown = m_pricesShown;
    typed.shownFor = m_shownFor;
    return typed;
}

// The boxes a lookup or a save fills; the stock and the unit stay as typed.
void hizligiris::showBoxes(const products::quickentry::Boxes &shown)
{
    urunadi->setText(shown.name);
    // Has to come before satis2 and satis3: its change copies the sale price into both. With a
    // sale price of 100 and a card price of 105, the other order would leave 100 in the card box.
    urunsatisi->setText(shown.price);
    gelis->setText(shown.cost);
    grubum->setEditText(shown.group);
    kdv->setText(shown.vat);
    satis2->setText(shown.cardPrice);
    satis3->setText(shown.discountedPrice);
    m_stockShown = shown.stockShown;
    m_pricesShown = shown.pricesShown;
    m_shownFor = shown.shownFor;
}

void hizligiris::lookUpCode()
{
    // Starting from what is typed means that whatever lookUp() leaves untouched goes back into the
    // boxes unchanged.
    quickentry::Boxes looked = boxes();
    quickentry::lookUp(connection::Db(), looked);
    showBoxes(looked);
    urunadi->setFocus();
}

bool hizligiris::save()
{
    quickentry::Boxes typed = boxes();
    const quickentry::Answer answer = quickentry::save(connection::Db(), typed);
    if (!answer.result.ok()) {
        const QHash<quickentry::Box, QLineEdit *> boxFor{
            {quickentry::Box::Code, bulunulamayaurun},  {quickentry::Box::Name, urunadi},
            {quickentry::Box::Price, urunsatisi},       {quickentry::Box::Cost, gelis},
            {quickentry::Box::CardPrice, satis2},       {quickentry::Box::DiscountedPrice, satis3},
            {quickentry::Box::Stock, stok},             {quickentry::Box::Vat, kdv}};
        // Set before the message is shown, because closing it activates this window and event()
        // then reads m_toMend. A box missing from the table gives a null pointer, and the cursor
        // goes to the code box. The value stays until the next save.
        m_toMend = answer.focus ? boxFor.value(*answer.focus) : nullptr;
        showMessage(answer.result.message());
        if (m_toMend)
            m_toMend->setFocus();
        return false;
    }
    urunadi->setText(typed.name);
    showMessage(answer.result.message());
    if (!answer.moved.isEmpty())
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("UYARI"), answer.moved);
    // Group, VAT and unit stay for the next product.
    for (QLineEdit *box : std::initializer_list<QLineEdit *>{bulunulamayaurun, urunadi, urunsatisi, gelis, stok, satis2, satis3})
        box->clear();
    nereye = 2;
    m_toMend = nullptr;
    bulunulamayaurun->setFocus();
    return true;
}

void hizligiris::openPicker()
{
    manuelsat::open(products::pickmode::QuickEntry);
}

// A product picked: its figures as stored in the boxes, the cursor on the
// sale price. One removed since the list read it shows as the list held it,
// with no stamps read: a save writes what the boxes hold.
void hizligiris::takePick(const products::ProductRow &picked)
{
    quickentry::Boxes read = boxes();
    if (quickentry::pick(connection::Db(), read, picked.no)) {
        bulunulamayaurun->setText(read.code);
        showBoxes(read);
        // showBoxes() leaves the stock box as typed, which suits a lookup; a pick has to fill it
        // here.
        stok->setText(read.stock);
    } else {
        // The code goes in first: its change handler still compares with the old m_shownFor and
        // drops the old stock, so an m_stockShown set earlier would be lost.
        bulunulamayaurun->setText(picked.barkod);
        urunadi->setText(picked.urun);
        // The change handler copies this price into the card and discounted boxes too, and this
        // branch sets no others.
        urunsatisi->setText(picked.satis.plainText());
        gelis->setText(picked.gelis.plainText());
        grubum->setEditText(picked.grub);
        stok->setText(shownQuantity(picked.stok));
        kdv->setText(trtext::formatNumber(picked.kdv, QStringLiteral("0.##")));
        m_stockShown = picked.stok;
        m_shownFor = picked.barkod;
    }
    urunsatisi->setFocus();
}

void hizligiris::showMessage(const QString &text)
{
    msgbox::show(this, QMessageBox::NoIcon, QString(), text);
}

bool hizligiris::event(QEvent *event)
{
    // Each return to the window puts the cursor in the refused box if there is one, otherwise in
    // the code box, ready for the next scan.
    if (event->type() == QEvent::WindowActivate)
        (m_toMend ? m_toMend.data() : bulunulamayaurun)->setFocus();
    else if (event->type() == QEvent::WindowDeactivate)
        move(0, 0);
    return QWidget::event(event);
}

bool hizligiris::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            onEnter(watched);
            return true;
        }
    }
    return KeypadEntryForm::eventFilter(watched, event);
}

void hizligiris::onEnter(QObject *box)
{
    // Enter in the code box looks the product up and leads to the name, then the group; choosing a
    // group leads to the purchase price, then come sale price and stock, where Enter saves. nereye
    // changes with the cursor: leaving the purchase price sets 1, so the next digits land in the
    // sale price.
    if (box == bulunulamayaurun) {
        lookUpCode();
    } else if (box == urunadi) {
        grubum->setFocus();
    } else if (box == gelis) {
        urunsatisi->setFocus();
        nereye = 1;
    } else if (box == urunsatisi) {
        stok->setFocus();
        nereye = 3;
    } else if (box == stok) {
        save();
    }
}
