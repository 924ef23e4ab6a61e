/*
 * Builds a service page of grouped keys and lists: report templates, kitchen printers,
 * customer-screen media, list exports and device exports. The constructor builds the groups first
 * and loads the kitchen printers last, since loading fills widgets the groups create. Exports,
 * uploads and stored printers go through servicetools, whose results come back as message boxes.
 * An upload runs on another thread through m_copy and ends in uploaded(). The file chooser and the
 * customer screen's hooks are statics shared by all instances, while the quit hook belongs to one.
 * Device exports are run by place through screenopeners.
 */
#include "core/ui/servis.h"

#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/outsideprogram.h"
#include "core/settingskeys.h"
#include "core/ui/filedialogs.h"
#include "core/ui/frmabout.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/nerdenbaslamaliyim.h"
#include "core/ui/notyaz.h"
#include "core/ui/screenfit.h"
#include "core/ui/screenopeners.h"
#include "core/ui/screens.h"
#include "core/ui/warning.h"
#include "platform/programfolder.h"
#include "platform/report/printer.h"
#include "platform/report/ui/templateeditor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

using servicetools::ListKind;
using servicetools::MediaKind;
using servicetools::MediaTarget;

// Ignored across means that a key asks for no width for its caption: the grid's columns decide it,
// and a long caption cannot push the page wider. The least size asks for a height of 34 and leaves
// the width free.
const namedwidgets::KeyLook kServiceKey{.points = 8,
                                        .fitted = true,
                                        .least = {0, 34},
                                        .growth = QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred)};

// The scale and register exports of the device links, by button.
struct DeviceExport {
    // Both the button's name and, after "servis/", the place its opener is looked up by: a name
    // changed here no longer finds an opener registered under the old one.
    QString name;
    QString caption;
};

const QList<DeviceExport> &deviceExports()
{
    static const QList<DeviceExport> all{
        {QStringLiteral("Command6"), QStringLiteral("CAS TERAZİ LP1")},
        {QStringLiteral("vkCommand10"), QStringLiteral("CAS TERAZİ COM")},
        {QStringLiteral("vkCommand4"), QStringLiteral("A CLASS AKTAR")},
        {QStringLiteral("vkCommand5"), QStringLiteral("DIGI TERAZİ")},
        {QStringLiteral("vkCommand7"), QStringLiteral("METLER")},
        {QStringLiteral("Command11"), QStringLiteral("TERAZİ VE YAZARKASA AYARI")},
        {QStringLiteral("vkCommand6"), QStringLiteral("CAS TERAZİ LP2")},
        {QStringLiteral("vkCommand11"), QStringLiteral("CAS MANAV")},
        {QStringLiteral("vkCommand12"), QStringLiteral("CAS KASAP")},
        {QStringLiteral("vkCommand8"), QStringLiteral("HUGİN")},
        {QStringLiteral("Command13"), QStringLiteral("DENSİ NET")},
        {QStringLiteral("vkCommand13"), QStringLiteral("DENSİ RLSE1000")},
        {QStringLiteral("vkCommand14"), QStringLiteral("DENSİ 2018")}};
    return all;
}

// An empty string stands for no file chosen; upload() then returns before it has changed anything.
QString chooseWithDialog(QWidget *parent, const QString &caption)
{
    const auto chosen = filedialogs::openFileToRead(parent, caption);
    return chosen ? chosen->given() : QString();
}

// Starts as the file dialog. A chooser set once outlasts the screen, which is deleted when it
// closes.
servis::FileChooser &fileChooser()
{
    static servis::FileChooser chooser = chooseWithDialog;
    return chooser;
}

// Starts without hooks: upload() and uploaded() test each one before calling it, so a program with
// no customer screen has nothing to set.
servis::CustomerScreen &customerScreen()
{
    static servis::CustomerScreen screen;
    return screen;
}

// Fills a grid row by row: with three columns, index 5 lands in row 5 / 3 = 1, column 5 % 3 = 2.
void addToGrid(QGridLayout *grid, QWidget *widget, int index, int columns)
{
    grid->addWidget(widget, index / columns, index % columns);
}

}  // namespace

