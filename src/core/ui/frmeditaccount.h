#pragma once

#include <QWidget>

class AccountForm;

// Edits the user with key `no`; the user list refreshes on saved().
class frmEditAccount : public QWidget {
    Q_OBJECT
public:
    explicit frmEditAccount(int no, QWidget *parent = nullptr);

signals:
    void saved();

private:
    void save();

    int m_no;
    AccountForm *m_form;
};
