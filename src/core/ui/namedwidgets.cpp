#include "core/ui/namedwidgets.h"

#include "core/glossy/candybutton.h"

#include <QLineEdit>
#include <QPushButton>

namespace namedwidgets {

QPushButton *button(const QString &objectName, const QString &caption, QWidget *parent)
{
    auto *created = new QPushButton(caption, parent);
    created->setObjectName(objectName);
    created->setAutoDefault(false);
    return created;
}

CandyButton *touchButton(const QString &objectName, const QString &caption, QWidget *parent)
{
    auto *created = new CandyButton(caption, parent);
    created->setObjectName(objectName);
    created->setFocusPolicy(Qt::NoFocus);
    return created;
}

QLineEdit *passwordBox(const QString &objectName, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(objectName);
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    return box;
}

}  // namespace namedwidgets
