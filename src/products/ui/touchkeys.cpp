/*
 * Builds the two touch keyboards, one for figures and one for letters, and applies their keys to a
 * text box. The builders know nothing of the target: each click calls the caller's pressed
 * function, which can pass the key on to pressKey or typeLetter. Letter keys are told apart by
 * index, since the captions of some, such as the space bar, are not what they type.
 */
#include "products/ui/touchkeys.h"

#include "core/glossy/candybutton.h"
#include "core/ui/figurebox.h"
#include "core/ui/namedwidgets.h"

#include <QGridLayout>
#include <QLineEdit>

namespace products::ui {

namespace {

// These must match the entries in letterRows. The clear key has 30, in the middle of the letters,
// which is why K is 29 and L is 31.
constexpr int kClearIndex = 30;
constexpr int kBackspaceIndex = 48;
constexpr int kSpaceIndex = 49;

struct LetterKey {
    int index;
    QString caption;
};

// The letter keys by index, row by row.
const QList<QList<LetterKey>> &letterRows()
{
    // Built on the first call and then shared. The last entry has no caption of its own:
    // letterKeyboard puts the caller's lastKey there.
    static const QList<QList<LetterKey>> rows{
        {{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "5"}, {6, "6"}, {7, "7"}, {8, "8"}, {9, "9"}, {0, "0"},
         {kBackspaceIndex, "<-----"}},
        {{10, "Q"}, {11, "W"}, {12, "E"}, {13, "R"}, {14, "T"}, {15, "Y"}, {16, "U"}, {17, "I"}, {18, "O"},
         {19, "P"}, {20, "Ğ"}, {21, "Ü"}},
        {{22, "A"}, {23, "S"}, {24, "D"}, {25, "F"}, {26, "G"}, {27, "H"}, {28, "J"}, {29, "K"}, {31, "L"},
         {32, "Ş"}, {33, "İ"}, {kClearIndex, kClearKey}},
        {{34, "Z"}, {35, "X"}, {36, "C"}, {37, "V"}, {38, "B"}, {39, "N"}, {40, "M"}, {41, "Ö"}, {42, "Ç"},
         {43, ","}, {44, "."}, {45, "/"}},
        {{46, "="}, {47, "@"}, {kSpaceIndex, "BOŞLUK"}, {kLastLetterKey, {}}}};
    return rows;
}

// The figure keypad's captions by key index, and where each stands.
const QStringList &figureCaptions()
{
    // Paired by index with figurePlaces, so both lists must keep the same length and order. Index
    // 5 is "3" and its place {2, 2} is the third column of the third row.
    static const QStringList captions{"7", "8", kClearKey, "0", ",", "3", "2", "1", "6", "9", "5", "4"};
    return captions;
}

const QList<QPoint> &figurePlaces()
{
    static const QList<QPoint> places{{0, 0}, {1, 0}, {2, 3}, {1, 3}, {0, 3}, {2, 2},
                                      {1, 2}, {0, 2}, {2, 1}, {2, 0}, {1, 1}, {0, 1}};
    return places;
}

}  // namespace

// The keys belong to parent, but the layout returned is not yet set on anything: the caller has to
// place it.
QGridLayout *figureKeypad(const QString &keyName, QWidget *parent,
                          const std::function<void(const QString &caption)> &pressed)
{
    auto *keys = new QGridLayout;
    keys->setSpacing(4);
    for (int index = 0; index < figureCaptions().size(); ++index) {
        const QString caption = figureCaptions().at(index);
        CandyButton *key = namedwidgets::touchButton(keyName, caption, parent, {.points = 18});
        key->setProperty("index", index);
        key->setMinimumSize(70, 56);
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The points hold column and row as x and y, while addWidget takes the row first, hence y
        // before x.
        keys->addWidget(key, figurePlaces().at(index).y(), figurePlaces().at(index).x());
        // The function and the caption are copied into the lambda, because both are gone from here
        // by the time a key is pressed.
        QObject::connect(key, &QAbstractButton::clicked, parent, [pressed, caption] { pressed(caption); });
    }
    return keys;
}

FigureBox *keypadBox(const QList<FigureBox *> &boxes, int number)
{
    // Numbers start at 1: with three boxes, 3 gives the last one, and 0 or 4 gives null, which
    // pressKey ignores.
    return number >= 1 && number <= boxes.size() ? boxes.at(number - 1) : nullptr;
}

void pressKey(FigureBox *box, const QString &caption)
{
    if (!box)
        return;
    // The clear key leaves the focus where it is; the other keys move it to the box they type
    // into.
    if (caption != kClearKey)
        box->setFocus();
    box->typeKey(caption);
}

QWidget *letterKeyboard(const QString &name, const QString &keyName, const QString &lastKey, QWidget *parent,
                        const std::function<void(int index, const QString &caption)> &pressed)
{
    auto *frame = new QWidget(parent);
    frame->setObjectName(name);
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setProperty("class", QStringLiteral("keyframe"));
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(4);
    for (int row = 0; row < letterRows().size(); ++row) {
        int column = 0;
        for (const LetterKey &key : letterRows().at(row)) {
            const QString caption = key.index == kLastLetterKey ? lastKey : key.caption;
            // The space bar takes 8 columns, other captions longer than one character 2, the rest
            // 1. The first row is thus ten digits and "<-----", 12 columns, the same as the twelve
            // single keys of the second.
            const int span = key.index == kSpaceIndex ? 8 : (caption.size() > 1 ? 2 : 1);
            CandyButton *button = namedwidgets::touchButton(keyName, caption, frame, {.points = 14});
            button->setProperty("index", key.index);
            button->setMinimumSize(50, 46);
            grid->addWidget(button, row, column, 1, span);
            column += span;
            QObject::connect(button, &QAbstractButton::clicked, frame,
                             [pressed, index = key.index, caption] { pressed(index, caption); });
        }
    }
    return frame;
}

// Each key works at the end of the text, wherever the cursor was. The caller's last key has no
// case of its own here, so its caption would be typed if it were passed on.
void typeLetter(QLineEdit *box, int index, const QString &caption)
{
    box->setFocus();
    if (index == kClearIndex)
        box->clear();
    else if (index == kBackspaceIndex)
        box->setText(box->text().chopped(std::min<qsizetype>(1, box->text().size())));
    else
        box->setText(box->text() + (index == kSpaceIndex ? QStringLiteral(" ") : caption));
    // Puts the cursor after the last character without selecting anything, so typing on a real
    // keyboard carries on from there.
    box->end(false);
}

}  // namespace products::ui
