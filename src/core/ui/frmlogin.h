#pragma once

#include "core/signin.h"

#include <QWidget>

#include <chrono>

class CandyButton;
class QLabel;
class QLineEdit;

// The sign-in screen: a password typed on the keyboard or the touch keypad.
class frmlogin : public QWidget {
    Q_OBJECT
public:
    explicit frmlogin(QWidget *parent = nullptr);

    // Where a successful sign-in goes; the program sets it once at start.
    void setSalesScreen(signin::SalesScreenPort *salesScreen);
    // A change of user: hides the sales screen and shows this screen.
    void changeUser();

signals:
    // KAPAT answered with Yes, or the updater started: the program ends at
    // once, saving nothing.
    void programEndRequested();
    // The screen has come up (the pole display greets with it).
    void shown();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildKeypad();
    void pressKey(const QString &caption);
    void signIn();
    void waitBeforeNextTry(std::chrono::milliseconds wait);
    void setInputEnabled(bool enabled);
    void closeProgram();
    void startSupportProgram();
    void startUpdater();
    void loadLogo();

    QLineEdit *txtpassword;
    QWidget *vkCommand1;
    CandyButton *cmdenter;
    CandyButton *cmdclose;
    CandyButton *destekprograminiac;
    CandyButton *yazilimguncelle;
    QLabel *ver;
    QLabel *logo1;
    QLabel *Label1;

    signin::Gate m_gate;
    signin::SalesScreenPort *m_salesScreen = nullptr;
};
