/*
 * Lets a touch user find a customer by name or card and hands the choice to CustomerPicker, which
 * decides what follows. open() sets the modality and the mode, and the show event calls
 * startAfresh(), which reads the customers and resets the choices. choose(),
 * closeWithoutCustomer() and addNewCustomer() end in finish(), which stays open or closes. Two
 * flags carry state: m_closingItself tells closeEvent() that the picker closed itself, and
 * m_keepSearches tells the next startAfresh() to leave the search texts.
 */
#include "accounts/ui/musterilistesi.h"

#include "accounts/ui/menuparts.h"
#include "accounts/ui/musteriek.h"
#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/ui/elidedlabel.h"
#include "core/ui/fittedcolumns.h"
#include "core/ui/look.h"
#include "core/ui/touchpicker.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/readstate.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "core/ui/warning.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using accounts::BuyBack;
using accounts::picker::After;
using accounts::picker::CustomerList;

QLineEdit *makeBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(100);
    return box;
}

QLabel *makeLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

QCheckBox *makeCheck(const QString &name, const QString &caption, QWidget *parent)
{
    auto *check = new QCheckBox(caption, parent);
    check->setObjectName(name);
    // Ticking a box leaves the keyboard focus where it was, so typing in a search box can go on.
    check->setFocusPolicy(Qt::NoFocus);
    return check;
}

const namedwidgets::KeyLook kCommandKey{.points = 14, .least = {170, 60}, .scaled = true};

// None breaks out to the last return, which also serves a value outside the enum.
QMessageBox::Icon iconOf(accounts::picker::Icon icon)
{
    switch (icon) {
    case accounts::picker::Icon::Information:
        return QMessageBox::Information;
    case accounts::picker::Icon::Warning:
        return QMessageBox::Warning;
    case accounts::picker::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QString titleOf(const accounts::picker::Message &message)
{
    return message.title.isEmpty() ? modulegeneral::ProgramTitle() : message.title;
}

}  // namespace

musterilistesi::musterilistesi(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , nereye(makeBox(QStringLiteral("nereye"), this))
    , txtSearch(makeBox(QStringLiteral("txtSearch"), this))
    , Text1(makeBox(QStringLiteral("Text1"), this))
    , DGCustomer(new QTableView(this))
    , musteriad(new ElidedLabel(this))
    , urunalimi(makeCheck(QStringLiteral("urunalimi"), accounts::picker::kBuyBackOnAccountCaption, this))
    , nakiturunalimi(makeCheck(QStringLiteral("nakiturunalimi"), accounts::picker::kBuyBackForCashCaption, this))
    , islem(makeLabel(QStringLiteral("islem"), this))
    , satisturu(new QTabBar(this))
    , sec(namedwidgets::touchButton(QStringLiteral("sec"), QStringLiteral("SEÇ"), this, kCommandKey))
    , yenimusteri(namedwidgets::touchButton(QStringLiteral("yenimusteri"), QStringLiteral("YENİ MÜŞTERİ EKLE"), this,
                                            kCommandKey))
    , kapat(namedwidgets::touchButton(QStringLiteral("kapat"), QStringLiteral("KAPAT"), this, kCommandKey))
    , m_list(new CustomerList(this))
{
    setObjectName(QStringLiteral("müşterilistesi"));
    setWindowTitle(QStringLiteral("MÜŞTERİ LİSTESİ"));
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("picker"));

    // Set before textChanged is connected, so this first text does not reach m_picker. A later
    // open() passes its mode on only when it differs from the text; a fresh picker opened with
    // Sale runs in the mode CustomerPicker itself starts with.
    nereye->setText(accounts::picker::mode::Sale);
    nereye->hide();
    connect(nereye, &QLineEdit::textChanged, this, [this](const QString &mode) { m_picker.setMode(mode); });

    touchpicker::setUpList(DGCustomer);
    DGCustomer->setModel(m_list->rows());
    // Balances, limits and card numbers whole, whatever a customer owes; the
    // names share what they leave.
    grid::ui::keepColumnsFitted(DGCustomer, {CustomerList::FirstName, CustomerList::Surname}, CustomerList::Surname);
    // Customers that could not be read: the list says why over its rows and
    // reads them again; no customer can be chosen meanwhile.
    auto *reads = new readstate::ReadState(DGCustomer->viewport(), core::kListUnread);
    reads->follow(m_list->model());
    reads->addOutputs({sec});
    reads->setReadAgain([this] { startAfresh(); });
    // Connected after setModel(), which gives the view a new selection model. The clicked signal
    // below covers a tap on the row that is already current, for which no row change is sent.
    connect(DGCustomer->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &musterilistesi::showCurrentCustomer);
    connect(DGCustomer, &QTableView::clicked, this, &musterilistesi::showCurrentCustomer);

    musteriad->setObjectName(QStringLiteral("musteriad"));
    satisturu->setObjectName(QStringLiteral("satisturu"));
    satisturu->addTab(QStringLiteral("HESABA EKLE"));
    satisturu->addTab(QStringLiteral("NAKİT ALINDI"));
    satisturu->setFocusPolicy(Qt::NoFocus);
    satisturu->setExpanding(false);
    connect(satisturu, &QTabBar::currentChanged, this, [this](int tab) { m_picker.setPaysNow(tab != 0); });

    // Each new text filters the rows and makes the first match current. showCurrentCustomer() is
    // called directly because the current row can still be 0 while another customer now stands in
    // it, which need not send a row change.
    connect(txtSearch, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_list->searchByName(text);
        DGCustomer->setCurrentIndex(m_list->rows()->index(0, 0));
        showCurrentCustomer();
    });
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_list->searchByCard(text);
        DGCustomer->setCurrentIndex(m_list->rows()->index(0, 0));
        showCurrentCustomer();
    });
    for (QLineEdit *box : {txtSearch, Text1})
        box->installEventFilter(this);
    // clicked is sent for a press but not for setChecked(), so showChoices() can set both boxes
    // without coming back here.
    connect(urunalimi, &QCheckBox::clicked, this, [this](bool ticked) { tickBuyBack(BuyBack::OnAccount, ticked); });
    connect(nakiturunalimi, &QCheckBox::clicked, this,
            [this](bool ticked) { tickBuyBack(BuyBack::ForCash, ticked); });
    connect(sec, &CandyButton::clicked, this, &musterilistesi::choose);
    connect(yenimusteri, &CandyButton::clicked, this, &musterilistesi::addNewCustomer);
    connect(kapat, &CandyButton::clicked, this, &musterilistesi::closeWithoutCustomer);

    auto *top = new QHBoxLayout;
    top->addWidget(buildSearch(), 1);
    top->addWidget(buildChoices());
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(6);
    root->addLayout(top);
    root->addWidget(musteriad);
    root->addWidget(DGCustomer, 1);
    root->addWidget(touchpicker::letterPad(this, false, [this](const QString &caption) { pressKey(caption); }));
    root->addWidget(buildButtons());
    menuparts::fitToScreen(this);
}

