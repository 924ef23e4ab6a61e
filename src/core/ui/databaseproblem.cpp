#include "core/ui/databaseproblem.h"

#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/db/maindatabasefile.h"
#include "core/result.h"
#include "core/settingskeys.h"
#include "core/ui/figurebox.h"
#include "core/ui/filedialogs.h"
#include "core/ui/msgbox.h"
#include "core/ui/warning.h"
#include "platform/programfolder.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace databasefile {

QString choose(QWidget *parent, const QString &current)
{
    const QString start = current.isEmpty() ? platform::programFolder().path() : QFileInfo(current).absolutePath();
    const QString chosen = filedialogs::openFile(parent, QStringLiteral("Datanızın konumu seçin"), start,
                                                 QStringLiteral("Veritabanı (*.db *.ocx)"));
    return chosen.isEmpty() ? QString() : QDir::toNativeSeparators(chosen);
}

QString chooseMainDatabase(QWidget *parent, const QString &current, const Chooser &chooser)
{
    for (;;) {
        const QString chosen = chooser(parent, current);
        if (chosen.isEmpty() || acceptAsMainDatabase(parent, chosen))
            return chosen;
    }
}

bool acceptAsMainDatabase(QWidget *parent, const QString &path)
{
    // A path relative to the program folder names a file there, as `ip` does.
    const QString refusal = maindatabase::refusal(connection::ResolveDatabaseFile(path));
    if (!refusal.isEmpty())
        modulegeneral::ShowWarning(refusal, parent);
    return refusal.isEmpty();
}

}  // namespace databasefile

namespace {

constexpr int kTouchHeight = 48;
constexpr int kPortLength = 5;
constexpr qint64 kLastPort = 65535;
const QString kPortOutOfRange = QStringLiteral("Port 1 ile 65535 arasında bir sayı olmalıdır.");

// A plain dialog button a finger can hit: unlike the program's touch keys
// (namedwidgets::touchButton) it takes the focus, so Tab and Enter work too.
QPushButton *tallDialogButton(const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setMinimumHeight(kTouchHeight);
    return button;
}

// The message's room: wide enough for a path's parts, tall enough for the
// longest message's lines.
constexpr int kMessageWidth = 600;
constexpr int kMessageLines = 10;

}  // namespace

