/*
 * Shows one catalogue download in a small window. Showing the window starts the download, whose
 * progress signal fills the two counters and whose finished signal leads to a message, if there is
 * one, and then to closing. A close asked for while the download runs only stops it and hides the
 * window; the finished signal then brings the real close.
 */
#include "products/ui/alimyapp.h"

#include "core/ayarmodul.h"
#include "core/settingskeys.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/screens.h"
#include "products/cataloguedownload.h"
#include "products/readycatalogue.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

namespace {

}  // namespace

alimyapp::alimyapp(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , toplam(new QLabel(QStringLiteral("0"), this))
    , satirsayisi(new QLabel(QStringLiteral("0"), this))
    , m_download(new products::catalogue::Download(this))
{
    setObjectName(QStringLiteral("alimyapp"));
    setWindowTitle(QStringLiteral("HAZIR ÜRÜN BULUTTAN ALMA"));
    // An accepted close deletes the window and with it the download, its child, which is why
    // closeEvent() refuses while the download runs.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("page"));
    toplam->setObjectName(QStringLiteral("toplam"));
    satirsayisi->setObjectName(QStringLiteral("satirsayisi"));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->addWidget(new QLabel(QStringLiteral("TOPLAM HAZIR ÜRÜN"), this), 0, 0);
    grid->addWidget(toplam, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("ALINAN ÜRÜN"), this), 1, 0);
    grid->addWidget(satirsayisi, 1, 1);

    connect(m_download, &products::catalogue::Download::progressed, this, [this](qint64 offered, qint64 copied) {
        toplam->setText(QString::number(offered));
        satirsayisi->setText(QString::number(copied));
    });
    connect(m_download, &products::catalogue::Download::finished, this,
            [this](bool ok, bool, const QString &message) { finish(ok, message); });
}

alimyapp &alimyapp::open()
{
    return *screens::show<alimyapp>();
}

void alimyapp::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A show event can come again, as when a minimised window is restored, so a running download
    // is left to go on.
    if (!m_download->isRunning())
        m_download->start(ayarmodul::ReadProgramSetting(settings::key::CatalogueService),
                          products::readyCatalogueFile());
}

void alimyapp::closeEvent(QCloseEvent *event)
{
    // The refresh is stopped and the screen goes at once; it closes for good
    // when the refresh has ended, the old catalogue kept.
    if (m_download->isRunning()) {
        m_download->stop();
        hide();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void alimyapp::finish(bool ok, const QString &message)
{
    // The line about the kept list is added to every failure text but kNoDetailsMessage; a success
    // with an empty message closes without a box.
    if (!ok)
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("UYARI"),
                     message + (message == products::catalogue::kNoDetailsMessage
                                    ? QString()
                                    : QStringLiteral("\nEski hazır ürün listesi korundu.")));
    else if (!message.isEmpty())
        msgbox::show(this, QMessageBox::Information, QStringLiteral("  "), message);
    // Closing waits for the event loop, so the download's finished signal has returned before the
    // window that owns the download goes.
    QTimer::singleShot(0, this, &QWidget::close);
}
