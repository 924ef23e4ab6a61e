/*
 * Builds the main menu and turns a button press into an opener registered under the button's name,
 * an outside program or page, or an action of the menu itself. press() sorts them by button
 * number; a number without a case of its own goes through open() to the mainmenu functions, which
 * pass it on to screenopeners. The captions, the permissions, the button names and the constants
 * all hang on the same numbers, counted from 1, and have to be changed together.
 */
#include "core/ui/anamenu.h"

#include "core/glossy/candybutton.h"
#include "core/outsideprogram.h"
#include "core/picturefile.h"
#include "core/screenrights.h"
#include "core/settingskeys.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/screenopeners.h"
#include "core/ui/screens.h"
#include "core/ui/userchange.h"
#include "core/ui/warning.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace mainmenu {

// The menu keeps no list of its own. The openers live in screenopeners, the same place where the
// settings screen looks up "ayarlar/yazarkasatest".
void setOpener(const QString &buttonName, Opener opener)
{
    screenopeners::set(buttonName, std::move(opener));
}

void showNotReady(QWidget *parent)
{
    screenopeners::showNotReady(parent);
}

bool runOpener(const QString &buttonName)
{
    return screenopeners::run(buttonName);
}

void openOrNotReady(const QString &buttonName, QWidget *parent)
{
    if (!runOpener(buttonName))
        showNotReady(parent);
}

}  // namespace mainmenu

namespace {

// captions() has to hold at least this many entries, since buildButtons() reads one for each
// number. With five columns the thirty buttons fill six rows.
constexpr int kButtons = 30;
constexpr int kColumns = 5;
// The numbers press() treats apart from the rest. Each has to match the place of its caption:
// "PROGRAMI KAPAT" is the 18th entry, so kEndProgram is 18.
constexpr int kShowDesktop = 9;
constexpr int kBackup = 11;
constexpr int kSalesScreen = 12;
constexpr int kEndProgram = 18;
constexpr int kSupport = 20;
constexpr int kPocketTill = 28;
constexpr int kWebSales = 29;

const QStringList &captions()
{
    // The place in the list is the button's number. An entry put in the middle shifts those after
    // it, and with them the constants above, the permissions below and the names openers are
    // registered under.
    static const QStringList all{
        QStringLiteral("ÜRÜN TANITIM"), QStringLiteral("KULLANICI İŞLEMLERİ"), QStringLiteral("KASA ÖZET"),
        QStringLiteral("TOPTANCI İŞLEMLERİ"), QStringLiteral("MÜŞTERİ İŞLEMLERİ"), QStringLiteral("RAPORLAR"),
        QStringLiteral("ÜRÜN İŞLEMLERİ"), QStringLiteral("PERSONEL İŞLEMLERİ"), QStringLiteral("MASA ÜSTÜ GÖSTER"),
        QStringLiteral("SERVİS"), QStringLiteral("YEDEKLE"), QStringLiteral("SATIŞ EKRANI"),
        QStringLiteral("SON SATIŞLAR"), QStringLiteral("GELİR HESAPLARI"), QStringLiteral("GİDER HESAPLARI"),
        QStringLiteral("SİPARİŞ OLUŞTUR"), QStringLiteral("KASA ÖZET"), QStringLiteral("PROGRAMI KAPAT"),
        QStringLiteral("ALIŞ FATURASI"), QStringLiteral("DESTEK PROGRAMI"), QStringLiteral("NAKİT"),
        QStringLiteral("BANKA  KARTI"), QStringLiteral("PERSONEL PERFONMANSI"), QStringLiteral("YILLIK ANALİZ"),
        QStringLiteral("AYLIK ANALİZ"), QStringLiteral("POS"), QStringLiteral("DİZAYN"),
        QStringLiteral("KASA CEPTE"), QStringLiteral("WEB SATIŞLAR VE YEDEKLERİM"),
        QStringLiteral("GÜN SONU KASA RAPORU")};
    return all;
}

// The screens of the buttons whose screen asks for a permission. Every
// showing sets them afresh from the signed-in user's flags: a user with more
// rights than the one before finds them enabled again.
const QHash<int, QString> &guardedScreens()
{
    // The key is the button number; a button missing here gets no gate. Buttons 3 and 17 share the
    // caption "KASA ÖZET" but have separate entries, while 24 and 25 ask for the same permission.
    static const QHash<int, QString> all{{1, QStringLiteral("urunlistesiyeni")},
                                         {2, QStringLiteral("kullaniciislemleri")},
                                         {3, QStringLiteral("kasa2021")},
                                         {6, QStringLiteral("raporlar")},
                                         {7, QStringLiteral("urunislemleri")},
                                         {8, QStringLiteral("personelistesi")},
                                         {13, QStringLiteral("satisduzenleme")},
                                         {17, screenrights::kChartCashSummary},
                                         {19, QStringLiteral("alisyeni")},
                                         {21, QStringLiteral("kasanakit")},
                                         {22, QStringLiteral("kasabanka")},
                                         {23, QStringLiteral("garsonperfonmansi")},
                                         {24, screenrights::kChartAnalysis},
                                         {25, screenrights::kChartAnalysis},
                                         {26, QStringLiteral("kasapos")},
                                         {30, QStringLiteral("kasaraporuyeni2")}};
    return all;
}

// The name is both the widget's object name and the key of its opener, so button 7 answers to an
// opener set for "vkCommand7".
QString buttonName(int number)
{
    return QStringLiteral("vkCommand%1").arg(number);
}

}  // namespace

