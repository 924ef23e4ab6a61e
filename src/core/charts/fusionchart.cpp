/*
 * Hosts one chart in a stacked layout that shows either the chart view or a message label. The
 * setters store their input and call render, which rebuilds the view from the kind, the XML and
 * the two message texts. A click on a linked element travels back through callRequest and
 * FlashCall and leaves as the DrillDown signal. SetChartFile resets data and texts, so it has to
 * come before the other setters.
 */
#include "core/charts/fusionchart.h"

#include "core/charts/chartmovie.h"
#include "core/charts/chartxml.h"
#include "platform/report/plaintext.h"
#include "platform/report/ui/queueprint.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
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
        menu.addAction(QStringLiteral("YAZDIR"), this, qOverload<>(&FusionChart::PrintChart));
        menu.exec(mapToGlobal(pos));
    });
}

void FusionChart::SetChartFile(const QString& sFile)
{
    m_kind = chartKindForMovie(sFile);
    // clear() makes the string null, which render takes as "no data yet" and shows a blank page.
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

// Empty while a chart is shown, and also while the host is blank.
QString FusionChart::message() const
{
    return m_layout->currentWidget() == m_message ? m_message->text() : QString();
}

void FusionChart::render()
{
    // The old view goes first on every path, so a message never leaves an outdated chart behind
    // it.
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
    // Kept for printTitle; XML that cannot be parsed clears it.
    m_caption = document ? document->attribute(QStringLiteral("caption")).trimmed() : QString();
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
        // A link that is not a "J-" link gives an empty request and is ignored.
        if (!request.isEmpty())
            FlashCall(request);
    });
    m_view = new QChartView(chart, this);
    m_view->setRenderHint(QPainter::Antialiasing);
    // With its own menu switched off, the view leaves a right click to this widget, whose menu
    // offers printing.
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_layout->addWidget(m_view);
    m_layout->setCurrentWidget(m_view);
}

void FusionChart::showMessage(const QString& text)
{
    m_message->setText(text);
    m_layout->setCurrentWidget(m_message);
}

// Reads the request back from its XML, so the signal carries the unescaped name and parameter.
void FusionChart::FlashCall(const QString& request)
{
    const auto [actionName, actionParameter] = chartxml::drillDownOf(chartxml::ParseXML(request));
    emit DrillDown(actionName, actionParameter);
}

void FusionChart::PrintChart()
{
    if (m_kind == ChartKind::None)
        return;
    report::ui::printWithDialog(this, report::pictureReport(picture()), printTitle());
}

QImage FusionChart::picture()
{
    // Sharper than the screen: the page is larger than the chart on it.
    constexpr qreal kSharpness = 3;
    // A widget of 400 x 300 gives an image of 1200 x 900 pixels. The device pixel ratio lets the
    // painter go on using widget coordinates, so the content fills the image.
    QImage picture(size() * kSharpness, QImage::Format_RGB32);
    picture.setDevicePixelRatio(kSharpness);
    // A new image holds undefined pixels until it is filled.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // The class name is needed: the private render() hides the one of QWidget.
    QWidget::render(&painter);
    // The painter must let go of the image before it is returned.
    painter.end();
    return picture;
}

QString FusionChart::printTitle() const
{
    return m_caption.isEmpty() ? QStringLiteral("GRAFİK") : m_caption;
}
