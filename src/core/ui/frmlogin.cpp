/*
 * Takes a password from the keyboard or the keypad, which both write to the same box, and gives it
 * to m_gate. The gate's outcome decides what follows: the sales screen takes over and this one
 * hides, a message says there is no user, or the entry is closed for a while. changeUser leads
 * back here by hiding the sales screen and signing the user out. The screen does not end the
 * program itself but asks for it with programEndRequested.
 */
#include "core/ui/frmlogin.h"

#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/currentuser.h"
#include "core/glossy/candybutton.h"
#include "core/outsideprogram.h"
#include "core/picturefile.h"
#include "core/settingskeys.h"
#include "core/ui/escapeclose.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/userchange.h"
#include "core/ui/warning.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

using namedwidgets::touchButton;

namespace {

using namespace std::chrono_literals;

// Both the key's caption and the value pressKey compares with, so the two cannot drift apart.
const QString kDelete = QStringLiteral("SİL");

struct Key {
    int index;
    QString caption;
    int row;
    int column;
};

// The keypad's keys by their index, laid out as a phone keypad.
const QList<Key> &keypad()
{
    // The index does not follow the digit: index 0 is "9", in row 0 and column 2, and 8 is not
    // used. It goes into the button's object name, here "vkCommand1_0", while the caption is what
    // gets typed.
    static const QList<Key> keys{
        {0, QStringLiteral("9"), 0, 2}, {1, QStringLiteral("8"), 0, 1}, {2, QStringLiteral("4"), 1, 0},
        {3, QStringLiteral("7"), 0, 0}, {4, QStringLiteral("3"), 2, 2}, {5, QStringLiteral("2"), 2, 1},
        {6, QStringLiteral("1"), 2, 0}, {7, QStringLiteral("5"), 1, 1}, {9, QStringLiteral("0"), 3, 1},
        {10, kDelete, 3, 2},            {11, QStringLiteral("6"), 1, 2}};
    return keys;
}


}  // namespace

// The members are set up in the order the header declares them, so buildKeypad runs when the
// password box exists but the buttons, labels and gate after it do not. It must not touch those;
// its click handlers may, as they run later.
frmlogin::frmlogin(QWidget *parent)
    : QWidget(parent),
      txtpassword(namedwidgets::passwordBox(QStringLiteral("txtpassword"), this)),
      vkCommand1(buildKeypad()),
      cmdenter(touchButton(QStringLiteral("cmdenter"), QStringLiteral("GİRİŞ"), this)),
      cmdclose(touchButton(QStringLiteral("cmdclose"), QStringLiteral("KAPAT"), this)),
      destekprograminiac(touchButton(QStringLiteral("destekprograminiac"), QStringLiteral("DESTEK PROGRAMINI AÇ"), this)),
      yazilimguncelle(touchButton(QStringLiteral("yazilimguncelle"), QStringLiteral("Yazılımı Güncelle"), this)),
      ver(new QLabel(this)),
      logo1(new QLabel(this)),
      Label1(new QLabel(QStringLiteral("ŞİFRENİZİ GİRİNİZ"), this))
{
    setObjectName(QStringLiteral("frmlogin"));
    setWindowTitle(modulegeneral::ProgramTitle());
    escapeclose::keepOpen(this);  // its "KAPAT" ends the program
    userchange::keepAcrossUsers(this);
    userchange::install();

    ver->setObjectName(QStringLiteral("ver"));
    logo1->setObjectName(QStringLiteral("logo1"));
    logo1->setAlignment(Qt::AlignCenter);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);

    ver->setText(signin::programVersionLabel());

    auto *entry = new QHBoxLayout;
    entry->addWidget(cmdenter);
    entry->addWidget(cmdclose);
    auto *outside = new QHBoxLayout;
    outside->addWidget(destekprograminiac);
    outside->addWidget(yazilimguncelle);

    auto *column = new QVBoxLayout;
    column->addWidget(logo1);
    column->addWidget(Label1);
    column->addWidget(txtpassword);
    column->addWidget(vkCommand1);
    column->addLayout(entry);
    column->addLayout(outside);
    column->addWidget(ver);
    auto *page = new QHBoxLayout(this);
    page->addStretch();
    page->addLayout(column);
    page->addStretch();

    connect(txtpassword, &QLineEdit::returnPressed, this, &frmlogin::signIn);
    connect(cmdenter, &QAbstractButton::clicked, this, &frmlogin::signIn);
    connect(cmdclose, &QAbstractButton::clicked, this, &frmlogin::closeProgram);
    connect(destekprograminiac, &QAbstractButton::clicked, this, &frmlogin::startSupportProgram);
    connect(yazilimguncelle, &QAbstractButton::clicked, this, &frmlogin::startUpdater);
}

void frmlogin::setSalesScreen(signin::SalesScreenPort *salesScreen)
{
    // The pointer is kept, not owned, and may be null: each use tests it first.
    m_salesScreen = salesScreen;
}

// Nothing the previous user opened stays open: their role and flags are
// gone, every screen they opened closes (the sign-out does it), and the
// sales screen is hidden. Work under way is waited for.
void frmlogin::changeUser()
{
    // A refusal here comes before any change, so the present user simply goes on working.
    if (!userchange::readyForChange(QApplication::activeWindow()))
        return;
    // The sales screen goes out of sight while its user is still signed in; the sign-out follows.
    if (m_salesScreen)
        m_salesScreen->hideForUserChange();
    signin::currentUser().signOut();
    showMaximized();
    raise();
    activateWindow();
}

