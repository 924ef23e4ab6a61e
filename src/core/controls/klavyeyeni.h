#pragma once

#include "core/controls/keyboardtargets.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>

class QFrame;
class QLineEdit;
class QPushButton;

namespace klavye {

// The keyboard's keys in their rows, the letters on the left and the number
// pad on the right, each a button named "vkCommand1" with its `index`
// property, never taking the focus; `onKey` gets the index pressed. Without
// `withCommands` the keys "ENTER" and "KAPAT" are left out: a screen's own
// letter keyboard types into its boxes directly.
QFrame *keyFrame(QWidget *parent, bool withCommands, std::function<void(int index)> onKey);

}  // namespace klavye

// The on-screen keyboard ("Klavye") for touch screens. A caller opens it
// with the target code of its box; "ENTER" delivers the typed text there
// through the keyboard's target registry.
class klavyeyeni : public QDialog {
    Q_OBJECT

public:
    explicit klavyeyeni(QWidget *parent = nullptr);

    // Shows a fresh keyboard modally for the box with this target code.
    static void ShowFor(const QString &code, QWidget *caller);

    // Registers boxes of a screen that the keyboard writes into, each with
    // its check; the screen calls it once its boxes exist.
    static void RegisterBoxes(QWidget *screen, const QList<klavye::BoxTarget> &boxes);

    QPushButton *vkCommand1(int index) const { return m_keys.value(index); }

    // Puts the typed text into the target and hides the keyboard; nothing
    // for a code no screen registered. A text the target's check refuses is
    // not delivered and its message is shown.
    void DeliverText();

    QLineEdit *const yazilan;  // the text typed so far
    QLineEdit *const nereye;   // hidden; the target code as text
    QFrame *const abc;         // the keys

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void pressKey(int index);
    static void sendEnterToFocus(QWidget *caller);

    QMap<int, QPushButton *> m_keys;
};
