/*
 * Builds the recipe screen and keeps two separate states: the recipe chosen in the list, whose
 * code sits in the hidden recetekodu, and the recipe in preparation, held in m_lines, m_editingNo,
 * m_shownPrices and the entry boxes. Choosing a list row sets recetekodu, and its textChanged
 * signal loads the content grid. Ingredients come in by Enter in barkodokut1 or from the picker,
 * both through addIngredient, and showLines redraws the grid and the cost from m_lines. editRecipe
 * copies the chosen recipe into the preparation; a successful saveRecipe ends in clearPreparation
 * and then reloadLists.
 */
#include "products/ui/uretimrecetesi.h"

#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "products/owncodes.h"
#include "products/picktargets.h"
#include "products/productgroups.h"
#include "products/ui/manuelsat.h"
#include "products/ui/touchkeys.h"
#include "products/writerules.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {

namespace recipes = products::recipes;

// Stands in recetekodu while no recipe is chosen. The content loader then skips the database, and
// deleteRecipe and editRecipe stop with a message.
const QString kNoRecipe = QStringLiteral("0");

const namedwidgets::KeyLook kCommandKey{.points = 10, .least = {0, 42}};

}  // namespace

// The boxes and grids are made in the initializer list because the two build methods lay them out.
// The signals are connected before reloadLists runs, so its first chooseRecipe already reaches the
// loader on recetekodu and the first recipe's content appears at once.
uretimrecetesi::uretimrecetesi(QWidget *parent)
    : KeypadEntryForm(QStringLiteral("uretimrecetesi"), QStringLiteral("ÜRETİM REÇETESİ"), parent)
    , uretimkodu(makeBox(QStringLiteral("uretimkodu")))
    , uretimadi(makeBox(QStringLiteral("uretimadi")))
    , greubsec(new QComboBox(this))
    , kdvrakam(new FigureBox(FigureBox::Kind::Percent, QStringLiteral("kdvrakam"), this))
    , fiyat(makeFigureBox(FigureBox::Kind::Money, QStringLiteral("fiyat")))
    , uretimmaliyeti(new QLabel(QStringLiteral("0"), this))
    , adet(makeFigureBox(FigureBox::Kind::Quantity, QStringLiteral("adet")))
    , barkodokut1(makeBox(QStringLiteral("barkodokut1")))
    , satisekrani1(new grid::ui::ListGrid(
          QStringLiteral("uretimrecetesi.satisekrani1"),
          {grid::Column(QStringLiteral("barkod"), QStringLiteral("BARKODU"), grid::ValueKind::Text, 120),
           grid::Column(QStringLiteral("urun"), QStringLiteral("ÜRÜN ADI"), grid::ValueKind::Text, 200),
           grid::Column(QStringLiteral("miktar"), QStringLiteral("MİKTAR"), grid::ValueKind::Quantity, 80)},
          this))
    , DGCustomer(new grid::ui::ListGrid(
          QStringLiteral("uretimrecetesi.DGCustomer"),
          {grid::Column(QStringLiteral("barkod"), QStringLiteral("ÜRETİM BARKODU"), grid::ValueKind::Text, 135),
           grid::Column(QStringLiteral("urun"), QStringLiteral("RÇETE ADI"), grid::ValueKind::Text, 130),
           grid::Column(QStringLiteral("satis"), QStringLiteral("SATIŞ FİYATI"), grid::ValueKind::Text, 105)},
          this))
    , recetekodu(makeBox(QStringLiteral("recetekodu")))
    , receteadi(new QLabel(this))
    , receteicerigi(new grid::ui::ListGrid(
          QStringLiteral("uretimrecetesi.receteicerigi"),
          {grid::Column(QStringLiteral("urun"), QStringLiteral("ÜRÜN ADI"), grid::ValueKind::Text, 200),
           grid::Column(QStringLiteral("miktar"), QStringLiteral("MiKTARI"), grid::ValueKind::Quantity, 80)},
          this))
{
    uretimmaliyeti->setObjectName(QStringLiteral("uretimmaliyeti"));
    receteadi->setObjectName(QStringLiteral("receteadi"));
    recetekodu->setText(kNoRecipe);
    recetekodu->hide();
    greubsec->setObjectName(QStringLiteral("greubsec"));
    greubsec->setEditable(true);
    // A typed group name stays in the edit field; Enter does not add it to the choices.
    greubsec->setInsertPolicy(QComboBox::NoInsert);
    kdvrakam->setText(recipes::kDefaultVat);
    kdvrakam->setMaximumWidth(60);
    for (grid::ui::ListGrid *list : {satisekrani1, DGCustomer, receteicerigi})
        list->setFilterRowVisible(false);
    satisekrani1->setObjectName(QStringLiteral("satisekrani1"));
    DGCustomer->setObjectName(QStringLiteral("DGCustomer"));
    receteicerigi->setObjectName(QStringLiteral("receteicerigi"));

    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(6, 4, 6, 6);
    root->addWidget(buildList(), 2);
    root->addWidget(buildPreparation(), 3);

    // adet is a FigureBox and the other two are QLineEdits, so the element type has to be spelled
    // out; a bare list would not compile.
    for (QLineEdit *box : std::initializer_list<QLineEdit *>{uretimadi, adet, barkodokut1})
        box->installEventFilter(this);
    // activated comes from the user's choice only, not from setEditText or addItems. That is why
    // editRecipe can set the group without the recipe's own VAT being replaced by the group's.
    connect(greubsec, &QComboBox::activated, this, &uretimrecetesi::chooseGroup);
    // editingFinished comes on Return or when the focus leaves, not on setText, so a code put in
    // by giveCode or editRecipe is not checked at that moment.
    connect(uretimkodu, &QLineEdit::editingFinished, this, &uretimrecetesi::checkCodeInUse);
    // Columns 0 and 1 are read by position as code and name, so they must stay the first two in
    // the grid and in the rows reloadLists builds. A negative row means no current row, and the
    // content shown then stays.
    connect(DGCustomer, &grid::ui::ListGrid::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            chooseRecipe(DGCustomer->model()->text(row, 0), DGCustomer->model()->text(row, 1));
    });
    // The hidden box serves as the signal for the content grid: whatever changes its text reloads
    // the lines of that code. For "0" the rows stay empty, which clears the grid.
    connect(recetekodu, &QLineEdit::textChanged, this, [this](const QString &code) {
        QList<QVariantList> rows;
        if (code != kNoRecipe) {
            for (const recipes::RecipeLine &line : recipes::recipeLines(connection::Db(), code))
                rows << QVariantList{line.urun, QVariant::fromValue(line.miktar)};
        }
        receteicerigi->model()->setRows(rows);
    });
    // The row number is used as an index into m_lines. This holds because showLines adds the rows
    // in the order of m_lines, so the two must not be ordered differently.
    connect(satisekrani1->view(), &QTableView::clicked, this,
            [this] { askRemoveLine(satisekrani1->currentRow()); });
    // Products picked in the Recipe mode arrive here. The target captures this form, so it has to
    // be taken back when the form goes.
    products::registerPickTarget(products::pickmode::Recipe,
                                 [this](const products::ProductRow &picked) { takePick(picked); });
    reloadLists();
    showLines();
    move(0, 0);
    resize(screenfit::bounded({1200, 700}));
}

