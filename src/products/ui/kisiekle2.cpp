/*
 * Builds the product editor and moves products in and out of it. The constructor makes the boxes
 * and helper parts, lays them out, connects the typing aids and then empties the editor. A product
 * travels as one editor::Form: showForm writes it to the boxes and to the loaded number, stock and
 * prices, and form() reads them back. The m_showing flag is shared with the typing aids, which
 * check it so that filling the boxes is not taken for typing. The group box title holds the mode,
 * so form() reports whatever setMode last put there.
 */
#include "products/ui/kisiekle2.h"

#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/settingschoices.h"
#include "core/ui/figurebox.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/warning.h"
#include "products/productgroups.h"
#include "products/productpictures.h"
#include "products/ui/editorsaving.h"
#include "products/ui/editorside.h"
#include "products/ui/priceboxes.h"
#include "products/ui/touchkeys.h"
#include "products/ui/weightsampling.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTimer>
#include <QVBoxLayout>

namespace {

namespace editor = products::editor;
using products::ui::kEditorKey;

// Milliseconds between focusCodeSoon and the cursor landing in the code box.
constexpr int kGetirmeMs = 100;

QLineEdit *makeBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

// A figure box the editor's keypad types into: digits and the comma.
FigureBox *figureBox(FigureBox::Kind kind, const QString &name, QWidget *parent)
{
    return (new FigureBox(kind, name, parent))->listKeys(figurebox::kDigitsAndComma);
}

QLabel *makeCaption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("class", QStringLiteral("caption"));
    return label;
}

// A caption a shop kind gives a meaning of its own is marked out.
void markCaption(QLabel *label, bool marked)
{
    look::mark(label, "marked", marked);
}

}  // namespace

// Members are initialised in the order the header declares them, not the order written here.
// m_saving is given m_sampling, so m_sampling has to stay declared before it. The creation order
// of the boxes also sets their default tab order, which the setTabOrder calls below adjust.
kisiekle2::kisiekle2(QWidget *parent)
    : QGroupBox(editor::kModeAdd, parent)
    , barkod(makeBox(QStringLiteral("barkod"), this))
    , urun(makeBox(QStringLiteral("urun"), this))
    , grubum(new QComboBox(this))
    , m_prices(new products::ui::PriceBoxes(this))
    // More may have been sold than was counted in: a stock below zero.
    , stok(figureBox(FigureBox::Kind::Quantity, QStringLiteral("stok"), this)
               ->belowZero()
               ->listKeys(figurebox::kDigitsAndComma + QLatin1Char('-')))
    , kritikstok(figureBox(FigureBox::Kind::Quantity, QStringLiteral("kritikstok"), this))
    , a(new QComboBox(this))
    , br(figureBox(FigureBox::Kind::Quantity, QStringLiteral("br"), this))
    , Puan(figureBox(FigureBox::Kind::Quantity, QStringLiteral("Puan"), this))
    , aciklama(makeBox(QStringLiteral("aciklama"), this))
    , cesit(makeBox(QStringLiteral("cesit"), this))
    , numara(figureBox(FigureBox::Kind::Count, QStringLiteral("numara"), this))
    , ulke(makeBox(QStringLiteral("ulke"), this))
    , hazirlanis(new QComboBox(this))
    , sontarih(new QDateEdit(this))
    , m_side(new products::ui::EditorSide(this))
    , m_sampling(new products::ui::WeightSampling(this))
    , m_saving(new products::ui::EditorSaving(this, m_sampling))
    , getirme(new QTimer(this))
{
    setObjectName(QStringLiteral("kisiekle2"));
    setAttribute(Qt::WA_StyledBackground);

    grubum->setObjectName(QStringLiteral("grubum"));
    grubum->setEditable(true);
    // Text typed here stays text: pressing Enter does not add it to the list as a new group.
    grubum->setInsertPolicy(QComboBox::NoInsert);
    grubum->lineEdit()->setPlaceholderText(QStringLiteral("Ürün grubu seçiniz"));
    screenfit::keepChoiceWithinRoom(grubum);
    a->setObjectName(QStringLiteral("a"));
    a->setEditable(true);
    a->addItems(products::editorUnits());
    a->setCurrentText(products::kUnitPiece);
    hazirlanis->setObjectName(QStringLiteral("hazirlanis"));
    hazirlanis->addItems(editor::kitchenRoutings());
    sontarih->setObjectName(QStringLiteral("sontarih"));
    sontarih->setCalendarPopup(true);
    sontarih->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // The price boxes are made first: the VAT and the unit price take
    // their places in the tab order.
    setTabOrder(kritikstok, m_prices->kdv);
    setTabOrder(br, m_prices->birim2);
    cesit->setPlaceholderText(QStringLiteral("VİRGÜLLE VE BOŞLUKLA AYIRIN ÖRNEK :    AZ , ORTA , SADE ,"));
    cesit->setToolTip(cesit->placeholderText());
    urun->setMaxLength(products::kNameLength);

    getirme->setObjectName(QStringLiteral("getirme"));
    getirme->setSingleShot(true);
    getirme->setInterval(kGetirmeMs);
    // The code box is the connection's context, so the timer cannot call into it once it is
    // destroyed.
    connect(getirme, &QTimer::timeout, barkod, [this] { barkod->setFocus(); });

    auto *body = new QHBoxLayout;
    body->addWidget(buildBoxes(), 1);
    // The side gets a function and not the values, so each call reads the code, the name and the
    // picture as they are at that moment.
    body->addWidget(m_side->build([this] {
        return QuickKeyLayout::Shown{barkod->text(), urun->text(), m_side->hasPicture()};
    }));
    connect(m_side, &products::ui::EditorSide::keyPressed, this, &kisiekle2::pressKeypad);
    connect(m_side, &products::ui::EditorSide::pictureChosen, this, &kisiekle2::choosePicture);
    connect(m_side, &products::ui::EditorSide::pictureCodeRequested, this, &kisiekle2::takePictureProductCode);
    connect(m_saving, &products::ui::EditorSaving::written, this, &kisiekle2::productsChanged);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(10, 8, 10, 10);
    root->setSpacing(6);
    root->addLayout(body, 1);
    root->addWidget(m_saving->buildButtons());
    root->addWidget(m_saving->buildLabelButtons());
    // The keyboard goes into no layout: it floats over the editor, and onPressed sizes, places and
    // raises it when the name box is clicked.
    abc = buildKeyboard();
    abc->hide();

    // These steps come last because they use what was built above: showUnitControls needs the
    // best-before label made in buildBoxes, for one. It is called by hand because clearEditor
    // fills the boxes with m_showing set, which keeps the unit box from showing its controls by
    // itself.
    connectAids();
    clearEditor();
    showUnitControls(a->currentText(), true);
}

