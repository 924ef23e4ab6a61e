/*
 * Lets the user pick a folder from a drive box and a folder tree, and stores it as the picture
 * folder setting. A choice in the drive box and a click in the tree both end in openFolder, which
 * makes the folder the tree's current row and writes its path to the label. The current row
 * carries the choice: save reads it back through currentFolder. The setting is written in save
 * alone, so leaving by the close button or Escape keeps the old one.
 */
#include "products/ui/resimkonumubelirle.h"

#include "core/glossy/candybutton.h"
#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "core/ui/filedialogs.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

resimkonumubelirle::resimkonumubelirle(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , Drive1(new QComboBox(this))
    , Dir1(new QTreeView(this))
    , konum(new QLabel(this))
    , m_folders(new QFileSystemModel(this))
{
    setObjectName(QStringLiteral("resimkonumubelirle"));
    setWindowTitle(QStringLiteral("Resimlerin konumunu seçin"));
    // close() also gets the window deleted, so code that runs after it must not count on the
    // screen for long.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(520, 460);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1->setObjectName(QStringLiteral("Dir1"));
    konum->setObjectName(QStringLiteral("konum"));
    // The model looks at the files of each folder too, the database's
    // among them, however it filters them from sight.
    m_folders->setIconProvider(filedialogs::kindsByName(this));
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_folders->setRootPath(QString());
    Dir1->setModel(m_folders);
    // Column 0 holds the folder name; the model's other columns (size, type, date) are hidden,
    // hence the start at 1.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        Dir1->hideColumn(column);
    Dir1->header()->hide();
    for (const QFileInfo &drive : QDir::drives())
        Drive1->addItem(drive.absoluteFilePath());

    cmdOk = namedwidgets::touchButton(QStringLiteral("cmdOk"), QStringLiteral("KAYDET"), this);
    cmdCancel = namedwidgets::touchButton(QStringLiteral("cmdCancel"), QStringLiteral("KAPAT"), this);
    cmdOk->setFocusPolicy(Qt::StrongFocus);
    for (CandyButton *button : {cmdOk, cmdCancel})
        button->setMinimumSize(140, 46);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto *root = new QVBoxLayout(this);
    root->addWidget(Drive1);
    root->addWidget(Dir1, 1);
    root->addWidget(konum);
    root->addLayout(buttons);

    // activated comes only from the user's own choice, so refilling the box in chooseDrive does
    // not lead back here.
    connect(Drive1, &QComboBox::activated, this, [this](int index) { chooseDrive(Drive1->itemText(index)); });
    // The folders load in the background: the current one is shown once they are there.
    connect(m_folders, &QFileSystemModel::directoryLoaded, this, [this] {
        if (Dir1->currentIndex().isValid())
            Dir1->scrollTo(Dir1->currentIndex());
    });
    connect(Dir1, &QTreeView::clicked, this, [this](const QModelIndex &index) { openFolder(m_folders->filePath(index)); });
    connect(cmdOk, &CandyButton::clicked, this, &resimkonumubelirle::save);
    connect(cmdCancel, &CandyButton::clicked, this, &QWidget::close);

    // The lists start at the program's current folder.
    openFolder(QDir::currentPath());
}

resimkonumubelirle &resimkonumubelirle::open()
{
    return *screens::show<resimkonumubelirle>();
}

// Falls back to the drive box's text as long as the tree has no current row, which is the case
// until openFolder has found a path.
QString resimkonumubelirle::currentFolder() const
{
    const QModelIndex current = Dir1->currentIndex();
    return current.isValid() ? m_folders->filePath(current) : Drive1->currentText();
}

// A path the model does not know leaves the tree and the label as they were.
void resimkonumubelirle::openFolder(const QString &path)
{
    const QModelIndex index = m_folders->index(path);
    if (!index.isValid())
        return;
    // A row shows only when all its ancestors are expanded, so the walk goes upwards: for C:/a/b
    // it expands b, then a, then C:.
    for (QModelIndex shown = index; shown.isValid(); shown = shown.parent())
        Dir1->expand(shown);
    Dir1->setCurrentIndex(index);
    Dir1->scrollTo(index);
    konum->setText(QDir::toNativeSeparators(path));
}

// For a drive that cannot be read, the box is filled again from the drives present now and the
// tree keeps its folder.
void resimkonumubelirle::chooseDrive(const QString &drive)
{
    if (!QDir(drive).isReadable()) {
        msgbox::show(this, QMessageBox::Critical, windowTitle(), QStringLiteral(" ..!"));
        Drive1->clear();
        for (const QFileInfo &each : QDir::drives())
            Drive1->addItem(each.absoluteFilePath());
        return;
    }
    openFolder(drive);
}

// On Windows D:/resim is stored as D:\resim\, so a file name can be put straight after it.
void resimkonumubelirle::save()
{
    settings::Store::instance().setText(settings::key::PictureFolder, QDir::toNativeSeparators(currentFolder()) + QDir::separator());
    close();
}

void resimkonumubelirle::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    cmdOk->setFocus();
}

// A plain QWidget does not close on Escape as a QDialog does, so it is handled here; other keys go
// on to the base class.
void resimkonumubelirle::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
