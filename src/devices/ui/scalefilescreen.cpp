/*
 * Serves five kinds of scale with one window class. A table row for each kind gives its titles,
 * first folder, file name and format, and tests on the kind decide which buttons appear and what
 * follows. open() keeps one window per kind. prepare() passes the folder and name from the boxes
 * to scale::prepare and shows the products, path and text that come back; CAS LP1,6 then goes
 * straight on to transfer(), and Aclas closes. transfer() starts the scale maker's program for the
 * CAS and Digi kinds.
 */
#include "devices/ui/scalefilescreen.h"

#include "core/ui/elidedbox.h"
#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/grid/ui/listgrid.h"
#include "core/outsideprogram.h"
#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/warning.h"
#include "devices/ui/scalefilemessage.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace devices::ui {

namespace {

using Kind = ScaleFileScreen::Kind;
using scale::Format;

// The table in lookOf() fills these fields by position, so a change of their order must be made in
// every row too.
struct Look {
    QString objectName;
    QString caption;
    QString frameTitle;
    QString folder;    // the folder box's first text, the Windows way
    QString fileName;
    Format format;
};

// The kind's numeric value is the index, so the rows must stand in the order of the enum. A new
// kind needs a row here and a larger array in instance(); otherwise both read past their end. The
// table is static, so the returned reference stays valid.
const Look &lookOf(Kind kind)
{
    static const Look looks[] = {
        {QStringLiteral("caslp1aktar"), QStringLiteral("CAS LP1"), QStringLiteral("CASLP1 TERAZİ BİLGİ GÖNDERME"),
         QStringLiteral("C:\\CASLP15R"), QStringLiteral("CAS.PLU"), Format::CasLp1},
        {QStringLiteral("caslp16"), QStringLiteral("CAS LP1,6 VERİ AKTARMA"), QStringLiteral("CASLP1,6 TERAZİ BİLGİ GÖNDERME"),
         QStringLiteral("C:\\AKTAR"), QStringLiteral("CASlp16.PLU"), Format::CasLp16},
        {QStringLiteral("aclasterazi"), QStringLiteral("Form1"), QStringLiteral("A CLAS  TERAZİ "),
         QStringLiteral("c:\\aktar\\"), QStringLiteral("TERAZI.txt"), Format::Aclas},
        {QStringLiteral("metlerterazi"), QStringLiteral("METLER TERAZİ"), QStringLiteral("METLER  TERAZİ "),
         QStringLiteral("C:\\Program Files\\Orvesk"), QStringLiteral("a.plu"), Format::Mettler},
        {QStringLiteral("digiterazi"), QStringLiteral("DIGI TERAZİ"), QStringLiteral("DIGI TERAZİ "),
         QStringLiteral("C:\\Vorlak\\terazi\\Digi\\"), QStringLiteral("PLUDAT"), Format::Digi},
    };
    return looks[static_cast<int>(kind)];
}

QPointer<ScaleFileScreen> &instance(Kind kind)
{
    // Each slot turns null by itself when its window is destroyed, which is how open() knows that
    // it must make a new one.
    static QPointer<ScaleFileScreen> screens[5];
    return screens[static_cast<int>(kind)];
}

QString shownFolder(const QString &folder)
{
    return QDir::toNativeSeparators(scale::folderOf(folder));
}

bool isCas(Kind kind)
{
    return kind == Kind::CasLp1 || kind == Kind::CasLp16;
}

const QString kInstallTitle = QStringLiteral("LÜTFEN TERAZİNİZİN YAZILIMINI KURUNUZ!");

}  // namespace

ScaleFileScreen &ScaleFileScreen::open(Kind kind)
{
    QPointer<ScaleFileScreen> &screen = instance(kind);
    if (!screen)
        screen = new ScaleFileScreen(kind);
    // Set before show(), because Qt does not apply a change of modality to a window that is
    // already visible.
    if (kind == Kind::CasLp16)
        screen->setWindowModality(Qt::ApplicationModal);
    // The Aclas screen comes up at the top left corner every time.
    if (kind == Kind::Aclas) {
        if (const QScreen *display = QGuiApplication::primaryScreen())
            screen->move(display->availableGeometry().topLeft());
    }
    screen->show();
    screen->raise();
    screen->activateWindow();
    return *screen;
}