// Replaces the pick target with an empty one; otherwise the registered function would still point
// to the destroyed form.
uretimrecetesi::~uretimrecetesi()
{
    products::registerPickTarget(products::pickmode::Recipe, {});
}

uretimrecetesi &uretimrecetesi::open()
{
    return *screens::show<uretimrecetesi>();
}

// The two buttons made here act on the recipe held in recetekodu, not on what stands in the
// preparation boxes.
QWidget *uretimrecetesi::buildList()
{
    auto *frame = new QGroupBox(QStringLiteral("ÜRETİM REÇETELERİ"), this);
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(DGCustomer, 3);
    auto *hint = makeLabel(QStringLiteral("REÇETEYE   TIKLAYARAK İÇERİĞİNE BAKABİLİRSİNİZ"), frame);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addWidget(receteadi);
    layout->addWidget(receteicerigi, 2);
    auto *buttons = new QHBoxLayout;
    CandyButton *duzenle = namedwidgets::touchButton(QStringLiteral("duzenle"), QStringLiteral("REÇETEYİ DÜZENLE"),
                                                     frame, kCommandKey);
    CandyButton *sil = namedwidgets::touchButton(QStringLiteral("sil"), QStringLiteral("REÇETEYİ SİL"), frame,
                                                 kCommandKey);
    buttons->addWidget(duzenle);
    buttons->addWidget(sil);
    layout->addLayout(buttons);
    connect(duzenle, &QAbstractButton::clicked, this, &uretimrecetesi::editRecipe);
    connect(sil, &QAbstractButton::clicked, this, &uretimrecetesi::deleteRecipe);
    return frame;
}

