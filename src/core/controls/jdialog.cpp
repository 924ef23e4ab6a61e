/*
 * Carries stored properties into the standard Qt dialogs and stores the user's choice back. The
 * open and save dialogs share one path: they read the preselected file, reset the selection, run
 * modally and hand the picked paths to a common finishing step that sets the file list and folder.
 * The folder, colour and font dialogs each update their own result. Text handling for filters,
 * extensions and paths is left to the jdialog functions.
 */
#include "core/controls/jdialog.h"

#include "core/controls/jdialogrules.h"
#include "core/ui/filedialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QStandardPaths>

// The owner is both the QObject parent, which deletes this object, and the parent window of the
// dialogs shown.
JDialog::JDialog(QWidget *owner) : QObject(owner), m_owner(owner) {}

void JDialog::setDefExt(const QString &extension)
{
    // Stored with a leading dot, whichever way it was given; ShowSave() relies on that.
    m_defExt = jdialog::NormalizeDefExt(extension);
}

QString JDialog::SelectedFile(int index) const
{
    // An index out of range yields an empty string, so callers need no bounds check.
    return m_selectedFiles.value(index);
}

void JDialog::setSelectedFile(int index, const QString &path)
{
    if (index >= 0 && index < m_selectedFiles.size())
        m_selectedFiles[index] = path;
}

void JDialog::ClearSelectedFiles()
{
    // One empty entry instead of an empty list keeps index 0 valid, so setSelectedFile(0, ...) can
    // preselect a file.
    m_selectedFiles = QStringList{QString()};
}

QString JDialog::GetFolderFromPath(const QString &filePath)
{
    return jdialog::GetFolderFromPath(filePath);
}

QString JDialog::GetSpecialFolder(int csidl)
{
    // Left unset here because each case assigns it and the default case returns before it is used.
    QStandardPaths::StandardLocation location;
    switch (csidl) {
    case 0x00:  // desktop
    case 0x10: location = QStandardPaths::DesktopLocation; break;
    case 0x05: location = QStandardPaths::DocumentsLocation; break;
    case 0x0D: location = QStandardPaths::MusicLocation; break;
    case 0x0E: location = QStandardPaths::MoviesLocation; break;
    case 0x1A: location = QStandardPaths::GenericConfigLocation; break;  // roaming application data
    case 0x1C: location = QStandardPaths::GenericDataLocation; break;    // local application data
    case 0x20: location = QStandardPaths::GenericCacheLocation; break;
    case 0x27: location = QStandardPaths::PicturesLocation; break;
    case 0x28: location = QStandardPaths::HomeLocation; break;
    default: return QString();
    }
    return QStandardPaths::writableLocation(location);
}

bool JDialog::ShowOpen()
{
    QFileDialog dialog(owner(), m_title, m_initDir);
    filedialogs::prepare(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(m_multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    const QStringList filters = jdialog::NameFilters(m_filter);
    dialog.setNameFilters(filters);
    // The index counts from 1, so 2 selects filters.at(1). With 0 or a number past the end, the
    // dialog keeps its own first choice.
    if (m_filterIndex >= 1 && m_filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(m_filterIndex - 1));
    if (!SelectedFile(0).isEmpty())
        dialog.selectFile(SelectedFile(0));
    // Must come after the preselection above, which reads entry 0. After a cancel, the list
    // therefore holds one empty entry and not the earlier choice.
    ClearSelectedFiles();
    return finishFileDialog(dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList());
}

bool JDialog::ShowSave()
{
    QFileDialog dialog(owner(), m_title, m_initDir);
    filedialogs::prepare(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The Qt option is the negative of the property: asking before overwriting means not setting
    // DontConfirmOverwrite.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !m_overWritePrompt);
    const QStringList filters = jdialog::NameFilters(m_filter);
    dialog.setNameFilters(filters);
    if (m_filterIndex >= 1 && m_filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(m_filterIndex - 1));
    // Cuts off the leading dot that setDefExt() ensures, so ".txt" is passed as "txt". An empty
    // extension stays empty.
    dialog.setDefaultSuffix(m_defExt.mid(1));
    if (!SelectedFile(0).isEmpty())
        dialog.selectFile(SelectedFile(0));
    ClearSelectedFiles();
    const QStringList picked = dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
    // A save yields at most one path; mid() on an empty list is still empty, which counts as
    // cancelled.
    return finishFileDialog(picked.mid(0, 1));
}

bool JDialog::finishFileDialog(const QStringList &picked)
{
    // An empty list stands for a cancelled dialog. The folder is cleared as well, so no folder
    // from an earlier run remains.
    if (picked.isEmpty()) {
        m_folder.clear();
        return false;
    }
    m_selectedFiles = picked;
    // The folder comes from the first path and keeps its trailing separator.
    m_folder = jdialog::GetFolderFromPath(picked.first());
    return !m_selectedFiles.first().isEmpty();
}

bool JDialog::ShowBrowserFolder()
{
    // Without the new-folder button the folder tree is only read.
    const QString chosen = filedialogs::folder(owner(), m_title, QString(), !m_showNewFolder);
    // The empty check comes first because adding a separator to an empty string would give "/",
    // and a cancel would look like a choice of the root.
    m_folder = chosen.isEmpty() ? QString() : jdialog::WithTrailingSeparator(chosen);
    return !m_folder.isEmpty();
}

bool JDialog::ShowColor()
{
    static constexpr std::array<olecolor::Colour, 8> FirstCustomColours = {
        14986883, 16642020, 16751001, 9890197, 2937385, 15658734, 39935, 16751912};
    // Done once per object, so colours the user defines later are not overwritten. The first eight
    // of the sixteen slots get the listed colours and the rest the fill value.
    if (!m_customColoursFilled) {
        m_customColours.fill(16777215);
        std::copy(FirstCustomColours.begin(), FirstCustomColours.end(), m_customColours.begin());
        m_customColoursFilled = true;
    }
    // Qt keeps custom colours for the whole application, so this object's own set is loaded before
    // each showing.
    for (int i = 0; i < int(m_customColours.size()); ++i)
        QColorDialog::setCustomColor(i, olecolor::ToQColor(m_customColours[i]));

    QColorDialog dialog(olecolor::ToQColor(m_color), owner());
    dialog.setWindowTitle(m_title);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    // Custom colours are read back even after a cancel, so edits to the palette survive; only the
    // chosen colour depends on confirmation.
    for (int i = 0; i < int(m_customColours.size()); ++i)
        m_customColours[i] = olecolor::FromQColor(QColorDialog::customColor(i));
    if (!confirmed)
        return false;
    m_color = olecolor::FromQColor(dialog.selectedColor());
    return true;
}

bool JDialog::ShowFont()
{
    bool confirmed = false;
    const QFont chosen = QFontDialog::getFont(&confirmed, m_font, owner(), m_title);
    // The stored font changes only on confirmation, so a cancel leaves the earlier one.
    if (confirmed)
        m_font = chosen;
    return confirmed;
}