ScaleFileScreen *ScaleFileScreen::loaded(Kind kind)
{
    // Null when this kind has not been opened or its window has been destroyed; unlike open(), it
    // creates nothing.
    return instance(kind);
}

ScaleFileScreen::ScaleFileScreen(Kind kind, QWidget *parent) : QWidget(parent, Qt::Window), m_kind(kind)
{
    const Look &look = lookOf(kind);
    setObjectName(look.objectName);
    setWindowTitle(look.caption);
    // A kind that stays loaded is only hidden by closeScreen() and keeps its boxes and list. The
    // others are destroyed on closing and start again from the table's values.
    if (!staysLoaded())
        setAttribute(Qt::WA_DeleteOnClose);

    terazikonumu = new QLineEdit(this);
    terazikonumu->setObjectName(QStringLiteral("terazikonumu"));
    // saveSettings() writes the text of both boxes as setting values, so neither may grow longer
    // than a setting can be.
    terazikonumu->setMaxLength(ayarmodul::kLongestValue);
    pluadi = new QLineEdit(this);
    pluadi->setObjectName(QStringLiteral("pluadi"));
    pluadi->setMaxLength(ayarmodul::kLongestValue);
    Text1 = new ElidedBox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    txtMain = new QPlainTextEdit(this);
    txtMain->setObjectName(QStringLiteral("txtMain"));
    txtMain->setReadOnly(true);
    txtMain->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtMain->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 9));
    const grid::Columns columns{grid::Column(QStringLiteral("barkod"), QStringLiteral("Barkod"), grid::ValueKind::Text, 110),
                                grid::Column(QStringLiteral("urun"), QStringLiteral("Ürün adı"), grid::ValueKind::Text, 240),
                                grid::Column(QStringLiteral("satis"), QStringLiteral("Satış fiyatı"), grid::ValueKind::Money, 90),
                                grid::Column(QStringLiteral("a"), QStringLiteral("Birim"), grid::ValueKind::Text, 90)};
    // The kind's object name is put in front, so the grids of the five screens have different
    // names.
    satisdatas = new grid::ui::ListGrid(look.objectName + QStringLiteral(".satısdatas"), columns, this);
    satisdatas->setObjectName(QStringLiteral("satısdatas"));
    satisdatas->setFooterVisible(false);

    // The Mettler screen starts from the settings' folder of scale files.
    QString folder = look.folder;
    // A setting of blanks alone counts as unset and leaves the table's folder in place.
    if (kind == Kind::Mettler && !settings::value(settings::key::ScaleFileFolder).trimmed().isEmpty())
        folder = settings::value(settings::key::ScaleFileFolder);
    terazikonumu->setText(shownFolder(folder));
    pluadi->setText(look.fileName);

    auto *frame = new QGroupBox(look.frameTitle, this);
    auto *form = new QGridLayout(frame);
    form->addWidget(new QLabel(QStringLiteral("Plu konumu"), frame), 0, 0);
    form->addWidget(terazikonumu, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Plu adı"), frame), 1, 0);
    form->addWidget(pluadi, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Dosya"), frame), 2, 0);
    form->addWidget(Text1, 2, 1);

    auto *buttons = new QHBoxLayout;
    // The handler's type is left open because both member functions and a lambda are passed.
    // Buttons stand from left to right in the order of the calls below.
    const auto add = [this, buttons](const QString &name, const QString &caption, auto handler) {
        QPushButton *button = namedwidgets::button(name, caption, this);
        connect(button, &QPushButton::clicked, this, handler);
        buttons->addWidget(button);
        return button;
    };
    add(QStringLiteral("Command1"), QStringLiteral("HAZIRLA"), &ScaleFileScreen::prepare);
    if (isCas(kind))
        add(QStringLiteral("aktarma"), QStringLiteral("AKTAR"), &ScaleFileScreen::transfer);
    if (kind == Kind::Digi)
        add(QStringLiteral("Command2"), QStringLiteral("GÖNDER"), &ScaleFileScreen::transfer);
    if (kind != Kind::Digi)
        add(QStringLiteral("Command3"), QStringLiteral("AYARLARI KAYDET"), &ScaleFileScreen::saveSettings);
    if (kind == Kind::Aclas || kind == Kind::Mettler) {
        // Only the box changes; the folder is not stored until the settings button is pressed.
        add(QStringLiteral("uygula"), QStringLiteral("Varsayılan ayarı"),
            [this] { terazikonumu->setText(shownFolder(QStringLiteral("C:\\"))); });
    }
    buttons->addStretch(1);
    add(QStringLiteral("vkCommand4"), QStringLiteral("KAPAT"), &ScaleFileScreen::closeScreen);
    form->addLayout(buttons, 3, 0, 1, 2);
    form->setColumnStretch(1, 1);

    auto *root = new QVBoxLayout(this);
    root->addWidget(frame);
    root->addWidget(txtMain, 1);
    root->addWidget(satisdatas, 2);
    resize(860, 620);
}

void ScaleFileScreen::prepare()
{
    const Look &look = lookOf(m_kind);
    connection::EnsureOpen();
    const scale::Prepared prepared = scale::prepare(connection::Db(), look.format, terazikonumu->text(), pluadi->text(),
                                                    settings::value(settings::key::WeighedBarcodeFlag));
    QList<QVariantList> rows;
    // The price is in thousandths and Money counts kuruş, so it is divided by ten with rounding:
    // 12990 becomes 1299 kuruş, which is 12,99.
    for (const scale::ScaleProduct &product : prepared.products)
        rows << QVariantList{product.barkod, product.urun,
                             QVariant::fromValue(Money::fromKurus(roundedQuotient(product.priceMilli, 10))), product.a};
    // The rows are replaced before the result is checked, so the list shows what this run read
    // even when no file came of it. The path and text boxes then still hold the last successful
    // run.
    satisdatas->model()->setRows(rows);
    if (!prepared.result.ok()) {
        tellScaleFile(this, prepared.result);
        return;
    }
    Text1->setText(QDir::toNativeSeparators(prepared.path));
    txtMain->setPlainText(prepared.text);
    tellScaleFile(this, prepared.result);
    // Mettler, Digi and CAS LP1 stop here with the file prepared; for Digi and CAS LP1 the
    // transfer waits for its own button.
    if (m_kind == Kind::CasLp16)
        transfer();
    else if (m_kind == Kind::Aclas)
        close();
}

void ScaleFileScreen::transfer()
{
    QString error;
    switch (m_kind) {
    case Kind::CasLp1:
        // On failure the error text appears under a title asking for the scale's software to be
        // installed; a successful restart says nothing.
        if (!outsideprogram::restart(settings::key::CasLp1Program, {}, &error))
            msgbox::show(this, QMessageBox::NoIcon, kInstallTitle, error);
        return;
    case Kind::CasLp16:
        restartLpWorks();
        return;
    case Kind::Digi:
        // Digi is the one kind that reports both outcomes here, a failed start as a warning and a
        // successful one in a plain box.
        if (!outsideprogram::start(settings::key::DigiSendProgram, {}, &error)) {
            modulegeneral::ShowWarning(QStringLiteral("Ürün listesi teraziye gönderilemedi:\n") + error, this);
            return;
        }
        msgbox::show(this, QMessageBox::NoIcon, modulegeneral::ProgramTitle(),
                     QStringLiteral("Ürün listeniz teraziye gönderildi"));
        return;
    // Aclas and Mettler have no transfer button, and prepare() does not send them here.
    default:
        return;
    }
}

// Whichever copy of the maker's program is set up is started; nothing is
// said when none is.
void ScaleFileScreen::restartLpWorks()
{
    QString ignored;
    outsideprogram::restart(settings::key::CasLpWorksProgram, {}, &ignored);
}

void ScaleFileScreen::saveSettings()
{
    const QString file = ayarmodul::SettingsFile();
    // The keys do not depend on the kind, so each screen with this button overwrites the same two
    // values. The Mettler screen starts from the saved folder, whichever screen saved it.
    ayarmodul::WriteSetting(settings::section::Ayar, settings::key::ScaleFileFolder, terazikonumu->text(), file);
    ayarmodul::WriteSetting(settings::section::Ayar, settings::key::LastScaleFileName, pluadi->text(), file);
}

// The close button and Escape both come here, so the CAS kinds end the started program either way
// before the window goes.
void ScaleFileScreen::closeScreen()
{
    if (isCas(m_kind))
        outsideprogram::endStarted(settings::key::CasLp1Program);
    if (staysLoaded())
        hide();
    else
        close();
}

void ScaleFileScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Handled before the base class and not passed on, so Escape does the same work as the
        // close button.
        closeScreen();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace devices::ui
