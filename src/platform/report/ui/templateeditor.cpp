/*
 * Edits a report template as plain text and redraws its preview from that text, saved or not.
 * Opening a template sets the file name, the identity of the file it came from and the text;
 * saving hands the first two to the template store, which decides where the text may go. Typing
 * restarts a short timer, and when it runs out the text is loaded into a fresh Report, given its
 * data sets, prepared and shown. Problems with previewing or saving end up in the status line.
 */
#include "platform/report/ui/templateeditor.h"

#include "platform/programfolder.h"
#include "platform/shopfiles.h"
#include "platform/report/report.h"
#include "platform/report/templatestore.h"
#include "platform/report/ui/reportpreview.h"

#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace report::ui {

namespace {
constexpr int kRefreshDelayMs = 400;
}  // namespace

TemplateEditor::TemplateEditor(QWidget *parent) : QWidget(parent), m_printTables(QStringLiteral("QSQLITE"))
{
    m_printTables.database().setDatabaseName(platform::programFolder().filePath(platform::PrintDatabaseFileName));
    // Connect options count only if set before the connection opens. Read-only access also keeps
    // the preview from creating a missing database file.
    m_printTables.database().setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    setObjectName(QStringLiteral("sablontasarimi"));
    // As large as it was drawn for, within the screen: KAYDET and the preview
    // stay in sight on a small display.
    resize(QSize(1200, 800).boundedTo(screen()->availableGeometry().size()));

    sablonlar = new QComboBox(this);
    sablonlar->setObjectName(QStringLiteral("sablonlar"));
    sablonlar->addItems(templates::names());
    auto *open = new QPushButton(QStringLiteral("AÇ"), this);
    auto *saveButton = new QPushButton(QStringLiteral("KAYDET"), this);
    saveButton->setObjectName(QStringLiteral("kaydet"));
    auto *close = new QPushButton(QStringLiteral("KAPAT"), this);
    connect(open, &QPushButton::clicked, this, [this] { openTemplate(sablonlar->currentText()); });
    connect(saveButton, &QPushButton::clicked, this, &TemplateEditor::save);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    sablonmetni = new QPlainTextEdit(this);
    sablonmetni->setObjectName(QStringLiteral("sablonmetni"));
    sablonmetni->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    sablonmetni->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_preview = new ReportPreview(this);
    durum = new QLabel(this);
    durum->setObjectName(QStringLiteral("durum"));
    durum->setWordWrap(true);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Şablon"), this));
    top->addWidget(sablonlar, 1);
    top->addWidget(open);
    top->addWidget(saveButton);
    top->addWidget(close);
    auto *splitter = new QSplitter(this);
    splitter->addWidget(sablonmetni);
    splitter->addWidget(m_preview);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    // Half each from the start: left to their size hints, the text took
    // nearly all of a small display and the preview showed a sliver of
    // the receipt.
    splitter->setSizes({1, 1});
    auto *column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(splitter, 1);
    column->addWidget(durum);

    m_refresh = new QTimer(this);
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(kRefreshDelayMs);
    connect(m_refresh, &QTimer::timeout, this, &TemplateEditor::refreshPreview);
    // Each change starts the wait afresh: keys pressed 100 ms apart cause a single refresh, 400 ms
    // after the last one.
    connect(sablonmetni, &QPlainTextEdit::textChanged, m_refresh, qOverload<>(&QTimer::start));
}

void TemplateEditor::openTemplate(const QString &fileName)
{
    QString error;
    // Also records in m_loaded which program folder file was read, or none for the shipped copy;
    // save() depends on it.
    const auto text = templates::read(fileName, &error, &m_loaded);
    // A name that is not a plain file name is dropped, so the window never holds a path; save()
    // words its refusal by this empty name.
    m_fileName = templates::isPlainName(fileName) ? fileName : QString();
    setWindowTitle(QStringLiteral("ŞABLON TASARIMI - %1").arg(m_fileName));
    sablonlar->setCurrentText(m_fileName);
    sablonmetni->setPlainText(text.value_or(QString()));
    // Draws the preview at once instead of waiting for the timer that the new text has started.
    refreshPreview();
}

bool TemplateEditor::save()
{
    using namespace platform::shopfiles;
    const Checked target = templates::toSave(m_fileName, m_loaded);
    if (!target) {
        setStatus(m_fileName.isEmpty() ? QStringLiteral("Şablonun adı yok; kaydedilmedi.") : target.refusal(), true);
        return false;
    }
    // The folder has to exist before the file can be written, so a failure here skips the write
    // and its message is the one shown.
    QString error = makeFolderFor(target.path());
    // The text is stored as UTF-8, with read and write permission asked for the owner only.
    if (error.isEmpty())
        error = writeFile(target.path(), sablonmetni->toPlainText().toUtf8(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!error.isEmpty()) {
        setStatus(error, true);
        return false;
    }
    // The file on disk is now the one just written, so its identity replaces the old one; the next
    // save is checked against this state.
    m_loaded = identityOf(target.path());
    setStatus(QStringLiteral("Kaydedildi: %1").arg(QDir::toNativeSeparators(target.path().path())), false);
    return true;
}

QString TemplateEditor::status() const
{
    return durum->text();
}

void TemplateEditor::setStatus(const QString &text, bool problem)
{
    durum->setText(text);
    // The program's sheet draws a "warning" in its red.
    durum->setProperty("class", problem ? QStringLiteral("warning") : QString());
    // A style sheet rule that selects by property is not applied again when the property changes;
    // unpolishing and polishing makes the label pick up the new class.
    durum->style()->unpolish(durum);
    durum->style()->polish(durum);
}

// The preview reads what the last print job left in the scratch tables; a
// data set or column that is not there shows empty.
void TemplateEditor::fillWithPrintTables(Report &report)
{
    // A failed open is tried again at the next refresh, so a database that appears later is picked
    // up without reopening the editor.
    if (!m_printTables.isOpen())
        m_printTables.open();
    const QSqlDatabase &database = m_printTables.database();
    const auto references = report.layoutTemplate().references();
    for (auto it = references.cbegin(); it != references.cend(); ++it) {
        QString error;
        // A table that cannot be read becomes an empty one and its error is dropped, since a
        // preview without data still shows the layout.
        DataTable table = readTable(database, it.key(), &error).value_or(DataTable{});
        for (const QString &field : it.value()) {
            // If the template uses columns A and B and the table has only A, B is added, so each
            // field the template names has a column.
            if (table.columnIndex(field) < 0)
                table.columns.append(field);
        }
        report.setDataSet(it.key(), table);
    }
}

void TemplateEditor::refreshPreview()
{
    Report report;
    // The order matters: the data sets to fill are known only from the loaded template, and
    // prepare() works on the filled data. Either failure returns early and leaves the last good
    // preview in place, so half-typed text does not blank it.
    if (!report.loadFromText(sablonmetni->toPlainText(), m_fileName)) {
        setStatus(report.errorString(), true);
        return;
    }
    fillWithPrintTables(report);
    if (!report.prepare()) {
        setStatus(report.errorString(), true);
        return;
    }
    m_preview->showReport(report.prepared());
    setStatus(QStringLiteral("Önizleme: %1 sayfa").arg(report.prepared().pages.size()), false);
}

TemplateEditor *openDesigner(const QString &fileName)
{
    auto *editor = new TemplateEditor;
    // The editor has no parent and frees itself on closing; the returned pointer is good only
    // until then.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->openTemplate(fileName);
    editor->show();
    editor->raise();
    editor->activateWindow();
    return editor;
}

}  // namespace report::ui
