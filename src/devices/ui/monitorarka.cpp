#include "devices/ui/monitorarka.h"

#include "checkout/salesession.h"
#include "checkout/ui/salegridmodel.h"
#include "checkout/ui/touchparts.h"
#include "core/currentuser.h"
#include "core/glossy/candybutton.h"
#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/userchange.h"
#include "core/ui/warning.h"
#include "devices/scalepanel.h"
#include "platform/turkishtext.h"

#include <QAudioOutput>
#include <QDateTime>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace {

using Column = checkout::ui::SaleGridModel::Column;
namespace rules = devices::customerscreen;

const QString kThanks = QStringLiteral("TEŞEKKÜR EDERİZ");

// Each column's share of the width: name, quantity, price, total.
const QList<QPair<int, int>> kColumnShares{
    {Column::Name, 2500}, {Column::Quantity, 700}, {Column::UnitPrice, 1200}, {Column::LineTotal, 1200}};

}  // namespace

monitorarka::monitorarka(checkout::SaleSession &sale, devices::ScalePanel *panel, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_sale(sale)
    , m_panel(panel)
    , m_watch(new rules::MonitorWatch(this))
{
    setObjectName(QStringLiteral("monitorarka"));
    setWindowTitle(QStringLiteral("Müşteri Ekranı"));
    // The customer's screen belongs to the till, not to the user signed in.
    userchange::keepAcrossUsers(this);
    setAttribute(Qt::WA_StyledBackground);

    firmaadi = checkout::ui::namedLabel(settings::value(settings::key::BusinessName), QStringLiteral("firmaadi"), this);
    tarih = checkout::ui::namedLabel(trtext::formatDate(QDate::currentDate()), QStringLiteral("tarih"), this);
    saat = checkout::ui::namedLabel(trtext::formatTime(QTime::currentTime()), QStringLiteral("saat"), this);
    auto *top = new QHBoxLayout;
    top->addWidget(firmaadi, 1);
    top->addWidget(tarih);
    top->addSpacing(16);
    top->addWidget(saat);

    auto *salePage = new QWidget(this);
    auto *saleColumn = new QVBoxLayout(salePage);
    saleColumn->setContentsMargins(0, 0, 0, 0);
    satisekrani1 = new QTableView(salePage);
    satisekrani1->setObjectName(QStringLiteral("satisekrani1"));
    satisekrani1->setModel(new checkout::ui::SaleGridModel(m_sale, this));
    satisekrani1->setFocusPolicy(Qt::NoFocus);
    satisekrani1->setSelectionMode(QAbstractItemView::NoSelection);
    satisekrani1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    satisekrani1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    satisekrani1->verticalHeader()->hide();
    satisekrani1->verticalHeader()->setDefaultSectionSize(40);
    for (int column = 0; column < Column::ColumnCount; ++column)
        satisekrani1->setColumnHidden(column, true);
    for (const auto &[column, share] : kColumnShares)
        satisekrani1->setColumnHidden(column, false);
    satisekrani1->horizontalHeader()->setStretchLastSection(true);
    resim = checkout::ui::namedLabel({}, QStringLiteral("resim"), salePage);
    resim->setFixedSize(160, 120);
    resim->setScaledContents(true);
    aciklama = new QLineEdit(salePage);
    aciklama->setObjectName(QStringLiteral("aciklama"));
    aciklama->setReadOnly(true);
    aciklama->setFocusPolicy(Qt::NoFocus);
    auto *product = new QHBoxLayout;
    product->addWidget(resim);
    product->addWidget(aciklama, 1, Qt::AlignBottom);
    saleColumn->addWidget(satisekrani1, 1);
    saleColumn->addLayout(product);

    slaytframe = new QWidget(this);
    slaytframe->setObjectName(QStringLiteral("slaytframe"));
    slaytframe->setAttribute(Qt::WA_StyledBackground);
    slaytresmi = checkout::ui::namedLabel({}, QStringLiteral("slaytresmi"), slaytframe);
    slaytresmi->setAlignment(Qt::AlignCenter);
    slaytresmi->setMinimumSize(1, 1);
    (new QVBoxLayout(slaytframe))->addWidget(slaytresmi);

    videoframe = new QWidget(this);
    videoframe->setObjectName(QStringLiteral("videoframe"));
    videoframe->setAttribute(Qt::WA_StyledBackground);
    new QVBoxLayout(videoframe);

    // Where the sale was, once it has ended.
    bitis = checkout::ui::namedLabel(kThanks, QStringLiteral("bitis"), this);
    bitis->setAlignment(Qt::AlignCenter);
    bitis->setWordWrap(true);
    bitis->hide();

    // The slides and the video lie over the sale between sales.
    auto *middle = new QGridLayout;
    middle->addWidget(salePage, 0, 0);
    middle->addWidget(bitis, 0, 0);
    middle->addWidget(slaytframe, 0, 0);
    middle->addWidget(videoframe, 0, 0);

    const QString zero = QStringLiteral("0,00");
    toplam = namedwidgets::touchButton(QStringLiteral("toplam"), zero, this, checkout::ui::kScreenKey.withPoints(44));
    toplam->setMinimumHeight(90);
    const namedwidgets::KeyLook scaleLook = checkout::ui::kScreenKey.withPoints(22);
    net = namedwidgets::touchButton(QStringLiteral("net"), zero, this, scaleLook);
    birimfiyat = namedwidgets::touchButton(QStringLiteral("birimfiyat"), zero, this, scaleLook);
    terazitoplam = namedwidgets::touchButton(QStringLiteral("terazitoplam"), zero, this, scaleLook);
    // Figures shown on glossy faces, held down so that no touch changes them.
    for (CandyButton *shown : {toplam, net, birimfiyat, terazitoplam})
        shown->setCheckable(true);
    net->setText(devices::kZeroWeight);
    auto *bottom = new QGridLayout;
    const QList<QPair<QString, CandyButton *>> scaleDisplays{{QStringLiteral("kg    "), net},
                                                             {QStringLiteral(" Birim / Kg"), birimfiyat},
                                                             {QStringLiteral("kg    Tutar"), terazitoplam}};
    for (int i = 0; i < scaleDisplays.size(); ++i) {
        bottom->addWidget(checkout::ui::namedLabel(scaleDisplays[i].first, {}, this), 0, i);
        bottom->addWidget(scaleDisplays[i].second, 1, i);
    }
    bottom->addWidget(checkout::ui::namedLabel(QStringLiteral("TOPLAM"), {}, this), 0, 3);
    bottom->addWidget(toplam, 1, 3);
    for (int column = 0; column < scaleDisplays.size(); ++column)
        bottom->setColumnStretch(column, 1);
    bottom->setColumnStretch(3, 2);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 8, 12, 12);
    root->addLayout(top);
    root->addLayout(middle, 1);
    root->addLayout(bottom);

    slaytzamani = new QTimer(this);
    slaytzamani->setInterval(rules::kSlideIntervalMs);
    connect(slaytzamani, &QTimer::timeout, this, &monitorarka::nextSlide);
    bitme = new QTimer(this);
    bitme->setSingleShot(true);
    connect(bitme, &QTimer::timeout, this, &monitorarka::restoreAfterSale);
    connect(m_watch, &rules::MonitorWatch::closeRequested, this, &QWidget::close);
    setAttribute(Qt::WA_DeleteOnClose);

    connect(&m_sale, &checkout::SaleSession::totalsChanged, this, &monitorarka::showSale);
    connect(&m_sale, &checkout::SaleSession::saleReset, this, &monitorarka::endSale);
    if (m_panel)
        connect(m_panel, &devices::ScalePanel::displaysChanged, this, &monitorarka::copyScaleDisplays);

    loadSlide(m_slides.path(m_slides.number()));
    showSaleTotal();
    copyScaleDisplays();
}

