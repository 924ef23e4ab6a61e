/*
 * Shows the program's settings as a form kept in step with settings::Store. Each store key gets
 * one control; what the user changes goes to the store at once, and the store's changed signal
 * brings values back through showValue(), which blocks the control's signals so that no loop
 * arises. Store::save() is called only from save(), after the manager's right, the figures and the
 * database path were checked, and the program then quits. The screen also starts the product
 * walks, directly or from the manager panel Frame1, and switches the start with the computer.
 */
#include "core/ui/ayarlar.h"

#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/currentuser.h"
#include "core/managerpanel.h"
#include "core/outsideprogram.h"
#include "core/settingsstore.h"
#include "core/sifreleme.h"
#include "core/ui/databaseproblem.h"
#include "core/ui/figurebox.h"
#include "core/ui/managerpanelframe.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenopeners.h"
#include "core/ui/screenfit.h"
#include "core/ui/warning.h"
#include "platform/autostart.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>


using namedwidgets::button;
using settings::Store;
namespace key = settings::key;

namespace {

// The warning in checkMonthlyHours() spells this figure out in its text; change both together.
constexpr double kMaxMonthlyHours = 720;

// The settings typed as figures, with the keys their boxes list: the extra
// credit allowance in whole lira, the monthly hours and the overtime
// multiplier with decimals.
const QHash<QString, QPair<FigureBox::Kind, QString>> kFigureKeys{
    {key::CustomerCreditAllowance, {FigureBox::Kind::Count, QStringLiteral("0123456789")}},
    {key::MonthlyWorkingHours, {FigureBox::Kind::Quantity, figurebox::kDigitsAndComma}},
    {key::OvertimeMultiplier, {FigureBox::Kind::Quantity, figurebox::kDigitsAndComma}}};

// A long caption takes two lines on a narrow screen.
QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setWordWrap(true);
    return label;
}

QLabel *wrapped(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// One caption and its controls; a first control grows less than the others.
void addRow(QGridLayout *grid, int row, int column, QLabel *label, const QList<QWidget *> &widgets)
{
    // `column` counts pairs of grid columns: the caption goes to column * 2 and the controls to
    // the one after it, so the third group (2) takes grid columns 4 and 5.
    auto *cell = new QHBoxLayout;
    cell->setSpacing(4);
    // Buttons keep their own width: the boxes beside them take the rest.
    for (QWidget *widget : widgets) {
        const bool button = qobject_cast<QAbstractButton *>(widget);
        // One or two boxes share the width evenly; of three, the first gets 1 and the others 2. In
        // the scale row the port is thus half as wide in stretch as the model and the speed.
        cell->addWidget(widget, button ? 0 : widget == widgets.first() || widgets.size() < 3 ? 1 : 2);
    }
    // The shop mode row passes no label, and its caption cell stays empty.
    if (label) {
        label->setBuddy(widgets.first());
        grid->addWidget(label, row, column * 2);
    }
    grid->addLayout(cell, row, column * 2 + 1);
}

}  // namespace

ayarlar::ayarlar(QWidget *parent) : QWidget(parent), m_quit([] { QCoreApplication::quit(); })
{
    setObjectName(QStringLiteral("ayarlar"));
    setWindowTitle(QStringLiteral("SATIŞ PROGRAMI"));

    auto *frame = new QGroupBox(QStringLiteral("AYARLAR"), this);
    // Has to run before layoutControls() and layoutButtons(), which only place widgets that
    // already exist.
    createControls(frame);
    sifreuyarisi = new QLabel(this);
    sifreuyarisi->setObjectName(QStringLiteral("sifreuyarisi"));
    sifreuyarisi->setWordWrap(true);
    sifreuyarisi->setProperty("class", QStringLiteral("warning"));
    sifreuyarisi->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sifreuyarisi);
    layout->addWidget(frame, 1);
    // A long form on a short display scrolls, keeping every caption whole.
    auto *controls = new QScrollArea(frame);
    controls->setObjectName(QStringLiteral("controls"));
    controls->setFrameShape(QFrame::NoFrame);
    controls->setWidgetResizable(true);
    controls->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The controls were created as children of `frame`; placing them in the form's grid gives them
    // the form as their parent. A control without a row stays a child of `frame`.
    controls->setWidget(layoutControls(controls->viewport()));
    // QScrollArea::setWidget() switches the background filling on, so it can only be switched off
    // after that call.
    controls->widget()->setAutoFillBackground(false);
    controls->viewport()->setAutoFillBackground(false);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(controls, 1);
    // The manager panel and the buttons lie outside the scrolled area and stay in sight however
    // far the form is scrolled.
    frameLayout->addWidget(Frame1);
    frameLayout->addLayout(layoutButtons());
    firmaadi->setFocus();

    Store &store = Store::instance();
    // The first filling is done by hand, since the store signals only later changes. showValue()
    // blocks the controls' signals, so nothing is written back to the store here.
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it)
        showValue(it.key());
    connect(&store, &Store::changed, this, [this](const QString &name) {
        if (m_controls.contains(name))
            showValue(name);
    });
}

