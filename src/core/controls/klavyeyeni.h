#pragma once

#include <QDialog>
#include <QMap>
#include <QString>

class QFrame;
class QLineEdit;
class QPushButton;

// The on-screen keyboard ("Klavye") for touch screens. A caller opens it
// with the target code of its box; "ENTER" delivers the typed text there
// through the keyboard's target registry.
class klavyeyeni : public QDialog {
    Q_OBJECT

public:
    explicit klavyeyeni(QWidget *parent = nullptr);

    // Shows a fresh keyboard modally for the box with this target code.
    static void ShowFor(const QString &code, QWidget *caller);

    // Registers the boxes of a screen (by its object name) that the keyboard
    // writes into; call once the screen's boxes exist.
    static void RegisterScreen(QWidget *screen);

    QPushButton *vkCommand1(int index) const { return m_keys.value(index); }

    // Puts the typed text into the target and hides the keyboard; nothing
    // for a code no screen registered.
    void DeliverText();

    QLineEdit *const yazilan;  // the text typed so far
    QLineEdit *const nereye;   // hidden; the target code as text
    QFrame *const abc;         // the keys

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildKeys();
    void pressKey(int index);
    static void sendEnterToFocus(QWidget *caller);

    QMap<int, QPushButton *> m_keys;
};