QWidget *uretimrecetesi::buildPreparation()
{
    auto *frame = new QGroupBox(QStringLiteral("ÜRETİM REÇETESİ HAZIRLA"), this);
    auto *layout = new QVBoxLayout(frame);
    auto *boxes = new QGridLayout;
    brkodver = namedwidgets::touchButton(QStringLiteral("brkodver"), QStringLiteral("BARKOD VER"), frame, kCommandKey);
    CandyButton *Button_XP2 = namedwidgets::touchButton(QStringLiteral("Button_XP2"), QStringLiteral("ÜRÜN BUL"), frame,
                                                        kCommandKey);
    // The last widget of each line moves the counter on with row++. The code line is row 0, with
    // uretimkodu over columns 1 and 2 and brkodver in 3; barkodokut1 ends row 4, so Button_XP2
    // falls in row 5 right below it. A widget added after the row++ would land one line lower.
    int row = 0;
    boxes->addWidget(makeLabel(QStringLiteral("ÜRETİM BARKODU"), frame), row, 0);
    boxes->addWidget(uretimkodu, row, 1, 1, 2);
    boxes->addWidget(brkodver, row++, 3);
    boxes->addWidget(makeLabel(QStringLiteral("REÇETE ADI"), frame), row, 0);
    boxes->addWidget(uretimadi, row++, 1, 1, 3);
    boxes->addWidget(makeLabel(QStringLiteral("GRUBU"), frame), row, 0);
    boxes->addWidget(greubsec, row, 1, 1, 2);
    boxes->addWidget(kdvrakam, row++, 3);
    boxes->addWidget(makeLabel(QStringLiteral("SATIŞ FİYATI"), frame), row, 0);
    boxes->addWidget(fiyat, row, 1);
    boxes->addWidget(makeLabel(QStringLiteral("ÜRETİM MALİYETİ"), frame), row, 2);
    boxes->addWidget(uretimmaliyeti, row++, 3);
    boxes->addWidget(makeLabel(QStringLiteral("KULLANILAN MİKTAR"), frame), row, 0);
    boxes->addWidget(adet, row, 1);
    boxes->addWidget(makeLabel(QStringLiteral("ÜRÜN BARKODU"), frame), row, 2);
    boxes->addWidget(barkodokut1, row++, 3);
    boxes->addWidget(Button_XP2, row++, 3);
    boxes->setColumnStretch(1, 1);
    boxes->setColumnStretch(3, 1);
    layout->addLayout(boxes);
    layout->addWidget(makeLabel(QStringLiteral("ÜRETİMDE KULLANILAN ÜRÜNLER"), frame));
    layout->addWidget(satisekrani1, 1);
    auto *buttons = new QHBoxLayout;
    CandyButton *ekle = namedwidgets::touchButton(QStringLiteral("ekle"), QStringLiteral("ÜRETİM REÇETESİ EKLE"), frame,
                                                  kCommandKey);
    CandyButton *iptal = namedwidgets::touchButton(QStringLiteral("iptal"), QStringLiteral("REÇETEYİ İPTAL ET"), frame,
                                                   kCommandKey);
    CandyButton *kapat = namedwidgets::touchButton(QStringLiteral("kapat"), QStringLiteral("&KAPAT"), frame,
                                                   kCommandKey);
    for (CandyButton *button : {ekle, iptal, kapat})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    connect(brkodver, &QAbstractButton::clicked, this, &uretimrecetesi::giveCode);
    // The mode must be the one the constructor registered its target for, or the picked product
    // would not come back to takePick.
    connect(Button_XP2, &QAbstractButton::clicked, this, [] { manuelsat::open(products::pickmode::Recipe); });
    connect(ekle, &QAbstractButton::clicked, this, &uretimrecetesi::saveRecipe);
    connect(iptal, &QAbstractButton::clicked, this, &uretimrecetesi::dropPreparation);
    connect(kapat, &QAbstractButton::clicked, this, &QWidget::hide);
    return frame;
}

