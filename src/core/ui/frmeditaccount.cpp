/*
 * Opens with the stored account in the form and writes the changes back with users::update under
 * the key given at construction. It differs from adding in that empty password boxes are allowed
 * and mean no change. A refusal returns to the form; a success emits saved(), shows the message
 * and closes.
 */
#include "core/ui/frmeditaccount.h"

#include "core/db/connection.h"
#include "core/ui/accountform.h"
#include "core/ui/msgbox.h"
#include "core/users.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmEditAccount::frmEditAccount(int no, QWidget *parent)
    : QWidget(parent, Qt::Window), m_no(no), m_form(new AccountForm(QStringLiteral("KULLANICI DÜZENLE"), this))
{
    setObjectName(QStringLiteral("frmEditAccount"));
    setWindowTitle(QStringLiteral("Kullanıcı düzenle"));
    // The list makes a new screen for each edit, so closing frees this one.
    setAttribute(Qt::WA_DeleteOnClose);

    // Only a hash is stored, so the password is never shown: empty boxes keep it.
    const QString keep = QStringLiteral("Değişmeyecekse boş bırakın");
    m_form->txtpassword->setPlaceholderText(keep);
    m_form->txtconfirm->setPlaceholderText(keep);
    // When no account is loaded for the key, the form simply stays empty.
    if (const std::optional<users::Account> account = users::load(connection::Db(), no))
        m_form->showAccount(*account);

    auto *update = new QPushButton(QStringLiteral("Güncelle"), this);
    auto *close = new QPushButton(QStringLiteral("Kapat"), this);
    auto *back = new QPushButton(QStringLiteral("GERİ"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(update);
    buttons->addWidget(close);
    buttons->addWidget(back);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_form);
    layout->addLayout(buttons);

    connect(update, &QPushButton::clicked, this, &frmEditAccount::save);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
}

void frmEditAccount::save()
{
    // The key comes from m_no, so the form cannot turn the edit to another user.
    const users::Answer answer = users::update(connection::Db(), m_no, m_form->entry());
    if (!answer.ok()) {
        m_form->showRefusal(answer);
        return;
    }
    // Sent before the message, so the list behind it is already up to date while the user reads.
    emit saved();
    msgbox::show(this, QMessageBox::Information, answer.result.title(), answer.result.message());
    close();
}
