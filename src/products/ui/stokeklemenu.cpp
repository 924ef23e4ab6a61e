/*
 * Takes in delivered goods: a product is found by its code, its stock and prices are shown, and
 * the typed figures are saved. A scan and a pick from the search window both end in lookUp, which
 * passes what it finds to showProduct. That fills the boxes, keeps the product in m_product and
 * enables TAMAM, so save needs a successful lookup first. clearScreen puts the form back to
 * waiting for a code.
 */
#include "products/ui/stokeklemenu.h"

#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"
#include "platform/shownquantity.h"
#include "platform/turkishtext.h"
#include "products/picktargets.h"
#include "products/ui/manuelsat.h"
#include "products/ui/touchkeys.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

namespace goodsin = products::goodsin;

}  // namespace

// The boxes and TAMAM are made in the initializer list because buildBoxes and buildKeypad, called
// in the body, only place and connect them.
stokeklemenu::stokeklemenu(QWidget *parent)
    : KeypadEntryForm(QStringLiteral("stokeklemenü"), QStringLiteral("STOK EKLE"), parent)
    , barkod(makeBox(QStringLiteral("barkod")))
    , urun(makeBox(QStringLiteral("urun"), true))
    , stok(makeBox(QStringLiteral("stok"), true))
    , alis(makeFigureBox(FigureBox::Kind::Money, QStringLiteral("alis")))
    , satis(makeFigureBox(FigureBox::Kind::Money, QStringLiteral("satis")))
    , GELEN(makeFigureBox(FigureBox::Kind::Quantity, QStringLiteral("GELEN")))
    , TAMAM(namedwidgets::touchButton(QStringLiteral("TAMAM"), QStringLiteral("&KAYDET"), this, {.points = 14}))
{
    setAttribute(Qt::WA_DeleteOnClose);
    frameBody(QStringLiteral("stokekle"), QStringLiteral("STOK EKLE"), buildBoxes(), buildKeypad());

    barkod->installEventFilter(this);
    // The order numbers the targets from 1: alis 1, satis 2, GELEN 3. showProduct sets nereye by
    // that number, so a change here must be made there too.
    setKeypadTargets({alis, satis, GELEN});
    TAMAM->setEnabled(false);
    markScanning(true);
    products::registerPickTarget(products::pickmode::GoodsIn,
                                 [this](const products::ProductRow &picked) { takePick(picked); });
    resize(940, 540);
}

stokeklemenu::~stokeklemenu()
{
    // The registered callback holds this form's pointer. An empty one replaces it, so a later pick
    // can't call into a deleted form.
    products::registerPickTarget(products::pickmode::GoodsIn, {});
}

stokeklemenu *stokeklemenu::open(QWidget *from)
{
    return screens::show<stokeklemenu>(from);
}

QWidget *stokeklemenu::buildBoxes()
{
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(6);
    CandyButton *Button_XP1 =
        namedwidgets::touchButton(QStringLiteral("Button_XP1"), QStringLiteral("VEYA ÜRÜN ARA"), panel, {.points = 11});
    Button_XP1->setMinimumSize(150, 40);
    // The chosen product does not come back from this call: it arrives through takePick,
    // registered in the constructor for the same GoodsIn mode.
    connect(Button_XP1, &QAbstractButton::clicked, this, [] { manuelsat::open(products::pickmode::GoodsIn); });

    int row = 0;
    grid->addWidget(makeLabel(QStringLiteral("BARKOD OKUTUN"), panel), row, 0);
    grid->addWidget(barkod, row, 1);
    grid->addWidget(Button_XP1, row++, 2);
    const QList<QPair<QString, QLineEdit *>> boxes{{QStringLiteral("ÜRÜN ADI "), urun},
                                                  {QStringLiteral("MEVCUT STOK "), stok},
                                                  {QStringLiteral("ÜRÜN ALIŞ FİYATI"), alis},
                                                  {QStringLiteral("ÜRÜN SATIŞ FİYATI"), satis},
                                                  {QStringLiteral("GELEN ÜRÜN ADEDİ"), GELEN}};
    // Each box spans columns 1 and 2, to end level with the search button beside the code box.
    for (const auto &[label, box] : boxes) {
        grid->addWidget(makeLabel(label, panel), row, 0);
        grid->addWidget(box, row++, 1, 1, 2);
    }
    grid->setColumnStretch(1, 1);
    // row is now 6, one past the last used row, so the spare height gathers below the boxes
    // instead of between them.
    grid->setRowStretch(row, 1);
    return panel;
}

