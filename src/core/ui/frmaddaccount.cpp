/*
 * Shows an empty account form in a window of its own and hands its entry to users::add. A refusal
 * goes back to the form and the window stays open; a success is reported, announced through
 * saved() and closes the window.
 */
#include "core/ui/frmaddaccount.h"

#include "core/db/connection.h"
#include "core/ui/accountform.h"
#include "core/ui/msgbox.h"
#include "core/users.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// Qt::Window keeps it a separate window although it has a parent.
FrmAddAccount::FrmAddAccount(QWidget *parent)
    : QWidget(parent, Qt::Window), m_form(new AccountForm(QStringLiteral("KULLANICI EKLE"), this))
{
    setObjectName(QStringLiteral("FrmAddAccount"));
    setWindowTitle(QStringLiteral("Kullanıcı ekle"));
    // Each opening makes a new screen, so closing must free it.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *save = new QPushButton(QStringLiteral("Kaydet"), this);
    auto *close = new QPushButton(QStringLiteral("Kapat"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_form);
    layout->addLayout(buttons);

    connect(save, &QPushButton::clicked, this, &FrmAddAccount::save);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

void FrmAddAccount::save()
{
    const users::Answer answer = users::add(connection::Db(), m_form->entry());
    if (!answer.ok()) {
        m_form->showRefusal(answer);
        return;
    }
    msgbox::show(this, QMessageBox::Information, answer.result.title(), answer.result.message());
    emit saved();
    close();
}
