/*
 * A bar chart widget that keeps the look, the category labels and the series, and hands them to
 * ChartBarPainter for each paint. Mouse moves are matched against the boxes stored in the series
 * to find the highlighted one. UpdateSerie starts a timer that carries one series at a time to its
 * new values. While it runs, the label flag in the look is switched off and its former value is
 * held in m_animation, so an animation has to end through finishAnimation.
 */
#include "core/charts/ucchartbar.h"

#include "core/charts/chartbarpainter.h"
#include "core/olecolor.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <utility>

namespace {

constexpr int AnimationIntervalMs = 10;

}  // namespace

ucChartBar::ucChartBar(QWidget* parent)
    : QWidget(parent), m_dpi(GetWindowsDPI())
{
    // Without tracking, moves would arrive only while a button is held, and hovering would not
    // work.
    setMouseTracking(true);
    m_look.TitleFont = QFont(font().family());
    m_look.TitleFont.setPointSizeF(font().pointSizeF() + 8);
    m_animationTimer.setInterval(AnimationIntervalMs);
    connect(&m_animationTimer, &QTimer::timeout, this, &ucChartBar::animateStep);
}

void ucChartBar::setLook(const ChartBarLook& look)
{
    m_look = look;
    repaint();
}

// Replaces the earlier labels as a whole.
void ucChartBar::AddAxisItems(const QStringList& AxisItems, bool WordWrap, float AxisAngle, int AxisAlign)
{
    m_axis = {AxisItems, WordWrap, AxisAngle, AxisAlign};
}

void ucChartBar::AddSerie(const QString& SerieName, quint32 SerieColor, const QList<double>& values,
                          const QList<quint32>& cCustomColors)
{
    ChartSerie serie;
    serie.name = SerieName;
    serie.color = SerieColor;
    serie.values = values;
    serie.customColors = cCustomColors;
    m_series.append(serie);
}

void ucChartBar::UpdateSerie(int index, const QString& SerieName, quint32 SerieColor,
                             const QList<double>& values)
{
    if (index < 0 || index >= m_series.size())
        return;
    // Ends a running animation first, so that its series gets its final values and the label flag
    // is back before it is saved below. Otherwise the flag would be saved as false and the labels
    // would stay hidden.
    finishAnimation();
    // The start values and the label flag are taken here, before the next lines change the look
    // and the series.
    m_animation = {index, 0, m_series.at(index).values, values, m_look.LabelsVisible};
    m_look.LabelsVisible = false;
    m_series[index].name = SerieName;
    m_series[index].color = SerieColor;
    repaint();
    m_animationTimer.start();
}

void ucChartBar::animateStep()
{
    Animation& a = m_animation;
    // Steps count from 1; the tick after the last step sets the exact target values and stops the
    // timer.
    if (++a.step > chartbar::AnimationSteps) {
        finishAnimation();
        return;
    }
    m_series[a.index].values = chartbar::animationStep(a.from, a.to, a.step);
    repaint();
}

void ucChartBar::finishAnimation()
{
    // An index of -1 means that no animation is running, so the call is harmless at any time.
    if (m_animation.index < 0)
        return;
    m_animationTimer.stop();
    if (m_animation.index < m_series.size())
        m_series[m_animation.index].values = m_animation.to;
    m_look.LabelsVisible = m_animation.labelsVisible;
    m_animation = {};
    repaint();
}

void ucChartBar::Clear()
{
    // Must run before the series go, to stop the timer and bring the label flag back.
    finishAnimation();
    // The hover indices would otherwise point at series that no longer exist.
    m_hoveredSerie = -1;
    m_hoveredBar = -1;
    m_series.clear();
    repaint();
}

void ucChartBar::Refresh()
{
    repaint();
}

// Returns a scale factor, not a DPI figure: 144 dots per inch gives 1.5. Without a screen it is 1.
float ucChartBar::GetWindowsDPI()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 0;
    return dpi > 0 ? float(dpi / 96) : 1.0f;
}

quint32 ucChartBar::RGBtoARGB(quint32 RGBColor, int Opacity)
{
    return olecolor::ToArgb(RGBColor, Opacity);
}

void ucChartBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    ChartBarPainter(painter, size(), m_dpi, font(), m_look, m_axis, m_series,
                    {m_hoveredSerie, m_hoveredBar})
        .paint();
}

void ucChartBar::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    for (int k = 0; k < m_series.size(); ++k) {
        const ChartSerie& serie = m_series.at(k);
        // The first series that matches wins, and its legend entry is tested before its bars. A
        // legend hit lights the series with bar -1, and moving from there onto a bar of the same
        // series changes nothing.
        if (m_look.LegendVisible && chartbar::boxContains(serie.legendBox, point)) {
            if (k != m_hoveredSerie)
                setHover(k, -1);
            return;
        }
        for (int j = 0; j < serie.barBoxes.size(); ++j) {
            if (chartbar::boxContains(serie.barBoxes.at(j), point)) {
                // Only a change of series moves the highlight: another bar of the
                // hovered series keeps the first one lit until the pointer leaves.
                if (k != m_hoveredSerie)
                    setHover(k, j);
                return;
            }
        }
    }
    // Repaints only if something was lit, not on each move over empty ground.
    if (m_hoveredSerie >= 0)
        setHover(-1, -1);
}

void ucChartBar::leaveEvent(QEvent*)
{
    if (m_hoveredSerie >= 0 || m_hoveredBar >= 0)
        setHover(-1, -1);
}

void ucChartBar::mouseReleaseEvent(QMouseEvent* event)
{
    // The release that ends a double click is not a click of its own.
    const bool afterDoubleClick = std::exchange(m_afterDoubleClick, false);
    if (!afterDoubleClick && rect().contains(event->position().toPoint()))
        emit Click();
}

void ucChartBar::mouseDoubleClickEvent(QMouseEvent*)
{
    m_afterDoubleClick = true;
    emit DblClick();
}

void ucChartBar::changeEvent(QEvent* event)
{
    // A disabled widget gets no more mouse moves, so the highlight would stay lit.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        setHover(-1, -1);
    QWidget::changeEvent(event);
}

void ucChartBar::setHover(int serie, int bar)
{
    m_hoveredSerie = serie;
    m_hoveredBar = bar;
    repaint();
}