// The grid has six columns: captions in 0, 2 and 4, boxes in 1, 3 and 5. `row` is advanced by the
// last widget of each row, so rows can be added or moved without renumbering the others.
QWidget *kisiekle2::buildBoxes()
{
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(5);
    // Captions made through this helper are kept under a key so that applyTradeCaptions can rename
    // them. The captions made with makeCaption directly stay fixed.
    const auto caption = [this, panel](const QString &key, const QString &text) {
        QLabel *label = makeCaption(text, panel);
        m_captions.insert(key, label);
        return label;
    };

    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(barkod, 1);
    auto *barkodver = namedwidgets::touchButton(QStringLiteral("barkodver"), QStringLiteral("BARKOD VER"), panel,
                                                kEditorKey.withPoints(10));
    // This button and vkCfffff are members, unlike their neighbours, because applyTradeCaptions
    // hides the one and renames the other.
    vkCommand5 = namedwidgets::touchButton(QStringLiteral("vkCommand5"), QStringLiteral("TERAZİ KODU VER"), panel,
                                           kEditorKey.withPoints(10));
    codeRow->addWidget(barkodver);
    codeRow->addWidget(vkCommand5);
    connect(barkodver, &QAbstractButton::clicked, this, &kisiekle2::takeOwnBarcode);
    connect(vkCommand5, &QAbstractButton::clicked, this, &kisiekle2::takeScaleCode);

    auto *groupRow = new QHBoxLayout;
    groupRow->addWidget(grubum, 1);
    vkCfffff = namedwidgets::touchButton(QStringLiteral("vkCfffff"), QStringLiteral("GRUBU YOKSA EKLE"), panel,
                                         kEditorKey.withPoints(10));
    auto *toplugrup = namedwidgets::touchButton(QStringLiteral("toplugrup"), QStringLiteral("TOPLU GRUP DEĞİŞTİRME"),
                                                panel, kEditorKey.withPoints(10));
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

    const products::ui::PriceBoxes &prices = *m_prices;
    const QList<QList<QPair<QString, QWidget *>>> rows{
        {{QStringLiteral("ALIŞ FİYATI"), prices.gelis},
         {QStringLiteral("KDV'SİZ ALIŞ"), prices.gelis2},
         {QStringLiteral("KDV %"), prices.kdv}},
        {{QStringLiteral("SATIŞ FİYAT"), prices.satisf},
         {QStringLiteral("KAR %"), prices.kar},
         {QStringLiteral("KAR DURUMU"), prices.kar2}},
        {{QStringLiteral("POS FİYATI"), prices.satis2},
         {QStringLiteral("2.FİYAT"), prices.satis3},
         {QStringLiteral("4.FİYAT"), prices.satis4}},
        {{QStringLiteral("STOK MİKTARI"), stok}, {QStringLiteral("KİRİTİK STOK"), kritikstok}, {QStringLiteral("BİRİM"), a}},
        {{QStringLiteral("GRAMAJ (gr/ml)"), br}, {QStringLiteral("BİRİM FİYAT"), prices.birim2}, {QStringLiteral("PUAN"), Puan}},
        {{QStringLiteral("RAF ÖMRÜ"), numara}, {QStringLiteral("Ülke"), ulke}, {QStringLiteral("YAZICI"), hazirlanis}}};
    for (const auto &boxes : rows) {
        for (int column = 0; column < boxes.size(); ++column) {
            // Each pair takes two grid columns: the third pair of a row, index 2, has its caption
            // in column 4 and its box in column 5.
            grid->addWidget(makeCaption(boxes[column].first, panel), row, column * 2);
            grid->addWidget(boxes[column].second, row, column * 2 + 1);
        }
        ++row;
    }
    grid->addWidget(caption(QStringLiteral("aciklama"), QStringLiteral("ÜRÜN AÇIKLAMASI")), row, 0);
    // The description covers columns 1 to 3 and leaves 4 and 5 for the best-before date, so `row`
    // does not advance until the date is placed.
    grid->addWidget(aciklama, row, 1, 1, 3);
    sontarihLabel = makeCaption(QStringLiteral("SON KUL. T."), panel);
    grid->addWidget(sontarihLabel, row, 4);
    grid->addWidget(sontarih, row++, 5);
    grid->addWidget(caption(QStringLiteral("cesit"), QStringLiteral("ÜRÜN ÖZELİKLERİ")), row, 0);
    grid->addWidget(cesit, row++, 1, 1, 5);

    grid->addWidget(m_sampling->build(panel), row++, 0, 1, 6);

    auto *lossNote = new QLabel(QStringLiteral("Arkaplan kırmızı ise ürünü zararına satıyorsunuz demektir."), panel);
    grid->addWidget(lossNote, row++, 0, 1, 6);
    // The notice has the whole width: a word about a refused key is longer
    // than a column on a small screen.
    grid->addWidget(m_saving->notice(), row++, 0, 1, 6, Qt::AlignRight);
    // Spare width goes to the box columns; the caption columns keep the width of their text.
    for (int column : {1, 3, 5})
        grid->setColumnStretch(column, 1);
    return panel;
}