// The hook has to be callable: quit() calls it untested, and an empty std::function throws.
void ayarlar::setQuitHook(std::function<void()> quit)
{
    m_quit = std::move(quit);
}

void ayarlar::createControls(QWidget *frame)
{
    // Every key gets a control, even one that is not shown, so control() finds a widget for each
    // name in storeKeys().
    for (const settings::StoreKey &storeKey : settings::storeKeys())
        m_controls.insert(storeKey.name, createControl(storeKey.name, frame));

    // These casts depend on the kind of each key: the first five have to be text and the shop mode
    // a list. After a change of kind the pointer would be null at the calls further down.
    firmaadi = qobject_cast<QLineEdit *>(control(key::BusinessName));
    adres1 = qobject_cast<QLineEdit *>(control(key::Address1));
    musterilimiti = qobject_cast<QLineEdit *>(control(key::CustomerCreditAllowance));
    aylikmesai = qobject_cast<QLineEdit *>(control(key::MonthlyWorkingHours));
    mesaikatsai = qobject_cast<QLineEdit *>(control(key::OvertimeMultiplier));
    dukkan = qobject_cast<QComboBox *>(control(key::ShopMode));

    // Kept from the file to the file, never shown.
    for (const QString &hidden : {key::DiscountFlag, key::AccountBookingMode, key::SaveQuestion, key::PictureFolder})
        control(hidden)->hide();
    // It has a row in the form all the same, and appears there once the manager panel sends
    // shopModeChosen.
    dukkan->hide();

    // Checked while typing, but only as a warning; save() repeats the check and stops on it.
    connect(aylikmesai, &QLineEdit::textEdited, this, &ayarlar::checkMonthlyHours);

    Command3 = button(QStringLiteral("Command3"), QStringLiteral("KAYDET"), frame);
    vkCommand1 = button(QStringLiteral("vkCommand1"), QStringLiteral("GERİ"), frame);
    cmdBrowse = button(QStringLiteral("cmdBrowse"), QStringLiteral("Konum seçin"), frame);
    Command15 = button(QStringLiteral("Command15"), QStringLiteral("Eksi Stokları sıfırla"), frame);
    Command5 = button(QStringLiteral("Command5"), QStringLiteral("270 leri sil"), frame);
    yazarkasatest = button(QStringLiteral("yazarkasatest"), QStringLiteral("YAZARKASA TEST"), frame);
    chkStartwithWindows = new QCheckBox(QStringLiteral("Bilgisayar açıldığında  başlat"), frame);
    chkStartwithWindows->setObjectName(QStringLiteral("chkStartwithWindows"));
    Label1 = caption(QStringLiteral("Slayt Sabitle"), frame);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setCursor(Qt::PointingHandCursor);
    // A label has no clicked signal, so eventFilter() takes the mouse release.
    Label1->installEventFilter(this);
    say = new QLabel(QStringLiteral("0"), frame);
    say->setObjectName(QStringLiteral("say"));
    Frame1 = new ManagerPanelFrame(frame);
    Frame1->hide();

    firmaadi->installEventFilter(this);
    adres1->installEventFilter(this);

    // One question serves both Command15 and the panel's zeroAllStockRequested; only the walk
    // passed along differs.
    const QString stockQuestion = QStringLiteral("Tüm stoklar sıfırlansınmı.??");
    connect(Command3, &QPushButton::clicked, this, &ayarlar::save);
    // Hiding undoes nothing: what was typed is already in the store, though not yet saved, and the
    // controls still show it when the screen opens again.
    connect(vkCommand1, &QPushButton::clicked, this, &QWidget::hide);
    connect(cmdBrowse, &QPushButton::clicked, this, &ayarlar::chooseDatabaseFile);
    connect(yazarkasatest, &QPushButton::clicked, this, [this] {
        if (!screenopeners::run(QStringLiteral("ayarlar/yazarkasatest")))
            screenopeners::showNotReady(this);
    });
    // clicked() comes from the user's own press and not from setChecked(), so setting the box from
    // code would leave the autostart entry alone.
    connect(chkStartwithWindows, &QCheckBox::clicked, this, &ayarlar::startWithComputer);
    connect(Command15, &QPushButton::clicked, this,
            [this, stockQuestion] { walkProducts(managerpanel::ProductWalk::ZeroNegativeStock, stockQuestion); });
    connect(Command5, &QPushButton::clicked, this, [this] {
        walkProducts(managerpanel::ProductWalk::ScaleCodesFrom270,
                     QStringLiteral("270 başlayan ürünler terazili 4 haneli ürünler olsunmu.??"));
    });
    connect(Frame1, &ManagerPanelFrame::zeroAllStockRequested, this,
            [this, stockQuestion] { walkProducts(managerpanel::ProductWalk::ZeroAllStock, stockQuestion); });
    connect(Frame1, &ManagerPanelFrame::shopModeChosen, dukkan, &QWidget::show);
    connect(Frame1, &ManagerPanelFrame::quitRequested, this, &ayarlar::quit);
}

