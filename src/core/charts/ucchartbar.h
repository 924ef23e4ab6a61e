#pragma once

#include "core/charts/chartbarmodel.h"

#include <QList>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// The system's own bar chart: categories and one or more series, bars side
// by side, stacked or stacked to 100 %, vertical or horizontal.
class ucChartBar : public QWidget {
    Q_OBJECT

public:
    explicit ucChartBar(QWidget* parent = nullptr);

    // The look; setLook repaints. The label font is the widget's font.
    const ChartBarLook& look() const { return m_look; }
    void setLook(const ChartBarLook& look);

    // Neither AddAxisItems nor AddSerie repaints: call Refresh when done.
    void AddAxisItems(const QStringList& AxisItems, bool WordWrap = false, float AxisAngle = 0,
                      int AxisAlign = 0);
    void AddSerie(const QString& SerieName, quint32 SerieColor, const QList<double>& values,
                  const QList<quint32>& cCustomColors = {});
    // Moves the series to its new values in ten steps of 10 ms, value labels
    // hidden meanwhile.
    void UpdateSerie(int index, const QString& SerieName, quint32 SerieColor,
                     const QList<double>& values);
    // Forgets every series; the category labels stay.
    void Clear();
    void Refresh();

    static float GetWindowsDPI();
    static quint32 RGBtoARGB(quint32 RGBColor, int Opacity);

    const QList<ChartSerie>& series() const { return m_series; }
    const ChartAxisItems& axisItems() const { return m_axis; }
    int hoveredSerie() const { return m_hoveredSerie; }
    int hoveredBar() const { return m_hoveredBar; }

signals:
    void Click();
    void DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHover(int serie, int bar);
    void animateStep();
    void finishAnimation();

    ChartBarLook m_look;
    ChartAxisItems m_axis;
    QList<ChartSerie> m_series;
    int m_hoveredSerie = -1;
    int m_hoveredBar = -1;
    const double m_dpi;
    bool m_afterDoubleClick = false;

    struct Animation {
        int index = -1;
        int step = 0;
        QList<double> from;
        QList<double> to;
        bool labelsVisible = false;
    };
    Animation m_animation;
    QTimer m_animationTimer;
};
