/*
 * Builds the on-screen keys and runs the modal dialog that collects text in its own line and hands
 * it on. RegisterBoxes ties a screen's boxes to target codes in the shared registry; ShowFor later
 * opens a dialog with one such code in nereye. Each key click goes through pressKey, which lets
 * klavye::PressKey work out the new text or the action. Enter leads to DeliverText, closes the
 * dialog and has a Return key sent to the box with the focus.
 */
#include "core/controls/klavyeyeni.h"

#include "core/ui/msgbox.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A key as large as a fingertip, and never narrower than its caption in the
// type it is drawn in, which the screen it opens over may give it.
class KeyRoom : public QObject {
public:
    explicit KeyRoom(QPushButton *key)
        : QObject(key)
    {
        key->installEventFilter(this);
        key->setMinimumSize(kFingertip, kFingertip);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The font is settled only when the widget is polished and may change later, so the width
        // is measured at both events. With 6 pixels on each side, a caption 60 pixels wide gets a
        // minimum of 72, while one of 20 stays at 48.
        if (event->type() == QEvent::Polish || event->type() == QEvent::FontChange) {
            auto *key = static_cast<QPushButton *>(watched);
            constexpr int kCaptionMargin = 6;
            key->setMinimumWidth(
                std::max(kFingertip, key->fontMetrics().horizontalAdvance(key->text()) + 2 * kCaptionMargin));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr int kFingertip = 48;
};

// Key rows: letters on the left, the number pad on the right. -1 is a gap.
const QList<QList<int>> LetterRows = {
    {73, 72, 71, 70, 69, 68, 67, 66, 65, 64, 43, 40},
    {63, 45, 46, 47, 48, 49, 50, 59, 60, 42, 41},
    {51, 52, 53, 54, 55, 56, 57, 58, 61, 62, 14},
};
// Row by row: 7 8 9 and *, 4 5 6 and backspace, 1 2 3 and clear, then 0, comma, point and ENTER. A
// new index in the caption table needs a cell here or in LetterRows, or its button is created
// outside the layouts.
const QList<QList<int>> PadRows = {
    {1, 3, 4, 6},
    {2, 7, 12, 19},
    {8, 10, 13, 18},
    {11, 5, 0, 39},
};

void setBoxText(QWidget *box, const QString &text)
{
    // A widget of another type is silently passed over. The two text editors are separate classes
    // in Qt, so each needs its own cast, and setPlainText keeps typed characters from being read
    // as markup.
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->setText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        plain->setPlainText(text);
    else if (auto *rich = qobject_cast<QTextEdit *>(box))
        rich->setPlainText(text);
}

}  // namespace

namespace klavye {

QFrame *keyFrame(QWidget *parent, bool withCommands, std::function<void(int index)> onKey)
{
    auto *frame = new QFrame(parent);
    QMap<int, QPushButton *> keys;
    for (int index : KeyIndexes()) {
        if (!withCommands && (index == KeyClose || index == KeyEnter))
            continue;
        auto *key = new QPushButton(KeyCaption(index), frame);
        key->setObjectName(QStringLiteral("vkCommand1"));
        key->setProperty("index", index);
        key->setFocusPolicy(Qt::NoFocus);
        // In a dialog a push button is auto-default unless told otherwise, and a physical Enter
        // key could then click one of the keys.
        key->setAutoDefault(false);
        new KeyRoom(key);
        QObject::connect(key, &QPushButton::clicked, frame, [onKey, index] { onKey(index); });
        keys.insert(index, key);
    }
    const auto addRows = [&keys](QGridLayout *grid, const QList<QList<int>> &rows) {
        for (int row = 0; row < rows.size(); ++row) {
            for (int column = 0; column < rows[row].size(); ++column) {
                // An index without a button, such as ENTER when the commands are left out, leaves
                // its cell empty.
                if (QPushButton *key = keys.value(rows[row][column]))
                    grid->addWidget(key, row, column);
            }
        }
    };
    auto *letters = new QGridLayout;
    addRows(letters, LetterRows);
    letters->addWidget(keys.value(KeySpace), LetterRows.size(), 2, 1, 7);
    auto *pad = new QGridLayout;
    addRows(pad, PadRows);
    if (QPushButton *close = keys.value(KeyClose))
        pad->addWidget(close, PadRows.size(), 0, 1, 4);
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(letters, 3);
    layout->addSpacing(16);
    layout->addLayout(pad, 1);
    return frame;
}

}  // namespace klavye

klavyeyeni::klavyeyeni(QWidget *parent)
    : QDialog(parent), yazilan(new QLineEdit(this)), nereye(new QLineEdit(this)), abc(new QFrame(this))
{
    setObjectName(QStringLiteral("klavyeyeni"));
    setWindowTitle(QStringLiteral("Klavye"));
    yazilan->setObjectName(QStringLiteral("yazilan"));
    QFont large = yazilan->font();
    large.setPointSize(16);
    yazilan->setFont(large);
    nereye->setObjectName(QStringLiteral("nereye"));
    nereye->setText(QStringLiteral("1"));
    nereye->hide();
    abc->setObjectName(QStringLiteral("abc"));
    abc->setFrameShape(QFrame::NoFrame);
    auto *keyLayout = new QVBoxLayout(abc);
    keyLayout->setContentsMargins(0, 0, 0, 0);
    keyLayout->addWidget(klavye::keyFrame(abc, true, [this](int index) { pressKey(index); }));
    // Found by the name and the index property that keyFrame gives them, so both places must
    // agree.
    for (QPushButton *key : abc->findChildren<QPushButton *>(QStringLiteral("vkCommand1")))
        m_keys.insert(key->property("index").toInt(), key);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(yazilan);
    layout->addWidget(abc);
}

void klavyeyeni::ShowFor(const QString &code, QWidget *caller)
{
    // Every use starts with an empty text and a fresh code.
    klavyeyeni keyboard(caller);
    keyboard.nereye->setText(code);
    keyboard.exec();
}

void klavyeyeni::RegisterBoxes(QWidget *screen, const QList<klavye::BoxTarget> &boxes)
{
    for (const klavye::BoxTarget &target : boxes) {
        QPointer<QWidget> box = screen->findChild<QWidget *>(target.box);
        // findChild without a name would take the first widget it meets, so an empty focusBox is
        // sorted out first. Names are looked up once, here; the guarded pointers turn null if a
        // box is deleted while the screen lives.
        QPointer<QWidget> focus = target.focusBox.isEmpty() ? nullptr : screen->findChild<QWidget *>(target.focusBox);
        klavye::TargetRegistry::shared().add(
            target.code, screen,
            [box, focus](const QString &text) {
                if (box)
                    setBoxText(box, text);
                if (focus)
                    focus->setFocus();
            },
            target.check);
    }
}

void klavyeyeni::DeliverText()
{
    const QString code = nereye->text();
    const QString text = yazilan->text();
    if (const std::optional<QString> refusal = klavye::TargetRegistry::shared().refusal(code, text)) {
        msgbox::show(this, QMessageBox::Information, windowTitle(), *refusal);
        return;
    }
    if (klavye::TargetRegistry::shared().deliver(code, text))
        hide();
}

void klavyeyeni::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    yazilan->setFocus();
}

