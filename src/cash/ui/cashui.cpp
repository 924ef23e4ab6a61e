/*
 * Makes the small widgets the cash screens share and shows the result of a booking. Each widget
 * gets the parent passed in, which then owns it as Qt parents do, so callers need not delete it.
 * tell returns whether the booking was done, and callers use that to decide whether to clear their
 * input.
 */
#include "cash/ui/cashui.h"

#include "core/ui/elidedbox.h"
#include "core/currentuser.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace cash::ui {

QLineEdit *box(const QString &name, QWidget *parent)
{
    auto *created = new QLineEdit(parent);
    created->setObjectName(name);
    return created;
}

QLineEdit *figureBox(const QString &name, QWidget *parent)
{
    ElidedBox *created = ElidedBox::shown(name, parent);
    created->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    created->setMinimumWidth(90);
    return created;
}

QGroupBox *panel(const QString &name, const QString &caption, QWidget *parent)
{
    auto *created = new QGroupBox(caption, parent);
    created->setObjectName(name);
    return created;
}

QLabel *label(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}

QString userName()
{
    return signin::currentUser().CurrentUserName();
}

bool tell(QWidget *parent, const core::Result &outcome, const QString &title)
{
    if (!outcome.message().isEmpty()) {
        // A failure gets the warning icon; a refusal keeps the information icon but takes the
        // title "Dikkat" instead of the caller's.
        const QMessageBox::Icon icon = outcome.hasFailed() ? QMessageBox::Warning
                                                                                  : QMessageBox::Information;
        msgbox::show(parent, icon, outcome.wasRefused() ? QStringLiteral("Dikkat") : title,
                     outcome.message());
    }
    // An outcome without a message shows nothing, yet its result still reaches the caller.
    return outcome.ok();
}

}  // namespace cash::ui
