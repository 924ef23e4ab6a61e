/*
 * A frame in which a product's cost, sale and card prices are changed with a touch keypad,
 * optionally followed by a label print. openFor fills the boxes and remembers the prices it
 * showed; the keypad then types into the box that alnereye selects. changePrices writes the box
 * texts together with the remembered prices, emits productsChanged and closes the frame. The label
 * buttons go through that same write and print after it succeeds. openFor must run first, since it
 * sets the product code and the prices the write relies on.
 */
#include "products/ui/fiyatdegistirmeframe.h"

#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/ui/figurebox.h"
#include "core/ui/anamenu.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/warning.h"
#include "platform/money.h"
#include "products/ports.h"
#include "products/pricechange.h"
#include "products/productrecord.h"
#include "products/ui/touchkeys.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using products::ui::kClearKey;
const QString kZeroPrice = QStringLiteral("0,00");

FigureBox *priceBox(const QString &name, QWidget *parent)
{
    auto *box = new FigureBox(FigureBox::Kind::Money, name, parent);
    box->setText(kZeroPrice);
    return box;
}

// Lets the keys grow in both directions, so they fill their layout cells as the frame is resized;
// withPoints derives the variants with other font sizes.
const namedwidgets::KeyLook kFrameKey{.growth = QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding)};

}  // namespace

// Builds the boxes, the keypad and the command and print buttons, then hides the frame until
// openFor shows it.
fiyatdegistirmeframe::fiyatdegistirmeframe(QWidget *parent)
    : QGroupBox(QStringLiteral("FİYAT DEĞİŞTİRME"), parent)
    , al1(priceBox(QStringLiteral("al1"), this))
    , al2(priceBox(QStringLiteral("al2"), this))
    , al3(priceBox(QStringLiteral("al3"), this))
    , bilgi1(new QLabel(this))
    , bilgi2(new QLabel(this))
{
    setObjectName(QStringLiteral("fiyatdegistirmeframe"));
    setAttribute(Qt::WA_StyledBackground);
    bilgi1->setObjectName(QStringLiteral("bilgi1"));
    bilgi2->setObjectName(QStringLiteral("bilgi2"));
    bilgi2->setWordWrap(true);

    auto *boxes = new QGridLayout;
    boxes->setVerticalSpacing(10);
    boxes->addWidget(bilgi1, 0, 0, 1, 2);
    boxes->addWidget(bilgi2, 1, 0, 1, 2);
    const QList<QPair<QString, FigureBox *>> prices{
        {QStringLiteral("ALIŞ FİYATI"), al1}, {QStringLiteral("SATIŞ FİYATI"), al2}, {QStringLiteral("POS FİYATI"), al3}};
    // Rows 0 and 1 hold the two product labels, so the prices start at row 2 and the third is in
    // row 4. Row 5 takes the spare height and keeps the boxes together at the top.
    for (int row = 0; row < prices.size(); ++row) {
        boxes->addWidget(new QLabel(prices[row].first, this), row + 2, 0);
        boxes->addWidget(prices[row].second, row + 2, 1);
        // The filter notes which box was pressed, and thereby where the keypad types.
        prices[row].second->installEventFilter(this);
    }
    boxes->setRowStretch(prices.size() + 2, 1);

    auto *keypad = new QGridLayout;
    keypad->setSpacing(6);
    // Listed row by row, three to a row: index 10, the "0", lands in row 3, column 1. Changing the
    // order moves the keys.
    const QStringList captions{"7", "8", "9", "4", "5", "6", "1", "2", "3", ",", "0", kClearKey};
    for (int index = 0; index < captions.size(); ++index) {
        CandyButton *key = namedwidgets::touchButton(QStringLiteral("fiyattusu"), captions[index], this,
                                                     kFrameKey.withPoints(24));
        key->setProperty("index", index);
        key->setMinimumSize(90, 70);
        keypad->addWidget(key, index / 3, index % 3);
        // The caption is copied into the handler, because the list of captions is gone once the
        // constructor returns.
        connect(key, &QAbstractButton::clicked, this, [this, caption = captions[index]] { pressKey(caption); });
    }

    auto *satiskalici = namedwidgets::touchButton(QStringLiteral("satiskalici"), QStringLiteral("FİYAT DEĞİŞTİR"), this,
                                                  kFrameKey.withPoints(16));
    auto *vkCommand18 = namedwidgets::touchButton(QStringLiteral("vkCommand18"), QStringLiteral("KAPAT"), this,
                                                  kFrameKey.withPoints(16));
    for (CandyButton *button : {satiskalici, vkCommand18})
        button->setMinimumHeight(64);
    connect(satiskalici, &QAbstractButton::clicked, this, &fiyatdegistirmeframe::changePrices);
    connect(vkCommand18, &QAbstractButton::clicked, this, &fiyatdegistirmeframe::closeFrame);
    auto *commands = new QHBoxLayout;
    commands->addWidget(satiskalici);
    commands->addWidget(vkCommand18);

    using products::PriceChangeLabel;
    const QList<std::tuple<QString, QString, PriceChangeLabel>> prints{
        {QStringLiteral("vkCommand17"), QStringLiteral("FİYAT DEĞİŞTİR FİŞ YAZICIDAN RAF ETİKETİ"),
         PriceChangeLabel::ShelfOnReceiptPrinter},
        {QStringLiteral("vkCommand19"), QStringLiteral("FİYAT DEĞİŞTİR BARKOD YAZICIDAN RAF ETİKETİ"),
         PriceChangeLabel::ShelfOnLabelPrinter},
        {QStringLiteral("vkCommand20"), QStringLiteral("FİYAT DEĞİŞTİR BARKOD YAZDIR"), PriceChangeLabel::Barcode},
        {QStringLiteral("vkCommand21"), QStringLiteral("FİYAT DEĞİŞTİR MİNİ AFİŞ"), PriceChangeLabel::MiniPoster}};
    auto *printRow = new QGridLayout;
    // Two buttons to a row: index 2 goes to row 1, column 0.
    for (int i = 0; i < prints.size(); ++i) {
        const auto &[name, caption, kind] = prints[i];
        CandyButton *button = namedwidgets::touchButton(name, caption, this, kFrameKey.withPoints(11));
        button->setMinimumHeight(56);
        printRow->addWidget(button, i / 2, i % 2);
        // The kind is copied under its own name because a structured binding cannot be captured
        // directly before C++20. The copy also outlives the local list.
        connect(button, &QAbstractButton::clicked, this, [this, kind = kind] { printAfterChange(kind); });
    }

    auto *top = new QHBoxLayout;
    top->addLayout(boxes, 3);
    top->addLayout(keypad, 2);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(16, 8, 16, 16);
    root->setSpacing(12);
    root->addLayout(top, 1);
    root->addLayout(commands);
    root->addLayout(printRow);
    hide();
}