QWidget *ayarlar::createControl(const QString &name, QWidget *frame)
{
    // The result is dereferenced untested, so `name` has to be a known key; createControls() takes
    // the names from storeKeys() itself.
    const settings::StoreKey &storeKey = *settings::findStoreKey(name);
    Store *store = &Store::instance();
    QWidget *created = nullptr;
    if (storeKey.kind == settings::Kind::Text) {
        const auto figure = kFigureKeys.constFind(name);
        auto *box = figure == kFigureKeys.constEnd()
                        ? new QLineEdit(frame)
                        : (new FigureBox(figure->first, storeKey.control, frame))->listKeys(figure->second);
        // Only the plain boxes get a length limit here. The business name has its own, taken from
        // sifreleme; the other texts share ayarmodul's.
        if (figure == kFigureKeys.constEnd())
            box->setMaxLength(name == key::BusinessName ? int(sifreleme::kLongestPlainText) : ayarmodul::kLongestValue);
        // textEdited fires for typing but not for setText(), so only the user's own changes take
        // this way to the store.
        connect(box, &QLineEdit::textEdited, this, [store, name](const QString &text) { store->setText(name, text); });
        created = box;
    } else {
        auto *list = new QComboBox(frame);
        list->addItems(storeKey.items);
        // Every item readable when chosen: the lists are short words and
        // model names, the widest of which still fits a 1024-wide screen.
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // The wheel scrolls the form: a choice takes it only with the focus,
        // and the wheel gives it none.
        list->setFocusPolicy(Qt::StrongFocus);
        list->installEventFilter(this);
        // Both kinds are connected after addItems(), which selects the first item of an empty
        // list; connected earlier, that selection would overwrite the stored value. A list-only
        // setting is kept as a position, so the order of its items matters, while an editable one
        // is kept as text.
        if (storeKey.kind == settings::Kind::ListOnly) {
            connect(list, &QComboBox::currentIndexChanged, this,
                    [store, name](int index) { store->setPosition(name, index); });
        } else {
            list->setEditable(true);
            // Enter in the box would otherwise add the typed text to the list.
            list->setInsertPolicy(QComboBox::NoInsert);
            connect(list, &QComboBox::currentTextChanged, this,
                    [store, name](const QString &text) { store->setText(name, text); });
        }
        created = list;
    }
    // The widget carries the key's control name, while m_controls is keyed by the setting's name;
    // the two are not interchangeable in a lookup.
    created->setObjectName(storeKey.control);
    return created;
}

