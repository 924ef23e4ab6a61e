#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// Every top-level screen of the program with what opens it, for the test
// that opens each at every display size the program supports.
namespace everyscreen {

struct Screen {
    QString name;
    // Opens the screen as its user would, or makes it where it is only ever
    // shown modally; gives its window, which the caller deletes.
    std::function<QWidget *()> open;
};

const QList<Screen> &all();

}  // namespace everyscreen