QWidget *kisiekle2::buildKeyboard()
{
    return products::ui::letterKeyboard(QStringLiteral("abc"), QStringLiteral("vkCommand1"), QStringLiteral("ENTER"),
                                        this, [this](int index, const QString &caption) { pressLetter(index, caption); });
}

QuickKeyLayout *kisiekle2::quickKeys() const
{
    return m_side->quickKeys();
}

// Shows the picture first and stops if that fails. With the name box empty, the name is taken from
// the file: a file that gives none, or a name that a stored product already has, takes the picture
// away again. A name already typed is left alone and not checked here.
void kisiekle2::choosePicture(const QString &path)
{
    if (!m_side->showPicture(path))
        return;
    if (urun->text().isEmpty()) {
        const std::optional<QString> name = products::pictures::productNameFromFile(path);
        if (!name) {
            m_side->clearPicture();
            return;
        }
        if (editor::hasProductNamed(connection::Db(), *name)) {
            msgbox::show(this, QMessageBox::Information, modulegeneral::ProgramTitle(),
                         QStringLiteral("Bu ürün kayıtlıdır  "));
            urun->clear();
            m_side->clearPicture();
        } else {
            urun->setText(*name);
            // The catalogue is asked with the code box's text; a name found there replaces the one
            // from the file, otherwise the file's name stays.
            lookUpReadyProduct();
        }
    }
    // A code already in the box is kept; only an empty box is given one.
    if (barkod->text().isEmpty())
        takePictureProductCode();
    // The third box in keypadTargets is the sale price, so the next keypad figure goes there.
    nereye = 3;
}

