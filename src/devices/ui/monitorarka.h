#pragma once

#include "devices/customerscreen.h"
#include "devices/mdlmonitors.h"

#include <QWidget>

#include <optional>

class CandyButton;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMediaPlayer;
class QTableView;
class QTimer;
class QVideoWidget;

namespace checkout {
class SaleSession;
}
namespace devices {
class ScalePanel;
}

// The customer screen on the second monitor: the lines of the sale, the
// grand total and the scale's displays during a sale; between sales the
// slides of the `slayt` folder, or its video looping. It follows the sale
// and the scale panel by their signals, and closes itself when the till no
// longer has exactly two monitors.
class monitorarka : public QWidget {
    Q_OBJECT
public:
    // Without a scale panel the scale displays stay at zero.
    monitorarka(checkout::SaleSession &sale, devices::ScalePanel *panel, QWidget *parent = nullptr);
    ~monitorarka() override;

    // Fills that monitor and comes to the front, with the slides or the
    // video of the settings.
    void showOn(const mdlMonitors::MonitorRecord &monitor);

    bool showsSlides() const;
    bool playsVideo() const;
    // The end-of-sale picture, between a sale's end and the slides' return.
    bool showsSaleEnd() const;
    int slideNumber() const { return m_slides.number(); }

    // A product waiting on the scale panel: its picture (cleared when the
    // path is empty or unreadable) and description, over the slides or video.
    void showWeighedProduct(const QString &picturePath, const QString &description);

    // The timers' work, run by them.
    void nextSlide();
    void restoreAfterSale();

private:
    QHBoxLayout *buildHeading();
    QWidget *buildSalePage();
    QGridLayout *buildMiddle();
    QGridLayout *buildDisplays();
    void startTimers();

    bool mirrorsSale() const;
    void showSaleTotal();
    void showSale();
    void endSale();
    void copyScaleDisplays();
    void startSlideOrVideo();
    void stopVideo();
    // The video of the settings where this machine can play it; else the
    // slides, said once.
    bool videoChosen();
    bool slidesChosen();
    void loadSlide(const QString &path);

    checkout::SaleSession &m_sale;
    devices::ScalePanel *m_panel;
    devices::customerscreen::SlideShow m_slides;
    devices::customerscreen::MonitorWatch *m_watch;

    QLabel *firmaadi = nullptr;
    QLabel *tarih = nullptr;
    QLabel *saat = nullptr;
    QTableView *satisekrani1 = nullptr;
    QLabel *resim = nullptr;
    QLabel *bitis = nullptr;
    QLineEdit *aciklama = nullptr;
    CandyButton *toplam = nullptr;
    CandyButton *net = nullptr;
    CandyButton *birimfiyat = nullptr;
    CandyButton *terazitoplam = nullptr;
    QWidget *slaytframe = nullptr;
    QLabel *slaytresmi = nullptr;
    QWidget *videoframe = nullptr;
    QVideoWidget *video = nullptr;
    QMediaPlayer *m_player = nullptr;
    std::optional<bool> m_videoPlayable;
    QTimer *slaytzamani = nullptr;
    QTimer *bitme = nullptr;
};
