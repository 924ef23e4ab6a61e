/*
 * Drives the live sampling of one piece's weight. The constructor makes the displays, the count
 * box and a timer; build lays them into a row whose key calls start, and from then on each tick
 * reads the scale, shows the weight and works out one piece's weight from it and the typed count.
 * The texts in the widgets are the only record of the result, and count and pieceWeight hand them
 * back as they stand. build must run before showFor, which needs its row.
 */
#include "products/ui/weightsampling.h"

#include "core/glossy/candybutton.h"
#include "core/ui/figurebox.h"
#include "core/ui/warning.h"
#include "products/editoraids.h"
#include "products/ports.h"
#include "products/producteditor.h"
#include "products/ui/touchkeys.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace products::ui {

namespace {

namespace aids = products::aids;

constexpr int kSamplingMs = 100;

}  // namespace

WeightSampling::WeightSampling(QWidget *editor)
    : QObject(editor)
    , net(new QLabel(aids::kNoWeight, editor))
    , adet((new FigureBox(FigureBox::Kind::Count, QStringLiteral("adet"), editor))
               ->listKeys(figurebox::kDigitsAndComma))
    , tekgram(new QLabel(aids::kNoWeight, editor))
    , verial(new QTimer(this))
{
    net->setObjectName(QStringLiteral("net"));
    tekgram->setObjectName(QStringLiteral("tekgram"));
    verial->setObjectName(QStringLiteral("verial"));
    verial->setInterval(kSamplingMs);
    connect(verial, &QTimer::timeout, this, &WeightSampling::sample);
}

QWidget *WeightSampling::build(QWidget *panel)
{
    // Two rows, the key with the weight over the count and one piece's
    // weight: in one row they leave the editor's captions too little room
    // on a small screen.
    m_row = new QWidget(panel);
    auto *rows = new QGridLayout(m_row);
    rows->setContentsMargins(0, 0, 0, 0);
    auto *baslat = namedwidgets::touchButton(QStringLiteral("baslat"), QStringLiteral("ÖRNEKLEME BAŞLAT"), m_row,
                                             kEditorKey.withPoints(10));
    auto *aa = new QLabel(QStringLiteral("ADET SAYISINI GİRİN"), m_row);
    aa->setObjectName(QStringLiteral("aa"));
    auto *bb = new QLabel(QStringLiteral("NET ADET GRAMAJI"), m_row);
    bb->setObjectName(QStringLiteral("bb"));
    // Moves the box, like the two displays below, from the editor to the row, which from now on
    // deletes them with itself; the members must not be used once the row is gone.
    adet->setParent(m_row);
    adet->setMaximumWidth(70);
    net->setParent(m_row);
    tekgram->setParent(m_row);
    for (QLabel *display : {net, tekgram}) {
        display->setFixedHeight(34);
        display->setMinimumWidth(100);
        display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    rows->addWidget(baslat, 0, 0);
    rows->addWidget(net, 0, 1);
    rows->addWidget(aa, 1, 0);
    rows->addWidget(adet, 1, 1, Qt::AlignLeft);
    rows->addWidget(bb, 1, 2);
    rows->addWidget(tekgram, 1, 3);
    rows->setColumnStretch(4, 1);
    connect(baslat, &QAbstractButton::clicked, this, &WeightSampling::start);
    return m_row;
}

void WeightSampling::showFor(bool counted)
{
    m_row->setVisible(counted);
    // Only a blank count gets the default; a typed or loaded one stays.
    if (counted && adet->text().trimmed().isEmpty())
        adet->setText(editor::kDefaultSampleCount);
}

void WeightSampling::start()
{
    // readWeight runs before the warning so that the display behind it no longer shows an earlier
    // weight.
    if (!products::devices().liveWeight()) {
        readWeight();
        modulegeneral::ShowWarning(aids::kNoScaleToSample, net->window());
        return;
    }
    // On a running timer this restarts the interval, so a second press adds no second stream of
    // ticks.
    verial->start();
}

void WeightSampling::stop()
{
    verial->stop();
}

void WeightSampling::sample()
{
    // One reading feeds both displays, since readWeight also sets net.
    tekgram->setText(aids::pieceWeight(readWeight(), adet->text()));
}

QString WeightSampling::count() const
{
    return adet->text();
}

QString WeightSampling::pieceWeight() const
{
    return tekgram->text();
}

void WeightSampling::show(const QString &count, const QString &pieceWeight)
{
    adet->setText(count);
    tekgram->setText(pieceWeight);
}

weighing::ScaleWeight WeightSampling::readWeight()
{
    // With no live weight a default ScaleWeight is shown and returned, so sample needs no case of
    // its own.
    const weighing::ScaleWeight weight = products::devices().liveWeight().value_or(weighing::ScaleWeight{});
    net->setText(weighing::caption(weight));
    return weight;
}

void WeightSampling::clearWeight()
{
    net->setText(QStringLiteral("0,00"));
}

}  // namespace products::ui