void kisiekle2::removePicture()
{
    m_side->clearPicture();
}

// The title is the stored mode, which mode() returns, so the caption has to be exactly kModeAdd
// for the code box to open.
void kisiekle2::setMode(const QString &caption)
{
    setTitle(caption);
    barkod->setEnabled(caption == editor::kModeAdd);
}

editor::Form kisiekle2::form() const
{
    editor::Form form;
    form.mode = mode();
    // The number, stock and prices as loaded come from members and not from the boxes. They stay
    // as showForm last received them, whatever the user types afterwards.
    form.no = m_loadedNo;
    form.loadedStock = m_loadedStock;
    form.loadedPrices = m_loadedPrices;
    form.barkod = barkod->text();
    form.urun = urun->text();
    form.grubum = grubum->currentText();
    m_prices->fill(form);
    form.stok = stok->text();
    form.kritikstok = kritikstok->text();
    form.a = a->currentText();
    form.Puan = Puan->text();
    form.aciklama = aciklama->text();
    form.cesit = cesit->text();
    form.numara = numara->text();
    form.ulke = ulke->text();
    form.hazirlanis = hazirlanis->currentText();
    form.sontarih = sontarih->date();
    form.yol1 = m_side->picturePath();
    form.tekgram = m_sampling->pieceWeight();
    form.adet = m_sampling->count();
    return form;
}

void kisiekle2::showForm(const editor::Form &form)
{
    // Held until the end of the method, because setting the group, stock and unit below sends the
    // same change signals as typing does. Without it, setting the stock would propose a critical
    // stock, and setting the unit would switch the date picker. The flag is simply cleared at the
    // end, so showForm and refreshGroups must not run inside one another.
    m_showing = true;
    setMode(form.mode);
    m_loadedNo = form.no;
    m_loadedStock = form.loadedStock;
    m_loadedPrices = form.loadedPrices;
    barkod->setText(form.barkod);
    urun->setText(form.urun);
    grubum->setCurrentText(form.grubum);
    // A long name or group reads from its start.
    urun->setCursorPosition(0);
    grubum->lineEdit()->setCursorPosition(0);
    m_prices->show(form);
    stok->setText(form.stok);
    kritikstok->setText(form.kritikstok);
    a->setCurrentText(form.a);
    Puan->setText(form.Puan);
    aciklama->setText(form.aciklama);
    cesit->setText(form.cesit);
    numara->setText(form.numara);
    ulke->setText(form.ulke);
    // A stored routing the list does not offer is kept as it is.
    if (!form.hazirlanis.isEmpty() && hazirlanis->findText(form.hazirlanis) < 0)
        hazirlanis->addItem(form.hazirlanis);
    // findText gives -1 for a text the list lacks, which can only be an empty routing here, as any
    // other was added above. The -1 is raised to 0, so the first routing is shown.
    hazirlanis->setCurrentIndex(std::max(0, hazirlanis->findText(form.hazirlanis)));
    sontarih->setDate(form.sontarih);
    m_sampling->show(form.adet, form.tekgram);
    // No picture is stored either as kNoPicture or as an empty path; both empty the picture, and
    // neither is tried as a file.
    if (form.yol1 == products::kNoPicture || form.yol1.isEmpty())
        m_side->clearPicture();
    else
        m_side->showPicture(form.yol1);
    m_showing = false;
}

// Starts from the current contents, so a field that editor::clear leaves alone goes back as it
// was. The sampling is stopped after showForm, which writes to its boxes too.
void kisiekle2::clearEditor()
{
    editor::Form cleared = form();
    editor::clear(cleared);
    showForm(cleared);
    m_sampling->stop();
    m_sampling->clearWeight();
}

void kisiekle2::loadProduct(const products::Product &product)
{
    const editor::Form loaded = editor::fromProduct(product);
    showForm(loaded);
    m_prices->showMargin(false);
    // showForm keeps the unit box's handler quiet, so the controls are set here. With false the
    // sampling follows the unit, but the date picker keeps the visibility it had.
    showUnitControls(product.a, false);
}

