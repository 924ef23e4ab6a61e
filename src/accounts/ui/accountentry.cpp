/*
 * Provides the common frame of an entry window: factories for its boxes, a row layout, and the
 * handling of focus, keyboard and messages. A derived screen makes its boxes, places them with
 * addRow and then calls build, which stores the keyboard list and the first box. The two event
 * handlers work from those stored members, so until build has run they do nothing beyond the base
 * class.
 */
#include "accounts/ui/accountentry.h"

#include "core/controls/klavyeyeni.h"
#include "core/ui/figurebox.h"
#include "core/ui/msgbox.h"
#include "core/ui/warning.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

AccountEntryForm::AccountEntryForm(const QString &objectName, const QString &title, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(objectName);
    setWindowTitle(title);
    // The window deletes itself when closed, so it has to be created with new, and pointers to it
    // end with the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
}

QLineEdit *AccountEntryForm::makeBox(const QString &name, int maxLength, const QString &text)
{
    auto *box = new QLineEdit(text, this);
    box->setObjectName(name);
    // Applied after the initial text, so a longer one is cut: 60 characters with a limit of 50
    // leave 50.
    box->setMaxLength(maxLength);
    return box;
}

FigureBox *AccountEntryForm::makeAmountBox(const QString &name, const QString &text)
{
    auto *box = new FigureBox(FigureBox::Kind::Money, name, this);
    box->setText(text);
    return box;
}

void AccountEntryForm::addRow(QGridLayout *grid, int row, const QString &caption, QWidget *box, const QString &unit,
                              const QString &example)
{
    // The grid must already be installed on a widget, which becomes the parent of the labels.
    QWidget *frame = grid->parentWidget();
    grid->addWidget(new QLabel(caption, frame), row, 0);
    // Without a unit the box spans columns 1 to 3, and an example passed along is not shown.
    if (unit.isEmpty()) {
        grid->addWidget(box, row, 1, 1, 3);
        return;
    }
    grid->addWidget(box, row, 1);
    grid->addWidget(new QLabel(unit, frame), row, 2);
    if (!example.isEmpty()) {
        auto *hint = new QLabel(example, frame);
        hint->setProperty("hint", true);
        grid->addWidget(hint, row, 3);
    }
}

void AccountEntryForm::build(QWidget *boxes, QWidget *buttons, const QList<KeyboardBox> &keyboard, QLineEdit *first)
{
    m_keyboard = keyboard;
    m_first = first;
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(10, 10, 10, 10);
    root->addWidget(boxes);
    root->addWidget(buttons);

    // Boxes are looked up by object name among the children of this form, so the names in the list
    // must match those given to makeBox. An entry without a matching box is skipped here.
    for (const KeyboardBox &box : keyboard) {
        if (auto *target = findChild<QLineEdit *>(box.box))
            target->installEventFilter(this);
    }
    klavyeyeni::RegisterBoxes(this, keyboard);
    // The screen opens at the top left corner of the desktop.
    if (QScreen *shownOn = screen())
        move(shownOn->availableGeometry().topLeft());
}

bool AccountEntryForm::tell(const core::Result &result)
{
    if (result.hasFailed())
        modulegeneral::ShowWarning(result.message(), this);
    else
        msgbox::show(this, QMessageBox::Information, result.title(), result.message());
    return result.ok();
}

bool AccountEntryForm::event(QEvent *event)
{
    // m_first is null until build has run, and events can arrive before that.
    if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) && m_first)
        m_first->setFocus();
    return QWidget::event(event);
}

bool AccountEntryForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (const KeyboardBox &box : std::as_const(m_keyboard)) {
            // The code is copied into the timer's lambda, and with `this` as context the call is
            // dropped if the form is destroyed first. The press itself goes on to the box, which
            // still places its cursor.
            if (watched->objectName() == box.box) {
                // After the press is handled, so the keyboard's own loop
                // does not run inside it.
                QTimer::singleShot(0, this, [this, code = box.code] { klavyeyeni::ShowFor(code, this); });
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
