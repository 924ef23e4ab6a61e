#pragma once

#include "core/managerpanel.h"

#include <QGroupBox>

#include <functional>

class QLineEdit;
class QPushButton;

// The manager panel `Frame1` of the settings screen: every button first
// checks the access code typed into `sif`; a wrong code ends the program.
class ManagerPanelFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit ManagerPanelFrame(QWidget *parent = nullptr);

    // Shows the panel with the focus in the access-code box.
    void openForCode();
    // Forgets the access code and closes the deletion screen; the user's
    // sign-out does it too.
    void lock();

    QLineEdit *sif;
    QPushButton *Command17;
    QPushButton *Command18;
    QPushButton *Command19;
    QPushButton *Command22;
    QPushButton *Command23;
    QPushButton *Command24;
    QPushButton *Command20;
    QPushButton *Command21;
    QPushButton *Command26;
    QPushButton *Command25;

    // The deletion screen, opened only after a checked copy of the database.
    QGroupBox *silmekeran;
    QPushButton *Command8;
    QPushButton *Command9;
    QPushButton *Command10;
    QPushButton *Command11;
    QPushButton *Command12;
    QPushButton *Command13;
    QPushButton *Command14;
    QPushButton *Command16;
    QPushButton *Command27;
    QPushButton *Command1;

signals:
    void quitRequested();
    void shopModeChosen();
    void zeroAllStockRequested();

private:
    // Only a manager signed in now may act here.
    bool managerSignedIn();
    void guarded(QPushButton *button, const std::function<void()> &action);
    void chooseShopMode(managerpanel::ShopMode mode);
    void setModule(managerpanel::Module module);
    void changeBusinessName();
    void copyDatabaseForDeletion();
    void deletion(QPushButton *button, managerpanel::Deletion deletion);
};
