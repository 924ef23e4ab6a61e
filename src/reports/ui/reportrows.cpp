/*
 * Builds the parts that report screens have in common: a day-only period selector, the frame of a
 * sales report and rows of keys. KeyRow either adds to a row that exists or makes its own widget,
 * and passes each key to addKey(). It owns nothing itself, so a local KeyRow can go while its keys
 * stay with their Qt parent.
 */
#include "reports/ui/reportrows.h"

#include "core/controls/periodselector.h"
#include "core/glossy/candybutton.h"
#include "core/ui/screenfit.h"
#include "reports/ui/reportwindow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace reports::ui {

PeriodSelector *dayPeriod(QWidget *parent)
{
    auto *period = new PeriodSelector(PeriodSelector::Times::Hidden, parent);
    period->setCaptions(QStringLiteral("Başlangıç Tarihi"), QStringLiteral("Bitiş Tarihi"));
    return period;
}

void layOutSalesReport(QWidget *window, QWidget *periodRows, QWidget *lists, QLabel *summary, QWidget *keyRow)
{
    auto *frame = new QGroupBox(QStringLiteral("SATIŞ RAPORLARI"), window);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *inFrame = new QVBoxLayout(frame);
    inFrame->setContentsMargins(6, 6, 6, 6);
    inFrame->addWidget(periodRows);
    // Only the lists have a stretch factor, so spare height goes to them.
    inFrame->addWidget(lists, 1);
    constexpr int kSummaryLines = 2;
    screenfit::keepLinesHigh(summary, kSummaryLines);
    inFrame->addWidget(summary);
    inFrame->addWidget(keyRow);
    auto *root = new QVBoxLayout(window);
    root->setContentsMargins(6, 6, 6, 6);
    root->addWidget(frame);
}

KeyRow::KeyRow(QBoxLayout *row, QWidget *parent, int points, int minimumWidth)
    : m_row(row), m_parent(parent), m_points(points), m_minimumWidth(minimumWidth)
{
}

KeyRow::KeyRow(QWidget *parent, int points) : m_parent(new QWidget(parent)), m_points(points)
{
    // The row is made here because it needs the new widget, and the keys become that widget's
    // children.
    m_row = new QHBoxLayout(m_parent);
    m_row->setContentsMargins(0, 0, 0, 0);
}

CandyButton *KeyRow::add(const QString &name, const QString &caption, const std::function<void()> &action) const
{
    CandyButton *button = addKey(m_row, m_parent, name, caption, action, m_points);
    // A minimum of 0 leaves the width from the key's look untouched.
    if (m_minimumWidth > 0)
        button->setMinimumWidth(m_minimumWidth);
    return button;
}

}  // namespace reports::ui
