#pragma once

#include "core/ui/figurebox.h"
#include "core/ui/namedwidgets.h"

#include <QList>
#include <QString>

#include <functional>

class QGridLayout;
class QLineEdit;
class QWidget;

// The touch keys of the product screens and the keypads they type with.
namespace products::ui {

inline const QString kClearKey = QStringLiteral("SİL");
// The look of the product editor's command keys.
inline const namedwidgets::KeyLook kEditorKey{.points = 11, .least = {0, 40}};

// The box a keypad target number names, 1 being the first; none outside.
FigureBox *keypadBox(const QList<FigureBox *> &boxes, int number);

// A keypad key for a box: "SİL" empties it, any other key puts the cursor
// there and types its caption at the end, so the box's own change handling
// follows.
void pressKey(FigureBox *box, const QString &caption);

// The figure keypad of twelve touch keys named `keyName`, laid out
// 7 8 9 / 4 5 6 / 1 2 3 / , 0 SİL, each carrying its index ("7" 0, "8" 1,
// "SİL" 2, "0" 3, "," 4, "3" 5, "2" 6, "1" 7, "6" 8, "9" 9, "5" 10,
// "4" 11); a press calls `pressed` with the key's caption.
QGridLayout *figureKeypad(const QString &keyName, QWidget *parent,
                          const std::function<void(const QString &caption)> &pressed);

// The letter keyboard of the product screens, rows as on a Turkish Q
// keyboard: the digits, the letters with Ç Ğ İ Ö Ş Ü, the signs , . / = @,
// "SİL" (index 30), "<-----" (48), "BOŞLUK" (49) and a last key (50) with
// the caption given. Every key is a touch key named `keyName` that carries
// its index; a press calls `pressed`.
inline constexpr int kLastLetterKey = 50;
QWidget *letterKeyboard(const QString &name, const QString &keyName, const QString &lastKey, QWidget *parent,
                        const std::function<void(int index, const QString &caption)> &pressed);
// A key of that keyboard, but the last one, typed into a box: "SİL" empties
// it, "<-----" takes its last character away, "BOŞLUK" adds a blank, any
// other key its caption; the cursor goes to the box's end.
void typeLetter(QLineEdit *box, int index, const QString &caption);

}  // namespace products::ui
