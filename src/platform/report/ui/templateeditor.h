#pragma once

#include "platform/scopedconnection.h"
#include "platform/shopfiles.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTimer;

namespace report {
class Report;
}

namespace report::ui {

class ReportPreview;

// The report engine's designer: a template as text beside a live preview
// filled from the print scratch tables of the program folder. Saving writes
// the program folder's own copy, which then wins over the shipped one.
class TemplateEditor : public QWidget {
    Q_OBJECT
public:
    explicit TemplateEditor(QWidget *parent = nullptr);

    // Loads a template by file name; an empty or unknown name starts empty.
    void openTemplate(const QString &fileName);
    bool save();

    QString fileName() const { return m_fileName; }
    QString status() const;
    ReportPreview *preview() const { return m_preview; }

private:
    void refreshPreview();
    void fillWithPrintTables(Report &report);
    void setStatus(const QString &text, bool problem);

    QString m_fileName;
    // The program folder's file the text came from, as it was read: the one
    // file besides its own a save may replace.
    std::optional<platform::shopfiles::Identity> m_loaded;
    // Read-only, opened at the first preview.
    platform::ScopedConnection m_printTables;
    QComboBox *sablonlar = nullptr;
    QPlainTextEdit *sablonmetni = nullptr;
    ReportPreview *m_preview = nullptr;
    QLabel *durum = nullptr;
    QTimer *m_refresh = nullptr;
};

// Opens the designer on a template, in a window of its own.
TemplateEditor *openDesigner(const QString &fileName);

}  // namespace report::ui
