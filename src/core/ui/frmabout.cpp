/*
 * Lays out the about page once with empty labels, then puts in its texts and picture at each
 * showing, as showEvent runs fill before the base class handles the event. The address label works
 * as a link: the form filters the label's events, and a mouse release on it opens the page.
 * Showing and opening both go by the same settings key, ProductInfoPage.
 */
#include "core/ui/frmabout.h"

#include "core/ayarmodul.h"
#include "core/glossy/candybutton.h"
#include "core/outsideprogram.h"
#include "core/picturefile.h"
#include "core/settingskeys.h"
#include "core/signin.h"
#include "core/ui/look.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/warning.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

constexpr int kLogoHeight = 120;

}  // namespace

frmAbout::frmAbout(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("İLETİŞİM"));
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("page"));

    firmaadi = new QGroupBox(this);
    firmaadi->setObjectName(QStringLiteral("firmaadi"));
    const auto label = [this](const QString &name) {
        auto *created = new QLabel(firmaadi);
        created->setObjectName(name);
        created->setAlignment(Qt::AlignCenter);
        created->setWordWrap(true);
        return created;
    };
    logo3 = label(QStringLiteral("logo3"));
    logo3->setFixedHeight(kLogoHeight);
    yazilimadi = label(QStringLiteral("yazilimadi"));
    surum = label(QStringLiteral("surum"));
    aciklama = label(QStringLiteral("aciklama"));
    site1 = label(QStringLiteral("site1"));
    site1->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the form watches the label's events in eventFilter
    // instead.
    site1->installEventFilter(this);
    CandyButton *kapat = namedwidgets::touchButton(QStringLiteral("kapat"), QStringLiteral("KAPAT"), firmaadi);
    QFont font = kapat->font();
    font.setBold(true);
    font.setPointSize(12);
    kapat->setFont(font);
    kapat->setMinimumSize(160, 48);
    connect(kapat, &QAbstractButton::clicked, this, &QWidget::close);

    auto *inner = new QVBoxLayout(firmaadi);
    inner->setContentsMargins(24, 28, 24, 16);
    inner->setSpacing(10);
    for (QWidget *widget : {static_cast<QWidget *>(logo3), static_cast<QWidget *>(yazilimadi),
                            static_cast<QWidget *>(surum), static_cast<QWidget *>(aciklama),
                            static_cast<QWidget *>(site1)})
        inner->addWidget(widget);
    // The stretch takes the spare height, so the texts stay together at the top and the button
    // stands at the bottom.
    inner->addStretch(1);
    inner->addWidget(kapat, 0, Qt::AlignHCenter);
    auto *root = new QVBoxLayout(this);
    root->addWidget(firmaadi);
    resize(560, 360);
}

void frmAbout::showEvent(QShowEvent *event)
{
    fill();
    QWidget::showEvent(event);
}

// The program's own texts; the web page is the one the settings name, and
// only an https address is shown.
void frmAbout::fill()
{
    firmaadi->setTitle(modulegeneral::ProgramTitle());
    yazilimadi->setText(modulegeneral::ProgramTitle());
    surum->setText(signin::programVersionLabel());
    aciklama->setText(QStringLiteral("Marketler, manavlar, kasaplar, kitapçılar, giyim mağazaları, kafeler ve "
                                     "lokantalar için satış, stok, cari hesap ve kasa programı"));
    const QString page = ayarmodul::ReadProgramSetting(settings::key::ProductInfoPage);
    site1->setText(page.startsWith(QLatin1String("https://")) ? page : QString());
    site1->setVisible(!site1->text().isEmpty());
    const QPixmap logo = QPixmap::fromImage(picturefile::logo());
    // The width follows the height in proportion: a picture of 400 x 200 becomes 240 x 120.
    if (!logo.isNull())
        logo3->setPixmap(logo.scaledToHeight(kLogoHeight, Qt::SmoothTransformation));
    // The label's own pixmap decides, so a picture set at an earlier showing keeps the label
    // visible when this reading gives none.
    logo3->setVisible(!logo3->pixmap().isNull());
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // Any mouse button counts. The event is still handed on below, so the label handles the
    // release as usual.
    if (watched == site1 && event->type() == QEvent::MouseButtonRelease) {
        QString error;
        if (!outsideprogram::openPage(settings::key::ProductInfoPage, &error))
            modulegeneral::ShowWarning(QStringLiteral("Ürün sayfası açılamadı.\n") + error, this);
    }
    return QWidget::eventFilter(watched, event);
}