anamenu::anamenu(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("anamenu"));
    setWindowTitle(QStringLiteral("ANA MENÜ"));
    // It holds nothing of a user: its buttons are set afresh on every showing.
    userchange::keepLoaded(this);
    // Without this attribute a subclass of QWidget does not paint the background a style sheet
    // gives it.
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("page"));

    logo1 = new QLabel(modulegeneral::ProgramTitle(), this);
    logo1->setObjectName(QStringLiteral("logo1"));
    logo1->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter() watches for the mouse release.
    logo1->installEventFilter(this);
    logo3 = new QLabel(this);
    logo3->setObjectName(QStringLiteral("logo3"));
    logo3->setFixedHeight(screenfit::scaled(64));
    logo3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *header = new QHBoxLayout;
    header->addWidget(logo1);
    header->addStretch(1);
    header->addWidget(logo3);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 8, 12, 12);
    root->addLayout(header);
    root->addWidget(buildButtons(), 1);

    // Comes after logo3 got its fixed height, which the picture is scaled to.
    loadLogo();
}

QWidget *anamenu::buildButtons()
{
    auto *frame = new QGroupBox(QStringLiteral("ANA MENÜ"), this);
    frame->setObjectName(QStringLiteral("anamenuframe"));
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(12, 16, 12, 12);
    grid->setSpacing(10);
    for (int number = 1; number <= kButtons; ++number) {
        CandyButton *button = namedwidgets::touchButton(buttonName(number), captions().at(number - 1), frame);
        button->setMinimumSize(screenfit::scaled(150), screenfit::scaled(80));
        // Equal columns, whatever the captions' lengths; a long caption
        // takes a smaller type on a narrow screen.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        screenfit::keepCaptionFitted(button, 10);
        if (guardedScreens().contains(number))
            screens::gate(button, guardedScreens().value(number));
        // Numbers run along the rows: button 12 gives 11 / 5 = 2 and 11 % 5 = 1, the third row and
        // second column.
        grid->addWidget(button, (number - 1) / kColumns, (number - 1) % kColumns);
        connect(button, &QAbstractButton::clicked, this, [this, number] { press(number); });
        // Appended in number order, which vkCommand(n) relies on when it reads entry n - 1.
        m_buttons << button;
    }
    for (int column = 0; column < kColumns; ++column)
        grid->setColumnStretch(column, 1);
    return frame;
}

