/*
 * Fills a grid with the calls of a period and runs the page's actions on the chosen one.
 * RefreshCallLog reads the calls into m_calls and builds the grid's rows in the same order, so one
 * row index serves both. showCall copies the chosen call into three read-only boxes, and the
 * actions take the id, name and number from there. Actions that change a call go to the database
 * first and then reload the list, which finds the chosen call again by its id. The state editor
 * and the address chooser are hidden frames laid over the page.
 */
#include "orders/ui/calllogpage.h"

#include "accounts/callers.h"
#include "checkout/salesession.h"
#include "checkout/ui/touchparts.h"
#include "core/ui/elidedbox.h"
#include "core/ui/elidedlabel.h"
#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/grid/ui/listgrid.h"
#include "core/result.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/warning.h"
#include "orders/ui/telefonmusteriyenoekel.h"
#include "orders/ui/urunnotu2.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orders::ui {

namespace {

const QString kChooseCall = QStringLiteral("Listeden bir telefon seçin");
const QString kNoCalls = QStringLiteral("Listede  telefon bulunmamaktadır");
const QString kStateSaved = QStringLiteral("Durum düzenlemesi yapıldı");
const QString kRegisterCaption = QStringLiteral("ARAYANI KAYDET");
const QString kEditCaption = QStringLiteral("ARAYANI DÜZENLE");

// Builds a column's colour rule from pairs of text start and colour. The first pair that fits
// wins, so a general rule has to stand after the special ones.
std::function<std::optional<QColor>(QStringView)> startsWithColour(const QList<QPair<QString, QColor>> &rules)
{
    // The rules are captured by copy, because the list passed in is a temporary that is gone when
    // the grid asks for a colour.
    return [rules](QStringView shown) -> std::optional<QColor> {
        for (const auto &[start, colour] : rules) {
            // An empty start fits any text, blank text too, so a last pair with an empty start
            // acts as the default colour.
            if (shown.startsWith(start))
                return colour;
        }
        return std::nullopt;
    };
}

// The order here is a contract: the Column enum in the header and the values of rowOf() follow it
// position by position. A column added or moved here has to be added or moved in both, or the
// state filter and the cells land on the wrong column.
grid::Columns callColumns()
{
    using grid::Column;
    using grid::ValueKind;
    const QColor red(255, 0, 0);
    // Colours go by the start of the text, so a state with a remark typed after it keeps its
    // colour, while the filter on that column uses Match::Equals. In the order kind column, a
    // value that starts with neither "PAKET" nor "GEL AL", a blank one included, turns red through
    // the last rule.
    return {Column(QStringLiteral("id"), QStringLiteral("no"), ValueKind::Text, 45),
            Column(QStringLiteral("tarih"), QStringLiteral("TARİH ve SAAT"), ValueKind::DateTime, 170),
            Column(QStringLiteral("mus_adi"), QStringLiteral("MÜŞTERİ ADI"), ValueKind::Text, 170),
            Column(QStringLiteral("mus_tel"), QStringLiteral("TELEFON"), ValueKind::Text, 120),
            Column(QStringLiteral("mus_no"), QStringLiteral("MÜŞTERİ NO"), ValueKind::Text, 105),
            Column(QStringLiteral("adres"), QStringLiteral("ADRES"), ValueKind::Text, 170),
            Column(QStringLiteral("adres2"), QStringLiteral("ADREST TARİFİ"), ValueKind::Text, 130),
            Column(QStringLiteral("durumu"), QStringLiteral("DURUMU"), ValueKind::Text, 100)
                .matching(grid::Match::Equals)
                .shaded(startsWithColour({{calls::kNotLooked, QColor(255, 255, 0)},
                                          {calls::kInProgress, QColor(0, 255, 255)},
                                          {calls::kCompleted, QColor(0, 255, 0)},
                                          {calls::kCancelled, red}})),
            Column(QStringLiteral("motorcu"), QStringLiteral("PAKETCİ"), ValueKind::Text, 90),
            Column(QStringLiteral("bakiye"), QStringLiteral("BAKİYE"), ValueKind::Money, 90)
                .formatted(QStringLiteral("#,##0.00")),
            Column(QStringLiteral("siparisturu"), QStringLiteral("İŞLEM"), ValueKind::Text, 70)
                .shaded(startsWithColour({{QStringLiteral("PAKET"), QColor(128, 255, 128)},
                                          {QStringLiteral("GEL AL"), QColor(255, 255, 128)},
                                          {QString(), red}}))};
}

// One grid row of a call, its values in the order of callColumns().
QVariantList rowOf(const calls::Call &call)
{
    // The log keeps date and time apart and the time as text; joined, they make one value for the
    // DateTime column. A time that does not parse as HH:mm:ss counts as midnight when the date is
    // valid.
    return {QString::number(call.id),
            QDateTime(call.date, QTime::fromString(call.time, QStringLiteral("HH:mm:ss"))),
            call.callerName,
            call.phone,
            call.customerNo,
            call.address,
            call.directions,
            call.state,
            call.courier,
            QVariant::fromValue(Money::fromStored(call.balance)),
            call.orderKind};
}

// A frame key that shares its row with the others.
const namedwidgets::KeyLook kPageKey = [] {
    namedwidgets::KeyLook look = checkout::ui::kFrameKey.withPoints(10);
    // With a least width of 1 and an expanding policy the keys of a row divide whatever width the
    // page has, instead of forcing the page wider for their captions.
    look.least.setWidth(1);
    look.growth = QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return look;
}();

// A frame that lies over the page rather than in its layout, so its place has to be set by hand:
// see resizeEvent().
QFrame *overlayFrame(const QString &name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setFrameShape(QFrame::Box);
    // Hidden explicitly, since a child that was not would appear together with the page.
    frame->hide();
    return frame;
}

}  // namespace