// Replaces the code, the remembered prices and the box texts together, so that nothing of the
// product shown before remains.
void fiyatdegistirmeframe::openFor(const products::Product &product)
{
    urunbarkodu = product.barkod;
    using products::pricechange::Price;
    // Remembers the three prices as they were on opening; changePrices passes them to the write
    // along with the typed texts.
    m_shown = products::pricechange::Shown::of(product, {Price::Cost, Price::Sale, Price::Card});
    al1->setText(product.gelis.plainText());
    al2->setText(product.satis.plainText());
    al3->setText(product.satis2.plainText());
    bilgi1->setText(product.barkod);
    bilgi2->setText(product.urun);
    show();
    raise();
    // The frame does not reset alnereye on opening, so a box pressed last time is selected again;
    // at first that is 2, the sale price.
    if (QLineEdit *box = target())
        box->setFocus();
}

// Turns a mouse press on a box into its number: al1 gives 1, al2 gives 2 and al3 gives 3. The
// order of this list must match the one in target(). The event is then passed on, so the box still
// handles the press.
bool fiyatdegistirmeframe::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const QList<QObject *> boxes{al1, al2, al3};
        alnereye = boxes.indexOf(watched) + 1;
    }
    return QGroupBox::eventFilter(watched, event);
}

// The keypad goes by alnereye rather than by keyboard focus, so a click on a key need not leave
// the focus in the box. Callers check for null or hand the result on.
FigureBox *fiyatdegistirmeframe::target() const
{
    return products::ui::keypadBox({al1, al2, al3}, alnereye);
}

void fiyatdegistirmeframe::pressKey(const QString &caption)
{
    products::ui::pressKey(target(), caption);
}

// Hands the box texts to the write unparsed. If it is refused, its message is shown and the boxes
// keep what was typed, so the user can correct it.
bool fiyatdegistirmeframe::changePrices()
{
    const products::pricechange::Answer answer =
        products::pricechange::write(connection::Db(), urunbarkodu, al1->text(), al2->text(), al3->text(), {}, m_shown);
    if (!answer.result.ok()) {
        msgbox::show(this, QMessageBox::Critical, modulegeneral::ProgramTitle(), answer.result.message());
        return false;
    }
    // A text here is a warning and not a failure: the write has succeeded, and the method goes on
    // to close the frame.
    if (!answer.moved.isEmpty())
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("UYARI"), answer.moved);
    // Emitted before closeFrame, so lists are told to read again before frameClosed hands the
    // cursor back to them.
    emit productsChanged();
    closeFrame();
    return true;
}

// Writes nothing. Texts typed but not written stay in the hidden boxes until the next openFor
// replaces them.
void fiyatdegistirmeframe::closeFrame()
{
    hide();
    emit frameClosed();
}

// Each label button writes the prices first, so the label shows the new ones.
void fiyatdegistirmeframe::printAfterChange(products::PriceChangeLabel kind)
{
    // Checked before the write: where labels cannot be printed, these buttons leave the prices
    // unchanged too.
    if (!products::labels().printsLabels()) {
        mainmenu::showNotReady(this);
        return;
    }
    // Copied because changePrices emits signals before it returns, and a slot that opened the
    // frame for another product would replace urunbarkodu. A refused write prints nothing.
    const QString code = urunbarkodu;
    if (changePrices())
        products::labels().printPriceChangeLabel(kind, code);
}