servis::servis(QWidget *parent) : QWidget(parent), m_quit([] { QCoreApplication::quit(); })
{
    setObjectName(QStringLiteral("servis"));
    setWindowTitle(QStringLiteral("SERVİS"));
    // Closing deletes the page, so the next opening builds a new one and reads the printers and
    // the customer screen's mode again.
    setAttribute(Qt::WA_DeleteOnClose);
    m_copy.stopAtProgramEnd();
    // A subclass of plain QWidget does not paint the background its style sheet gives it without
    // this attribute.
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("page"));

    auto *frame = new QGroupBox(QStringLiteral("DİZAYN AYARLARI"), this);
    frame->setObjectName(QStringLiteral("dizaynayarlari"));
    auto *columns = new QGridLayout(frame);
    columns->setContentsMargins(8, 14, 8, 8);
    columns->setSpacing(8);
    // The builders make their groups children of the page; adding them to the frame's layout moves
    // them under the frame.
    columns->addWidget(buildTemplates(), 0, 0);
    columns->addWidget(buildKitchens(), 1, 0);
    columns->addWidget(buildMedia(), 0, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(buildExports());
    right->addWidget(buildDeviceExports());
    columns->addLayout(right, 1, 1);
    columns->setColumnStretch(0, 1);
    columns->setColumnStretch(1, 1);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 4, 8, 8);
    root->addWidget(frame, 1);
    root->addWidget(buildBottomRow());

    // A page of the whole screen on a till's 1024 × 768, no larger elsewhere.
    resize(screenfit::bounded({1280, 800}));
    loadKitchenPrinters();
}

// An empty chooser brings the file dialog back, so the stored one can be called without a test.
void servis::setFileChooser(FileChooser chooser)
{
    fileChooser() = chooser ? std::move(chooser) : FileChooser(chooseWithDialog);
}

// The hook must not be empty: startUpdater() calls it untested, and an empty std::function throws
// when called. Until one is set, the page quits the application.
void servis::setQuitHook(std::function<void()> quit)
{
    m_quit = std::move(quit);
}

void servis::setCustomerScreen(CustomerScreen screen)
{
    customerScreen() = std::move(screen);
}


QGroupBox *servis::buildTemplates()
{
    auto *group = new QGroupBox(QStringLiteral("TASARIMLAR"), this);
    auto *grid = new QGridLayout(group);
    constexpr int kColumns = 3;
    int index = 0;
    for (const servicetools::TemplateButton &entry : servicetools::templateButtons()) {
        CandyButton *created = namedwidgets::touchButton(entry.name, entry.caption, group, kServiceKey);
        // The file name is copied into the handler, since a press comes long after the loop and
        // its entry reference have ended.
        connect(created, &QAbstractButton::clicked, this, [name = entry.fileName] { report::ui::openDesigner(name); });
        addToGrid(grid, created, index++, kColumns);
    }
    mutfak = new QComboBox(group);
    mutfak->setObjectName(QStringLiteral("mutfak"));
    for (int kitchen = 1; kitchen <= servicetools::kKitchens; ++kitchen)
        mutfak->addItem(QStringLiteral("MUTFAK %1").arg(kitchen));
    mutfak->setCurrentIndex(0);
    CandyButton *design = namedwidgets::touchButton(QStringLiteral("vkCommand24"), QStringLiteral("TASARLA"), group,
                                                    kServiceKey);
    // The kitchen is read at the press, not when the key is made. kitchenTemplate() gets the
    // list's index, which counts from 0: "MUTFAK 1" passes 0.
    connect(design, &QAbstractButton::clicked, this,
            [this] { report::ui::openDesigner(servicetools::kitchenTemplate(mutfak->currentIndex())); });
    // The first free row, found by rounding up: seven keys take rows 0 to 2 and give (7 + 2) / 3 =
    // 3, six give (6 + 2) / 3 = 2. Plain division would give 2 for seven as well and put the
    // kitchen choice on top of the last key.
    const int row = (index + kColumns - 1) / kColumns;
    grid->addWidget(mutfak, row, 0, 1, 2);
    grid->addWidget(design, row, 2);
    return group;
}

