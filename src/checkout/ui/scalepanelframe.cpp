#include "checkout/ui/scalepanelframe.h"

#include "checkout/ports.h"
#include "checkout/ui/satis_constants.h"
#include "checkout/ui/touchparts.h"
#include "core/glossy/candybutton.h"
#include "core/ui/anamenu.h"

#include <QGridLayout>
#include <QLabel>
#include <QStyle>

namespace checkout::ui {

namespace {
constexpr int kMarketTotalPoints = 64;
constexpr int kScaleTotalPoints = 40;
}  // namespace

ScalePanelFrame::ScalePanelFrame(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("toplamtutarframesi"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 8);
    grid->setSpacing(6);

    genelToplamEtiketi = namedLabel(QStringLiteral("GENEL TOPLAM"), {}, this);
    toplam = screenButton(kZeroAmount, QStringLiteral("toplam"), this);
    toplam->setCheckable(true);
    toplam->setMinimumHeight(84);
    setBoldPointSize(toplam, kScaleTotalPoints);
    comdurumu = new QFrame(this);
    comdurumu->setObjectName(QStringLiteral("comdurumu"));
    comdurumu->setFixedSize(18, 18);
    setScaleOpen(false);

    birimfiyat = screenButton(kZeroWeight, QStringLiteral("birimfiyat"), this);
    net = screenButton(kZeroWeight, QStringLiteral("net"), this);
    sabitdara = screenButton(kZeroWeight, QStringLiteral("sabitdara"), this);
    terazitoplam = screenButton(kZeroAmount, QStringLiteral("terazitoplam"), this);
    for (CandyButton *figure : {birimfiyat, net, sabitdara, terazitoplam}) {
        figure->setCheckable(true);
        figure->setMinimumHeight(44);
        setBoldPointSize(figure, 16);
    }
    QLabel *unitCaption = namedLabel(QStringLiteral(" Birim / Kg"), {}, this);
    QLabel *weightCaption = namedLabel(QStringLiteral("kg"), {}, this);
    QLabel *tareCaption = namedLabel(QStringLiteral("Dara"), {}, this);
    QLabel *amountCaption = namedLabel(QStringLiteral("kg Tutar"), {}, this);

    sifirlama = screenButton(QStringLiteral("SIFIRLA"), QStringLiteral("sifirlama"), this);
    dara = screenButton(QStringLiteral("DARA"), QStringLiteral("dara"), this);
    serbestsatis = screenButton(QStringLiteral("TERAZİ SATIŞ"), QStringLiteral("serbestsatis"), this);
    karisikmod = screenButton(QStringLiteral("MOD"), QStringLiteral("karisikmod"), this);
    karisikmod->setCheckable(true);
    for (CandyButton *button : {sifirlama, dara, serbestsatis, karisikmod})
        button->setMinimumHeight(40);
    connect(sifirlama, &CandyButton::clicked, this, [] { devices().zeroScale(); });
    // The other keys of the scale panel come with the scale link.
    for (CandyButton *key : {birimfiyat, net, sabitdara, terazitoplam, dara, serbestsatis, karisikmod})
        connect(key, &CandyButton::clicked, this, [this] { mainmenu::showNotReady(this); });
    connect(toplam, &CandyButton::clicked, this, [this] {
        toplam->setChecked(false);
        emit totalClicked();
    });

    grid->addWidget(genelToplamEtiketi, 0, 0, 1, 3);
    grid->addWidget(comdurumu, 0, 3, Qt::AlignRight);
    grid->addWidget(toplam, 1, 0, 1, 4);
    grid->addWidget(unitCaption, 2, 0);
    grid->addWidget(weightCaption, 2, 1);
    grid->addWidget(tareCaption, 2, 2);
    grid->addWidget(amountCaption, 2, 3);
    grid->addWidget(birimfiyat, 3, 0);
    grid->addWidget(net, 3, 1);
    grid->addWidget(sabitdara, 3, 2);
    grid->addWidget(terazitoplam, 3, 3);
    grid->addWidget(sifirlama, 4, 0);
    grid->addWidget(dara, 4, 1);
    grid->addWidget(serbestsatis, 4, 2);
    grid->addWidget(karisikmod, 4, 3);
    grid->setRowStretch(1, 1);

    m_scaleFigures = {genelToplamEtiketi, unitCaption, weightCaption, tareCaption, amountCaption, birimfiyat, net,
                      sabitdara, terazitoplam, sifirlama, dara, serbestsatis, karisikmod};
}

void ScalePanelFrame::showTotal(Money total)
{
    toplam->setText(total.text());
}

void ScalePanelFrame::showUnitPrice(Money price)
{
    birimfiyat->setText(price.text());
}

std::optional<Money> ScalePanelFrame::unitPrice() const
{
    return Money::parse(birimfiyat->text());
}

void ScalePanelFrame::setMixedMode(bool on)
{
    karisikmod->setChecked(on);
}

void ScalePanelFrame::setScaleOpen(bool open)
{
    comdurumu->setProperty("acik", open);
    comdurumu->style()->unpolish(comdurumu);
    comdurumu->style()->polish(comdurumu);
}

void ScalePanelFrame::useMarketLayout()
{
    for (QWidget *widget : std::as_const(m_scaleFigures))
        widget->hide();
    setBoldPointSize(toplam, kMarketTotalPoints);
}

void ScalePanelFrame::applyScaleModel(int model)
{
    switch (model) {
    case 1:
        karisikmod->setEnabled(false);
        break;
    case 2: case 6: case 9: case 10: case 11: case 12: case 13:
        karisikmod->setEnabled(false);
        dara->setEnabled(false);
        break;
    case 21:
        karisikmod->setEnabled(true);
        dara->setEnabled(true);
        break;
    default:
        break;
    }
}

void ScalePanelFrame::clearAfterLine()
{
    birimfiyat->setText(kZeroAmount);
    terazitoplam->setText(kZeroAmount);
    net->setText(kZeroWeight);
}

void ScalePanelFrame::clearTare()
{
    sabitdara->setText(kZeroWeight);
}

void ScalePanelFrame::clearForNewSale()
{
    sabitdara->setText(kZeroWeight);
    terazitoplam->setText(kZeroAmount);
    birimfiyat->setText(kZeroWeight);
    karisikmod->setText(QStringLiteral("MOD"));
}

}  // namespace checkout::ui