QWidget *ayarlar::layoutControls(QWidget *frame)
{
    auto *area = new QWidget(frame);
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    // The business column holds the long texts: names, addresses, paths.
    grid->setColumnStretch(1, 3);
    // The odd grid columns hold the controls and the even ones the captions. Spare width is shared
    // 3 : 1 : 1, and the captions keep to their own size.
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);
    const auto c = [this](const QString &name) { return control(name); };

    const QList<std::pair<QString, QList<QWidget *>>> business{
        {QStringLiteral("Tabela Unvan"), {firmaadi}},
        {QStringLiteral("Adres 1"), {adres1}},
        {QStringLiteral("Adres 2"), {c(key::Address2)}},
        {QStringLiteral("Firma sahibi"), {c(key::Owner)}},
        {QStringLiteral("Telefon"), {c(key::Phone)}},
        {QStringLiteral("Vergi nosu"), {c(key::TaxNumber)}},
        {QStringLiteral("Müşteri kartı ilk 7 hane"), {c(key::CustomerCardPrefix)}},
        {QStringLiteral("Özel Ayar"), {c(key::TradeCode)}},
        {QStringLiteral("Mail"), {c(key::PoleDisplayProtocol)}},
        {QStringLiteral("Datanızın konumu"), {c(key::DatabaseFile), cmdBrowse}},
        {QStringLiteral("Plu konumu"), {c(key::ScaleFileFolder)}},
        {QStringLiteral("Başlangıc -Terazi / Barkod"), {c(key::NextScaleCode), c(key::NextScaleCode2), c(key::NextOwnBarcode)}},
        {QStringLiteral("Terazi bayrak kodu"), {c(key::WeighedBarcodeFlag)}},
        {QStringLiteral("BİLGİ TRANFER IP"), {c(key::FeedHost)}},
        {QStringLiteral("PORT"), {c(key::FeedPort)}},
    };
    const QList<std::pair<QString, QList<QWidget *>>> devices{
        {QStringLiteral("Terazi COM"), {c(key::ScalePort), c(key::ScaleModel), c(key::ScaleBaudRate)}},
        {QStringLiteral("Yazarkasa COM"), {c(key::CashRegisterPort), c(key::CashRegisterModel)}},
        {QStringLiteral("Müşteri ekranı COM"), {c(key::PoleDisplayPort)}},
        {QStringLiteral("Musteri ekranı com hızı"), {c(key::PoleDisplaySpeed)}},
        {QStringLiteral("Müşteri Ekranı Harf / Sayısal  (H-S)"), {c(key::PoleDisplayTextMode)}},
        {QStringLiteral("Para Çekmece COM"),
         {c(key::CashDrawerPort), wrapped(QStringLiteral("TEM SET 1,5  ON OLMALI"), frame)}},
        {QStringLiteral("Satış Sonrası Dara Sıfırla"), {c(key::TareAfterSale)}},
        {QStringLiteral("2.EKRAN GÖSTERİMİ"), {c(key::SecondScreen)}},
        {Label1->text(), {c(key::KeepSlideshow)}},
        {QStringLiteral("KAREKOD SATIŞ"), {c(key::WeighedCodeQueue)}},
        {QStringLiteral("Bayi telefono"), {c(key::DealerPhone)}},
        {QStringLiteral("Bayi cep tel."), {c(key::DealerMobile)}},
        {QStringLiteral("Bayi web"), {c(key::DealerWeb)}},
        {QStringLiteral("Bayi mail"), {c(key::RecipeSwitch)}},
    };
    const QList<std::pair<QString, QList<QWidget *>>> sales{
        {QStringLiteral("Gezici Tezgahtar"), {c(key::RovingClerk)}},
        {QStringLiteral("Personel Yetkisi"), {c(key::StaffPermissionMode)}},
        {QStringLiteral("Satış İşlemi"), {c(key::RepeatedCodeHandling)}},
        {QStringLiteral("Cari Yazdırma"), {c(key::AskPrintAccountReceipt)}},
        {QStringLiteral("SATIŞ EKRANI"), {c(key::SalesScreenMode)}},
        {QStringLiteral("Yazdırma tasarımı"), {c(key::PrintDesign)}},
        {QStringLiteral("Alış fiyat ortalaması"), {c(key::PurchasePriceAverage)}},
        {QStringLiteral("Sipariş Açılış Ekranı"), {c(key::OrderScreenStartPage)}},
        {QStringLiteral("BEKLETME OKUMA"), {c(key::HeldSaleTickets)}},
        {QStringLiteral("0 FİYATLI ÜRÜN"), {c(key::ZeroPriceProduct)}},
        {QStringLiteral("Cari Ödeme İEkranı"), {c(key::AskAccountPayment)}},
        {QStringLiteral("Cari Ödeme Tamamı"), {c(key::AccountPaymentFullAmount)}},
        {QStringLiteral("Müşteri Limit Aşımı"), {musterilimiti, new QLabel(QStringLiteral("TL."), frame)}},
        {QStringLiteral("Aylık mesai saat toplamı"), {aylikmesai}},
        {QStringLiteral("Ek mesai kay sayısı"), {mesaikatsai}},
        {QString(), {dukkan}},
    };
    // The place in this list decides the group's place on the screen, and the tab order follows
    // it.
    const QList<QList<std::pair<QString, QList<QWidget *>>>> columns{business, devices, sales};
    QWidget *previous = nullptr;
    for (int column = 0; column < columns.size(); ++column) {
        for (int row = 0; row < columns[column].size(); ++row) {
            const auto &[text, widgets] = columns[column][row];
            // The row whose text equals Label1's gets Label1 itself, the one with the click,
            // instead of a new caption. The text therefore has to stay unique among the rows. An
            // empty text means no label.
            QLabel *label = text.isEmpty() ? nullptr : text == Label1->text() ? Label1 : caption(text, frame);
            addRow(grid, row, column, label, widgets);
            // Tab walks down each column as the eye does.
            for (QWidget *widget : widgets) {
                // A widget that takes no focus, such as the "TL." label, is passed over and does
                // not become `previous`, so the chain does not break there. `previous` also lives
                // on from one group to the next: the last box of the business group leads to the
                // first of the devices.
                if (previous && widget->focusPolicy() != Qt::NoFocus)
                    QWidget::setTabOrder(previous, widget);
                if (widget->focusPolicy() != Qt::NoFocus)
                    previous = widget;
            }
        }
    }
    // Rows keep their height on a tall display: the room left stays under them.
    grid->setRowStretch(grid->rowCount(), 1);

    return area;
}

