/*
 * Lets the cashier change one sale line in a floating frame and passes each change to the
 * checkout's line-edit functions. open() stores the line's index in m_editedLine and fills the
 * boxes; the keys and buttons then act on that index through the session. m_lineEditMode decides
 * which box the shared keypad types into. Edits and removals that succeed send the new total to
 * the pole display. closeFrame() resets the index and the mode and then emits closed(), so a
 * further change needs a new open().
 */
#include "checkout/ui/lineeditframe.h"

#include "checkout/salepole.h"
#include "checkout/salesession.h"
#include "checkout/ui/touchparts.h"
#include "core/glossy/candybutton.h"
#include "core/ui/elidedlabel.h"
#include "core/ui/anamenu.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/warning.h"
#include "devices/poledisplay.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace checkout::ui {

namespace {
// Twenty buttons fill five rows of four. open() has no button for a 21st variant, so it would not
// be shown.
constexpr int kVariantButtons = 20;
constexpr int kQuantityMode = 1;
constexpr int kPriceMode = 2;
}  // namespace

LineEditFrame::LineEditFrame(SaleSession &session, std::function<Editor()> editor, QWidget *parent)
    : QFrame(parent)
    , m_session(session)
    , m_editor(std::move(editor))
{
    QGridLayout *grid = setUpFloatingFrame(this, QStringLiteral("urunislemleri"), QStringLiteral("SATIŞ DÜZENLE"), 3);
    urununadi = frameDataTitle(QStringLiteral("urununadi"), this);
    grid->addWidget(urununadi, 1, 0, 1, 3);
    adetdegis = numberBox(FigureBox::Kind::Quantity, QStringLiteral("adetdegis"), this, kQuantityBoxLength);
    fiyatdegis = numberBox(FigureBox::Kind::Money, QStringLiteral("fiyatdegis"), this, kAmountBoxLength);
    grid->addWidget(new QLabel(QStringLiteral("ADET"), this), 2, 0);
    grid->addWidget(adetdegis, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("FİYAT"), this), 3, 0);
    grid->addWidget(fiyatdegis, 3, 1, 1, 2);
    hookEvents(adetdegis, [this] { selectBox(kQuantityMode); }, appliedOnEnter());
    hookEvents(fiyatdegis, [this] { selectBox(kPriceMode); }, appliedOnEnter());

    const KeypadKeys keys{{0, QStringLiteral("7")}, {1, QStringLiteral("8")}, {2, QStringLiteral("9")},
                          {3, QStringLiteral("4")}, {4, QStringLiteral("5")}, {5, QStringLiteral("6")},
                          {6, QStringLiteral("1")}, {7, QStringLiteral("2")}, {8, QStringLiteral("3")},
                          {9, QStringLiteral("0")}, {10, QStringLiteral(",")}, {11, kDeleteKey}};
    grid->addLayout(buildKeypad(keys, QStringLiteral("duzenlemetusu"), this, duzenlemetusu,
                                [this](CandyButton *key) {
                                    // The target box is chosen at each press, not when the keypad
                                    // is built, so one keypad serves both boxes.
                                    typeKeyInto(m_lineEditMode == kPriceMode ? fiyatdegis : adetdegis, key->text());
                                }),
                    4, 0, 1, 3);

    auto *variants = new QGridLayout;
    for (int i = 0; i < kVariantButtons; ++i) {
        // The buttons are made once and stay hidden until open() gives them captions. Index 6, for
        // example, lands in row 1, column 2 (6 / 4 and 6 % 4).
        CandyButton *variant = namedwidgets::touchButton(QStringLiteral("urun"), {}, this, kFrameKey, i);
        variant->hide();
        urun << variant;
        variants->addWidget(variant, i / 4, i % 4);
        // The caption is read at the click because open() rewrites it for each line.
        connect(variant, &CandyButton::clicked, this, [this, variant] { addVariant(variant->text()); });
    }
    grid->addLayout(variants, 0, 3, 5, 1);

    satiskalici = namedwidgets::touchButton(QStringLiteral("satiskalici"),
                                            QStringLiteral("SATIŞ FİYATINI KALICI OLARAK DEĞİŞTİR"), this, kFrameKey);
    vkCommand7 = namedwidgets::touchButton(QStringLiteral("vkCommand7"),
                                           QStringLiteral("SATIŞ FİYATINI KALICI OLARAK DEĞİŞTİR VE ETİKET YAZDIR"),
                                           this, kFrameKey);
    urunsil = namedwidgets::touchButton(QStringLiteral("urunsil"), QStringLiteral("LİSTEDEN SİL"), this, kFrameKey);
    urunislemlerikapat = namedwidgets::touchButton(QStringLiteral("urunislemlerikapat"), QStringLiteral("KAPAT"), this,
                                                   kFrameKey);
    grid->addWidget(satiskalici, 5, 0, 1, 4);
    grid->addWidget(vkCommand7, 6, 0, 1, 4);
    grid->addWidget(urunsil, 7, 0, 1, 2);
    grid->addWidget(urunislemlerikapat, 7, 2, 1, 2);
    connect(satiskalici, &CandyButton::clicked, this, [this] { changePriceForGood(false); });
    connect(vkCommand7, &CandyButton::clicked, this, [this] { changePriceForGood(true); });
    connect(urunsil, &CandyButton::clicked, this, &LineEditFrame::removeEditedLine);
    connect(urunislemlerikapat, &CandyButton::clicked, this, &LineEditFrame::applyEdit);
}

// Enter in a box applies the edit, as KAPAT does.
std::function<bool(QKeyEvent *)> LineEditFrame::appliedOnEnter()
{
    return [this](QKeyEvent *event) {
        // Key_Return is the main Enter key and Key_Enter the one on the numeric pad, so both are
        // tested.
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
            return false;
        applyEdit();
        return true;
    };
}