// Builds the page without reading any calls: the list stays empty until RefreshCallLog() runs, by
// a call from outside or a changed date. The sale is held by reference and has to outlive the
// page.
CallLogPage::CallLogPage(checkout::SaleSession &sale, QWidget *parent)
    : QWidget(parent)
    , m_sale(sale)
{
    setObjectName(QStringLiteral("arayanlar"));

    tarih1 = new QDateEdit(this);
    tarih1->setObjectName(QStringLiteral("tarih1"));
    tarih2 = new QDateEdit(this);
    tarih2->setObjectName(QStringLiteral("tarih2"));
    for (QDateEdit *picker : {tarih1, tarih2}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    durumlari = new QComboBox(this);
    durumlari->setObjectName(QStringLiteral("durumlari"));
    // The empty first entry stands for no state condition; resetPeriod() relies on it being at
    // index 0.
    durumlari->addItems({QString(), calls::kNotLooked, calls::kInProgress, calls::kCompleted, calls::kCancelled});
    durumlari->setMinimumWidth(150);
    sutun1 = new ElidedBox(this);
    sutun1->setObjectName(QStringLiteral("sutun1"));
    advesoyad = new ElidedBox(this);
    advesoyad->setObjectName(QStringLiteral("advesoyad"));
    tel = new ElidedBox(this);
    tel->setObjectName(QStringLiteral("tel"));
    // The boxes hold the choice the actions work on, so they take neither typing nor focus: an
    // edited id would send a write to another call.
    for (QLineEdit *box : {sutun1, advesoyad, tel}) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
    }
    sutun1->setMaximumWidth(70);

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("TARİH"), this));
    filters->addWidget(tarih1);
    filters->addWidget(tarih2);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(QStringLiteral("DURUMU"), this));
    filters->addWidget(durumlari);
    filters->addSpacing(12);
    filters->addWidget(sutun1);
    filters->addWidget(advesoyad, 2);
    filters->addWidget(tel, 1);

    TDBGrid1 = new grid::ui::ListGrid(QStringLiteral("paketservis.TDBGrid1"), callColumns(), this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setTitle(QStringLiteral("ARAYANLAR"));

    durumlariduzenle = namedwidgets::touchButton(QStringLiteral("durumlariduzenle"), QStringLiteral("DURUMU DÜZENLE"),
                                                 this, kPageKey);
    vkCommand3 = namedwidgets::touchButton(QStringLiteral("vkCommand3"), QStringLiteral("ADRES DEĞİŞTİR"), this,
                                           kPageKey);
    yenikaydet = namedwidgets::touchButton(QStringLiteral("yenikaydet"), kRegisterCaption, this, kPageKey);
    vkCommand2 = namedwidgets::touchButton(QStringLiteral("vkCommand2"), QStringLiteral("YENİ MÜŞTERİ KAYDET"), this,
                                           kPageKey);
    musteriarama = namedwidgets::touchButton(QStringLiteral("musteriarama"), QStringLiteral("ARAMA EKLE"), this,
                                             kPageKey);
    musteriyeekle = namedwidgets::touchButton(QStringLiteral("musteriyeekle"),
                                              QStringLiteral("NUMARAYI MÜŞTERİYE EKLE"), this, kPageKey);
    siparishazirla = namedwidgets::touchButton(QStringLiteral("siparishazirla"), QStringLiteral("PAKET SERVİS HAZIRLA"),
                                               this, kPageKey);
    gelhazirla = namedwidgets::touchButton(QStringLiteral("gelhazirla"), QStringLiteral("GEL AL HAZIRLA"), this,
                                           kPageKey);
    auto *commands = new QGridLayout;
    commands->setSpacing(4);
    const QList<CandyButton *> buttons{durumlariduzenle, vkCommand3, yenikaydet,   vkCommand2,
                                       musteriarama,     musteriyeekle, siparishazirla, gelhazirla};
    // Four keys to a row in the order of the list: musteriyeekle, at index 5, goes to row 1,
    // column 1.
    for (int i = 0; i < buttons.size(); ++i)
        commands->addWidget(buttons[i], i / 4, i % 4);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(filters);
    column->addWidget(TDBGrid1, 1);
    column->addLayout(commands);
    // Both frames have to exist before the first resizeEvent(), which uses them without a check.
    buildStateEditor();
    buildAddressChooser();

    // A new date reads the database again, whereas a new state just filters the rows already
    // loaded.
    connect(tarih1, &QDateEdit::dateChanged, this, &CallLogPage::RefreshCallLog);
    connect(tarih2, &QDateEdit::dateChanged, this, &CallLogPage::RefreshCallLog);
    connect(durumlari, &QComboBox::currentTextChanged, this,
            [this](const QString &state) { TDBGrid1->setFilterText(State, state); });
    connect(TDBGrid1, &grid::ui::ListGrid::currentRowChanged, this, &CallLogPage::showCall);
    connect(durumlariduzenle, &QAbstractButton::clicked, this, &CallLogPage::editState);
    connect(vkCommand3, &QAbstractButton::clicked, this, &CallLogPage::chooseAddress);
    // True takes the number of the chosen call into the registration window; false opens it for a
    // customer without one.
    connect(yenikaydet, &QAbstractButton::clicked, this, [this] { openRegistration(true); });
    connect(vkCommand2, &QAbstractButton::clicked, this, [this] { openRegistration(false); });
    connect(musteriarama, &QAbstractButton::clicked, this, &CallLogPage::manualCallRequested);
    connect(musteriyeekle, &QAbstractButton::clicked, this, &CallLogPage::assignNumber);
    connect(siparishazirla, &QAbstractButton::clicked, this, [this] { prepare(OrderKind::Delivery); });
    connect(gelhazirla, &QAbstractButton::clicked, this, [this] { prepare(OrderKind::Takeaway); });
    resetPeriod();
}

