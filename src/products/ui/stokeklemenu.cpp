#include "products/ui/stokeklemenu.h"

#include "checkout/picktargets.h"
#include "checkout/ui/manuelsat.h"
#include "core/connection.h"
#include "core/glossy/candybutton.h"
#include "core/ui/msgbox.h"
#include "core/ui/screens.h"
#include "products/ui/touchkeys.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace {

namespace goodsin = products::goodsin;

const QString kFigures = QStringLiteral(",0123456789");

QLineEdit *makeBox(const QString &name, QWidget *parent, bool readOnly = false)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(50);
    box->setReadOnly(readOnly);
    return box;
}

QLabel *makeLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("class", QStringLiteral("caption"));
    return label;
}

const char *const kStyle = R"(
stokeklemenu { background: #e7edf5; }
QGroupBox#stokekle { background: #f8fafc; border: 2px solid #1d3557; border-radius: 8px; margin-top: 24px;
                     font-size: 14pt; font-weight: bold; color: #1d3557; }
QGroupBox#stokekle::title { subcontrol-origin: margin; subcontrol-position: top center; padding: 0 10px; }
QLabel.caption { font-size: 11pt; font-weight: bold; color: #1d3557; }
QLineEdit { font-size: 14pt; padding: 3px; min-height: 32px; }
QLineEdit[readOnly="true"] { background: #eef2f7; }
QLineEdit[scanning="true"] { background: #ffd6d6; }
)";

}  // namespace

stokeklemenu::stokeklemenu(QWidget *parent)
    : QWidget(parent)
    , barkod(makeBox(QStringLiteral("barkod"), this))
    , urun(makeBox(QStringLiteral("urun"), this, true))
    , stok(makeBox(QStringLiteral("stok"), this, true))
    , alis(makeBox(QStringLiteral("alis"), this))
    , satis(makeBox(QStringLiteral("satis"), this))
    , GELEN(makeBox(QStringLiteral("GELEN"), this))
    , TAMAM(products::ui::touchKey(QStringLiteral("TAMAM"), QStringLiteral("&KAYDET"), this, 14))
{
    setObjectName(QStringLiteral("stokeklemenü"));
    setWindowTitle(QStringLiteral("STOK EKLE"));
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QLatin1String(kStyle));

    auto *frame = new QGroupBox(QStringLiteral("STOK EKLE"), this);
    frame->setObjectName(QStringLiteral("stokekle"));
    auto *body = new QHBoxLayout(frame);
    body->addWidget(buildBoxes(), 3);
    body->addWidget(buildKeypad(), 2);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 6, 8, 8);
    root->addWidget(frame);

    for (QLineEdit *box : {barkod, alis, satis, GELEN})
        box->installEventFilter(this);
    TAMAM->setEnabled(false);
    markScanning(true);
    checkout::registerPickTarget(checkout::pickmode::GoodsIn,
                                 [this](const checkout::ProductRow &picked) { takePick(picked); });
    resize(940, 540);
}

stokeklemenu::~stokeklemenu()
{
    checkout::registerPickTarget(checkout::pickmode::GoodsIn, {});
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
        products::ui::touchKey(QStringLiteral("Button_XP1"), QStringLiteral("VEYA ÜRÜN ARA"), panel, 11);
    Button_XP1->setMinimumSize(150, 40);
    connect(Button_XP1, &QAbstractButton::clicked, this, [] { manuelsat::open(checkout::pickmode::GoodsIn); });

    int row = 0;
    grid->addWidget(makeLabel(QStringLiteral("BARKOD OKUTUN"), panel), row, 0);
    grid->addWidget(barkod, row, 1);
    grid->addWidget(Button_XP1, row++, 2);
    const QList<QPair<QString, QLineEdit *>> boxes{{QStringLiteral("ÜRÜN ADI "), urun},
                                                  {QStringLiteral("MEVCUT STOK "), stok},
                                                  {QStringLiteral("ÜRÜN ALIŞ FİYATI"), alis},
                                                  {QStringLiteral("ÜRÜN SATIŞ FİYATI"), satis},
                                                  {QStringLiteral("GELEN ÜRÜN ADEDİ"), GELEN}};
    for (const auto &[label, box] : boxes) {
        grid->addWidget(makeLabel(label, panel), row, 0);
        grid->addWidget(box, row++, 1, 1, 2);
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);
    return panel;
}