monitorarka::~monitorarka() = default;

void monitorarka::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    int shares = 0;
    for (const auto &column : kColumnShares)
        shares += column.second;
    // The grid spans the screen but for the margins.
    const int width = event->size().width() - 30;
    for (const auto &[column, share] : kColumnShares)
        satisekrani1->horizontalHeader()->resizeSection(column, width * share / shares);
}

void monitorarka::showOn(const mdlMonitors::MonitorRecord &monitor)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == monitor.name)
            setScreen(screen);
    }
    setGeometry(monitor.geometry);
    const bool slides = slidesChosen();
    slaytframe->setVisible(slides);
    videoframe->setVisible(!slides);
    if (slides)
        stopVideo();
    else
        startSlideOrVideo();
    show();
    raise();
    slaytzamani->start();
    m_watch->start();
}

bool monitorarka::showsSlides() const
{
    return slaytframe->isVisible();
}

bool monitorarka::playsVideo() const
{
    return videoframe->isVisible() && m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}

bool monitorarka::showsSaleEnd() const
{
    return bitis->isVisible();
}

bool monitorarka::mirrorsSale() const
{
    return rules::mirrorsSale(signin::currentUser().KeepSlideshow());
}

void monitorarka::showSaleTotal()
{
    toplam->setText(m_sale.totals().net.text());
}

