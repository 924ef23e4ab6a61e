#pragma once

#include <QWidget>

class AccountForm;

// Adds a user; the user list refreshes on saved().
class FrmAddAccount : public QWidget {
    Q_OBJECT
public:
    explicit FrmAddAccount(QWidget *parent = nullptr);

signals:
    void saved();

private:
    void save();

    AccountForm *m_form;
};