musterilistesi &musterilistesi::open(const QString &mode, bool modal)
{
    musterilistesi &picker = screens::get<musterilistesi>();
    const Qt::WindowModality modality = modal ? Qt::ApplicationModal : Qt::NonModal;
    // A window takes a new modality only while it is hidden.
    if (picker.isVisible() && picker.windowModality() != modality)
        picker.hide();
    picker.setWindowModality(modality);
    // Set before a hidden window is shown, so that startAfresh() already runs under the new mode.
    picker.nereye->setText(mode);
    // The whole screen, also where no window manager maximizes it.
    screenfit::fillScreen(&picker);
    return picker;
}

QWidget *musterilistesi::buildSearch()
{
    auto *frame = new QGroupBox(QStringLiteral("MÜŞTERİ ARAMA"), this);
    auto *grid = new QGridLayout(frame);
    const auto caption = [frame](const QString &text) { return touchpicker::caption(text, frame); };
    grid->addWidget(caption(QStringLiteral("MÜŞTERİ ADINDAN ARA ")), 0, 0);
    grid->addWidget(caption(QStringLiteral("MÜŞTERİ KARTINI OKUTUN")), 0, 1);
    grid->addWidget(txtSearch, 1, 0);
    grid->addWidget(Text1, 1, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    return frame;
}

QWidget *musterilistesi::buildChoices()
{
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(urunalimi, 0, 0);
    grid->addWidget(nakiturunalimi, 1, 0);
    grid->addWidget(islem, 2, 0);
    grid->addWidget(satisturu, 3, 0);
    return panel;
}

QWidget *musterilistesi::buildButtons()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sec);
    layout->addWidget(yenimusteri);
    layout->addStretch(1);
    layout->addWidget(kapat);
    return row;
}

void musterilistesi::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    startAfresh();
}

// Every opening: the customers read afresh, no buy-back, "HESABA EKLE".
void musterilistesi::startAfresh()
{
    // closeEvent() returns early for a hidden picker and leaves this flag as it was. Reset here, a
    // leftover true cannot make the next close from outside pass for one of the picker's own.
    m_closingItself = false;
    // No probe first: the list's one query finds a dead connection.
    connection::RepeatIfDead([this] { return m_list->load(connection::Db()); }, [](bool loaded) { return !loaded; });
    if (!m_keepSearches) {
        txtSearch->clear();
        Text1->clear();
    }
    // Called directly, because a text that was kept or already empty sends no textChanged and the
    // fresh rows would miss the search. The keep flag then lapses, so it serves one opening.
    m_list->searchByName(txtSearch->text());
    m_keepSearches = false;
    m_picker.clearChoices();
    satisturu->setCurrentIndex(0);
    // setCurrentIndex() sends currentChanged only when the tab changes; this call resets the
    // picker also when tab 0 was already chosen.
    m_picker.setPaysNow(false);
    showChoices();
    DGCustomer->setCurrentIndex(m_list->rows()->index(0, 0));
    showCurrentCustomer();
    txtSearch->setFocus();
}

