#include "products/ui/touchkeys.h"

#include "core/glossy/candybutton.h"
#include "core/ui/namedwidgets.h"

#include <QLineEdit>

namespace products::ui {

CandyButton *touchKey(const QString &name, const QString &caption, QWidget *parent, int points)
{
    CandyButton *button = namedwidgets::touchButton(name, caption, parent);
    QFont font = button->font();
    font.setBold(true);
    font.setPointSize(points);
    button->setFont(font);
    return button;
}

QLineEdit *keypadBox(const QList<QLineEdit *> &boxes, int number)
{
    return number >= 1 && number <= boxes.size() ? boxes.at(number - 1) : nullptr;
}

void pressKey(QLineEdit *box, const QString &caption)
{
    if (!box)
        return;
    if (caption == kClearKey) {
        box->clear();
        return;
    }
    box->setFocus();
    box->setText(box->text() + caption);
}

}  // namespace products::ui
