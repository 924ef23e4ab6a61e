/*
 * Builds the list, captions and letter keypad of a touch picker and turns key presses into text or
 * focus changes. The keypad hands each pressed caption to the handler it was given, and typed()
 * works out the new text from that caption, so the caption strings serve both as labels and as
 * commands. The list gets its own cell painter, which keeps finished text layouts between
 * repaints. Apart from the key table, which is built once, and that per-list store, the functions
 * hold no state of their own.
 */
#include "core/ui/touchpicker.h"

#include "core/glossy/candybutton.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "platform/turkishtext.h"

#include <QApplication>
#include <QGridLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QPainter>
#include <QPair>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

namespace touchpicker {

namespace {

// One key's place on the pad: `index` goes to touchButton, and `span` counts grid columns.
struct Key {
    int index;
    QString caption;
    int row;
    int column;
    int span = 1;
};

// Row and column come from a key's position in the table, so moving an entry moves its key: "Q" is
// first in the second list and lands at row 1, column 0. Each of the four rows holds twelve keys,
// and the bottom row made in letterPad is measured to the same twelve columns.
const QList<Key> &keys()
{
    static const QList<Key> all = [] {
        QList<Key> laidOut;
        const QList<QList<QPair<int, QString>>> rows{
            {{8, "1"}, {10, "2"}, {13, "3"}, {2, "4"}, {7, "5"}, {12, "6"}, {1, "7"}, {3, "8"}, {4, "9"},
             {11, "0"}, {6, "*"}, {5, "/"}},
            {{73, "Q"}, {72, "W"}, {71, "E"}, {70, "R"}, {69, "T"}, {68, "Y"}, {67, "U"}, {66, "I"}, {65, "O"},
             {64, "P"}, {43, "Ğ"}, {40, "Ü"}},
            {{63, "A"}, {45, "S"}, {46, "D"}, {47, "F"}, {48, "G"}, {49, "H"}, {50, "J"}, {59, "K"}, {60, "L"},
             {42, "Ş"}, {41, "İ"}, {14, ","}},
            {{51, "Z"}, {52, "X"}, {53, "C"}, {54, "V"}, {55, "B"}, {56, "N"}, {57, "M"}, {58, "Ö"}, {61, "Ç"},
             {62, "."}, {0, "@"}, {19, kBackspace}}};
        for (int row = 0; row < rows.size(); ++row) {
            for (int column = 0; column < rows[row].size(); ++column)
                laidOut.append({rows[row][column].first, rows[row][column].second, row, column});
        }
        return laidOut;
    }();
    return all;
}

// Keys widen with the pad but do not stretch in height.
const namedwidgets::KeyLook kPadKey{.points = 14,
                                    .least = {56, 52},
                                    .scaled = true,
                                    .growth = QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed)};

// A list cell painted as the style paints it, its text laid out once and
// kept: a list filtered at every keystroke shows many of the same texts
// again (prices, groups, rates), and laying a text out is most of what a
// cell costs; the style lays it out three times a cell.
class ListCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A mark a name leaves open would put its "…" before it.
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        // initStyleOption takes the cell's text from here, so paint() receives it already treated.
        return trtext::withoutOpenDirections(QStyledItemDelegate::displayText(value, locale));
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        // A tick box or a picture moves the text: the style places it.
        if (cell.features & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration)) {
            // The base class gets the untouched `option` and fills in its own copy.
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QWidget *widget = cell.widget;
        const QStyle *style = widget ? widget->style() : QApplication::style();
        const QString text = cell.text;
        // Background, selection and focus as the style draws them.
        cell.text.clear();
        // With the text emptied the style draws everything but the words; `text` was copied
        // beforehand for this reason.
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        if (text.isEmpty())
            return;
        // The style's own side margin for item text, kept so that these cells line up with those
        // the style paints itself. A focus margin of 2 gives 3 on each side, leaving 94 of a 100
        // pixel cell.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect room = cell.rect.adjusted(margin, 0, -margin, 0);
        const QStaticText &laidOut = this->laidOut(text, cell.font, room.width(), cell.textElideMode);
        const QRect placed =
            QStyle::alignedRect(cell.direction, cell.displayAlignment, laidOut.size().toSize(), room);
        // The colour follows the cell's state: disabled first, then inactive when the window is
        // not the active one.
        QPalette::ColorGroup group = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(cell.state & QStyle::State_Active))
            group = QPalette::Inactive;
        painter->save();
        painter->setClipRect(room);
        painter->setFont(cell.font);
        painter->setPen(cell.palette.color(
            group, cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawStaticText(placed.topLeft(), laidOut);
        painter->restore();
    }

private:
    // The returned reference points into the hash and holds only until the next call, which may
    // insert or clear; paint() draws from it at once.
    const QStaticText &laidOut(const QString &text, const QFont &font, int width, Qt::TextElideMode elide) const
    {
        // Bounded: a long day of searches does not grow it without end.
        // A list whose figures are drawn smaller than its names lays out
        // each size once.
        constexpr qsizetype kKept = 4096;
        // Size is levelled to 1 before comparing, so only a change of family, weight or the like
        // empties the store. Reaching kKept empties it as a whole too, before the lookup, so the
        // entry returned is never the one dropped.
        QFont family = font;
        family.setPointSizeF(1);
        if (family != m_font || m_laidOut.size() >= kKept) {
            m_laidOut.clear();
            m_font = family;
        }
        // Size enters the key in quarter points, 10.5 becoming 42. Width belongs there because it
        // decides where the text is cut: a resized column lays its texts out anew.
        const auto key = qMakePair(text, qMakePair(width, qRound(font.pointSizeF() * 4)));
        auto found = m_laidOut.find(key);
        if (found == m_laidOut.end()) {
            // Shortening can cut off the mark that closes a direction, so the result is treated
            // again.
            QStaticText laidOut(trtext::withoutOpenDirections(QFontMetrics(font).elidedText(text, elide, width)));
            // Otherwise a name containing something like "<b>" could be read as rich text.
            laidOut.setTextFormat(Qt::PlainText);
            // The program's line runs left to right whatever letter a name
            // starts with.
            QTextOption leftToRight;
            leftToRight.setTextDirection(Qt::LeftToRight);
            laidOut.setTextOption(leftToRight);
            // Laid out now with the font paint() sets, so that drawing need not do it again.
            laidOut.prepare(QTransform(), font);
            found = m_laidOut.insert(key, laidOut);
        }
        return *found;
    }

    // Mutable because paint() is const yet fills the store.
    mutable QFont m_font;
    mutable QHash<QPair<QString, QPair<int, int>>, QStaticText> m_laidOut;
};

}  // namespace

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("class", QStringLiteral("caption"));
    return label;
}

