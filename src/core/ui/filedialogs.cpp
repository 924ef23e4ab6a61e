#include "core/ui/filedialogs.h"

#include "core/ui/screenfit.h"
#include "core/ui/warning.h"
#include "platform/shopfiles.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QTreeView>

namespace filedialogs {

namespace {

constexpr int kDateColumn = 3;
const QString kDateFormat = QStringLiteral("dd.MM.yyyy HH:mm");

// Qt writes the dates of its file list in the machine's locale, which a
// till often leaves at English ("14 Dec 2026"): here they are Turkish.
class TurkishDates : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole && index.column() == kDateColumn) {
            if (const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel()))
                return QLocale().toString(files->lastModified(mapToSource(index)), kDateFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Qt's own provider reads the first bytes of a file whose name leaves its
// kind open, such as the till's database and its -wal and -shm. Closing any
// descriptor of a file drops all of the process's POSIX locks on it, so
// that read took SQLite's locks from the running till, and the next program
// to open and close the database deleted the journal under it. The name
// alone opens nothing.
class KindsByName final : public QObject, public QFileIconProvider {
public:
    using QObject::QObject;

    QIcon icon(const QFileInfo &info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::icon(info.isDir() ? Folder : File);
        const QMimeType kind = kindOf(info);
        const QIcon plain = QFileIconProvider::icon(File);
        return QIcon::fromTheme(kind.iconName(), QIcon::fromTheme(kind.genericIconName(), plain));
    }

    QString type(const QFileInfo &info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType kind = kindOf(info);
        return kind.comment().isEmpty() ? kind.name() : kind.comment();
    }

private:
    QMimeType kindOf(const QFileInfo &info) const
    {
        return m_kinds.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }

    QMimeDatabase m_kinds;
};

void fitColumns(QFileDialog &dialog)
{
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view)
        return;
    for (int column = 1; column < view->header()->count(); ++column)
        view->resizeColumnToContents(column);
    view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
}

}  // namespace

QAbstractFileIconProvider *kindsByName(QObject *owner)
{
    return new KindsByName(owner);
}

void prepare(QFileDialog &dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(kindsByName(&dialog));
    dialog.setProxyModel(new TurkishDates(&dialog));
    dialog.setViewMode(QFileDialog::Detail);
    const QSize room = screenfit::availableSize();
    dialog.resize(qMin(screenfit::scaled(900), room.width() - 40), qMin(screenfit::scaled(560), room.height() - 60));
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, [&dialog] { fitColumns(dialog); });
    if (auto *files = dialog.findChild<QFileSystemModel *>())
        QObject::connect(files, &QFileSystemModel::directoryLoaded, &dialog, [&dialog] { fitColumns(dialog); });
}

namespace {

// The path the user chose in the prepared dialog; empty when cancelled.
QString chosen(QFileDialog &dialog)
{
    prepare(dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

}  // namespace

QString openFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter)
{
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosen(dialog);
}

namespace {

// The gate's answer for a chosen file; a refusal is told.
std::optional<platform::shopfiles::CheckedPath> passed(const QString &chosenPath,
                                                       const platform::shopfiles::Checked &checked, QWidget *parent)
{
    if (chosenPath.isEmpty())
        return std::nullopt;
    if (checked)
        return checked.path();
    modulegeneral::ShowWarning(checked.refusal(), parent);
    return std::nullopt;
}

}  // namespace

std::optional<platform::shopfiles::CheckedPath> openFileToRead(QWidget *parent, const QString &title,
                                                               const QString &folder, const QString &filter)
{
    const QString path = openFile(parent, title, folder, filter);
    return passed(path, platform::shopfiles::toRead(path), parent);
}

std::optional<platform::shopfiles::CheckedPath> saveFileToWrite(QWidget *parent, const QString &title,
                                                                const QString &path, const QString &filter)
{
    QFileDialog dialog(parent, title, path, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QString chosenPath = chosen(dialog);
    return passed(chosenPath, platform::shopfiles::toWrite(chosenPath), parent);
}

QString folder(QWidget *parent, const QString &title, const QString &start, bool readOnly)
{
    QFileDialog dialog(parent, title, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setOption(QFileDialog::ReadOnly, readOnly);
    return chosen(dialog);
}

}  // namespace filedialogs
