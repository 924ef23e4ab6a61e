#include "core/ui/namedwidgets.h"

#include "core/glossy/candybutton.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace namedwidgets {

QPushButton *button(const QString &objectName, const QString &caption, QWidget *parent)
{
    auto *created = new QPushButton(caption, parent);
    created->setObjectName(objectName);
    created->setAutoDefault(false);
    return created;
}

CandyButton *touchButton(const QString &objectName, const QString &caption, QWidget *parent, int boldPoints)
{
    auto *created = new CandyButton(caption, parent);
    created->setObjectName(objectName);
    created->setFocusPolicy(Qt::NoFocus);
    if (boldPoints > 0) {
        QFont font = created->font();
        font.setBold(true);
        font.setPointSize(boldPoints);
        created->setFont(font);
    }
    return created;
}

QToolButton *clearButton(const QString &objectName, QLineEdit *box, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(parent->style()->standardIcon(QStyle::SP_LineEditClearButton));
    button->setToolTip(QStringLiteral("Temizle"));
    button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button, &QToolButton::clicked, box, &QLineEdit::clear);
    return button;
}

QLineEdit *passwordBox(const QString &objectName, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(objectName);
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    return box;
}

QDateEdit *dateBox(const QString &objectName, QWidget *parent)
{
    auto *box = new QDateEdit(QDate::currentDate(), parent);
    box->setObjectName(objectName);
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return box;
}

}  // namespace namedwidgets
