#include "products/ui/keypadentryform.h"

#include "core/ui/elidedbox.h"
#include "core/glossy/candybutton.h"
#include "core/ui/look.h"
#include "products/ui/touchkeys.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace products::ui {

const QString KeypadEntryForm::kDigits = QStringLiteral("0123456789");

KeypadEntryForm::KeypadEntryForm(const QString &name, const QString &title, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    setWindowTitle(title);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("page"));
}

QLineEdit *KeypadEntryForm::makeBox(const QString &name, bool readOnly)
{
    QLineEdit *box = readOnly ? new ElidedBox(this) : new QLineEdit(this);
    box->setObjectName(name);
    box->setMaxLength(50);
    box->setReadOnly(readOnly);
    return box;
}

QLabel *KeypadEntryForm::makeLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("class", QStringLiteral("caption"));
    return label;
}

void KeypadEntryForm::takeOnly(const QList<QLineEdit *> &boxes, const QString &characters)
{
    for (QLineEdit *box : boxes) {
        m_allowedKeys.insert(box, characters);
        box->installEventFilter(this);
    }
}

void KeypadEntryForm::setKeypadTargets(const QList<QLineEdit *> &boxes)
{
    m_keypadTargets = boxes;
    for (QLineEdit *box : boxes)
        box->installEventFilter(this);
}

void KeypadEntryForm::pressKey(const QString &caption)
{
    products::ui::pressKey(keypadBox(m_keypadTargets, nereye), caption);
}

QWidget *KeypadEntryForm::keypadPanel(const QList<CandyButton *> &commands)
{
    auto *panel = new QWidget(this);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(figureKeypad(QStringLiteral("bununamayanurunfiyat"), panel,
                                   [this](const QString &caption) { pressKey(caption); }),
                      1);
    auto *buttons = new QHBoxLayout;
    for (CandyButton *button : commands) {
        button->setMinimumHeight(56);
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    return panel;
}

void KeypadEntryForm::frameBody(const QString &frameName, const QString &caption, QWidget *boxes, QWidget *keypad)
{
    auto *frame = new QGroupBox(caption, this);
    frame->setObjectName(frameName);
    auto *body = new QHBoxLayout(frame);
    body->addWidget(boxes, 3);
    body->addWidget(keypad, 2);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 6, 8, 8);
    root->addWidget(frame);
}

bool KeypadEntryForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (const qsizetype at = m_keypadTargets.indexOf(qobject_cast<QLineEdit *>(watched)); at >= 0)
            nereye = int(at) + 1;
    } else if (event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        const auto allowed = m_allowedKeys.constFind(watched);
        if (allowed != m_allowedKeys.constEnd() && !text.isEmpty() && text.at(0).isPrint() && !allowed->contains(text))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace products::ui