void setUpList(QTableView *list)
{
    list->setObjectName(QStringLiteral("DGCustomer"));
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAlternatingRowColors(true);
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(screenfit::scaled(36));
    list->horizontalHeader()->setHighlightSections(false);
    // The view does not own its delegate; making the list its parent frees it along with the list.
    list->setItemDelegate(new ListCell(list));
}

// Enter and the arrows only move the focus; the key itself is not passed on to the list. Left is
// not taken, so it stays with the search box.
bool routeSearchKey(QKeyEvent *event, QTableView *list, QWidget *picker)
{
    switch (event->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Up: case Qt::Key_Right: case Qt::Key_Down:
        list->setFocus();
        return true;
    case Qt::Key_Escape:
        picker->close();
        return true;
    default:
        return false;
    }
}

QWidget *letterPad(QWidget *parent, bool withEnter, KeyHandler onKey)
{
    // A copy, so the keys appended below never reach the shared table.
    QList<Key> laidOut = keys();
    laidOut.append({18, kClear, 4, 0, 2});
    // The bottom row fills twelve columns either way: 2 + 7 + 3 with ENTER, 2 + 10 without.
    laidOut.append({44, kSpace, 4, 2, withEnter ? 7 : 10});
    if (withEnter)
        laidOut.append({39, kEnter, 4, 9, 3});

    auto *pad = new QWidget(parent);
    auto *grid = new QGridLayout(pad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    for (const Key &key : laidOut) {
        CandyButton *button = namedwidgets::touchButton(QStringLiteral("vkCommand1"), key.caption, pad, kPadKey,
                                                        key.index);
        grid->addWidget(button, key.row, key.column, 1, key.span);
        // The caption is captured by value, since `key` is gone once the loop ends. ENTER arrives
        // through the same handler, which must pick it out before calling typed(), or the word
        // itself would be appended.
        QObject::connect(button, &CandyButton::clicked, pad, [onKey, caption = key.caption] { onKey(caption); });
    }
    return pad;
}

QString typed(const QString &text, const QString &caption)
{
    if (caption == kClear)
        return QString();
    // On empty text nothing is removed; "ab" becomes "a".
    if (caption == kBackspace)
        return text.chopped(text.isEmpty() ? 0 : 1);
    if (caption == kSpace)
        return text + QLatin1Char(' ');
    return text + caption;
}

}  // namespace touchpicker