// Only buttons that need more than their opener have a case here; a new screen button needs just a
// registered opener.
void anamenu::press(int number)
{
    switch (number) {
    case kShowDesktop:
        showDesktop();
        break;
    case kBackup:
        openBackup();
        break;
    case kSalesScreen:
        showSalesScreen();
        break;
    case kEndProgram:
        endProgram();
        break;
    case kSupport:
        startSupportProgram();
        break;
    case kPocketTill: {
        QString error;
        // The program to start comes from the settings. When it does not start, `error` holds the
        // reason that tellNotOpened() puts under the message.
        if (!outsideprogram::start(settings::key::TransferProgram, {QStringLiteral("tam")}, &error))
            tellNotOpened(QStringLiteral("Kasa cepte aktarım programı açılamadı."), error);
        break;
    }
    case kWebSales: {
        QString error;
        if (!outsideprogram::openPage(settings::key::WebSalesPage, &error))
            tellNotOpened(QStringLiteral("Web satışlar ve yedekler sayfası açılamadı."), error);
        break;
    }
    default:
        open(number);
        break;
    }
}

void anamenu::open(int number)
{
    mainmenu::openOrNotReady(buttonName(number), this);
}

// The opener of "MASA ÜSTÜ GÖSTER" minimizes the sales screen.
void anamenu::showDesktop()
{
    // The result is not looked at: with or without an opener the menu closes.
    mainmenu::runOpener(buttonName(kShowDesktop));
    close();
}

void anamenu::openBackup()
{
    // The advice to copy the program's folder to a storage device comes before whatever opener the
    // backup button has.
    msgbox::show(this, QMessageBox::NoIcon, modulegeneral::ProgramTitle(),
                 QStringLiteral("Programın olduğu klasörü Flash bellek gibi bir veri depolama ünitesine kopyalayınız"));
    open(kBackup);
}

void anamenu::showSalesScreen()
{
    // Hidden before the opener runs, so the menu does not lie over the sales screen as it comes
    // up.
    hide();
    open(kSalesScreen);
}

void anamenu::endProgram()
{
    // No is the preset answer, so a stray Enter does not end the program.
    if (!msgbox::ask(this, QMessageBox::Question, QStringLiteral("Program kapatma"),
                     QStringLiteral("PROGRAMI KAPATMAK İSTEDİĞİNİZE EMİNMİSİNİZ  ?"), QMessageBox::No))
        return;
    // Has to come before the signal: the program ends on it, so nothing placed after the emit can
    // be counted on to run.
    outsideprogram::closeTransferProgram();
    emit programEndRequested();
}

// The desktop is shown for the support program; one that did not start says
// why, and the menu stays.
void anamenu::startSupportProgram()
{
    QString error;
    if (!outsideprogram::start(settings::key::SupportProgram, {}, &error)) {
        tellNotOpened(QStringLiteral("Destek programı açılamadı."), error);
        return;
    }
    showDesktop();
}

void anamenu::tellNotOpened(const QString &what, const QString &why)
{
    msgbox::show(this, QMessageBox::Warning, modulegeneral::ProgramTitle(), what + QLatin1Char('\n') + why);
}

bool anamenu::eventFilter(QObject *watched, QEvent *event)
{
    // Only the release on the logo opens the page. The event is not swallowed and still reaches
    // the label.
    if (watched == logo1 && event->type() == QEvent::MouseButtonRelease) {
        QString error;
        if (!outsideprogram::openPage(settings::key::ProductInfoPage, &error))
            tellNotOpened(QStringLiteral("Ürün sayfası açılamadı."), error);
    }
    return QWidget::eventFilter(watched, event);
}

void anamenu::loadLogo()
{
    const QPixmap logo = QPixmap::fromImage(picturefile::logo());
    // Without a picture logo3 stays empty but keeps its fixed height, so the header does not
    // shrink.
    if (!logo.isNull())
        logo3->setPixmap(logo.scaledToHeight(logo3->height(), Qt::SmoothTransformation));
}