QGroupBox *servis::buildKitchens()
{
    auto *group = new QGroupBox(QStringLiteral("MUTFAK YAZICILARI"), this);
    auto *grid = new QGridLayout(group);
    grid->setVerticalSpacing(4);
    for (int kitchen = 1; kitchen <= servicetools::kKitchens; ++kitchen) {
        auto *list = new QComboBox(group);
        list->setObjectName(QStringLiteral("mutfak%1").arg(kitchen));
        list->setEditable(true);
        // Without this, Enter in an editable box would add the typed text to the list as though it
        // were one of the system's printers.
        list->setInsertPolicy(QComboBox::NoInsert);
        // The width comes from the grid, so a long printer name does not widen the group.
        list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        grid->addWidget(new QLabel(QStringLiteral("MUTFAK %1").arg(kitchen), group), kitchen - 1, 0);
        grid->addWidget(list, kitchen - 1, 1);
        // Appended in kitchen order, which saveKitchenPrinters() relies on: the first list is
        // kitchen 1.
        m_kitchenLists << list;
    }
    mutfakyazicidurumu = new QLabel(group);
    mutfakyazicidurumu->setObjectName(QStringLiteral("mutfakyazicidurumu"));
    mutfakyazicidurumu->setWordWrap(true);
    // Takes up no room until loadKitchenPrinters() has a reason to show in it.
    mutfakyazicidurumu->hide();
    grid->addWidget(mutfakyazicidurumu, servicetools::kKitchens, 0, 1, 2);
    CandyButton *save = namedwidgets::touchButton(QStringLiteral("vkCommand28"), QStringLiteral("KAYDET"), group,
                                                  kServiceKey);
    connect(save, &QAbstractButton::clicked, this, &servis::saveKitchenPrinters);
    grid->addWidget(save, servicetools::kKitchens + 1, 1);
    // An empty row below the key takes the spare height, so the kitchens' rows stay together at
    // the top instead of spreading out.
    grid->setRowStretch(servicetools::kKitchens + 2, 1);
    grid->setColumnStretch(1, 1);
    return group;
}

QGroupBox *servis::buildMedia()
{
    auto *group = new QGroupBox(QStringLiteral("MÜŞTERİ EKRANI VE SATIŞ EKRANI RESMİ"), this);
    auto *grid = new QGridLayout(group);
    resimividemo = new QComboBox(group);
    resimividemo->setObjectName(QStringLiteral("resimividemo"));
    resimividemo->addItems({servicetools::kPictures, servicetools::kVideo});
    // findText() gives -1 for a stored mode that is neither entry, and the box then shows no
    // choice.
    resimividemo->setCurrentIndex(resimividemo->findText(servicetools::customerScreenMode()));
    // activated comes from the user's choice alone, so an index set in code does not write the
    // mode back.
    connect(resimividemo, &QComboBox::activated, this,
            [this] { servicetools::setCustomerScreenMode(resimividemo->currentText()); });
    grid->addWidget(new QLabel(QStringLiteral("MÜŞTERİ EKRANINDA"), group), 0, 0, 1, 2);
    grid->addWidget(resimividemo, 0, 2, 1, 2);

    constexpr int kColumns = 4;
    // Slides count from 1 but their buttons' names from 0: slide 1 is "resim0" and slide 10 is
    // "resim9", which leaves "resim10" for the video.
    for (int slide = 1; slide <= 10; ++slide) {
        CandyButton *created = namedwidgets::touchButton(QStringLiteral("resim%1").arg(slide - 1),
                                                         QStringLiteral("%1.RESMİ YÜKLE").arg(slide), group,
                                                         kServiceKey);
        connect(created, &QAbstractButton::clicked, this, [this, slide] { upload({MediaKind::Slide, slide}); });
        // Row 0 holds the mode, so the slides begin in row 1. Slide 10 lands in row 1 + 9 / 4 = 3,
        // column 9 % 4 = 1. The video key takes the two columns left in that row, so an eleventh
        // slide would land on it: move the video and the logo before adding slides.
        grid->addWidget(created, 1 + (slide - 1) / kColumns, (slide - 1) % kColumns);
    }
    CandyButton *video = namedwidgets::touchButton(QStringLiteral("resim10"), QStringLiteral("1.VİDEO YÜKLE"), group,
                                                   kServiceKey);
    connect(video, &QAbstractButton::clicked, this, [this] { upload({MediaKind::Video}); });
    grid->addWidget(video, 3, 2, 1, 2);
    CandyButton *logo = namedwidgets::touchButton(QStringLiteral("terazilogo"),
                                                  QStringLiteral("TERAZİ LOGOSU DEĞİŞTİR"), group, kServiceKey);
    connect(logo, &QAbstractButton::clicked, this, [this] { upload({MediaKind::SalesScreenPicture}); });
    grid->addWidget(logo, 4, 0, 1, 4);
    return group;
}