QHBoxLayout *ayarlar::layoutButtons()
{
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkStartwithWindows);
    buttons->addSpacing(20);
    buttons->addWidget(Command15);
    buttons->addWidget(Command5);
    // Stands beside the two walk buttons, because walkProducts() writes its count here.
    buttons->addWidget(say);
    buttons->addSpacing(20);
    buttons->addWidget(yazarkasatest);
    buttons->addStretch();
    buttons->addWidget(Command3);
    buttons->addWidget(vkCommand1);
    return buttons;
}

void ayarlar::showValue(const QString &name)
{
    QWidget *widget = control(name);
    const QString value = Store::instance().text(name);
    if (auto *box = qobject_cast<QLineEdit *>(widget)) {
        // Each typed letter goes to the store and can come back through the changed signal.
        // Setting the same text again would throw the cursor to the end in the middle of typing.
        if (box->text() != value) {
            const QSignalBlocker blocker(box);
            box->setText(value);
        }
        return;
    }
    // createControl() makes only line edits and combos, so what is not a line edit is a list.
    auto *list = qobject_cast<QComboBox *>(widget);
    // Without the blocker the new choice would be written to the store again as if the user had
    // made it.
    const QSignalBlocker blocker(list);
    if (!list->isEditable()) {
        list->setCurrentIndex(Store::instance().position(name));
    } else if (list->currentText() != value) {
        // The order matters: setCurrentIndex() replaces the text in the box, with nothing at all
        // when findText() gives -1. setEditText() then shows a value that is not in the list.
        list->setCurrentIndex(list->findText(value));
        list->setEditText(value);
    }
}