QWidget *stokeklemenu::buildKeypad()
{
    CandyButton *cmdClear = namedwidgets::touchButton(QStringLiteral("cmdClear"), QStringLiteral("EKRANI SİL"), this,
                                                      {.points = 12});
    CandyButton *vkCommand1 = namedwidgets::touchButton(QStringLiteral("vkCommand1"), QStringLiteral("GERİ"), this,
                                                        {.points = 12});
    connect(TAMAM, &QAbstractButton::clicked, this, &stokeklemenu::save);
    connect(cmdClear, &QAbstractButton::clicked, this, &stokeklemenu::clearScreen);
    connect(vkCommand1, &QAbstractButton::clicked, this, &QWidget::close);
    return keypadPanel({TAMAM, cmdClear, vkCommand1});
}

void stokeklemenu::lookUp()
{
    // The code goes to the lookup just as it stands in the box. When nothing is found the message
    // comes first and the whole form is then emptied, so no figures of an earlier product stay on
    // screen.
    const std::optional<goodsin::Found> found = goodsin::lookUp(connection::Db(), barkod->text());
    if (!found) {
        msgbox::show(this, QMessageBox::NoIcon, goodsin::kNotFoundTitle, goodsin::kNotFound);
        clearScreen();
        return;
    }
    showProduct(*found);
}

void stokeklemenu::showProduct(const products::goodsin::Found &found)
{
    // save sends this copy along with the typed texts, so it must be set whenever TAMAM is
    // enabled.
    m_product = found;
    urun->setText(found.urun);
    stok->setText(shownQuantity(found.stok));
    alis->setText(found.gelis.plainText());
    satis->setText(found.satis.plainText());
    // Emptied so that the next scan doesn't add to the code just used.
    barkod->clear();
    TAMAM->setEnabled(true);
    markScanning(false);
    GELEN->setFocus();
    // 3 is GELEN in the setKeypadTargets list: the touch keypad and the keyboard focus both start
    // at the quantity.
    nereye = 3;
}

void stokeklemenu::takePick(const products::ProductRow &picked)
{
    // Only the code is taken from the picked row. The rest is looked up again, so a pick and a
    // scan show the same data.
    barkod->setText(picked.barkod);
    lookUp();
}

void stokeklemenu::save()
{
    // clearScreen leaves m_product set, so the enabled state of TAMAM is what tells that the
    // product is still on screen. Both are checked because save is public and can be called
    // without the button.
    if (!m_product || !TAMAM->isEnabled())
        return;
    const goodsin::Answer answer =
        goodsin::save(connection::Db(), {*m_product, alis->text(), satis->text(), GELEN->text()},
                      QDateTime::currentDateTime());
    // An answer without a message ends here whether it is ok or not, and the form keeps its
    // contents.
    if (answer.result.message().isEmpty())
        return;
    // On a refusal the typed figures stay, and the focus goes to the box the answer names, if it
    // is one of these three.
    if (!answer.result.ok()) {
        msgbox::show(this, QMessageBox::Warning, goodsin::kNotFoundTitle, answer.result.message());
        if (answer.focus == goodsin::Box::Cost)
            alis->setFocus();
        else if (answer.focus == goodsin::Box::Price)
            satis->setFocus();
        else if (answer.focus == goodsin::Box::Received)
            GELEN->setFocus();
        return;
    }
    // Emptied before the message is shown, so TAMAM is already off and the same delivery can't be
    // saved twice.
    clearScreen();
    msgbox::show(this, QMessageBox::NoIcon, goodsin::kSavedTitle, answer.result.message());
    if (!answer.moved.isEmpty())
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("UYARI"), answer.moved);
    open();
    barkod->setFocus();
}

void stokeklemenu::clearScreen()
{
    for (QLineEdit *box : std::initializer_list<QLineEdit *>{barkod, GELEN, stok, urun, alis, satis})
        box->clear();
    TAMAM->setEnabled(false);
    markScanning(true);
    barkod->setFocus();
}

// Marks exactly one of the two boxes. With scanning true, barkod gives true == true and is marked
// while GELEN gives false == true and is not; with false the two swap.
void stokeklemenu::markScanning(bool scanning)
{
    // Red marks the box that waits for input: the code, then the quantity.
    for (QLineEdit *box : std::initializer_list<QLineEdit *>{barkod, GELEN})
        look::mark(box, "scanning", (box == barkod) == scanning);
}

bool stokeklemenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == barkod && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            lookUp();
            // The key is used up here, so Enter in the code box only looks the code up and does
            // nothing further in the form.
            return true;
        }
    }
    return KeypadEntryForm::eventFilter(watched, event);
}
