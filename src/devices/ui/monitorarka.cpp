/*
 * Shows the running sale, its total and the scale's figures in a frameless window, with slides or
 * a video between sales. The constructor builds all widgets before connecting the sale and the
 * panel, because the handlers write straight into them. The sale page, the end text, the slide
 * frame and the video frame share one grid cell, so handlers choose what is seen by hiding and
 * showing layers. A change of totals uncovers the sale; a reset shows the end text and starts a
 * single-shot timer that brings the slides or video back. showOn() must follow construction, since
 * it starts the slide timer and the monitor watch.
 */
#include "devices/ui/monitorarka.h"

#include "checkout/salesession.h"
#include "checkout/ui/salegridmodel.h"
#include "checkout/ui/touchparts.h"
#include "core/ui/elidedbox.h"
#include "core/ui/fittedcolumns.h"
#include "core/currentuser.h"
#include "core/glossy/candybutton.h"
#include "core/picturefile.h"
#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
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

// The columns the customer sees: name, quantity, price, total.
const QList<int> kShownColumns{Column::Name, Column::Quantity, Column::UnitPrice, Column::LineTotal};

}  // namespace

// The sale is held by reference and also handed to the grid's model, so it must outlive this
// window. The panel may be null.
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
    // Closing destroys the window, also when the monitor watch asks for it, so a plain pointer to
    // it must not be used after a close.
    setAttribute(Qt::WA_DeleteOnClose);

    QHBoxLayout *heading = buildHeading();
    QGridLayout *middle = buildMiddle();
    QGridLayout *displays = buildDisplays();
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 8, 12, 12);
    root->addLayout(heading);
    root->addLayout(middle, 1);
    root->addLayout(displays);

    startTimers();
    connect(&m_sale, &checkout::SaleSession::totalsChanged, this, &monitorarka::showSale);
    connect(&m_sale, &checkout::SaleSession::saleReset, this, &monitorarka::endSale);
    if (m_panel)
        connect(m_panel, &devices::ScalePanel::displaysChanged, this, &monitorarka::copyScaleDisplays);

    // The signals tell only of later changes, so the first slide, the total and the scale figures
    // are fetched once here. The total is written even when the signed-in user's setting keeps the
    // sale from being mirrored.
    loadSlide(m_slides.path(m_slides.number()));
    showSaleTotal();
    copyScaleDisplays();
}

// The shop's name, the date and the time.
QHBoxLayout *monitorarka::buildHeading()
{
    firmaadi = checkout::ui::namedLabel(settings::value(settings::key::BusinessName), QStringLiteral("firmaadi"), this);
    tarih = checkout::ui::namedLabel(trtext::formatDate(QDate::currentDate()), QStringLiteral("tarih"), this);
    saat = checkout::ui::namedLabel(trtext::formatTime(QTime::currentTime()), QStringLiteral("saat"), this);
    auto *heading = new QHBoxLayout;
    heading->addWidget(firmaadi, 1);
    heading->addWidget(tarih);
    heading->addSpacing(16);
    heading->addWidget(saat);
    return heading;
}

// The lines of the sale, with the weighed product's picture and
// description under them.
QWidget *monitorarka::buildSalePage()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    satisekrani1 = new QTableView(page);
    satisekrani1->setObjectName(QStringLiteral("satisekrani1"));
    satisekrani1->setModel(new checkout::ui::SaleGridModel(m_sale, this));
    satisekrani1->setFocusPolicy(Qt::NoFocus);
    satisekrani1->setSelectionMode(QAbstractItemView::NoSelection);
    satisekrani1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    satisekrani1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    satisekrani1->verticalHeader()->hide();
    satisekrani1->verticalHeader()->setDefaultSectionSize(40);
    // Every column is hidden first and the chosen four shown again, so a column added to the model
    // stays out of the customer's sight until it is listed in kShownColumns.
    for (int shown = 0; shown < Column::ColumnCount; ++shown)
        satisekrani1->setColumnHidden(shown, true);
    for (const int shown : kShownColumns)
        satisekrani1->setColumnHidden(shown, false);
    // Every figure whole, however large the sale; the name takes the rest.
    grid::ui::keepColumnsFitted(satisekrani1, {Column::Name}, Column::Name);
    resim = checkout::ui::namedLabel({}, QStringLiteral("resim"), page);
    resim->setFixedSize(160, 120);
    resim->setScaledContents(true);
    aciklama = ElidedBox::shown(QStringLiteral("aciklama"), page);
    auto *product = new QHBoxLayout;
    product->addWidget(resim);
    product->addWidget(aciklama, 1, Qt::AlignBottom);
    column->addWidget(satisekrani1, 1);
    column->addLayout(product);
    return page;
}