void ayarlar::showEvent(QShowEvent *event)
{
    // Stored passwords that cannot be opened are named, to be typed again.
    sifreuyarisi->setText(ayarmodul::UnreadableSecretsMessage());
    sifreuyarisi->setVisible(!sifreuyarisi->text().isEmpty());
    // The whole form where the display has room for it, else as high as
    // the display with the form scrolling; never narrower than the form.
    auto *controls = findChild<QScrollArea *>(QStringLiteral("controls"));
    QWidget *form = controls->widget();
    // The style's fonts and margins have to be applied before the size hints below are read.
    form->ensurePolished();
    // The database box shows at least the file's name.
    auto *path = control(key::DatabaseFile);
    constexpr int kBoxChrome = 14;
    path->setMinimumWidth(path->fontMetrics().horizontalAdvance(
                              QFileInfo(Store::instance().text(key::DatabaseFile)).fileName())
                          + kBoxChrome);
    // Room for the frame and for the vertical scroll bar. The horizontal bar is switched off, so a
    // form wider than its viewport would be cut with no way to reach the rest.
    const int sides = 2 * controls->frameWidth() + controls->verticalScrollBar()->sizeHint().width();
    controls->setMinimumWidth(form->minimumSizeHint().width() + sides);
    // What the window needs around the scrolled area. If the window asks for 900 x 500 and the
    // area for 600 x 300, the surroundings take 300 x 200; a form of 1100 x 900 with `sides` at 17
    // and no frame then makes `whole` 1417 x 1100.
    const QSize chrome = sizeHint() - controls->sizeHint();
    const QSize whole = chrome + form->sizeHint() + QSize(sides, 2 * controls->frameWidth());
    // The display's limit is applied first and the smallest usable size after it, so on a very
    // small display the minimum wins.
    resize(whole.boundedTo(screenfit::availableSize()).expandedTo(minimumSizeHint()));
    // Counters other screens advanced since the store was loaded.
    Store::instance().refreshCounters();
    QWidget::showEvent(event);
}

