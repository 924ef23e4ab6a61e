#pragma once

#include <QString>

class CandyButton;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

// Widgets made with the object name screens and tests find them by.
namespace namedwidgets {

// A push button that Enter in a box of the screen does not press.
QPushButton *button(const QString &objectName, const QString &caption, QWidget *parent);

// A touch button that never takes the focus from the box being typed in;
// its caption bold at `boldPoints` where given.
CandyButton *touchButton(const QString &objectName, const QString &caption, QWidget *parent, int boldPoints = 0);

// The picture beside a filter or search box that empties it.
QToolButton *clearButton(const QString &objectName, QLineEdit *box, QWidget *parent);

// A password box showing a star for each character.
QLineEdit *passwordBox(const QString &objectName, QWidget *parent);

// A date picker on today, written "dd.MM.yyyy", with its calendar.
QDateEdit *dateBox(const QString &objectName, QWidget *parent);

}  // namespace namedwidgets
