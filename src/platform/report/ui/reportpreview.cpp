/*
 * Shows prepared pages as a scrollable column, one fixed-size widget for each page. showReport()
 * replaces the whole column, and every widget holds its own copy of its page, so the report passed
 * in need not outlive the call.
 */
#include "platform/report/ui/reportpreview.h"

#include "platform/report/output.h"

#include <QPainter>
#include <QVBoxLayout>

namespace report::ui {

namespace {

// One page at screen size, drawn when it comes into view: a long list keeps
// no picture of every page in memory.
class PageView : public QWidget {
public:
    PageView(const Page &page, QWidget *parent)
        : QWidget(parent), m_page(page)
    {
        const double dotsPerMm = logicalDpiX() / 25.4;
        // Page sizes are in millimetres: at 96 dpi there are about 3.78 dots to one, so a page 80
        // mm wide becomes 302 pixels.
        setFixedSize(qRound(page.size.width() * dotsPerMm), qRound(page.size.height() * dotsPerMm));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        paintPage(painter, m_page);
        painter.setPen(QColor(0x44, 0x44, 0x44));
        // A one-pixel outline reaches one pixel past its rectangle on the right and bottom, so it
        // is drawn one smaller to stay inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    Page m_page;
};

}  // namespace

ReportPreview::ReportPreview(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("onizleme"));
    setWidgetResizable(true);
    setAlignment(Qt::AlignHCenter);
    auto *canvas = new QWidget(this);
    canvas->setObjectName(QStringLiteral("sayfalar"));
    m_pages = new QVBoxLayout(canvas);
    m_pages->setContentsMargins(12, 12, 12, 12);
    m_pages->setSpacing(12);
    m_pages->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWidget(canvas);
}

void ReportPreview::showReport(const PreparedReport &report)
{
    // takeAt() only unhooks the layout item; the page widget still belongs to the canvas and has
    // to be deleted separately.
    while (QLayoutItem *item = m_pages->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const Page &page : report.pages)
        m_pages->addWidget(new PageView(page, widget()));
}

int ReportPreview::pageCount() const
{
    return m_pages->count();
}

}  // namespace report::ui
