#include "platform/report/ui/reportpreview.h"

#include "platform/report/output.h"

#include <QLabel>
#include <QVBoxLayout>

namespace report::ui {

ReportPreview::ReportPreview(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("onizleme"));
    setWidgetResizable(true);
    setAlignment(Qt::AlignHCenter);
    auto *canvas = new QWidget(this);
    canvas->setStyleSheet(QStringLiteral("background: #8a8f98;"));
    m_pages = new QVBoxLayout(canvas);
    m_pages->setContentsMargins(12, 12, 12, 12);
    m_pages->setSpacing(12);
    m_pages->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWidget(canvas);
}

void ReportPreview::showReport(const PreparedReport &report)
{
    while (QLayoutItem *item = m_pages->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const Page &page : report.pages) {
        auto *label = new QLabel(widget());
        label->setPixmap(QPixmap::fromImage(renderPage(page, logicalDpiX())));
        label->setStyleSheet(QStringLiteral("background: white; border: 1px solid #444;"));
        m_pages->addWidget(label);
    }
}

int ReportPreview::pageCount() const
{
    return m_pages->count();
}

}  // namespace report::ui