DatabaseProblemDialog::DatabaseProblemDialog(const QString &error, QWidget *parent)
    : QDialog(parent)
    , message(new QLabel(this))
    , tryAgain(tallDialogButton(QStringLiteral("TEKRAR DENE"), this))
    , chooseDatabase(tallDialogButton(QStringLiteral("VERİTABANI SEÇ"), this))
    , serverSettings(tallDialogButton(QStringLiteral("SUNUCU AYARLARI"), this))
    , endProgram(tallDialogButton(QStringLiteral("KAPAT"), this))
    , serverForm(new QGroupBox(QStringLiteral("SUNUCU AYARLARI"), this))
    , host(new QLineEdit(serverForm))
    , port((new FigureBox(FigureBox::Kind::Count, QStringLiteral("port"), serverForm, kPortLength))
               ->listKeys(QStringLiteral("0123456789")))
    , database(new QLineEdit(serverForm))
    , ownLogin(new QCheckBox(QStringLiteral("Kullanıcı adı ve şifre ile bağlan"), serverForm))
    , user(new QLineEdit(serverForm))
    , password(new QLineEdit(serverForm))
    , saveServer(tallDialogButton(QStringLiteral("KAYDET VE BAĞLAN"), serverForm))
{
    setObjectName(QStringLiteral("DatabaseProblemDialog"));
    setWindowTitle(modulegeneral::ProgramTitle());
    const bool server = connection::ServerEngineChosen();

    message->setObjectName(QStringLiteral("message"));
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The driver's words are English: the reason in Turkish, they to the log.
    const QString reason = core::readableReason(error, error);
    QString text = QStringLiteral("Veritabanı açılamadı.\n%1\n\n%2").arg(connection::TargetDescription(), reason);
    // A password that cannot be opened is sent as none: say which to type again.
    if (server && ayarmodul::SecretUnreadable(settings::section::Ayar, settings::key::ServerPassword))
        text += QStringLiteral("\n\n") + ayarmodul::UnreadableSecretsMessage();
    // A long path breaks over lines rather than widening the window.
    message->setText(msgbox::breakable(text));

    const connection::ServerSettings stored = connection::ReadServerSettings();
    host->setText(stored.host);
    port->setText(stored.port);
    database->setText(stored.database);
    ownLogin->setChecked(stored.ownLogin);
    user->setText(stored.user);
    user->setEnabled(stored.ownLogin);
    password->setEnabled(stored.ownLogin);
    password->setEchoMode(QLineEdit::Password);
    password->setPlaceholderText(QStringLiteral("boş bırakılırsa değişmez"));
    auto *form = new QFormLayout(serverForm);
    form->addRow(QStringLiteral("Sunucu"), host);
    form->addRow(QStringLiteral("Port"), port);
    form->addRow(QStringLiteral("Veritabanı"), database);
    form->addRow(ownLogin);
    form->addRow(QStringLiteral("Kullanıcı"), user);
    form->addRow(QStringLiteral("Şifre"), password);
    form->addRow(saveServer);
    serverForm->hide();

    chooseDatabase->setVisible(!server);
    serverSettings->setVisible(server);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {tryAgain, chooseDatabase, serverSettings, endProgram})
        buttons->addWidget(button);
    auto *root = new QVBoxLayout(this);
    root->addWidget(messageArea());
    root->addWidget(serverForm);
    root->addLayout(buttons);

    connect(tryAgain, &QPushButton::clicked, this, &QDialog::accept);
    connect(endProgram, &QPushButton::clicked, this, &QDialog::reject);
    connect(chooseDatabase, &QPushButton::clicked, this, &DatabaseProblemDialog::pickFile);
    connect(serverSettings, &QPushButton::clicked, this, [this] {
        serverForm->show();
        // The wrapped message takes its height for the dialog's width: the
        // form grows the dialog rather than being squeezed under it.
        adjustSize();
        host->setFocus();
    });
    connect(ownLogin, &QCheckBox::toggled, user, &QWidget::setEnabled);
    connect(ownLogin, &QCheckBox::toggled, password, &QWidget::setEnabled);
    connect(saveServer, &QPushButton::clicked, this, &DatabaseProblemDialog::saveServerSettings);
}

QScrollArea *DatabaseProblemDialog::messageArea()
{
    // One size whatever the message names: a long path wraps within it and
    // scrolls rather than growing the dialog.
    auto *area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("messageArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setWidget(message);
    area->setFixedSize(kMessageWidth, kMessageLines * message->fontMetrics().lineSpacing());
    return area;
}

void DatabaseProblemDialog::pickFile()
{
    const QString chosen = databasefile::chooseMainDatabase(this, connection::DatabaseFilePath(), chooseFile);
    if (chosen.isEmpty())
        return;
    connection::WriteDatabaseFile(chosen);
    accept();
}

void DatabaseProblemDialog::saveServerSettings()
{
    if (host->text().trimmed().isEmpty() || database->text().trimmed().isEmpty()) {
        modulegeneral::ShowWarning(QStringLiteral("Sunucu ve veritabanı adı boş olamaz."), this);
        return;
    }
    // An empty port is the server's own; a typed one is a port number.
    if (!port->text().trimmed().isEmpty()) {
        const std::optional<qint64> number = port->count();
        if (!number || *number < 1 || *number > kLastPort) {
            modulegeneral::ShowWarning(number ? kPortOutOfRange : port->refusal(kPortOutOfRange), this);
            port->setFocus();
            return;
        }
    }
    if (!connection::WriteServerSettings(
            {host->text(), port->text(), database->text(), ownLogin->isChecked(), user->text(), password->text()})) {
        modulegeneral::ShowWarning(ayarmodul::SecretNotStored(), this);
        return;
    }
    accept();
}