// Builds the hidden frame in which a call's state is chosen or typed. editState() fills and shows
// it, saveState() stores its text.
QWidget *CallLogPage::buildStateEditor()
{
    durumuduzenle = overlayFrame(QStringLiteral("durumuduzenle"), this);
    auto *column = new QVBoxLayout(durumuduzenle);
    column->setContentsMargins(24, 24, 24, 24);
    durumbaslik = checkout::ui::dataLabel(QString(), QStringLiteral("durumbaslik"), durumuduzenle);
    nusteriadi = checkout::ui::dataLabel(QStringLiteral("KAYITSIZ MÜŞTERİ"), QStringLiteral("nusteriadi"), durumuduzenle);
    nusteriadi->setProperty("index", 2);
    durumlari2 = new QComboBox(durumuduzenle);
    durumlari2->setObjectName(QStringLiteral("durumlari2"));
    durumlari2->setEditable(true);
    // Typed states are used as they are but not added to the offered ones.
    durumlari2->setInsertPolicy(QComboBox::NoInsert);
    durumlari2->addItems({calls::kNotLooked, calls::kCancelled});
    // The combo box has a line edit only once it is editable, so this has to come after
    // setEditable(true).
    durumlari2->lineEdit()->setMaxLength(calls::kLongestState);
    durumukaydet = namedwidgets::touchButton(QStringLiteral("durumukaydet"), QStringLiteral("KAYDET"), durumuduzenle,
                                             kPageKey);
    vazgec = namedwidgets::touchButton(QStringLiteral("vazgec"), QStringLiteral("VAZGEÇ"), durumuduzenle, kPageKey);
    auto *keys = new QHBoxLayout;
    for (CandyButton *button : {durumukaydet, vazgec}) {
        checkout::ui::setBoldPointSize(button, 16);
        button->setFixedHeight(70);
        keys->addWidget(button);
    }
    column->addWidget(durumbaslik);
    column->addWidget(nusteriadi);
    column->addWidget(durumlari2);
    column->addStretch(1);
    column->addLayout(keys);
    connect(durumukaydet, &QAbstractButton::clicked, this, &CallLogPage::saveState);
    // Leaving drops the typed text; the next editState() sets the state afresh anyway.
    connect(vazgec, &QAbstractButton::clicked, this, [this] {
        durumlari2->setCurrentIndex(0);
        durumuduzenle->hide();
    });
    return durumuduzenle;
}

