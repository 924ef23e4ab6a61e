#pragma once

#include "core/olecolor.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

// Wrapper of the standard dialogs (open and save file, folder, colour and
// font): set the properties, call a Show method, read the result back.
// It draws nothing; the dialogs are owned by the screen given at creation.
class JDialog : public QObject {
    Q_OBJECT

public:
    explicit JDialog(QWidget *owner);

    bool MultiSelect() const { return m_multiSelect; }
    void setMultiSelect(bool multiSelect) { m_multiSelect = multiSelect; }
    QString Folder() const { return m_folder; }
    void setFolder(const QString &folder) { m_folder = folder; }
    // "description|pattern|description|pattern"
    QString Filter() const { return m_filter; }
    void setFilter(const QString &filter) { m_filter = filter; }
    // File type chosen at the start, from 1.
    int FilterIndex() const { return m_filterIndex; }
    void setFilterIndex(int index) { m_filterIndex = index; }
    QString DefExt() const { return m_defExt; }
    void setDefExt(const QString &extension);
    QString DialogTitle() const { return m_title; }
    void setDialogTitle(const QString &title) { m_title = title; }
    bool OverWritePrompt() const { return m_overWritePrompt; }
    void setOverWritePrompt(bool prompt) { m_overWritePrompt = prompt; }
    QString InitDir() const { return m_initDir; }
    void setInitDir(const QString &folder) { m_initDir = folder; }
    bool ShowNewFolder() const { return m_showNewFolder; }
    void setShowNewFolder(bool show) { m_showNewFolder = show; }
    olecolor::Colour Color() const { return m_color; }
    void setColor(olecolor::Colour colour) { m_color = colour; }
    QFont Font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }

    // Entry at the index, empty when there is none.
    QString SelectedFile(int index) const;
    // Sets an existing entry; other indexes are ignored.
    void setSelectedFile(int index, const QString &path);
    int SelectedFileCount() const { return int(m_selectedFiles.size()); }
    // Leaves one empty entry.
    void ClearSelectedFiles();

    static QString GetFolderFromPath(const QString &filePath);
    // Path of the shell folder with this Windows folder number (CSIDL: 0
    // desktop, 5 documents, ...), empty when there is none here.
    static QString GetSpecialFolder(int csidl);

    // Each shows its dialog modally and returns whether the user confirmed.
    bool ShowOpen();
    bool ShowSave();
    bool ShowBrowserFolder();
    bool ShowColor();
    bool ShowFont();

private:
    QWidget *owner() const { return m_owner.data(); }
    bool finishFileDialog(const QStringList &picked);

    QPointer<QWidget> m_owner;
    QStringList m_selectedFiles{QString()};
    bool m_multiSelect = false;
    QString m_folder;
    QString m_filter = QStringLiteral("Todos los archivos (*.*)|*.*");
    int m_filterIndex = 0;
    QString m_defExt;
    QString m_title;
    bool m_overWritePrompt = false;
    QString m_initDir;
    bool m_showNewFolder = false;
    olecolor::Colour m_color = 0;
    QFont m_font;
    std::array<olecolor::Colour, 16> m_customColours{};
    bool m_customColoursFilled = false;
};