QGroupBox *servis::buildExports()
{
    auto *group = new QGroupBox(QStringLiteral("EXCEL AKTARIM"), this);
    auto *grid = new QGridLayout(group);
    const struct {
        QString name;
        QString caption;
        ListKind kind;
    } lists[] = {{QStringLiteral("Command1"), QStringLiteral("ÜRÜN LİSTESİNİ EXCELE AKTAR"), ListKind::Products},
                 {QStringLiteral("Command3"), QStringLiteral("MÜŞTERİ LİSTESİNİ EXCELE AKTAR"), ListKind::Customers},
                 {QStringLiteral("Command4"), QStringLiteral("TOPTANCI LİSTESİNİ EXCELE AKTAR"), ListKind::Suppliers}};
    int index = 0;
    for (const auto &list : lists) {
        CandyButton *created = namedwidgets::touchButton(list.name, list.caption, group, kServiceKey);
        // The kind is copied into the handler, because `lists` is gone once this method returns
        // while the key lives on.
        connect(created, &QAbstractButton::clicked, this, [this, kind = list.kind] { exportList(kind); });
        addToGrid(grid, created, index++, 2);
    }
    CandyButton *getir = namedwidgets::touchButton(QStringLiteral("vkCommand29"), QStringLiteral("GETİR AKTAR"), group,
                                                   kServiceKey);
    connect(getir, &QAbstractButton::clicked, this, &servis::exportDeliveryPrices);
    // After three lists index is 3, so this key lands in row 1, column 1, beside the third list's
    // key.
    addToGrid(grid, getir, index, 2);
    return group;
}

QGroupBox *servis::buildDeviceExports()
{
    auto *group = new QGroupBox(QStringLiteral("TERAZİ VE YAZARKASA AKTARIM"), this);
    auto *grid = new QGridLayout(group);
    constexpr int kColumns = 3;
    int index = 0;
    for (const DeviceExport &entry : deviceExports()) {
        CandyButton *created = namedwidgets::touchButton(entry.name, entry.caption, group, kServiceKey);
        connect(created, &QAbstractButton::clicked, this, [this, name = entry.name] { openDeviceExport(name); });
        // The long caption gets a row of its own.
        if (entry.name == QLatin1String("Command11")) {
            // Skipping index++ lets the other keys close up without a gap. There are twelve of
            // them, which fill rows 0 to 3 in three columns and leave row 4 free; a thirteenth
            // would land in this row, so the number 4 must grow with the list.
            grid->addWidget(created, 4, 0, 1, kColumns);
            continue;
        }
        addToGrid(grid, created, index++, kColumns);
    }
    return group;
}

