#pragma once

#include <QString>

#include <functional>

class QWidget;

// The letter keypad of the touch pickers, laid out as a Turkish Q keyboard:
// digits, letters, ",", ".", "*", "/", "@", "<-----", "SİL", "BOŞLUK" and,
// when asked for, "ENTER". Its keys are glossy buttons named "vkCommand1"
// with an `index` property; they never take the focus from the boxes.
namespace letterpad {

inline const QString kEnter = QStringLiteral("ENTER");
inline const QString kSpace = QStringLiteral("BOŞLUK");
inline const QString kClear = QStringLiteral("SİL");
inline const QString kBackspace = QStringLiteral("<-----");

using KeyHandler = std::function<void(const QString &caption)>;

QWidget *build(QWidget *parent, bool withEnter, KeyHandler onKey);

// What a key other than ENTER makes of the text: its caption appended, a
// blank for "BOŞLUK", the last character removed, or nothing for "SİL".
QString typed(const QString &text, const QString &caption);

}  // namespace letterpad
