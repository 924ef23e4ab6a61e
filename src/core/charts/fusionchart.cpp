#include "core/charts/fusionchart.h"

#include "core/charts/chartmovie.h"
#include "core/charts/chartxml.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStackedLayout>

namespace {

const QString DefaultNoDataText = QStringLiteral("Gösterilecek veri yok.");
const QString DefaultInvalidXmlText = QStringLiteral("Grafik verisi okunamadı.");

}  // namespace

FusionChart::FusionChart(QWidget* parent)
    : QWidget(parent),
      m_noDataText(DefaultNoDataText),
      m_invalidXmlText(DefaultInvalidXmlText),
      m_layout(new QStackedLayout(this)),
      m_message(new QLabel(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_layout->addWidget(m_message);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu(this);
        menu.addAction(tr("&Print"), this, qOverload<>(&FusionChart::PrintChart));
        menu.exec(mapToGlobal(pos));
    });
}

void FusionChart::SetChartFile(const QString& sFile)
{
    m_kind = chartKindForMovie(sFile);
    m_xml.clear();
    m_noDataText = DefaultNoDataText;
    m_invalidXmlText = DefaultInvalidXmlText;
    render();
}

void FusionChart::SetDataXML(const QString& sXml)
{
    m_xml = sXml;
    render();
}

void FusionChart::SetDataFromArray(const QList<QStringList>& ArrayData, const QStringList& ArrayCategoryName,
                                   const QString& sChartParams)
{
    SetDataXML(chartxml::fromArray(ArrayData, ArrayCategoryName, sChartParams));
}

void FusionChart::SetChartMessage_ChartNoDataText(const QString& text)
{
    m_noDataText = text;
    render();
}

void FusionChart::SetChartMessage_InvalidXMLText(const QString& text)
{
    m_invalidXmlText = text;
    render();
}

QString FusionChart::message() const
{
    return m_layout->currentWidget() == m_message ? m_message->text() : QString();
}

void FusionChart::render()
{
    if (m_view) {
        m_layout->removeWidget(m_view);
        delete m_view;
        m_view = nullptr;
    }
    // Without a movie, or before its data, the host stays empty.
    if (m_kind == ChartKind::None || m_xml.isNull()) {
        showMessage(QString());
        return;
    }
    const std::optional<ChartDocument> document = parseChartDocument(m_xml);
    if (!document) {
        showMessage(m_invalidXmlText);
        return;
    }
    if (!document->hasData()) {
        showMessage(m_noDataText);
        return;
    }
    QChart* chart = chartmovie::build(m_kind, *document, [this](const QString& link) {
        const QString request = chartxml::callRequest(link);
        if (!request.isEmpty())
            FlashCall(request);
    });
    m_view = new QChartView(chart, this);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_layout->addWidget(m_view);
    m_layout->setCurrentWidget(m_view);
}

void FusionChart::showMessage(const QString& text)
{
    m_message->setText(text);
    m_layout->setCurrentWidget(m_message);
}

void FusionChart::FlashCall(const QString& request)
{
    const auto [actionName, actionParameter] = chartxml::drillDownOf(chartxml::ParseXML(request));
    emit DrillDown(actionName, actionParameter);
}

void FusionChart::PrintChart()
{
    if (m_kind == ChartKind::None)
        return;
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        PrintChart(printer);
}

void FusionChart::PrintChart(QPrinter& printer)
{
    if (m_kind == ChartKind::None)
        return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        QMessageBox::information(this, QStringLiteral("Error"), QStringLiteral("Yazıcı açılamadı."));
        return;
    }
    // The chart as it stands on screen, scaled to fit the page.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double scale = std::min(double(page.width()) / std::max(1, width()),
                                  double(page.height()) / std::max(1, height()));
    painter.scale(scale, scale);
    QWidget::render(&painter);
    painter.end();
}