QWidget *servis::buildBottomRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    CandyButton *update = namedwidgets::touchButton(QStringLiteral("vkCommand31"), QStringLiteral("YAZILIMI GÜNCELLE"),
                                                    row, kServiceKey);
    connect(update, &QAbstractButton::clicked, this, &servis::startUpdater);
    CandyButton *start = namedwidgets::touchButton(QStringLiteral("Command2"), QStringLiteral("NEREDEN BAŞLAMALIYIM"),
                                                   row, kServiceKey);
    // close() deletes the page through WA_DeleteOnClose, but only when control is back in the
    // event loop, so the handler can still finish on a live object.
    connect(start, &QAbstractButton::clicked, this, [this] {
        screens::show<nerdenbaslamaliyim>();
        close();
    });
    CandyButton *about = namedwidgets::touchButton(QStringLiteral("Command7"), QStringLiteral("İLETİŞİM"), row,
                                                   kServiceKey);
    connect(about, &QAbstractButton::clicked, this, [this] {
        screens::show<frmAbout>();
        close();
    });
    CandyButton *note = namedwidgets::touchButton(QStringLiteral("notyazac"), QStringLiteral("NOT YAZ"), row,
                                                  kServiceKey);
    // Unlike the two keys before it, this one leaves the page open.
    connect(note, &QAbstractButton::clicked, this, [] { screens::show<notyaz>(); });
    CandyButton *back = namedwidgets::touchButton(QStringLiteral("vkCommand1"), QStringLiteral("GERİ"), row,
                                                  kServiceKey);
    connect(back, &QAbstractButton::clicked, this, &QWidget::close);
    for (CandyButton *created : {update, start, about, note, back})
        layout->addWidget(created);
    return row;
}

// The print system's printers in its own order, and each kitchen's stored
// name, which may be a printer not installed here. Lists with no printer
// say why; a name can still be typed.
void servis::loadKitchenPrinters()
{
    const report::PrintSystem system = report::printer().printSystem();
    // Needs a name, even an empty one, for each kitchen: at() below must not be given an index
    // past the end.
    const QStringList chosen = servicetools::kitchenPrinters();
    for (int kitchen = 1; kitchen <= servicetools::kKitchens; ++kitchen) {
        QComboBox *list = kitchenPrinterList(kitchen);
        list->clear();
        list->addItems(system.printers);
        // Adding entries to an empty box selects the first, which would look like a chosen
        // printer. The stored name goes in after this line, since a change of index rewrites the
        // text as well.
        list->setCurrentIndex(-1);
        list->setEditText(chosen.at(kitchen - 1));
    }
    const QString nothing = system.nothingToChoose();
    mutfakyazicidurumu->setText(nothing.isEmpty() ? QString() : QStringLiteral("Yazıcılar listelenemedi: ") + nothing);
    mutfakyazicidurumu->setVisible(!nothing.isEmpty());
}

void servis::saveKitchenPrinters()
{
    QStringList names;
    // The text is read rather than the index, so a typed name counts as much as a listed one. An
    // empty box still adds an empty name, which keeps the later kitchens in their places: names[2]
    // is always kitchen 3.
    for (QComboBox *list : std::as_const(m_kitchenLists))
        names << list->currentText();
    if (!modulegeneral::WarnUnlessDone(servicetools::saveKitchenPrinters(names), this))
        return;
    msgbox::show(this, QMessageBox::NoIcon, modulegeneral::ProgramTitle(), QStringLiteral("KAYIT EDİLDİ"));
}

// A video may be large: the copy runs on a thread of its own while the
// screen waits, disabled, and the rest of the program goes on. Closing the
// screen or the program ends the copy halfway, its part removed.
void servis::upload(const MediaTarget &target)
{
    const QString chosen = fileChooser()(this, windowTitle());
    if (chosen.isEmpty())
        return;
    // Only a video concerns the customer screen; slides and the sales screen's picture are copied
    // while it stays open. It is closed after a file has been chosen, so a cancelled choice does
    // not disturb it.
    if (target.kind == MediaKind::Video && customerScreen().close)
        customerScreen().close();
    // Disabling the page disables its keys too, so no second press can start m_copy while it is at
    // work. uploaded() undoes this and the cursor.
    setEnabled(false);
    setCursor(Qt::BusyCursor);
    // Shared by the two functions below: the first puts the result in on the copy's thread, the
    // second reads it afterwards. Shared ownership keeps the place alive after this method has
    // returned. value() throws when nothing was put in, so the second may run only after the first
    // has finished.
    auto result = std::make_shared<std::optional<servicetools::WrittenFile>>();
    // The file and the target are copied in, because `target` refers to a temporary of the click
    // handler that is gone while the copy still runs. This function must touch no widget: Qt
    // allows that on the main thread only.
    m_copy.start(
        [chosen, target, result](background::Runner::Run) {
            *result = servicetools::uploadMedia(chosen, target, background::Runner::stopTest());
        },
        [this, target, result] { uploaded(target, result->value()); });
}

