#pragma once

#include <QList>
#include <QSize>
#include <QSizePolicy>
#include <QString>

#include <functional>
#include <optional>

class CandyButton;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

// Widgets made with the object name screens and tests find them by.
namespace namedwidgets {

// A push button that Enter in a box of the screen does not press.
QPushButton *button(const QString &objectName, const QString &caption, QWidget *parent);

// How a touch button is lettered and sized; the default is a plain button.
struct KeyLook {
    // The caption bold at these points; 0 keeps the button's type.
    int points = 0;
    // The caption shrinks where it would not fit, never cut: from `points`,
    // or from the button's own type where none is given; always scaled.
    bool fitted = false;
    // The least size; 0 leaves that direction to the button.
    QSize least{};
    // Points and least size follow the display (screenfit::scaled).
    bool scaled = false;
    // How the button grows in its layout; unset keeps its own.
    std::optional<QSizePolicy> growth{};

    // The same look with its caption at other points.
    KeyLook withPoints(int other) const
    {
        KeyLook changed = *this;
        changed.points = other;
        return changed;
    }
};

// A key that shows or hides a part of its window (quick choices beside a
// box): the part, in no layout, shows over the window under the key and
// within the window's width, so showing it neither widens the window nor
// moves a key. The key's property "showsPart" lets the screen-fit test
// press every such key.
QPushButton *partKey(const QString &objectName, const QString &caption, QWidget *part, QWidget *parent);

// The program's one maker of touch buttons: the glossy key that never takes
// the focus from the box being typed in. An `index` of 0 or more tells the
// keys of one array apart (the property "index").
CandyButton *touchButton(const QString &objectName, const QString &caption, QWidget *parent, const KeyLook &look = {},
                         int index = -1);

// One key of a screen's table of keys: the member that keeps it (or none),
// its names, its cell in the grid and what a press does (or nothing).
struct GridKey {
    CandyButton **kept = nullptr;
    QString objectName;
    QString caption;
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    std::function<void()> pressed{};
};

// Makes the keys of the table in its order, each a touch button of `parent`
// with one look, puts each in its cell of `grid` and connects its press.
void placeKeys(QWidget *parent, QGridLayout *grid, const KeyLook &look, const QList<GridKey> &keys);

// The picture beside a filter or search box that empties it.
QToolButton *clearButton(const QString &objectName, QLineEdit *box, QWidget *parent);

// A password box showing a star for each character.
QLineEdit *passwordBox(const QString &objectName, QWidget *parent);

// A date picker on today, written "dd.MM.yyyy", with its calendar.
QDateEdit *dateBox(const QString &objectName, QWidget *parent);

}  // namespace namedwidgets
