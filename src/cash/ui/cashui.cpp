#include "cash/ui/cashui.h"

#include "core/currentuser.h"
#include "core/glossy/candybutton.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace cash::ui {

QString styleFor(const QString &screenName)
{
    return QStringLiteral(R"(
QWidget#%1 { background: #e7edf5; }
QGroupBox { background: #f8fafc; border: 2px solid #1d3557; border-radius: 6px; margin-top: 20px;
            font-size: 11pt; font-weight: bold; color: #1d3557; }
QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top center; padding: 0 8px; }
QLabel { font-size: 10pt; font-weight: bold; color: #1d3557; }
QLabel#baslik { font-size: 16pt; color: #1d3557; }
QLabel#hesapdurumu { color: #b00020; }
QLineEdit { font-size: 12pt; padding: 2px; }
QLineEdit[readOnly="true"] { background: #ffffff; color: #0b2545; }
QComboBox, QDateEdit { font-size: 11pt; min-height: 26px; }
)")
        .arg(screenName);
}

CandyButton *key(const QString &name, const QString &caption, QWidget *parent, int points)
{
    CandyButton *button = namedwidgets::touchButton(name, caption, parent, points);
    button->setMinimumHeight(40);
    return button;
}

QLineEdit *box(const QString &name, QWidget *parent)
{
    auto *created = new QLineEdit(parent);
    created->setObjectName(name);
    return created;
}

QLineEdit *figureBox(const QString &name, QWidget *parent)
{
    QLineEdit *created = box(name, parent);
    created->setReadOnly(true);
    created->setFocusPolicy(Qt::NoFocus);
    created->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    created->setText(QStringLiteral("0,00"));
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
        const QMessageBox::Icon icon = outcome.hasFailed() ? QMessageBox::Warning
                                                                                  : QMessageBox::Information;
        msgbox::show(parent, icon, outcome.wasRefused() ? QStringLiteral("Dikkat") : title,
                     outcome.message());
    }
    return outcome.ok();
}

}  // namespace cash::ui