// Builds the hidden frame with one key for each of a customer's three addresses. The captions stay
// empty until chooseAddress() writes the addresses on them.
QWidget *CallLogPage::buildAddressChooser()
{
    adresframe = overlayFrame(QStringLiteral("adresframe"), this);
    auto *grid = new QGridLayout(adresframe);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->addWidget(checkout::ui::namedLabel(QStringLiteral("ADRES SEÇİNİZ"), QStringLiteral("adresbaslik"), adresframe),
                    0, 0, 1, 2);
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(checkout::ui::namedLabel(QStringLiteral("%1.ADRES").arg(i + 1), {}, adresframe), i + 1, 0);
        CandyButton *button = namedwidgets::touchButton(QStringLiteral("adres%1").arg(i + 1), QString(), adresframe,
                                                        kPageKey);
        checkout::ui::setBoldPointSize(button, 14);
        grid->addWidget(button, i + 1, 1);
        // The index is captured by value, as the loop variable is gone by the time of a click.
        connect(button, &QAbstractButton::clicked, this, [this, i] { takeAddress(i); });
        adresler << button;
    }
    grid->setColumnStretch(1, 1);
    return adresframe;
}

// The address chooser covers the whole page; the state editor is centred at no more than 560 by
// 300. On a page of 1000 by 700 it starts at (220, 200); a page smaller than that in both
// directions is filled from its corner.
void CallLogPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    adresframe->setGeometry(rect());
    const QSize editor(qMin(width(), 560), qMin(height(), 300));
    durumuduzenle->setGeometry(QRect(QPoint((width() - editor.width()) / 2, (height() - editor.height()) / 2), editor));
}

// Leaves the reload to the caller. The state box is not blocked, so going back to its empty entry
// also clears the grid's filter through its own signal.
void CallLogPage::resetPeriod()
{
    // Both pickers stay silent until the function returns; otherwise each date set would start a
    // reload, the first of them with a half-changed period.
    const QSignalBlocker first(tarih1);
    const QSignalBlocker second(tarih2);
    tarih1->setDate(QDate::currentDate());
    tarih2->setDate(QDate::currentDate().addDays(1));
    durumlari->setCurrentIndex(0);
}