void LineEditFrame::open(int line, bool askPrice, const QPoint &at)
{
    // An index outside the sale leaves the frame as it was, and m_editedLine keeps its value.
    if (line < 0 || line >= m_session.lineCount())
        return;
    const SaleLine &saleLine = m_session.line(line);
    m_editedLine = line;
    urununadi->setText(saleLine.name);
    adetdegis->clear();
    // A price that is asked for starts from an empty box. Otherwise the current unit price stands
    // there and is passed along even if only the quantity is edited.
    fiyatdegis->setText(askPrice ? QString() : saleLine.unitPrice.text());
    // Empty entries are dropped, so "S,,M" gives two variants and the third button onwards is
    // hidden. Past the end value(i) gives an empty string, which also wipes captions left from the
    // line edited before.
    const QStringList variants = saleLine.variants.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int i = 0; i < urun.size(); ++i) {
        urun[i]->setText(variants.value(i).trimmed());
        urun[i]->setVisible(i < variants.size());
    }
    showFrameAt(this, at);
    // Mode and focus are set to the same box, so that the keypad and a real keyboard type into one
    // place.
    m_lineEditMode = askPrice ? kPriceMode : kQuantityMode;
    (askPrice ? fiyatdegis : adetdegis)->setFocus();
}

void LineEditFrame::selectBox(int mode)
{
    // The range is checked before line() is called because m_editedLine is -1 while no line is
    // open. On a refusal neither box is cleared.
    if (mode == kPriceMode && m_editedLine >= 0 && m_editedLine < m_session.lineCount()
        && !mayChangePriceOf(m_session.line(m_editedLine))) {
        modulegeneral::ShowWarning(kNoPricePermission, this);
        m_lineEditMode = kQuantityMode;
        adetdegis->setFocus();
        return;
    }
    m_lineEditMode = mode;
    QLineEdit *box = mode == kPriceMode ? fiyatdegis : adetdegis;
    // Choosing a box empties it, so new digits do not get appended to the price that open() put
    // there.
    box->clear();
    box->setFocus();
}

void LineEditFrame::applyEdit()
{
    QString removal;
    const core::Result result =
        applyLineEdit(m_session, m_editor(), m_editedLine, adetdegis->text(), fiyatdegis->text(), &removal);
    // Only a failure with a message keeps the frame open for another try; one without a message
    // falls through to closeFrame().
    if (!result.ok() && !result.message().isEmpty()) {
        modulegeneral::ShowWarning(result.message(), this);
        // For kPriceNotNumber the box is wiped; after any other refusal the line's own unit price
        // is put back.
        if (result.message() == kPriceNotNumber)
            fiyatdegis->clear();
        else
            fiyatdegis->setText(m_session.line(m_editedLine).unitPrice.text());
        fiyatdegis->setFocus();
        return;
    }
    // This sets m_editedLine to -1, so whatever needs the line's index has to come before it. The
    // totals belong to the session and can still be read.
    closeFrame(false);
    if (!removal.isEmpty()) {
        emit feedLine(removal);
        pole::showLineRemoved(m_session.totals().net, ::devices::pole::kLineChangeDelayMs);
    } else if (result.ok()) {
        pole::showAmountToPay(m_session.totals().net, ::devices::pole::kDelayMs);
    }
}

void LineEditFrame::changePriceForGood(bool printLabel)
{
    // The function object is tested before it is called, since calling an empty std::function
    // throws.
    if (printLabel && !(m_labelScreen && m_labelScreen())) {
        mainmenu::showNotReady(this);
        return;
    }
    // One copy of the index serves the change and the barcode lookup, so the lookup does not
    // depend on m_editedLine staying the same in between.
    const int line = m_editedLine;
    const core::Result result =
        checkout::changePriceForGood(m_session, m_editor(), line, adetdegis->text(), fiyatdegis->text());
    // A message is shown after a success too; only a failure keeps the frame open.
    if (!result.message().isEmpty())
        modulegeneral::ShowWarning(result.message(), this);
    if (!result.ok())
        return;
    if (printLabel)
        emit quickLabelRequested(m_session.line(line).barcode.trimmed());
    closeFrame(false);
    pole::showAmountToPay(m_session.totals().net, ::devices::pole::kDelayMs);
}

void LineEditFrame::addVariant(const QString &variant)
{
    const core::Result result = checkout::addVariant(m_session, m_editor(), m_editedLine, variant);
    if (!result.ok() && !result.message().isEmpty())
        modulegeneral::ShowWarning(result.message(), this);
    // The frame closes whether or not the variant was added.
    closeFrame(false);
}

void LineEditFrame::removeEditedLine()
{
    QString line;
    const core::Result result = removeLine(m_session, m_editor(), m_editedLine, &line);
    // A refusal with a message leaves the frame open. One without a message closes it, but feeds
    // no line and leaves the pole display alone.
    if (!result.ok() && !result.message().isEmpty()) {
        modulegeneral::ShowWarning(result.message(), this);
        emit barcodeFocusRequested();
        return;
    }
    if (result.ok()) {
        emit feedLine(line);
        pole::showLineRemoved(m_session.totals().net, ::devices::pole::kLineChangeDelayMs);
    }
    closeFrame(true);
}

// The state is reset before the signal goes out, so a receiver that calls open() at once does not
// have its new index overwritten.
void LineEditFrame::closeFrame(bool clearQuantityBox)
{
    hide();
    m_editedLine = -1;
    m_lineEditMode = kQuantityMode;
    emit closed(clearQuantityBox);
}

}  // namespace checkout::ui
