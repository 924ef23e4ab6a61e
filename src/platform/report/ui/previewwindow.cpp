/*
 * Wraps an already prepared report in a top-level window with a print and a close button. The
 * window keeps its own copy of the pages: the constructor fills the preview from it once, and
 * print() later sends that same copy through printWithDialog, so paper and screen come from one
 * source. The window title doubles as the name of the print job and of any failure message.
 */
#include "platform/report/ui/previewwindow.h"

#include "platform/report/ui/queueprint.h"
#include "platform/report/ui/reportpreview.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace report::ui {

PreviewWindow::PreviewWindow(const QString &objectName, const QString &title, PreparedReport pages)
    : QWidget(nullptr, Qt::Window), m_pages(std::move(pages))
{
    setObjectName(objectName);
    setWindowTitle(title);
    // The window has no parent to free it, so closing does; a pointer got from showPages() must
    // not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *preview = new ReportPreview(this);
    preview->showReport(m_pages);
    auto *printButton = new QPushButton(QStringLiteral("YAZDIR"), this);
    printButton->setObjectName(QStringLiteral("yazdir"));
    auto *close = new QPushButton(QStringLiteral("KAPAT"), this);
    close->setObjectName(QStringLiteral("kapat"));
    connect(printButton, &QPushButton::clicked, this, &PreviewWindow::print);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(printButton);
    buttons->addWidget(close);
    auto *root = new QVBoxLayout(this);
    root->addWidget(preview, 1);
    root->addLayout(buttons);
    resize(860, 700);
}

PreviewWindow *PreviewWindow::showPages(const QString &objectName, const QString &title, PreparedReport pages)
{
    auto *window = new PreviewWindow(objectName, title, std::move(pages));
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void PreviewWindow::print()
{
    printWithDialog(this, m_pages, windowTitle());
}

void PreviewWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Other keys keep the default handling of QWidget.
    QWidget::keyPressEvent(event);
}

}  // namespace report::ui