// Reloads the list and keeps the same call chosen even if its row has moved. A failed read leaves
// an empty list and cleared boxes, followed by a warning.
void CallLogPage::RefreshCallLog()
{
    connection::EnsureOpen();
    QString error;
    const auto calls = calls::callsBetween(connection::Db(), tarih1->date(), tarih2->date(), &error);
    // Taken before the rows change: the grid's row signal runs showCall(), which overwrites the
    // box this id is read from.
    const std::optional<int> kept = chosenId();
    // Set before the grid gets its rows, because showCall() looks up the grid's row in this list.
    m_calls = calls.value_or(QList<calls::Call>());
    QList<QVariantList> rows;
    int keptRow = -1;
    for (const calls::Call &call : m_calls) {
        // The id is compared, not the position: if call 42 was in row 3 and a new call is listed
        // before it, it is found in row 4.
        if (kept && call.id == *kept)
            keptRow = static_cast<int>(rows.size());
        rows.append(rowOf(call));
    }
    TDBGrid1->model()->setRows(rows);
    if (keptRow >= 0)
        TDBGrid1->setCurrentRow(keptRow);
    // Called directly as well, since the row number may be the same as before, with no signal,
    // while another call now stands behind it.
    showCall(TDBGrid1->currentRow());
    if (!calls)
        modulegeneral::WarnUnlessDone(core::Result::failed(error, QStringLiteral("Arama listesi okunamadı.")), this);
}

// Closes at most one frame per call, the state editor first. The answer tells the caller whether
// there was something to close or the key is free for another use.
bool CallLogPage::closeFrame()
{
    for (QFrame *frame : {durumuduzenle, adresframe}) {
        if (frame->isVisible()) {
            frame->hide();
            return true;
        }
    }
    return false;
}

// The chosen call's id, name and number go into the boxes.
void CallLogPage::showCall(int modelRow)
{
    // With no valid row the boxes are emptied, which makes chosenId() return nothing and so stops
    // the actions that need a call.
    if (modelRow < 0 || modelRow >= m_calls.size()) {
        for (QLineEdit *box : {sutun1, advesoyad, tel})
            box->clear();
    } else {
        const calls::Call &call = m_calls.at(modelRow);
        sutun1->setText(QString::number(call.id));
        advesoyad->setText(call.callerName);
        tel->setText(call.phone);
    }
    updateRegistrationCaption();
}

void CallLogPage::updateRegistrationCaption()
{
    yenikaydet->setText(advesoyad->text() == calls::kUnregisteredCaller ? kRegisterCaption : kEditCaption);
}