// A line was added, changed or removed: the sale comes over the slides.
void monitorarka::showSale()
{
    if (!mirrorsSale())
        return;
    showSaleTotal();
    bitme->stop();
    satisekrani1->show();
    bitis->hide();
    slaytframe->hide();
    stopVideo();
}

// After a sale: the grid goes, the slides or the video come back shortly.
void monitorarka::endSale()
{
    if (!mirrorsSale())
        return;
    showSaleTotal();
    satisekrani1->hide();
    bitis->show();
    resim->clear();
    aciklama->clear();
    bitme->start(rules::kRestoreDelayMs);
    if (videoChosen())
        startSlideOrVideo();
    else
        stopVideo();
    slaytframe->hide();
}

void monitorarka::showWeighedProduct(const QString &picturePath, const QString &description)
{
    if (!mirrorsSale())
        return;
    const QPixmap picture(picturePath);
    if (picture.isNull())
        resim->clear();
    else
        resim->setPixmap(picture);
    if (rules::showsSlides() || rules::playsVideo()) {
        slaytframe->hide();
        stopVideo();
    }
    aciklama->setText(description);
}

void monitorarka::restoreAfterSale()
{
    satisekrani1->show();
    bitis->hide();
    aciklama->show();
    if (videoChosen()) {
        videoframe->show();
    } else {
        slaytframe->show();
    }
}

void monitorarka::copyScaleDisplays()
{
    if (!m_panel || !rules::mirrorsScaleDisplays())
        return;
    net->setText(m_panel->net());
    birimfiyat->setText(m_panel->unitPrice());
    terazitoplam->setText(m_panel->priceTotal());
}

void monitorarka::nextSlide()
{
    if (const std::optional<QString> picture = m_slides.advance())
        loadSlide(*picture);
    saat->setText(trtext::formatTime(QTime::currentTime()));
}

void monitorarka::loadSlide(const QString &path)
{
    const QPixmap picture(path);
    if (!picture.isNull())
        slaytresmi->setPixmap(picture.scaled(slaytresmi->size().expandedTo(QSize(640, 480)), Qt::KeepAspectRatio,
                                             Qt::SmoothTransformation));
}

// The player is made only when a video is to be played: it needs the
// media plugins, which a till that shows slides may lack.
void monitorarka::startSlideOrVideo()
{
    if (!videoChosen()) {
        stopVideo();
        slaytframe->show();
        return;
    }
    if (!m_player) {
        video = new QVideoWidget(videoframe);
        video->setObjectName(QStringLiteral("video"));
        video->setAspectRatioMode(Qt::KeepAspectRatio);
        videoframe->layout()->addWidget(video);
        m_player = new QMediaPlayer(this);
        m_player->setAudioOutput(new QAudioOutput(m_player));
        m_player->setVideoOutput(video);
    }
    m_player->setSource(QUrl::fromLocalFile(rules::videoPath()));
    m_player->setLoops(QMediaPlayer::Infinite);
    m_player->play();
    videoframe->show();
}

bool monitorarka::videoChosen()
{
    if (!rules::playsVideo())
        return false;
    if (!m_videoPlayable) {
        const QStringList missing = rules::missingVideoPlugins();
        m_videoPlayable = missing.isEmpty();
        if (!missing.isEmpty())
            modulegeneral::ShowWarning(
                QStringLiteral("Müşteri ekranında video oynatılamıyor: GStreamer eklentileri kurulu değil (%1). "
                               "Video yerine slaytlar gösteriliyor.")
                    .arg(missing.join(QStringLiteral(", "))));
    }
    return *m_videoPlayable;
}

bool monitorarka::slidesChosen()
{
    return rules::showsSlides() || (rules::playsVideo() && !videoChosen());
}

void monitorarka::stopVideo()
{
    if (m_player) {
        m_player->stop();
        m_player->setSource({});
    }
    videoframe->hide();
}