QWidget *stokeklemenu::buildKeypad()
{
    auto *panel = new QWidget(this);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(products::ui::figureKeypad(QStringLiteral("bununamayanurunfiyat"), panel,
                                                 [this](const QString &caption) { pressKey(caption); }),
                      1);
    CandyButton *cmdClear = products::ui::touchKey(QStringLiteral("cmdClear"), QStringLiteral("EKRANI SİL"), panel, 12);
    CandyButton *vkCommand1 = products::ui::touchKey(QStringLiteral("vkCommand1"), QStringLiteral("GERİ"), panel, 12);
    auto *buttons = new QHBoxLayout;
    for (CandyButton *button : {TAMAM, cmdClear, vkCommand1}) {
        button->setMinimumHeight(56);
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    connect(TAMAM, &QAbstractButton::clicked, this, &stokeklemenu::save);
    connect(cmdClear, &QAbstractButton::clicked, this, &stokeklemenu::clearScreen);
    connect(vkCommand1, &QAbstractButton::clicked, this, &QWidget::close);
    return panel;
}

void stokeklemenu::lookUp()
{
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
    m_product = found;
    urun->setText(found.urun);
    stok->setText(found.stok.text());
    alis->setText(found.gelis.plainText());
    satis->setText(found.satis.plainText());
    barkod->clear();
    TAMAM->setEnabled(true);
    markScanning(false);
    GELEN->setFocus();
    nereye = 3;
}

void stokeklemenu::takePick(const checkout::ProductRow &picked)
{
    barkod->setText(picked.barkod);
    lookUp();
}

void stokeklemenu::save()
{
    if (!m_product || !TAMAM->isEnabled())
        return;
    const goodsin::Outcome outcome =
        goodsin::save(connection::Db(), {*m_product, alis->text(), satis->text(), GELEN->text()},
                      QDateTime::currentDateTime());
    if (outcome.status == goodsin::Outcome::Status::NothingToSave)
        return;
    if (!outcome.saved()) {
        msgbox::show(this, QMessageBox::Warning, goodsin::kNotFoundTitle, outcome.message);
        if (outcome.focus == goodsin::Outcome::Box::Cost)
            alis->setFocus();
        else if (outcome.focus == goodsin::Outcome::Box::Price)
            satis->setFocus();
        else if (outcome.focus == goodsin::Outcome::Box::Received)
            GELEN->setFocus();
        return;
    }
    clearScreen();
    msgbox::show(this, QMessageBox::NoIcon, goodsin::kSavedTitle, outcome.message);
    open();
    barkod->setFocus();
}

void stokeklemenu::clearScreen()
{
    for (QLineEdit *box : {barkod, GELEN, stok, urun, alis, satis})
        box->clear();
    TAMAM->setEnabled(false);
    markScanning(true);
    barkod->setFocus();
}

void stokeklemenu::markScanning(bool scanning)
{
    // Red marks the box that waits for input: the code, then the quantity.
    for (QLineEdit *box : {barkod, GELEN}) {
        box->setProperty("scanning", (box == barkod) == scanning);
        box->style()->unpolish(box);
        box->style()->polish(box);
    }
}

void stokeklemenu::pressKey(const QString &caption)
{
    products::ui::pressKey(products::ui::keypadBox({alis, satis, GELEN}, nereye), caption);
}

bool stokeklemenu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const QHash<QObject *, int> targets{{alis, 1}, {satis, 2}, {GELEN, 3}};
        nereye = targets.value(watched, nereye);
    } else if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == barkod && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            lookUp();
            return true;
        }
        const QString text = key->text();
        if (watched != barkod && !text.isEmpty() && text.at(0).isPrint() && !kFigures.contains(text))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