// Refills the group choices and the recipe list from the database, then chooses the first recipe,
// or none when the list is empty. It leaves m_lines and the other preparation boxes alone.
void uretimrecetesi::reloadLists()
{
    // The group has to be read before clear(), which empties the edit field too. addItems then
    // makes the first group current, so the kept text is put back last; an empty one becomes the
    // "no group chosen" text.
    const QString group = greubsec->currentText();
    greubsec->clear();
    screenfit::keepChoiceWithinRoom(greubsec);
    greubsec->addItems(products::groups::names(connection::Db()));
    greubsec->setEditText(group.isEmpty() ? recipes::kNoGroupChosen : group);
    QList<QVariantList> rows;
    for (const recipes::RecipeProduct &product : recipes::recipeProducts(connection::Db()))
        rows << QVariantList{product.barkod, product.urun, product.satis.text() + QStringLiteral(" TL")};
    DGCustomer->model()->setRows(rows);
    if (rows.isEmpty())
        chooseRecipe(kNoRecipe, QString());
    else
        chooseRecipe(rows.first().at(0).toString(), rows.first().at(1).toString());
}

// setText sends no textChanged when the text is the same, so the signal is sent by hand in that
// case. Without it a recipe that was just edited and saved under its old code would go on showing
// its former content, and an empty list at the start, "0" over "0", would not clear the grid.
void uretimrecetesi::chooseRecipe(const QString &code, const QString &name)
{
    receteadi->setText(name);
    if (recetekodu->text() == code)
        emit recetekodu->textChanged(code);
    else
        recetekodu->setText(code);
}

// Has to follow each change of m_lines, since both the grid and the production cost are rebuilt
// from it.
void uretimrecetesi::showLines()
{
    QList<QVariantList> rows;
    for (const recipes::RecipeLine &line : std::as_const(m_lines))
        rows << QVariantList{line.barkod, line.urun, QVariant::fromValue(line.miktar)};
    satisekrani1->model()->setRows(rows);
    uretimmaliyeti->setText(recipes::productionCost(m_lines).text());
}

// An empty code means none could be given: the reason is shown and uretimkodu keeps its text.
void uretimrecetesi::giveCode()
{
    const products::OwnCode code = products::takeRecipeCode();
    if (code.code.isEmpty()) {
        warn(code.message);
        return;
    }
    uretimkodu->setText(code.code);
    uretimadi->setFocus();
}

void uretimrecetesi::checkCodeInUse()
{
    // A recipe being edited is left out, as its own code is naturally in use and would be refused.
    if (m_editingNo != 0 || uretimkodu->text().isEmpty() || !recipes::codeInUse(connection::Db(), uretimkodu->text()))
        return;
    msgbox::show(this, QMessageBox::Information, QString(), recipes::kCodeInUse);
    uretimkodu->clear();
    uretimkodu->setFocus();
}

