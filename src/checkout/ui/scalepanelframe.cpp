/*
 * Builds the total and scale panel and keeps it in step with the scale panel object it is given.
 * Control runs in a circle: a key press calls that object or emits a signal for the sales screen,
 * the object announces displaysChanged, and showPanel reads the captions and toggle states back
 * from it. The grand total and the port lamp stand outside this circle and are set through
 * showTotal and showScaleLamp. The lamp state doubles as the test of whether a scale is set up,
 * which the zero and tare keys make before they act.
 */
#include "checkout/ui/scalepanelframe.h"

#include "checkout/ui/satis_constants.h"
#include "checkout/ui/touchparts.h"
#include "core/glossy/candybutton.h"
#include "core/ui/look.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/warning.h"
#include "devices/scalepanel.h"

#include <QGridLayout>
#include <QLabel>

namespace checkout::ui {

namespace {
constexpr int kMarketTotalPoints = 64;
constexpr int kScaleTotalPoints = 40;
const QString kScaleSaleOff = QStringLiteral("TERAZİ SATIŞ");
const QString kScaleSaleOn = QStringLiteral("TERAZİ BİTİR");
const QString kMixedModeOff = QStringLiteral("MOD");
const QString kMixedModeOn = QStringLiteral("KARIŞIK MOD");
const QString kNoScale = QStringLiteral("Terazi tanımlı değil: AYARLAR'da \"Terazi COM\" portunu seçin.");

// A figure's caption is measured again only when it changed: every sale
// shows the panel afresh, mostly with the captions it has.
void showFigure(CandyButton *figure, const QString &caption)
{
    if (figure->text() == caption)
        return;
    figure->setText(caption);
    screenfit::fitCaption(figure);
}
}  // namespace

// Holds a reference to the panel, not a copy, so the panel must outlive this frame: later key
// presses and showPanel go through it.
ScalePanelFrame::ScalePanelFrame(devices::ScalePanel &panel, QWidget *parent)
    : QFrame(parent)
    , m_panel(panel)
{
    setObjectName(QStringLiteral("toplamtutarframesi"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 8);
    grid->setSpacing(6);

    QLabel *genelToplamEtiketi = namedLabel(QStringLiteral("GENEL TOPLAM"), {}, this);
    toplam = namedwidgets::touchButton(QStringLiteral("toplam"), kZeroAmount, this, kScreenKey);
    toplam->setCheckable(true);
    toplam->setMinimumHeight(screenfit::scaled(84));
    // A long amount takes a smaller type rather than being cut.
    screenfit::keepCaptionFitted(toplam, kScaleTotalPoints);
    comdurumu = new QFrame(this);
    comdurumu->setObjectName(QStringLiteral("comdurumu"));
    comdurumu->setFixedSize(screenfit::scaled(18), screenfit::scaled(18));
    showScaleLamp(ScaleLamp::NoScale);

    birimfiyat = namedwidgets::touchButton(QStringLiteral("birimfiyat"), kZeroAmount, this, kScreenKey);
    net = namedwidgets::touchButton(QStringLiteral("net"), kZeroWeight, this, kScreenKey);
    sabitdara = namedwidgets::touchButton(QStringLiteral("sabitdara"), kZeroWeight, this, kScreenKey);
    terazitoplam = namedwidgets::touchButton(QStringLiteral("terazitoplam"), kZeroAmount, this, kScreenKey);
    for (CandyButton *figure : {birimfiyat, net, sabitdara, terazitoplam}) {
        figure->setCheckable(true);
        figure->setMinimumHeight(screenfit::scaled(44));
        setBoldPointSize(figure, 16);
    }
    // The weight display may say in words why it shows no weight; a long
    // figure takes a smaller type rather than being cut.
    for (CandyButton *figure : {birimfiyat, net, sabitdara, terazitoplam})
        screenfit::keepCaptionFitted(figure, 16);
    QLabel *unitCaption = namedLabel(QStringLiteral(" Birim / Kg"), {}, this);
    QLabel *weightCaption = namedLabel(QStringLiteral("kg"), {}, this);
    QLabel *tareCaption = namedLabel(QStringLiteral("Dara"), {}, this);
    QLabel *amountCaption = namedLabel(QStringLiteral("kg Tutar"), {}, this);

    sifirlama = namedwidgets::touchButton(QStringLiteral("sifirlama"), QStringLiteral("SIFIRLA"), this, kScreenKey);
    dara = namedwidgets::touchButton(QStringLiteral("dara"), QStringLiteral("DARA"), this, kScreenKey);
    serbestsatis = namedwidgets::touchButton(QStringLiteral("serbestsatis"), kScaleSaleOff, this, kScreenKey);
    karisikmod = namedwidgets::touchButton(QStringLiteral("karisikmod"), kMixedModeOff, this, kScreenKey);
    for (CandyButton *button : {sifirlama, dara, serbestsatis, karisikmod})
        button->setMinimumHeight(screenfit::scaled(40));
    serbestsatis->setCheckable(true);
    karisikmod->setCheckable(true);
    connect(toplam, &CandyButton::clicked, this, [this] {
        // A checkable button has already switched itself on when the click arrives; this switches
        // it off again, so the total does not stay pressed. It is wired apart from onClick and so
        // asks for no barcode focus.
        toplam->setChecked(false);
        emit totalClicked();
    });
    // The action runs first and the focus request follows, even when the action was refused for
    // want of a scale. `action` is captured by value because the connection outlives this
    // constructor.
    const auto onClick = [this](CandyButton *button, auto action) {
        connect(button, &CandyButton::clicked, this, [this, action] {
            action();
            emit barcodeFocusRequested();
        });
    };
    // Without a scale the keys that talk to it say so rather than do nothing.
    onClick(sifirlama, [this] {
        if (scaleSetUp())
            m_panel.pressZero();
    });
    onClick(serbestsatis, [this] { m_panel.toggleScaleSaleMode(); });
    onClick(birimfiyat, [this] { m_panel.pressUnitPrice(); });
    onClick(dara, [this] {
        if (scaleSetUp())
            emit tareClicked();
    });
    onClick(karisikmod, [this] { emit mixedModeClicked(); });
    onClick(terazitoplam, [this] { emit thirdPriceClicked(); });
    onClick(net, [] {});
    onClick(sabitdara, [] {});
    connect(&m_panel, &devices::ScalePanel::displaysChanged, this, &ScalePanelFrame::showPanel);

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
    // The panel may already hold a price or a mode, so its state is shown now rather than at the
    // first displaysChanged.
    showPanel();

    // Collected last, once each widget exists. A widget added to the scale part has to be listed
    // here too, or it stays visible in the market layout.
    m_scaleFigures = {genelToplamEtiketi, unitCaption, weightCaption, tareCaption, amountCaption, birimfiyat, net,
                      sabitdara, terazitoplam, sifirlama, dara, serbestsatis, karisikmod};
}

void ScalePanelFrame::showTotal(Money total)
{
    toplam->setText(total.text());
    screenfit::fitCaption(toplam);
}

// Captions and toggle states come from the panel alone.
void ScalePanelFrame::showPanel()
{
    showFigure(birimfiyat, m_panel.unitPriceCaption());
    showFigure(net, weighing::caption(m_panel.net()));
    showFigure(sabitdara, m_panel.fixedTareCaption());
    showFigure(terazitoplam, m_panel.priceTotalCaption());
    // The click has already flipped this checkable key; setting it from the panel lets the panel's
    // mode decide, not the number of clicks.
    birimfiyat->setChecked(m_panel.freePrice());
    serbestsatis->setText(m_panel.scaleSaleMode() ? kScaleSaleOn : kScaleSaleOff);
    serbestsatis->setChecked(m_panel.scaleSaleMode());
    karisikmod->setText(m_panel.mixedMode() ? kMixedModeOn : kMixedModeOff);
    karisikmod->setChecked(m_panel.mixedMode());
}

void ScalePanelFrame::showScaleLamp(ScaleLamp lamp)
{
    m_lamp = lamp;
    // The enum value is the index into this list, so both must keep the same order: NoScale 0
    // gives "yok", Answering 1 "acik", NotAnswering 2 "sessiz", Waiting 3 "bekliyor". A new lamp
    // without an entry here would index past the end.
    static const QStringList states{QStringLiteral("yok"), QStringLiteral("acik"), QStringLiteral("sessiz"),
                                    QStringLiteral("bekliyor")};
    look::mark(comdurumu, "durum", states.at(int(lamp)));
}

bool ScalePanelFrame::scaleSetUp()
{
    // Only NoScale refuses. A scale that is silent or has not answered yet counts as set up, so
    // its keys still act.
    if (m_lamp != ScaleLamp::NoScale)
        return true;
    modulegeneral::ShowWarning(kNoScale, this);
    return false;
}

// One way only: nothing in this class shows the hidden widgets again, though showPanel goes on
// updating them.
void ScalePanelFrame::useMarketLayout()
{
    for (QWidget *widget : std::as_const(m_scaleFigures))
        widget->hide();
    // With the scale figures gone, the total asks for 64 points instead of the 40 set in the
    // constructor; a long amount still gets a smaller type.
    screenfit::keepCaptionFitted(toplam, kMarketTotalPoints);
}

// The model decides only which keys are enabled, whatever the lamp says: with a tare key in the
// model but no scale set up, `dara` can be pressed and shows the warning.
void ScalePanelFrame::applyScaleModel(int model)
{
    const devices::scale::ModelRow &row = devices::scale::modelRow(model);
    karisikmod->setEnabled(row.mixedModeKey);
    dara->setEnabled(row.tareKey);
}

}  // namespace checkout::ui
