/*
 * Turns a rich-text template into pages on screen in one chain: read the template, let the
 * caller's filler put the rows in, parse the result, lay it out. Each step runs only if the one
 * before it succeeded, and all of them share one problem text, so the first failure is the one
 * reported. print() then works from the pages the last build() left.
 */
#include "platform/report/ui/rtfreportwindow.h"

#include "platform/report/printer.h"
#include "platform/report/richtext.h"
#include "platform/report/templatestore.h"
#include "platform/report/ui/queueprint.h"
#include "platform/report/ui/reportpreview.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace report::ui {

RtfReportWindow::RtfReportWindow(const QString &title, const QString &closeName, const QString &closeCaption,
                                 QWidget *parent)
    : QWidget(parent, Qt::Window)
    , rpt1(new ReportPreview(this))
    , cmdprint(new QPushButton(QStringLiteral("&YAZDIR"), this))
    , m_title(title)
    , m_problem(new QLabel(this))
{
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 700);
    rpt1->setObjectName(QStringLiteral("rpt1"));
    // The report takes no caret: the whole of it is always printed.
    rpt1->setFocusPolicy(Qt::NoFocus);
    m_problem->setObjectName(QStringLiteral("sorun"));
    m_problem->setWordWrap(true);
    m_problem->hide();
    cmdprint->setObjectName(QStringLiteral("cmdprint"));
    cmdprint->setAutoDefault(false);
    auto *close = new QPushButton(closeCaption, this);
    close->setObjectName(closeName);
    close->setAutoDefault(false);
    connect(cmdprint, &QPushButton::clicked, this, &RtfReportWindow::print);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdprint);
    buttons->addWidget(close);
    auto *root = new QVBoxLayout(this);
    root->addWidget(m_problem);
    root->addWidget(rpt1, 1);
    root->addLayout(buttons);
    cmdprint->setFocus();
}

void RtfReportWindow::build(const QString &templateName, const Filler &fill)
{
    QString problem;
    const std::optional<QString> rtf = templates::read(templateName, &problem);
    const std::optional<QString> filled = rtf ? fill(*rtf, &problem) : std::nullopt;
    // Tells a failed filler from a template that could not be read; only the former counts as
    // unread rows.
    const bool rowsUnread = rtf && !filled;
    std::optional<richtext::Document> document;
    if (filled)
        document = richtext::parse(*filled, &problem);
    // A failed build also replaces the pages and text of an earlier one, so no outdated list can
    // be printed.
    m_pages = document ? richtext::layOut(*document) : PreparedReport();
    m_text = document ? document->plainText() : QString();
    m_problem->setText(problem);
    // With rows followed, a failing filler leaves the label hidden and its reason travels by the
    // signal alone; a missing template or a parse error still shows here.
    m_problem->setVisible(!document && !(rowsUnread && m_rowsFollowed));
    rpt1->showReport(m_pages);
    // Sent last, so a receiver already finds the new pages and text. It stays silent when the
    // template was not read, and reports success even if the filled text then fails to parse.
    if (rtf)
        emit rowsFilled(filled.has_value(), rowsUnread ? problem : QString());
}

QString RtfReportWindow::problem() const
{
    // A label counts as visible only while its window is shown, so ask for the problem after
    // show().
    return m_problem->isVisible() ? m_problem->text() : QString();
}

void RtfReportWindow::print()
{
    // After a failed build there are no pages, and the print dialog is not opened.
    if (m_pages.pages.isEmpty())
        return;
    printWithDialog(this, m_pages, m_title);
}

void RtfReportWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace report::ui