// The id shown in the box, or nothing when the box is empty, as empty text does not convert to a
// number.
std::optional<int> CallLogPage::chosenId() const
{
    bool ok = false;
    const int id = sutun1->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

void CallLogPage::tell(const QString &text)
{
    msgbox::show(this, QMessageBox::NoIcon, modulegeneral::ProgramTitle(), text);
}

void CallLogPage::editState()
{
    // Only a call the list shows is edited: a filter that leaves none
    // leaves nothing chosen.
    if (TDBGrid1->rows()->rowCount() == 0) {
        tell(kNoCalls);
        return;
    }
    if (sutun1->text().isEmpty()) {
        tell(kChooseCall);
        return;
    }
    const int row = TDBGrid1->currentRow();
    durumbaslik->setText(tel->text());
    nusteriadi->setText(advesoyad->text());
    // Starts from the state as last loaded, which may be one that the box does not offer.
    durumlari2->setCurrentText(row >= 0 && row < m_calls.size() ? m_calls.at(row).state : QString());
    durumuduzenle->show();
    durumuduzenle->raise();
}

void CallLogPage::saveState()
{
    const std::optional<int> id = chosenId();
    if (!id)
        return;
    connection::EnsureOpen();
    // A copy of a QSqlDatabase is a handle to the same connection, so the write goes through the
    // shared one.
    QSqlDatabase database = connection::Db();
    QString error;
    // On failure the editor stays open with its text, so that saving can be tried again.
    if (!calls::setState(database, *id, durumlari2->currentText(), &error)) {
        modulegeneral::WarnUnlessDone(core::Result::failed(error, QStringLiteral("Durum kaydedilemedi.")), this);
        return;
    }
    tell(kStateSaved);
    RefreshCallLog();
    durumlari2->setCurrentIndex(0);
    durumuduzenle->hide();
}

// Looks up the customer by the chosen call's number and offers that customer's addresses. Nothing
// is written until takeAddress() runs.
void CallLogPage::chooseAddress()
{
    if (tel->text().trimmed().isEmpty()) {
        tell(kChooseCall);
        return;
    }
    connection::EnsureOpen();
    QString error;
    const auto caller = accounts::callers::findByPhone(connection::Db(), tel->text().trimmed(), &error);
    if (!caller) {
        // An empty error means the lookup worked and found nobody; otherwise the database's
        // message is shown.
        tell(error.isEmpty() ? accounts::callers::kNoCustomerWithPhone : error);
        return;
    }
    // Changes just the box; the next showCall() puts back the name the call carries.
    advesoyad->setText(caller->firstName);
    const QStringList addresses{caller->address, caller->address2, caller->address3};
    for (int i = 0; i < adresler.size(); ++i) {
        // The caption is also the data: takeAddress() stores the key's text as the address. Blank
        // addresses are disabled so that they cannot be picked.
        adresler[i]->setText(addresses.at(i));
        adresler[i]->setEnabled(!addresses.at(i).trimmed().isEmpty());
    }
    adresframe->setGeometry(rect());
    adresframe->show();
    adresframe->raise();
}

void CallLogPage::takeAddress(int index)
{
    adresframe->hide();
    const std::optional<int> id = chosenId();
    if (!id)
        return;
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    const core::Result saved = calls::setAddress(database, *id, adresler[index]->text());
    modulegeneral::WarnUnlessDone(saved, this);
    // Reloads after a failure too, so the list and the boxes show what is stored.
    RefreshCallLog();
}

void CallLogPage::openRegistration(bool fromCall)
{
    // The window is made at first use and kept for later ones. It has no parent, and the QPointer
    // turns null if it is destroyed, in which case a new one is made and connected here.
    if (!m_registration) {
        m_registration = new urunnotu2;
        connect(m_registration, &urunnotu2::callerRegistered, this, &CallLogPage::takeRegistration);
    }
    // Editing needs a chosen call whose caller has a name of its own; an unregistered caller or a
    // customer without a call starts a new record.
    const bool known = fromCall && advesoyad->text() != calls::kUnregisteredCaller;
    m_registration->openFor(fromCall ? tel->text() : QString(), known);
}

// A new customer renames the listed calls of the number.
void CallLogPage::takeRegistration(const QString &phone, const QString &name, const QString &address)
{
    // Taken from m_calls, not from the grid, so calls hidden by the state filter are included.
    QList<int> listed;
    for (const calls::Call &call : std::as_const(m_calls))
        listed.append(call.id);
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    const core::Result renamed = calls::renameCaller(database, listed, phone, name, address);
    modulegeneral::WarnUnlessDone(renamed, this);
    RefreshCallLog();
    // Registration happens in a window of its own, so this one is brought back to the front
    // afterwards.
    window()->raise();
    window()->activateWindow();
}

void CallLogPage::assignNumber()
{
    if (tel->text().trimmed().isEmpty()) {
        tell(kChooseCall);
        return;
    }
    auto &list = telefonmusteriyenoekel::open(tel->text().trimmed());
    // The signal may already be connected from an earlier press; UniqueConnection keeps one
    // assignment from reloading the list several times.
    connect(&list, &telefonmusteriyenoekel::assigned, this, &CallLogPage::RefreshCallLog, Qt::UniqueConnection);
}

// Turns the chosen call into a delivery or takeaway order in the sale and announces it.
void CallLogPage::prepare(OrderKind kind)
{
    const std::optional<int> id = chosenId();
    if (!id)
        return;
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    QString error;
    // Read again from the database rather than taken from m_calls, which may be older than the
    // stored call.
    const std::optional<calls::Call> call = calls::call(database, *id, &error);
    if (!call) {
        // No call and no error means the call is no longer stored; the page then stays as it is,
        // without a message.
        if (!error.isEmpty())
            modulegeneral::WarnUnlessDone(core::Result::failed(error, QStringLiteral("Arama okunamadı.")), this);
        return;
    }
    const core::Result prepared = delivery::prepareFromCall(m_sale, database, kind, *call);
    // The signal goes out after success alone, so a listener can count on the order being in the
    // sale.
    if (modulegeneral::WarnUnlessDone(prepared, this))
        emit orderPrepared();
}

}  // namespace orders::ui