// The sale, the end-of-sale picture, the slides and the video in one
// place: the slides and the video lie over the sale between sales.
QGridLayout *monitorarka::buildMiddle()
{
    QWidget *salePage = buildSalePage();

    slaytframe = new QWidget(this);
    slaytframe->setObjectName(QStringLiteral("slaytframe"));
    slaytframe->setAttribute(Qt::WA_StyledBackground);
    slaytresmi = checkout::ui::namedLabel({}, QStringLiteral("slaytresmi"), slaytframe);
    slaytresmi->setAlignment(Qt::AlignCenter);
    // A label holding a pixmap otherwise asks for at least the pixmap's size, and a large slide
    // would keep the window from fitting a smaller monitor.
    slaytresmi->setMinimumSize(1, 1);
    (new QVBoxLayout(slaytframe))->addWidget(slaytresmi);

    videoframe = new QWidget(this);
    videoframe->setObjectName(QStringLiteral("videoframe"));
    videoframe->setAttribute(Qt::WA_StyledBackground);
    // The layout stays empty until startSlideOrVideo() adds the video widget through
    // videoframe->layout(), which would be null without this line.
    new QVBoxLayout(videoframe);

    // Sibling widgets made later are stacked higher. The end text is made after the sale page and
    // both frames, so it lies over a video that is already running beneath it.
    bitis = checkout::ui::namedLabel(kThanks, QStringLiteral("bitis"), this);
    bitis->setAlignment(Qt::AlignCenter);
    bitis->setWordWrap(true);
    bitis->hide();

    auto *middle = new QGridLayout;
    for (QWidget *layer : {salePage, static_cast<QWidget *>(bitis), slaytframe, videoframe})
        middle->addWidget(layer, 0, 0);
    return middle;
}

// The scale's three displays, then the grand total, twice as wide; figures
// shown on glossy faces held down, so that no touch changes them.
QGridLayout *monitorarka::buildDisplays()
{
    const QString zero = QStringLiteral("0,00");
    toplam = namedwidgets::touchButton(QStringLiteral("toplam"), zero, this, checkout::ui::kScreenKey.withPoints(44));
    toplam->setMinimumHeight(90);
    constexpr int kScalePoints = 22;
    const namedwidgets::KeyLook scaleLook = checkout::ui::kScreenKey.withPoints(kScalePoints);
    net = namedwidgets::touchButton(QStringLiteral("net"), zero, this, scaleLook);
    birimfiyat = namedwidgets::touchButton(QStringLiteral("birimfiyat"), zero, this, scaleLook);
    terazitoplam = namedwidgets::touchButton(QStringLiteral("terazitoplam"), zero, this, scaleLook);
    net->setText(devices::kZeroWeight);
    // A long figure takes a smaller type rather than being cut.
    for (CandyButton *figure : {net, birimfiyat, terazitoplam})
        screenfit::keepCaptionFitted(figure, kScalePoints);
    const QList<QPair<QString, CandyButton *>> displays{{QStringLiteral("kg    "), net},
                                                        {QStringLiteral(" Birim / Kg"), birimfiyat},
                                                        {QStringLiteral("kg    Tutar"), terazitoplam},
                                                        {QStringLiteral("TOPLAM"), toplam}};
    auto *grid = new QGridLayout;
    for (int column = 0; column < displays.size(); ++column) {
        const auto &[caption, shown] = displays[column];
        shown->setCheckable(true);
        grid->addWidget(checkout::ui::namedLabel(caption, {}, this), 0, column);
        grid->addWidget(shown, 1, column);
        // The stretches are 1, 1, 1 and 2, so of five shares of the spare width the grand total
        // takes two.
        grid->setColumnStretch(column, shown == toplam ? 2 : 1);
    }
    return grid;
}

// The slides' turn, and the slides' return after a sale.
void monitorarka::startTimers()
{
    slaytzamani = new QTimer(this);
    slaytzamani->setInterval(rules::kSlideIntervalMs);
    connect(slaytzamani, &QTimer::timeout, this, &monitorarka::nextSlide);
    bitme = new QTimer(this);
    // Single shot, because each sale's end starts it anew; a repeating timer would lay the slides
    // over the next sale.
    bitme->setSingleShot(true);
    connect(bitme, &QTimer::timeout, this, &monitorarka::restoreAfterSale);
    connect(m_watch, &rules::MonitorWatch::closeRequested, this, &QWidget::close);
}

monitorarka::~monitorarka() = default;

