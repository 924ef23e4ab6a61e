#pragma once

#include <QString>

#include <functional>

class QKeyEvent;
class QLabel;
class QTableView;
class QWidget;

// What the touch pickers (products, customers) share: their list, the keys
// of their search boxes and their letter keypad; their look is the
// program's "picker" rules (look::use).
namespace touchpicker {

// A caption over a search box.
QLabel *caption(const QString &text, QWidget *parent);

// The picker's list: whole rows, one at a time, nothing edited, rows tall
// enough for a finger.
void setUpList(QTableView *list);

// A key pressed in a search box: Enter and the arrows go to the list,
// Escape closes the picker. True when the key was taken.
bool routeSearchKey(QKeyEvent *event, QTableView *list, QWidget *picker);

// The letter keypad, laid out as a Turkish Q keyboard: digits, letters,
// ",", ".", "*", "/", "@", "<-----", "SİL", "BOŞLUK" and, when asked for,
// "ENTER". Its keys are glossy buttons named "vkCommand1" with an `index`
// property; they never take the focus from the boxes.

inline const QString kEnter = QStringLiteral("ENTER");
inline const QString kSpace = QStringLiteral("BOŞLUK");
inline const QString kClear = QStringLiteral("SİL");
inline const QString kBackspace = QStringLiteral("<-----");

using KeyHandler = std::function<void(const QString &caption)>;

QWidget *letterPad(QWidget *parent, bool withEnter, KeyHandler onKey);

// What a key other than ENTER makes of the text: its caption appended, a
// blank for "BOŞLUK", the last character removed, or nothing for "SİL".
QString typed(const QString &text, const QString &caption);

}  // namespace touchpicker
