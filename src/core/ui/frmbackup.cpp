/*
 * Lets the user pick a volume or folder, runs the backup there and then ends the program through
 * m_quit. Drive1 carries the choice from one step to the next: listVolumes and chooseFolder store
 * the real path as the item's data, and backUp reads that data, not the text shown. A refused or
 * failed backup leaves the screen open.
 */
#include "core/ui/elidedbox.h"
#include "core/ui/frmbackup.h"

#include "core/backup.h"
#include "core/currentuser.h"
#include "core/managerpanel.h"
#include "core/ui/filedialogs.h"
#include "core/ui/msgbox.h"
#include "core/ui/screenfit.h"
#include "core/ui/warning.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

// Quitting goes through a stored function, so a caller can put another in its place with
// setQuitHook.
frmBackUp::frmBackUp(QWidget *parent) : QWidget(parent), m_quit([] { QCoreApplication::quit(); })
{
    setObjectName(QStringLiteral("frmBackUp"));
    setWindowTitle(QStringLiteral("YEDEK YERİNİ SEÇİN"));

    auto *frame = new QGroupBox(QStringLiteral("YEDEKLEME"), this);
    Drive1 = new QComboBox(frame);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    // A folder chosen deep in the disk shows its start in the box's room.
    screenfit::keepChoiceWithinRoom(Drive1);
    cmdFolder = new QPushButton(QStringLiteral("Konum seçin"), frame);
    cmdFolder->setObjectName(QStringLiteral("cmdFolder"));
    yedeklenecek = new ElidedBox(frame);
    yedeklenecek->setObjectName(QStringLiteral("yedeklenecek"));
    yedeklenecek->setReadOnly(true);
    yedekyeri = new ElidedBox(frame);
    yedekyeri->setObjectName(QStringLiteral("yedekyeri"));
    yedekyeri->setReadOnly(true);
    cmdOK = new QPushButton(QStringLiteral("YEDEKLE"), frame);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    vkCommand1 = new QPushButton(QStringLiteral("GERİ"), frame);
    vkCommand1->setObjectName(QStringLiteral("vkCommand1"));

    auto *grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Yedeklemek istediğiniz yeri seçin"), frame), 0, 0, 1, 2);
    grid->addWidget(Drive1, 1, 0);
    grid->addWidget(cmdFolder, 1, 1);
    auto *advice = new QLabel(
        QStringLiteral("(Flash bellek gibi yanınızda taşıyacağınız bir bellekte yadeklemeiz tavsiye olunur)"), frame);
    advice->setWordWrap(true);
    grid->addWidget(advice, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Not : Lütfen yedeklemeyi belli aralıklarla yapın"), frame), 3, 0, 1, 2);
    grid->addWidget(yedeklenecek, 4, 0, 1, 2);
    grid->addWidget(yedekyeri, 5, 0, 1, 2);
    grid->addWidget(cmdOK, 6, 0);
    grid->addWidget(vkCommand1, 6, 1);
    grid->setColumnStretch(0, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);

    connect(cmdFolder, &QPushButton::clicked, this, &frmBackUp::chooseFolder);
    connect(cmdOK, &QPushButton::clicked, this, &frmBackUp::backUp);
    connect(vkCommand1, &QPushButton::clicked, this, &QWidget::close);
}

void frmBackUp::setQuitHook(std::function<void()> quit)
{
    m_quit = std::move(quit);
}

void frmBackUp::showEvent(QShowEvent *event)
{
    move(0, 0);
    // The list is built anew at each showing, so a folder chosen at an earlier one is no longer in
    // it.
    listVolumes();
    QWidget::showEvent(event);
}

// Writable volumes stand where the drive letters were; removable media
// plugged in since the last showing appear too.
void frmBackUp::listVolumes()
{
    Drive1->clear();
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // A disc mounted read-only, for example, is left out, as nothing could be copied to it.
        if (!volume.isValid() || !volume.isReady() || volume.isReadOnly())
            continue;
        const QString root = volume.rootPath();
        const QString name = volume.displayName();
        // A volume "E:/" named "USB" reads "E:/  (USB)" with "E:/" as its data; one without a name
        // shows its root alone. Both values go in with one arg call, so a "%" sign in a path or
        // name is not taken for a place to fill.
        Drive1->addItem(name == root ? root : QStringLiteral("%1  (%2)").arg(root, name), root);
    }
}

void frmBackUp::chooseFolder()
{
    const QString folder = filedialogs::folder(this, windowTitle(), QDir::homePath());
    if (folder.isEmpty())
        return;
    // The text has the platform's separators, the data keeps Qt's own. The same folder chosen
    // twice stands in the list twice.
    Drive1->addItem(QDir::toNativeSeparators(folder), folder);
    Drive1->setCurrentIndex(Drive1->count() - 1);
}

void frmBackUp::backUp()
{
    // Asked at the press of the button, so it is the user signed in at that moment who counts.
    if (!signin::currentUser().IsManager()) {
        modulegeneral::ShowWarning(managerpanel::kManagerOnly, this);
        return;
    }
    // With no volume in the list the data is empty and nothing happens.
    const QString location = Drive1->currentData().toString();
    if (location.isEmpty())
        return;
    // Neither a second run nor "GERİ" can be pressed until the copying has ended.
    cmdOK->setEnabled(false);
    vkCommand1->setEnabled(false);
    // The run reports each item through this function, which puts its source and target in the two
    // boxes.
    const core::Result outcome = backup::run(location, [this](const backup::Item &item) {
        yedeklenecek->setText(item.source);
        yedekyeri->setText(item.target);
    });
    // Given back before the outcome is looked at, so that after a failure the user can try again
    // or leave.
    cmdOK->setEnabled(true);
    vkCommand1->setEnabled(true);
    if (!modulegeneral::WarnUnlessDone(outcome, this))
        return;
    msgbox::show(this, QMessageBox::Information, modulegeneral::ProgramTitle(), QStringLiteral("YEDEKLENDİ."));
    m_quit();
}