void frmlogin::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Read at each showing, so a changed picture appears without a restart.
    loadLogo();
    txtpassword->setFocus();
    emit shown();
}

QWidget *frmlogin::buildKeypad()
{
    auto *pad = new QWidget(this);
    pad->setObjectName(QStringLiteral("vkCommand1"));
    auto *grid = new QGridLayout(pad);
    for (const Key &key : keypad()) {
        CandyButton *button = touchButton(QStringLiteral("vkCommand1_%1").arg(key.index), key.caption, pad);
        grid->addWidget(button, key.row, key.column);
        // Each button keeps a copy of its own caption, so one method serves the whole keypad.
        connect(button, &QAbstractButton::clicked, this, [this, caption = key.caption] { pressKey(caption); });
    }
    return pad;
}

void frmlogin::pressKey(const QString &caption)
{
    txtpassword->setFocus();
    // Drops any selection and goes behind the last character. Otherwise a digit would replace
    // selected text, and "SİL" would erase it whole instead of one character.
    txtpassword->end(false);
    if (caption == kDelete)
        txtpassword->backspace();
    else
        txtpassword->insert(caption);
}

void frmlogin::signIn()
{
    // The connection must be open before Db() is handed to the gate.
    connection::EnsureOpen();
    const signin::Attempt attempt = m_gate.signIn(connection::Db(), txtpassword->text());
    switch (attempt.outcome) {
    case signin::Outcome::Waiting:
        waitBeforeNextTry(attempt.wait);
        return;
    case signin::Outcome::NoUser:
        txtpassword->clear();
        // The wait starts before the message, so the time spent reading it counts too.
        if (attempt.wait > 0ms)
            waitBeforeNextTry(attempt.wait);
        msgbox::show(this, QMessageBox::Critical, QStringLiteral("    "), QStringLiteral("Kayıtlı kullanıcı yok."));
        return;
    case signin::Outcome::SignedIn:
        // Emptied before hiding, so the password is not in the box when the screen comes back for
        // the next user.
        txtpassword->clear();
        hide();
        if (m_salesScreen)
            m_salesScreen->showSignedIn(attempt.user);
        outsideprogram::startTransferProgram();
        return;
    }
}

// The screen stays responsive while it waits; only the entry is closed.
void frmlogin::waitBeforeNextTry(std::chrono::milliseconds wait)
{
    setInputEnabled(false);
    // The prompt is kept to be put back afterwards. With the entry closed signIn cannot start a
    // second wait, which would take the waiting text for the prompt.
    const QString prompt = Label1->text();
    // Rounded up, so the text never promises too short a wait: 1500 ms reads as 2 seconds, and 400
    // ms as 1, not 0.
    Label1->setText(QStringLiteral("YANLIŞ ŞİFRE: %1 SANİYE BEKLEYİN")
                        .arg(std::chrono::ceil<std::chrono::seconds>(wait).count()));
    // Giving this screen as the context drops the timer if the screen is destroyed first. The
    // prompt is captured by value because the local is gone by then.
    QTimer::singleShot(wait, this, [this, prompt] {
        Label1->setText(prompt);
        setInputEnabled(true);
        // A disabled box loses the keyboard focus, so it is given back.
        txtpassword->setFocus();
    });
}

void frmlogin::setInputEnabled(bool enabled)
{
    // "KAPAT", the support program and the updater stay usable during a wait.
    txtpassword->setEnabled(enabled);
    vkCommand1->setEnabled(enabled);
    cmdenter->setEnabled(enabled);
}

void frmlogin::closeProgram()
{
    if (!msgbox::ask(this, QMessageBox::Warning, QStringLiteral("Program kapatılsınmı"),
                     QStringLiteral("PROGRAMI KAPATMAK İSTEDİĞİNİZE EMİNMİSİNİZ  ?  ")))
        return;
    // The reminder comes after the Yes and before the signal, as the program ends on the signal.
    msgbox::show(this, QMessageBox::Information, QString(), QStringLiteral("PROGRAMI YEDEKLEMEYİ UNUTMAYIN "));
    emit programEndRequested();
}

void frmlogin::startSupportProgram()
{
    QString error;
    if (!outsideprogram::start(settings::key::SupportProgram, {}, &error))
        msgbox::show(this, QMessageBox::Critical, modulegeneral::ProgramTitle(),
                     QStringLiteral("Destek programı açılamadı.\n") + error);
}

void frmlogin::startUpdater()
{
    QString error;
    // The end is asked for only once the updater has started; a failed start leaves the program
    // running and shows the reason.
    if (outsideprogram::start(settings::key::UpdaterProgram, {}, &error))
        emit programEndRequested();
    else
        msgbox::show(this, QMessageBox::Critical, modulegeneral::ProgramTitle(),
                     QStringLiteral("Güncelleme programı açılamadı.\n") + error);
}

void frmlogin::loadLogo()
{
    const QPixmap logo = QPixmap::fromImage(picturefile::logo());
    // Without a picture the label keeps what it has, be it nothing or an earlier logo.
    if (!logo.isNull())
        logo1->setPixmap(logo);
}
