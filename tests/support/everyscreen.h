#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// Every top-level screen of the program with what opens it, for the tests
// that open each on every display size the program supports.
namespace everyscreen {

struct Screen {
    QString name;
    // Opens the screen the way the program does (its own opener, or the
    // button that opens it) and gives the window it showed. A screen the
    // program shows modally is open only while `open` runs: it gives nothing.
    std::function<QWidget *()> open;
    bool modal = false;
    // What the user then does in the open window (looks a product up,
    // chooses a record): the state it is measured in. None: as it opened.
    std::function<void(QWidget *)> state{};
    // How the user answers the questions the state brings up, in turn: Yes
    // or Ok once they run out.
    QList<QMessageBox::StandardButton> answers{};
};

// The screens by family; all() is every one of them.
const QList<Screen> &saleScreens();     // the sales screen, what opens over it, orders, tables, deliveries
const QList<Screen> &accountScreens();  // customers, suppliers, their orders, purchase invoices
const QList<Screen> &stockScreens();    // products, stock, counts, labels, prices
const QList<Screen> &officeScreens();   // the till's cash, the day-end, reports, staff
const QList<Screen> &systemScreens();   // main menu, sign-in, users, settings, devices, report designer
const QList<Screen> &all();

// Where a box stands, for a failure: its window and its name, or its parent's.
QString placeOf(const QWidget *box);

// Every list of the window has read its rows: what it shows is what the
// user reads.
bool listsRead(const QWidget *window);

// Opens the screen and hands its window to `visit` while it is open: a
// modal one from inside its own loop, closed afterwards unless `visit`
// closed it; one that is not modal deleted afterwards, that the next test
// makes it anew.
void whileOpen(const Screen &screen, const std::function<void(QWidget *)> &visit);

}  // namespace everyscreen