// setText() sends textChanged, so a key of the letter pad filters the list just as typing does.
void musterilistesi::pressKey(const QString &caption)
{
    txtSearch->setFocus();
    txtSearch->setText(touchpicker::typed(txtSearch->text(), caption));
    txtSearch->end(false);
}

void musterilistesi::tickBuyBack(BuyBack box, bool ticked)
{
    m_picker.tickBuyBack(box, ticked);
    showChoices();
}

// Shows the picker's state and not the press itself. buyBack holds a single value, so with ForCash
// chosen nakiturunalimi is ticked and urunalimi cleared; the two are not left ticked together.
void musterilistesi::showChoices()
{
    const BuyBack chosen = m_picker.choices().buyBack;
    urunalimi->setChecked(chosen == BuyBack::OnAccount);
    nakiturunalimi->setChecked(chosen == BuyBack::ForCash);
    islem->setText(m_picker.buyBackCaption());
}

// Without a current row, row 0 is asked for, so the first listed customer counts as the current
// one. The result can be null, which showCurrentCustomer() turns into an empty name.
const accounts::Customer *musterilistesi::currentCustomer() const
{
    const QModelIndex current = DGCustomer->currentIndex();
    return m_list->customer(current.isValid() ? current.row() : 0);
}

void musterilistesi::showCurrentCustomer()
{
    const accounts::Customer *customer = currentCustomer();
    musteriad->setText(customer ? customer->caption() : QString());
}

// CustomerPicker gets its questions and messages shown through the two functions given here, which
// place them over this window. Its answer goes to finish(), so a choice may also leave the picker
// open.
void musterilistesi::choose()
{
    accounts::picker::Dialogs dialogs;
    dialogs.ask = [this](const accounts::picker::Message &question) {
        return msgbox::ask(this, iconOf(question.icon), titleOf(question), question.text);
    };
    dialogs.tell = [this](const accounts::picker::Message &message) {
        msgbox::show(this, iconOf(message.icon), titleOf(message), message.text);
    };
    finish(m_picker.choose(currentCustomer(), dialogs));
}

void musterilistesi::closeWithoutCustomer()
{
    finish(m_picker.close());
}

// However the add screen ends, its closing counts as no choice in the picker.
// closedWithoutChoice() is called here because finish(After::Close) sets m_closingItself, which
// makes closeEvent() skip that call. The modality is set before show(), since a visible window
// does not take a new one.
void musterilistesi::addNewCustomer()
{
    auto *adding = new musteriek;
    adding->setWindowModality(Qt::ApplicationModal);
    connect(adding, &musteriek::closed, this, [this] {
        m_picker.closedWithoutChoice();
        finish(After::Close);
    });
    adding->show();
    adding->raise();
    adding->activateWindow();
}

// StayOpen changes nothing. Hide sets m_keepSearches and falls through to Close, so both end in
// the same close(), but after Hide the next startAfresh() leaves the two search texts in place.
void musterilistesi::finish(After after)
{
    switch (after) {
    case After::StayOpen:
        return;
    case After::Hide:
        m_keepSearches = true;
        [[fallthrough]];
    case After::Close:
        // Must come before close(), which runs closeEvent() before it returns.
        m_closingItself = true;
        close();
        return;
    }
}

void musterilistesi::closeEvent(QCloseEvent *event)
{
    // A picker already put away, closed again by a change of user, leaves
    // the sale's choices alone.
    if (isHidden()) {
        QWidget::closeEvent(event);
        return;
    }
    // A close from outside, such as the window's own button, arrives with the flag false and is
    // reported as no choice. The flag is then reset so that the next close is judged anew.
    if (!m_closingItself)
        m_picker.closedWithoutChoice();
    m_closingItself = false;
    QWidget::closeEvent(event);
    emit closed();
}

// The type is tested first, since only a key press may be cast to QKeyEvent. Returning true keeps
// a key that was routed elsewhere from the search box; other events take the normal way.
bool musterilistesi::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress
        && touchpicker::routeSearchKey(static_cast<QKeyEvent *>(event), DGCustomer, this))
        return true;
    return QWidget::eventFilter(watched, event);
}
