/*
 * Keeps a chart screen's time range as two things: the index of the range box and the dates in the
 * two date boxes. Choosing a range writes its dates into the boxes, and days() and subtitle() read
 * them back from there. A user's pick runs choose() before picked() goes out, so a listener finds
 * the new dates in place. On "  TAMAM" the frame is hidden before confirmed() goes out.
 */
#include "reports/ui/chartperiod.h"

#include "core/ui/namedwidgets.h"
#include "reports/ui/reportwindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports::ui {

ChartPeriod::ChartPeriod(QWidget *parent)
    : QWidget(parent)
    , grafikzamanaralik(new QComboBox(this))
    , grafiktakvimframsei(new QGroupBox(QStringLiteral("TARİHLERİ GİRİN"), this))
    , grafiktakvim1(namedwidgets::dateBox(QStringLiteral("grafiktakvim1"), grafiktakvimframsei))
    , grafiktakvim2(namedwidgets::dateBox(QStringLiteral("grafiktakvim2"), grafiktakvimframsei))
    , grafiktarihonayla(namedwidgets::button(QStringLiteral("grafiktarihonayla"), QStringLiteral("  TAMAM"),
                                             grafiktakvimframsei))
{
    grafikzamanaralik->setObjectName(QStringLiteral("grafikzamanaralik"));
    grafikzamanaralik->addItems(charts::timeRangeTexts());
    grafiktakvimframsei->setObjectName(QStringLiteral("grafiktakvimframsei"));
    auto *dates = new QGridLayout(grafiktakvimframsei);
    dates->addWidget(label(QStringLiteral("Başlangıç Tarihi"), grafiktakvimframsei), 0, 0);
    dates->addWidget(grafiktakvim1, 0, 1);
    dates->addWidget(label(QStringLiteral("Bitiş Tarihi"), grafiktakvimframsei), 1, 0);
    dates->addWidget(grafiktakvim2, 1, 1);
    dates->addWidget(grafiktarihonayla, 0, 2, 2, 1);
    grafiktakvimframsei->hide();

    auto *range = new QHBoxLayout;
    range->addWidget(label(QStringLiteral("Zaman"), this));
    range->addWidget(grafikzamanaralik, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(range);
    layout->addWidget(grafiktakvimframsei);

    // activated comes from the user and not from setCurrentIndex, so choose() called by a screen
    // sends no picked(). It comes for the entry already chosen too, which is how the frame opens
    // again after "  TAMAM".
    connect(grafikzamanaralik, &QComboBox::activated, this, [this](int index) {
        choose(index);
        emit picked(index);
    });
    connect(grafiktarihonayla, &QPushButton::clicked, this, [this] {
        grafiktakvimframsei->hide();
        emit confirmed();
    });
}

void ChartPeriod::choose(int range)
{
    grafikzamanaralik->setCurrentIndex(range);
    // A range with no days of its own leaves both boxes untouched.
    if (const auto days = charts::rangeDays(range, QDate::currentDate()))
        setDates(days->first, days->second);
    // kAllTime passes both branches and leaves the frame shown or hidden as it was.
    if (range == charts::kBetweenDates)
        grafiktakvimframsei->show();
    else if (range != charts::kAllTime)
        grafiktakvimframsei->hide();
}

int ChartPeriod::range() const
{
    return grafikzamanaralik->currentIndex();
}

void ChartPeriod::setDates(const QDate &first, const QDate &last)
{
    grafiktakvim1->setDate(first);
    grafiktakvim2->setDate(last);
}

QDate ChartPeriod::firstDate() const
{
    return grafiktakvim1->date();
}

QDate ChartPeriod::lastDate() const
{
    return grafiktakvim2->date();
}

charts::Days ChartPeriod::days() const
{
    // Tested first, as the boxes still hold the dates set before.
    if (range() == charts::kAllTime)
        return std::nullopt;
    return db::DayRange(firstDate(), lastDate());
}

QString ChartPeriod::subtitle() const
{
    return charts::subtitle(range(), firstDate(), lastDate());
}

}  // namespace reports::ui
