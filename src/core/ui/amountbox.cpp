#include "core/ui/amountbox.h"

#include "core/ui/msgbox.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace amountbox {

QLineEdit *make(const QString &objectName, QWidget *parent, int length)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(objectName);
    box->setMaxLength(length);
    box->setAlignment(Qt::AlignRight);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), box));
    return box;
}

std::optional<Money> read(QLineEdit *box, const QString &refusal, const QString &title)
{
    const std::optional<Money> amount = Money::parse(box->text());
    if (amount)
        return amount;
    msgbox::show(box->window(), QMessageBox::NoIcon, title, Money::refusal(box->text(), refusal));
    box->setFocus();
    return std::nullopt;
}

bool confirm(QWidget *parent, const QString &title, const QString &question, Money amount, QMessageBox::Icon icon)
{
    return msgbox::ask(parent, icon, title, question, shown(amount), QMessageBox::No);
}

QString shown(Money amount)
{
    return amount.text() + QStringLiteral(" TL");
}

}  // namespace amountbox
