/*
 * Builds the group box of a user's fields and moves values between it and the users types:
 * showAccount() fills it from a stored account, entry() reads it out for a save, and showRefusal()
 * reports a save that was turned down. The widget names do not follow the captions: txtname holds
 * the login, txtsurname the first name, txtusername the surname and txtmiddle the user mode, so go
 * by the mapping in entry().
 */
#include "core/ui/accountform.h"

#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The length limit holds for setText() as well as for typing, so a longer stored name would be cut
// when shown.
QLineEdit *nameBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(users::kNameLength);
    return box;
}

// A list-only combo that starts with no choice.
QComboBox *choice(const QString &name, const QStringList &items, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    // Adding items to an empty combo selects the first one; without this, entry() would hand on a
    // role or mode nobody chose.
    combo->setCurrentIndex(-1);
    return combo;
}

}  // namespace

using namedwidgets::passwordBox;

AccountForm::AccountForm(const QString &frame, QWidget *parent)
    : QGroupBox(frame, parent),
      txtname(nameBox(QStringLiteral("txtname"), this)),
      txtsurname(nameBox(QStringLiteral("txtsurname"), this)),
      txtusername(nameBox(QStringLiteral("txtusername"), this)),
      txtpassword(passwordBox(QStringLiteral("txtpassword"), this)),
      txtconfirm(passwordBox(QStringLiteral("txtconfirm"), this)),
      cboposition(choice(QStringLiteral("cboposition"), users::roles(), this)),
      txtmiddle(choice(QStringLiteral("txtmiddle"), users::modeCodes(), this))
{
    auto *boxes = new QFormLayout;
    boxes->addRow(QStringLiteral("Kullanıcı adı:"), txtname);
    boxes->addRow(QStringLiteral("Adı:"), txtsurname);
    boxes->addRow(QStringLiteral("Soyadı"), txtusername);
    boxes->addRow(QStringLiteral("Şifre"), txtpassword);
    boxes->addRow(QStringLiteral("Şifreyi tekrar yaz"), txtconfirm);
    boxes->addRow(QStringLiteral("Yetkisi:"), cboposition);
    boxes->addRow(QStringLiteral("Kullanıcı Modu"), txtmiddle);

    auto *flags = new QGridLayout;
    for (int i = 0; i < 10; ++i) {
        yetki[i] = new QCheckBox(users::permissionCaptions()[i], this);
        yetki[i]->setObjectName(QStringLiteral("yetki%1").arg(i + 1));
        // Five flags to a column: yetki[7], named "yetki8", lands in the third row of the second
        // column.
        flags->addWidget(yetki[i], i % 5, i / 5);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(flags);
}

// Takes the texts as they stand, neither trimmed nor checked. A combo without a choice gives an
// empty text.
users::Entry AccountForm::entry() const
{
    users::Entry entry;
    entry.kullanici = txtname->text();
    entry.ad = txtsurname->text();
    entry.soyad = txtusername->text();
    entry.password = txtpassword->text();
    entry.confirm = txtconfirm->text();
    entry.role = cboposition->currentText();
    entry.gorevi = txtmiddle->currentText();
    for (int i = 0; i < 10; ++i)
        entry.flags[i] = yetki[i]->isChecked();
    return entry;
}

void AccountForm::showAccount(const users::Account &account)
{
    txtname->setText(account.kullanici);
    txtsurname->setText(account.ad);
    txtusername->setText(account.soyad);
    clearPasswords();
    // findText() gives -1 for a role not in the list, which leaves the combo without a choice
    // instead of keeping the previous user's.
    cboposition->setCurrentIndex(cboposition->findText(account.role));
    txtmiddle->setCurrentIndex(txtmiddle->findText(account.gorevi));
    for (int i = 0; i < 10; ++i)
        yetki[i]->setChecked(account.flags[i]);
}

// The role and the ten flags stay as they are; only the texts, the passwords and the mode are
// emptied.
void AccountForm::clearTexts()
{
    txtname->clear();
    txtsurname->clear();
    txtusername->clear();
    clearPasswords();
    txtmiddle->setCurrentIndex(-1);
}

void AccountForm::clearPasswords()
{
    txtpassword->clear();
    txtconfirm->clear();
}

void AccountForm::showRefusal(const users::Answer &refusal)
{
    // A problem other than the two below only shows its message and leaves the boxes as typed.
    msgbox::show(window(), QMessageBox::Critical, refusal.result.title(), refusal.result.message());
    if (refusal.problem == users::Problem::LoginTaken) {
        clearTexts();
        txtusername->setFocus();
    } else if (refusal.problem == users::Problem::PasswordTaken) {
        clearPasswords();
        txtpassword->setFocus();
    }
}
