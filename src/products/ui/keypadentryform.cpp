/*
 * Builds the common parts of a touch-keypad screen: boxes, captions, a figure keypad and the frame
 * holding them. A derived screen makes its figure boxes, registers them with setKeypadTargets,
 * then passes a boxes widget and keypadPanel's widget to frameBody. A mouse press on a registered
 * box reaches eventFilter, which stores its place in `nereye`, and pressKey types the next keypad
 * caption into the box at that place.
 */
#include "products/ui/keypadentryform.h"

#include "core/ui/elidedbox.h"
#include "core/glossy/candybutton.h"
#include "core/ui/look.h"
#include "products/ui/touchkeys.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace products::ui {

KeypadEntryForm::KeypadEntryForm(const QString &name, const QString &title, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    setWindowTitle(title);
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so.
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

FigureBox *KeypadEntryForm::makeFigureBox(FigureBox::Kind kind, const QString &name)
{
    return (new FigureBox(kind, name, this))->listKeys(figurebox::kDigitsAndComma);
}

QLabel *KeypadEntryForm::makeLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("class", QStringLiteral("caption"));
    return label;
}

void KeypadEntryForm::setKeypadTargets(const QList<FigureBox *> &boxes)
{
    m_keypadTargets = boxes;
    // The filter lets the form see presses on its boxes. A box registered earlier and missing from
    // the new list keeps its filter, but eventFilter no longer finds it.
    for (FigureBox *box : boxes)
        box->installEventFilter(this);
}

void KeypadEntryForm::pressKey(const QString &caption)
{
    // The full qualification is needed: inside the class, plain pressKey would name this method
    // and not the free function.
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
    // A widget takes one layout only, so this is called once per form.
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 6, 8, 8);
    root->addWidget(frame);
}

bool KeypadEntryForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // Anything but a figure box casts to null and is not found, which leaves the target alone.
        // The list counts from 0 and `nereye` from 1: the third box is found at 2 and stored as 3.
        if (const qsizetype at = m_keypadTargets.indexOf(qobject_cast<FigureBox *>(watched)); at >= 0)
            nereye = int(at) + 1;
    }
    // The press is only observed; passing it on lets the box still take the cursor.
    return QWidget::eventFilter(watched, event);
}

}  // namespace products::ui