void servis::uploaded(const MediaTarget &target, const servicetools::WrittenFile &copied)
{
    // The page is usable again and the customer screen is back before the result is looked at, so
    // the early return after a failed copy leaves neither of them waiting.
    setEnabled(true);
    unsetCursor();
    if (target.kind == MediaKind::Video && customerScreen().showAgain)
        customerScreen().showAgain();
    if (!modulegeneral::WarnUnlessDone(copied.result, this))
        return;
    if (target.kind == MediaKind::SalesScreenPicture) {
        msgbox::show(this, QMessageBox::NoIcon, modulegeneral::ProgramTitle(),
                     QStringLiteral("YAZILIMI İLK AÇTIĞINIZDA AKTİF OLACAKTIR"));
    }
}

// Goes on only after a "yes" to the question. The list is read from the open database and written
// to the desktop folder, and the file is opened only when the result is Done.
void servis::exportList(ListKind kind)
{
    if (!msgbox::ask(this, QMessageBox::Warning, QStringLiteral("Sil"),
                     QStringLiteral("BİLGİSAYARINIZDA MİCROSOFT OFİS PROGRAMI VARMI  ?  "))) {
        // After a "no", products and suppliers open the viewer's page, while customers simply end
        // here; in both cases nothing is written.
        if (kind != ListKind::Customers)
            QDesktopServices::openUrl(QUrl(servicetools::kSpreadsheetViewerPage));
        return;
    }
    if (!connection::EnsureOpen()) {
        modulegeneral::ShowWarning(QStringLiteral("Veritabanı açık değil: liste okunamadı."), this);
        return;
    }
    const servicetools::WrittenFile written =
        servicetools::exportList(kind, connection::Db(), platform::desktopFolder());
    // Each status is told in its own way: a refusal as a plain message, a failure as a warning,
    // and success with the path of the file. All three return, so a new status needs a case of its
    // own here.
    switch (written.result.status()) {
    case core::Result::Status::Refused:
        msgbox::show(this, QMessageBox::NoIcon, modulegeneral::ProgramTitle(), written.result.message());
        return;
    case core::Result::Status::Failed:
        modulegeneral::ShowWarning(written.result.message(), this);
        return;
    case core::Result::Status::Done:
        QDesktopServices::openUrl(QUrl::fromLocalFile(written.path));
        msgbox::show(this, QMessageBox::NoIcon, modulegeneral::ProgramTitle(),
                     platform::exportMessage(
                         QStringLiteral("Liste masaüstüne yazıldı:\n%1\n\nPROGRAMA DÖN").arg(written.path), written.path));
        return;
    }
}

// Asks no question first and, unlike exportList(), does not open the written file. Here anything
// but Done goes through the one WarnUnlessDone() call.
void servis::exportDeliveryPrices()
{
    if (!connection::EnsureOpen()) {
        modulegeneral::ShowWarning(QStringLiteral("Veritabanı açık değil: ürünler okunamadı."), this);
        return;
    }
    const servicetools::WrittenFile written = servicetools::exportDeliveryPrices(connection::Db(), platform::desktopFolder());
    if (!modulegeneral::WarnUnlessDone(written.result, this))
        return;
    msgbox::show(this, QMessageBox::Information, QStringLiteral("  "),
                 platform::exportMessage(QStringLiteral(" GETİR İÇİN EXCELL  MASAÜSTÜNE AKTARILDI."), written.path));
}

// Quits only once the updater has started; when it cannot start, the program stays open and shows
// the reason.
void servis::startUpdater()
{
    QString error;
    if (!outsideprogram::start(settings::key::UpdaterProgram, {}, &error)) {
        modulegeneral::ShowWarning(QStringLiteral("Güncelleme programı başlatılamadı:\n") + error, this);
        return;
    }
    m_quit();
}

// A press on "vkCommand8" runs the place "servis/vkCommand8". The opener is looked up at each
// press, so one registered after the page was built is found as well.
void servis::openDeviceExport(const QString &buttonName)
{
    if (!screenopeners::run(QStringLiteral("servis/") + buttonName))
        screenopeners::showNotReady(this);
}