// Adds one line to the preparation from adet and barkodokut1, checking the quantity before the
// product is looked up. The same product entered twice gives two lines; they are not added
// together. After a success the cursor returns to adet, ready for the next quantity and code.
void uretimrecetesi::addIngredient(bool picked)
{
    // The code box is not cleared here. After a pick without a quantity the picked code waits in
    // it: typing 2, then Enter in adet and Enter in barkodokut1, adds the line.
    if (adet->text().isEmpty()) {
        warn(picked ? recipes::kNoQuantityPicked : recipes::kNoQuantity);
        adet->setFocus();
        return;
    }
    const std::optional<Quantity> quantity = figurebox::readQuantity(adet, recipes::kBadQuantity, recipes::kWarningTitle);
    if (!quantity)
        return;
    const std::optional<recipes::RecipeLine> line = recipes::ingredient(connection::Db(), barkodokut1->text(), *quantity);
    // Only the code is cleared, so the quantity stays for the next try. With an empty code box the
    // call ends without a message.
    if (!line) {
        if (!barkodokut1->text().isEmpty())
            warn(recipes::kNotAProduct);
        barkodokut1->clear();
        return;
    }
    m_lines << *line;
    showLines();
    adet->clear();
    barkodokut1->clear();
    adet->setFocus();
}

// The code is put in the box at once, so the queued call needs nothing from `picked`, which may be
// gone by then. Having this form as its context, the call is dropped if the form is destroyed
// first.
void uretimrecetesi::takePick(const products::ProductRow &picked)
{
    barkodokut1->setText(picked.barkod);
    // After the picker has closed, as Enter in the code box would.
    QMetaObject::invokeMethod(this, [this] { addIngredient(true); }, Qt::QueuedConnection);
}

void uretimrecetesi::askRemoveLine(int line)
{
    // Reached when no row is current or the number lies past the end: with 3 lines, 0 to 2 pass,
    // while -1 and 3 only move the cursor to the code box.
    if (line < 0 || line >= m_lines.size()) {
        barkodokut1->setFocus();
        return;
    }
    if (!msgbox::ask(this, QMessageBox::Warning, QString(),
                     m_lines.at(line).urun + QStringLiteral(" ürün listeden çıkartılsın mı  ?  ")))
        return;
    m_lines.removeAt(line);
    showLines();
}

// Returns true only when the recipe was stored. On each failure the boxes, m_lines and m_editingNo
// stay as they are, so the user can correct the entry and save again.
bool uretimrecetesi::saveRecipe()
{
    // m_editingNo tells a new recipe (0) from a stored one, and m_shownPrices carries the sale
    // prices seen at loading. The fields are filled by position, so their order must follow
    // recipes::Recipe.
    recipes::Recipe recipe{m_editingNo,       uretimkodu->text(), uretimadi->text(), greubsec->currentText(),
                           kdvrakam->text(), fiyat->text(),      m_lines,           m_shownPrices};
    if (const std::optional<recipes::RecipeProblem> problem = recipes::checkRecipe(recipe)) {
        if (problem->field == recipes::RecipeField::Price || problem->field == recipes::RecipeField::Vat) {
            // What was typed stays to be mended.
            if (!problem->title.isEmpty())
                msgbox::show(this, QMessageBox::Information, problem->title, problem->message);
            else
                warn(problem->message);
            (problem->field == recipes::RecipeField::Vat ? kdvrakam : fiyat)->setFocus();
        } else {
            // For the other fields the message is enough; the cursor is not moved.
            warn(problem->message);
        }
        return false;
    }
    QString moved;
    const core::Result saved = recipes::saveRecipe(connection::Db(), recipe, &moved);
    // Tested by its text before ok() is looked at, because a code already in use gets its own kind
    // of box and sends the cursor to uretimkodu.
    if (saved.message() == recipes::kCodeInUse) {
        msgbox::show(this, QMessageBox::Information, QString(), saved.message());
        uretimkodu->setFocus();
        return false;
    }
    if (!saved.ok()) {
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("UYARI"), saved.message());
        return false;
    }
    warn(saved.message());
    if (!moved.isEmpty())
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("UYARI"), moved);
    // Clearing comes first: it sets the group text back, and reloadLists then carries that text
    // over instead of the saved recipe's group.
    clearPreparation();
    reloadLists();
    return true;
}

