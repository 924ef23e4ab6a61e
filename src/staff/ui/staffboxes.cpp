/*
 * Makes the input boxes of the staff screens, gives them shared typing and key rules, and shows
 * messages over a screen. KeyChain is an event filter that turns Enter and the arrow keys into
 * focus moves along a given order of controls. The message functions hand texts to the program's
 * message boxes and return a write's success to the caller.
 */
#include "staff/ui/staffboxes.h"

#include "core/ui/elidedbox.h"
#include "core/result.h"
#include "core/ui/msgbox.h"
#include "core/ui/warning.h"
#include "platform/turkishtext.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

namespace staffboxes {

namespace {

constexpr int kBoxLimit = 100;

class KeyChain : public QObject {
public:
    KeyChain(const QList<QWidget *> &order, QObject *owner) : QObject(owner), m_order(order)
    {
        for (QWidget *widget : m_order)
            widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        const qsizetype at = m_order.indexOf(static_cast<QWidget *>(watched));
        const bool forward = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down;
        if (at < 0 || (!forward && key != Qt::Key_Up))
            return false;
        // While a choice's list is open, the keys belong to that list. With it closed, Up and Down
        // change the control and not the choice.
        if (qobject_cast<QComboBox *>(watched) && static_cast<QComboBox *>(watched)->view()->isVisible())
            return false;
        // The order does not wrap: going forward from the last control stays there, and Up on the
        // first gives next = -1 and is swallowed.
        if (forward && at == m_order.size() - 1) {
            if (auto *button = qobject_cast<QAbstractButton *>(watched); button && key != Qt::Key_Down)
                button->click();
            return true;
        }
        const qsizetype next = forward ? at + 1 : at - 1;
        if (next >= 0)
            m_order.at(next)->setFocus();
        return true;
    }

private:
    // Plain pointers the filter does not own, so the widgets have to live as long as the chain is
    // in use.
    QList<QWidget *> m_order;
};

}  // namespace

QLineEdit *line(const QString &name, QWidget *parent)
{
    // A box of a card that shows its name read-only while the card is edited.
    auto *box = new ElidedBox(parent);
    box->setObjectName(name);
    box->setMaxLength(kBoxLimit);
    return box;
}

QComboBox *choice(const QString &name, bool typed, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(typed);
    if (typed) {
        box->setInsertPolicy(QComboBox::NoInsert);
        box->lineEdit()->setMaxLength(kBoxLimit);
    }
    return box;
}

void keepUpper(QLineEdit *box)
{
    // setText does not raise textEdited, so the replacement below cannot call this again; it does
    // move the cursor to the end, hence the restored position.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString &text) {
        const QString upper = trtext::upperProductName(text);
        if (upper == text)
            return;
        const int cursor = box->cursorPosition();
        box->setText(upper);
        box->setCursorPosition(cursor);
    });
}

QWidget *pair(QWidget *first, QWidget *second, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(first, 1);
    layout->addWidget(second);
    return row;
}

void chainWithKeys(const QList<QWidget *> &order, QObject *owner)
{
    new KeyChain(order, owner);
}

void tell(QWidget *screen, const QString &text)
{
    msgbox::show(screen, QMessageBox::NoIcon, QStringLiteral(" "), text);
}

bool tell(QWidget *screen, const core::Result &outcome)
{
    // hasFailed() picks only the kind of message; callers go by ok() alone.
    if (outcome.hasFailed())
        modulegeneral::ShowWarning(outcome.message(), screen);
    else
        tell(screen, outcome.message());
    return outcome.ok();
}

}  // namespace staffboxes