void kisiekle2::refreshGroups()
{
    const QString text = grubum->currentText();
    // Clearing and refilling changes the edit text several times; the flag keeps each change from
    // recomputing the cost without VAT.
    m_showing = true;
    grubum->clear();
    grubum->addItems(products::groups::names(connection::Db()));
    // A combo box that was empty makes its first added entry current. Index -1 undoes that, so the
    // text put back next belongs to no chosen entry, even when the list has the same name.
    grubum->setCurrentIndex(-1);
    grubum->setEditText(text);
    grubum->lineEdit()->setCursorPosition(0);
    m_showing = false;
}

// Does nothing while the list is empty, so refreshGroups has to have filled it first.
void kisiekle2::selectFirstGroup()
{
    if (grubum->count() == 0)
        return;
    grubum->setCurrentIndex(0);
    grubum->lineEdit()->setCursorPosition(0);
    // Setting the index from code does not send `activated`, the signal that runs chooseGroup for
    // a user's choice, so it is called directly.
    chooseGroup();
}

void kisiekle2::focusCodeSoon()
{
    // Starting a running timer begins its wait again: two calls 60 ms apart move the cursor once,
    // 100 ms after the second.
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
    m_prices->satisf->setFocus();
}

void kisiekle2::focusBox(editor::Box box)
{
    const products::ui::PriceBoxes &prices = *m_prices;
    const QMap<editor::Box, QLineEdit *> boxes{
        {editor::Box::Barcode, barkod},           {editor::Box::Name, urun},
        {editor::Box::Price, prices.satisf},      {editor::Box::Cost, prices.gelis},
        {editor::Box::CardPrice, prices.satis2},  {editor::Box::SecondPrice, prices.satis3},
        {editor::Box::FourthPrice, prices.satis4}, {editor::Box::Stock, stok},
        {editor::Box::CriticalStock, kritikstok}, {editor::Box::Vat, prices.kdv},
        {editor::Box::Points, Puan},              {editor::Box::SampleCount, m_sampling->countBox()},
        {editor::Box::CostWithoutVat, prices.gelis2}, {editor::Box::ShelfLife, numara},
        {editor::Box::UnitPrice, prices.birim2}};
    // A box missing from the map gives null, and the cursor stays where it is.
    if (QLineEdit *target = boxes.value(box))
        target->setFocus();
}

bool kisiekle2::save()
{
    return m_saving->save();
}

bool kisiekle2::saveSample()
{
    return m_saving->saveSample();
}

void kisiekle2::closeEditor()
{
    // The mode is set before clearing because clearEditor reads it through form() and shows it
    // again.
    setMode(editor::kModeAdd);
    clearEditor();
    abc->hide();
    hide();
    // Sent last, when the editor is already hidden, so a listener that moves the cursor does so
    // with the editor out of the way.
    emit editorClosed();
}

void kisiekle2::setCode(const QString &code)
{
    // Only the text is set. checkCode does not run now but when the code box next loses the
    // cursor.
    barkod->setText(code);
}

// Passes the plain caption every time as well, so a later call under another trade setting puts
// the ordinary words back. The keys must be ones buildBoxes has stored: a missing key would give a
// null label.
void kisiekle2::applyTradeCaptions()
{
    const settings::TradeCode trade = settings::tradeCode();
    const bool bookshop = trade == settings::TradeCode::Bookshop;
    const bool clothing = trade == settings::TradeCode::Clothing;
    const auto relabel = [this](const QString &box, const QString &plain, const QString &book, const QString &cloth,
                                bool bookshop, bool clothing) {
        // Bookshop is tested first, then clothing, and any other trade gets the plain caption. For
        // a clothing shop the group caption reads "RENK" and the name caption "MODEL".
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
    markCaption(m_captions.value(QStringLiteral("aciklama")), bookshop || clothing);
    markCaption(m_captions.value(QStringLiteral("cesit")), bookshop || clothing);
    // Only a bookshop renames this button; a clothing shop keeps the group wording, though its
    // caption for the box differs.
    vkCfffff->setText(bookshop ? QStringLiteral("RAF YOKSA EKLE") : QStringLiteral("GRUBU YOKSA EKLE"));
    // Set in both directions, so the scale code button comes back when the trade is neither of the
    // two.
    vkCommand5->setVisible(!bookshop && !clothing);
}