void uretimrecetesi::clearPreparation()
{
    for (QLineEdit *box : std::initializer_list<QLineEdit *>{uretimkodu, uretimadi, adet, barkodokut1, fiyat})
        box->clear();
    greubsec->setEditText(recipes::kNoGroupChosen);
    m_lines.clear();
    showLines();
    setEditing(0);
}

// With 0 the code box and brkodver are open again and the kept prices are empty. The box must be
// locked for any other number because checkCodeInUse does not look at the code then.
void uretimrecetesi::setEditing(qint64 no, const products::pricechange::Shown &shownPrices)
{
    m_editingNo = no;
    m_shownPrices = shownPrices;
    uretimkodu->setReadOnly(no != 0);
    brkodver->setEnabled(no == 0);
}

void uretimrecetesi::deleteRecipe()
{
    // The recipe chosen in the list is the one deleted, whatever code stands in uretimkodu.
    const QString code = recetekodu->text();
    if (code == kNoRecipe) {
        warn(QStringLiteral("Önce reçeet seçin"));
        return;
    }
    if (!msgbox::ask(this, QMessageBox::Warning, QString(), QStringLiteral(" Reçete silinsinmi  ?  ")))
        return;
    const core::Result deleted = recipes::deleteRecipe(connection::Db(), code);
    if (!deleted.ok()) {
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("UYARI"), deleted.message());
        return;
    }
    for (QLineEdit *box : std::initializer_list<QLineEdit *>{uretimkodu, uretimadi, adet})
        box->clear();
    setEditing(0);
    reloadLists();
}

void uretimrecetesi::editRecipe()
{
    // A filled code box is the sign of a recipe in preparation, which loading another would
    // overwrite.
    if (!uretimkodu->text().isEmpty()) {
        warn(QStringLiteral("Önce mevcut reçeteyi iptal edin"));
        return;
    }
    const QString code = recetekodu->text();
    if (code == kNoRecipe) {
        warn(QStringLiteral("Önce reçeet seçin"));
        return;
    }
    if (!msgbox::ask(this, QMessageBox::Warning, QString(), QStringLiteral(" Reçete düzenle ekranına alınsınmı ?  ")))
        return;
    const std::optional<recipes::Recipe> recipe = recipes::loadForEditing(connection::Db(), code);
    // The recipe may have been deleted since the list was read, so the list is read again to match
    // the database.
    if (!recipe) {
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("UYARI"), recipes::kRecipeGone);
        reloadLists();
        return;
    }
    setEditing(recipe->no, recipe->shownPrices);
    uretimkodu->setText(recipe->code);
    uretimadi->setText(recipe->name);
    greubsec->setEditText(recipe->group);
    kdvrakam->setText(recipe->vat);
    fiyat->setText(recipe->price);
    m_lines = recipe->lines;
    showLines();
    barkodokut1->setFocus();
}

// Empties the form only; a stored recipe that was being edited stays in the database as it was.
void uretimrecetesi::dropPreparation()
{
    if (!msgbox::ask(this, QMessageBox::Warning, QString(), QStringLiteral(" Reçete iptal edilsinmi ?  ")))
        return;
    clearPreparation();
    reloadLists();
    uretimkodu->setFocus();
}

// Replaces the VAT in the box, typed or loaded, with that of the chosen group.
void uretimrecetesi::chooseGroup()
{
    kdvrakam->setText(products::groups::vatOf(connection::Db(), greubsec->currentText()));
}

void uretimrecetesi::warn(const QString &text, const QString &title)
{
    msgbox::show(this, QMessageBox::NoIcon, title, text);
}

// Return and the keypad's Enter lead from uretimadi to adet to barkodokut1, where they add the
// ingredient. Returning true keeps the key from the box itself; all other keys go on to
// KeypadEntryForm.
bool uretimrecetesi::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == uretimadi)
                adet->setFocus();
            else if (watched == adet)
                barkodokut1->setFocus();
            else if (watched == barkodokut1)
                addIngredient();
            if (watched == uretimadi || watched == adet || watched == barkodokut1)
                return true;
        }
    }
    return KeypadEntryForm::eventFilter(watched, event);
}