void monitorarka::showOn(const mdlMonitors::MonitorRecord &monitor)
{
    // When no screen carries the record's name, the window keeps its screen and the geometry alone
    // places it.
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == monitor.name)
            setScreen(screen);
    }
    setGeometry(monitor.geometry);
    // One of the two frames is shown and the other hidden. When the settings choose neither slides
    // nor video, this is false, and startSlideOrVideo() then finds no video either, hides the
    // video frame and shows the slides.
    const bool slides = slidesChosen();
    slaytframe->setVisible(slides);
    videoframe->setVisible(!slides);
    if (slides)
        stopVideo();
    else
        startSlideOrVideo();
    show();
    raise();
    // The timer also runs while a video plays or a sale is shown, because nextSlide() moves the
    // clock on too. Starting a running timer only begins its interval again, so showOn() can be
    // called repeatedly.
    slaytzamani->start();
    m_watch->start();
}

bool monitorarka::showsSlides() const
{
    // isVisible() is also false while the window itself is hidden, so this says nothing of the
    // settings before showOn().
    return slaytframe->isVisible();
}

bool monitorarka::playsVideo() const
{
    // The player is made only for the first video, so it is tested before its state is read.
    return videoframe->isVisible() && m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}

bool monitorarka::showsSaleEnd() const
{
    return bitis->isVisible();
}

bool monitorarka::mirrorsSale() const
{
    // The user is asked for at each call, so after a change of user the new setting counts from
    // the next signal on.
    return rules::mirrorsSale(signin::currentUser().KeepSlideshow());
}

void monitorarka::showSaleTotal()
{
    toplam->setText(m_sale.totals().net.text());
}

// A line was added, changed or removed: the sale comes over the slides.
void monitorarka::showSale()
{
    // Without mirroring even the total stays as it was and the slides are left undisturbed.
    if (!mirrorsSale())
        return;
    showSaleTotal();
    // A new sale can begin before the restore delay has run out; left running, the timer would
    // cover its lines with slides or video.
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
    // A change of totals arriving after this point undoes the end display, as showSale() stops the
    // timer and hides the end text.
    bitme->start(rules::kRestoreDelayMs);
    // A video starts at once, beneath the end text, so that restoreAfterSale() need only show its
    // frame. With slides both frames stay hidden until the timer fires.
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
    const QPixmap picture = QPixmap::fromImage(picturefile::read(platform::shopfiles::toRead(picturePath)));
    // A picture that can't be read clears the label, so the previous product's picture never
    // stands beside the new description.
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
    // The grid is made visible again although a frame covers it, ready for when a weighed product
    // or a new line hides that frame.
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
    net->setText(weighing::caption(m_panel->net()));
    birimfiyat->setText(m_panel->unitPriceCaption());
    terazitoplam->setText(m_panel->priceTotalCaption());
}

void monitorarka::nextSlide()
{
    // Without a next picture the present slide stays, but the clock is still brought up to date.
    // The shown time therefore moves in steps of the slide interval.
    if (const std::optional<QString> picture = m_slides.advance())
        loadSlide(*picture);
    saat->setText(trtext::formatTime(QTime::currentTime()));
}

void monitorarka::loadSlide(const QString &path)
{
    const QPixmap picture = QPixmap::fromImage(picturefile::read(platform::shopfiles::toRead(path)));
    // The target box is the label's size, raised to at least 640 by 480 because the label may not
    // be laid out yet. A label of 1280 by 400 gives a box of 1280 by 480, and a picture of 1600 by
    // 900 becomes about 853 by 480 in it. An unreadable file leaves the previous slide in place.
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
    const platform::shopfiles::Checked film = platform::shopfiles::toRead(rules::videoPath());
    // stopVideo() empties the source, so it is set at every start and the film begins from its
    // first frame. A path that does not pass the check gives an empty source.
    m_player->setSource(film ? film.path().localUrl() : QUrl());
    m_player->setLoops(QMediaPlayer::Infinite);
    m_player->play();
    videoframe->show();
}

bool monitorarka::videoChosen()
{
    // The setting is read at each call, but the plugins are looked for only once per window, the
    // first time a video is wanted.
    if (!rules::playsVideo())
        return false;
    if (!m_videoPlayable) {
        const QStringList missing = rules::missingVideoPlugins();
        // Stored before the warning, so a call made while the message is up finds the answer and
        // does not warn again.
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
    // The order matters: with slides chosen, videoChosen() is not asked, so no plugin warning
    // appears on a till that wants no video.
    return rules::showsSlides() || (rules::playsVideo() && !videoChosen());
}

void monitorarka::stopVideo()
{
    // Callers use this without knowing whether a video was ever played, so a missing player is
    // normal and the frame is hidden regardless.
    if (m_player) {
        m_player->stop();
        m_player->setSource({});
    }
    videoframe->hide();
}
