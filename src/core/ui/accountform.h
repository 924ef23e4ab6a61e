#pragma once

#include "core/users.h"

#include <QGroupBox>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;

// The boxes shared by the add-user and edit-user screens.
class AccountForm : public QGroupBox {
    Q_OBJECT
public:
    explicit AccountForm(const QString &frame, QWidget *parent = nullptr);

    users::Entry entry() const;
    // Fills the boxes from a stored user; the password boxes stay empty.
    void showAccount(const users::Account &account);
    void clearTexts();
    void clearPasswords();
    // Shows why a save was refused and clears and focuses the boxes at fault.
    void showRefusal(const users::Answer &refusal);

    QLineEdit *txtname;
    QLineEdit *txtsurname;
    QLineEdit *txtusername;
    QLineEdit *txtpassword;
    QLineEdit *txtconfirm;
    QComboBox *cboposition;
    QComboBox *txtmiddle;
    std::array<QCheckBox *, 10> yetki{};
};