void klavyeyeni::changeEvent(QEvent *event)
{
    // A physical keyboard types into the box too.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        yazilan->setFocus();
    QDialog::changeEvent(event);
}

void klavyeyeni::pressKey(int index)
{
    const klavye::KeyResult result = klavye::PressKey(index, yazilan->text());
    switch (result.action) {
    case klavye::KeyAction::Close:
        reject();
        break;
    case klavye::KeyAction::Enter:
        // The Enter reaches whatever has the focus once the keyboard is gone,
        // normally the box that took the text.
        QTimer::singleShot(0, qApp, [caller = QPointer<QWidget>(parentWidget() ? parentWidget()->window() : nullptr)] {
            // Runs from the event loop, when the keyboard may already be destroyed: the function
            // is static, the timer's context is qApp, and the caller is held by a guarded pointer.
            sendEnterToFocus(caller);
        });
        DeliverText();
        yazilan->clear();
        accept();
        break;
    case klavye::KeyAction::Type:
        yazilan->setFocus();
        // PressKey works on the whole text, so an on-screen key acts at its end, wherever the
        // cursor stood and whatever was selected.
        yazilan->setText(result.text);
        yazilan->end(false);
        break;
    }
}

void klavyeyeni::sendEnterToFocus(QWidget *caller)
{
    // The caller's window may not be active again yet; its focus box is
    // where the Enter belongs then.
    QWidget *target = QApplication::focusWidget();
    if ((!target || qobject_cast<klavyeyeni *>(target->window())) && caller)
        target = caller->focusWidget();
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // sendEvent handles each event before it returns and takes no ownership, so both can live on
    // the stack.
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}