// Three kinds of watched widgets meet here: the clickable caption, the first two text boxes with
// their function keys, and the lists with the wheel.
bool ayarlar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease) {
        openProductInfoPage();
        return true;
    }
    if ((watched == firmaadi || watched == adres1) && event->type() == QEvent::KeyPress) {
        const int pressed = static_cast<QKeyEvent *>(event)->key();
        // F2, F3 or F4 in the business name or first address box opens the manager panel. The key
        // is swallowed, so the box does not see it.
        if (pressed == Qt::Key_F2 || pressed == Qt::Key_F3 || pressed == Qt::Key_F4) {
            Frame1->openForCode();
            return true;
        }
    }
    // Over a choice without the focus the wheel scrolls the form.
    if (event->type() == QEvent::Wheel && qobject_cast<QComboBox *>(watched)
        && !static_cast<QWidget *>(watched)->hasFocus()) {
        auto *form = findChild<QScrollArea *>(QStringLiteral("controls"));
        // Sent on by hand, because returning true ends the delivery and the scrolled area would
        // not get the wheel. The list's own handling, which would change the setting, is skipped.
        QCoreApplication::sendEvent(form->verticalScrollBar(), event);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Told as typed; the figure stays for the person to mend, and a save refuses it.
bool ayarlar::checkMonthlyHours(const QString &text)
{
    // A text that does not read as a quantity passes here, so a half-typed figure brings no
    // warning; save() catches it in its own check. 720 passes, and one more 0, making 7200, brings
    // the warning.
    const std::optional<Quantity> hours = Quantity::parse(text);
    if (!hours || hours->toDouble() <= kMaxMonthlyHours)
        return true;
    modulegeneral::ShowWarning(QStringLiteral("Bir ayda en fazla 720 saat çalışılabilir"), this);
    return false;
}

// The checks come before Store::save(), and each one that fails returns with the screen open and
// the typed values still in place.
void ayarlar::save()
{
    if (!signin::currentUser().IsManager()) {
        modulegeneral::ShowWarning(managerpanel::kManagerOnly, this);
        return;
    }
    // A figure that does not read is not saved as another: it stays to be
    // mended, told why. An empty one stays empty.
    for (auto *box : findChildren<FigureBox *>()) {
        if (!box->text().trimmed().isEmpty() && !box->reading().units) {
            modulegeneral::ShowWarning(box->refusal(), this);
            box->setFocus();
            return;
        }
    }
    // Asked again here because the check during typing warns but does not hold the value back.
    if (!checkMonthlyHours(aylikmesai->text())) {
        aylikmesai->setFocus();
        return;
    }
    // A whole count is kept in digits alone ("1.234" as 1234), as its
    // readers read it.
    for (auto figure = kFigureKeys.cbegin(); figure != kFigureKeys.cend(); ++figure) {
        // Of the keys in kFigureKeys only the credit allowance is of kind Count; the hours and the
        // multiplier stay as typed, decimals included.
        auto *box = qobject_cast<FigureBox *>(control(figure.key()));
        if (figure->first == FigureBox::Kind::Count && box && box->reading().units)
            Store::instance().setText(figure.key(), QString::number(*box->reading().units));
    }
    // A database path typed by hand is looked at as a chosen one is.
    const QString databaseFile = Store::instance().text(key::DatabaseFile);
    // A path equal to the program's present setting is not checked again, so other settings can be
    // saved without touching the database. A refused path ends the save before anything is stored.
    if (databaseFile != ayarmodul::ReadProgramSetting(key::DatabaseFile)
        && !databasefile::acceptAsMainDatabase(this, databaseFile))
        return;
    Store::instance().save();
    quit();
}

void ayarlar::startWithComputer(bool on)
{
    // The autostart entry goes by the executable's name without its last suffix, so "till.v2.exe"
    // gives "till.v2". Switching off looks for that same name, so both branches have to build it
    // alike.
    const QString program = QCoreApplication::applicationFilePath();
    const QString name = QFileInfo(program).completeBaseName();
    if (on)
        platform::autostart::enable(program, name);
    else
        platform::autostart::disable(name);
}

// Only an https address from the settings is opened, and never through a
// shell; with none set the caption does nothing.
void ayarlar::openProductInfoPage()
{
    // No error text is asked for, so a page that does not open stays silent here, unlike on the
    // main menu.
    outsideprogram::openPage(key::ProductInfoPage);
}

// The database file picker: the choice reaches the file only when the
// screen is saved.
void ayarlar::chooseDatabaseFile()
{
    const QString chosen =
        databasefile::chooseMainDatabase(this, connection::ResolveDatabaseFile(Store::instance().text(key::DatabaseFile)),
                                         chooseFile);
    // An empty path means no file was taken, and the stored one stays. A chosen one goes into the
    // store like a typed one, so save() looks at it again when it differs from the present
    // setting.
    if (!chosen.isEmpty())
        Store::instance().setText(key::DatabaseFile, chosen);
}

// The way shared by the three product walks: ask, run, then show how many were walked. Without a
// Yes nothing is touched, not even the old count.
void ayarlar::walkProducts(managerpanel::ProductWalk walk, const QString &question)
{
    if (!msgbox::ask(this, QMessageBox::Warning, QStringLiteral(" "), question))
        return;
    // Reset before the walk, so that after a failed one the count of an earlier walk does not
    // stand there as its result.
    say->setText(QStringLiteral("0"));
    const managerpanel::WalkAnswer outcome = managerpanel::runWalk(walk);
    if (!modulegeneral::WarnUnlessDone(outcome.result, this))
        return;
    say->setText(QString::number(outcome.walked));
}

// The one way out for both a finished save and the panel's quitRequested, so a hook set with
// setQuitHook() covers the two.
void ayarlar::quit()
{
    m_quit();
}
