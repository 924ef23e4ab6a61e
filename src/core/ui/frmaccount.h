#pragma once

#include <QWidget>

class QTableView;

namespace users {
class AccountList;
}

// The list of users, without their passwords.
class FrmAccount : public QWidget {
    Q_OBJECT
public:
    explicit FrmAccount(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    int currentNo() const;
    void addAccount();
    void editAccount();
    void deleteAccount();
    // The add and edit screens are modal: the list's row cannot change under them.
    void openModal(QWidget *screen);

    users::AccountList *m_list;
    QTableView *grid;
};
