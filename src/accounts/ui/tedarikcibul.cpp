/*
 * Reads all suppliers into memory whenever the window is shown or activated, narrows that list as
 * the search text changes, and passes the chosen row to a callback looked up by the code in
 * `nereye`. The callbacks sit in one process-wide table filled through setTarget, and open stores
 * the code before showing, so a choice goes to the latest opener. Loading sorts the suppliers,
 * sizes the balance column and then fills the list through the same filter that typing uses.
 * Clicks, focus and keys copy the current row into the hidden boxes before a choice is handed
 * over.
 */
#include "accounts/ui/tedarikcibul.h"

#include "accounts/ui/toptanciekle.h"
#include "core/db/connection.h"
#include "core/ui/readstate.h"
#include "core/ui/look.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"
#include "platform/turkishtext.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QFontMetricsF>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The order must match the header labels and the texts given to each row in showMatches, as both
// are positional.
enum ListColumn { NameColumn, NoColumn, BalanceColumn, DollarColumn, EuroColumn };
constexpr int kLeastBalanceWidth = 130;

// The guarded pointer turns null when the owner is destroyed, which is how choose avoids running a
// callback whose captures may be gone.
struct Registered {
    QPointer<QObject> owner;
    tedarikcibul::Target target;
};

// Built on first use, so a registration made before any picker exists finds the table ready.
QHash<QString, Registered> &targets()
{
    static QHash<QString, Registered> registered;
    return registered;
}

QLineEdit *hiddenBox(const QString &name, const QString &text, QWidget *parent)
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(name);
    // Hidden explicitly, because showing the window would otherwise show this child too.
    box->hide();
    return box;
}

}  // namespace

tedarikcibul::tedarikcibul(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , barkodu(new QLineEdit(this))
    , ListView1(new QTreeWidget(this))
    , nereye(hiddenBox(QStringLiteral("nereye"), QStringLiteral("1"), this))
    , barkod(hiddenBox(QStringLiteral("barkod"), QString(), this))
    , no(hiddenBox(QStringLiteral("no"), QStringLiteral("0"), this))
    , bakiye(hiddenBox(QStringLiteral("bakiye"), QStringLiteral("0"), this))
{
    setObjectName(QStringLiteral("tedarikcibul"));
    setWindowTitle(QStringLiteral("TEDARİKÇİ LİSTESİ"));
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("supplier"));
    resize(640, 560);

    barkodu->setObjectName(QStringLiteral("barkodu"));
    barkodu->setMaxLength(50);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHeaderLabels({QStringLiteral("TEDARİKÇİ ADI"), QStringLiteral("NO"), QStringLiteral("BAKİYE"),
                                QStringLiteral("dolar"), QStringLiteral("euro")});
    ListView1->setRootIsDecorated(false);
    ListView1->setAlternatingRowColors(true);
    // The last section would otherwise take the spare width that the name column is meant to
    // absorb.
    ListView1->header()->setStretchLastSection(false);
    ListView1->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    ListView1->header()->resizeSection(NoColumn, 70);
    ListView1->header()->resizeSection(BalanceColumn, kLeastBalanceWidth);
    ListView1->header()->resizeSection(DollarColumn, 60);
    ListView1->header()->resizeSection(EuroColumn, 60);

    auto *frame = new QGroupBox(QStringLiteral("TEDARİKÇİ SEÇ"), this);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("TEDARİKÇİ ADI"), frame));
    search->addWidget(barkodu, 1);
    search->addWidget(namedwidgets::clearButton(QStringLiteral("Image3"), barkodu, frame));
    auto *buttons = new QHBoxLayout;
    QPushButton *add = namedwidgets::button(QStringLiteral("vkCommand1"), QStringLiteral("YOKSA  EKLE"), frame);
    QPushButton *back = namedwidgets::button(QStringLiteral("cmdClose"), QStringLiteral("GERİ"), frame);
    buttons->addWidget(add);
    buttons->addStretch(1);
    buttons->addWidget(back);
    auto *inner = new QVBoxLayout(frame);
    inner->addLayout(search);
    inner->addWidget(ListView1, 1);
    inner->addLayout(buttons);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(10, 10, 10, 10);
    root->addWidget(frame);

    connect(barkodu, &QLineEdit::textChanged, this, &tedarikcibul::showMatches);
    connect(ListView1, &QTreeWidget::itemClicked, this, &tedarikcibul::copySelected);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &tedarikcibul::choose);
    connect(add, &QPushButton::clicked, this, &tedarikcibul::addSupplier);
    connect(back, &QPushButton::clicked, this, &QWidget::hide);
    // Keys go to the focused child, so Escape and Enter have to be caught on the search box and
    // the list themselves.
    barkodu->installEventFilter(this);
    ListView1->installEventFilter(this);

    // The picker opens at the top left corner of the desktop.
    if (QScreen *shownOn = screen())
        move(shownOn->availableGeometry().topLeft());
}

// A second registration for the same code replaces the first. A null owner leaves the entry
// without effect, since choose tests the owner.
void tedarikcibul::setTarget(const QString &code, QObject *owner, Target target)
{
    targets().insert(code, {owner, std::move(target)});
}

// Returns at once even when modal; the result comes later through the callback registered for the
// code.
tedarikcibul &tedarikcibul::open(const QString &code, bool modal, bool clearSearch)
{
    tedarikcibul &picker = screens::get<tedarikcibul>();
    // Qt ignores a modality change on a visible window, so it is hidden first. A visible non-modal
    // picker asked to be modal gives false != true and is hidden, then shown again below.
    if (picker.isVisible() && (picker.windowModality() == Qt::ApplicationModal) != modal)
        picker.hide();
    picker.setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    picker.nereye->setText(code);
    // Matters for a picker already in front: without a new show or activation, event() does not
    // clear the search text.
    if (clearSearch)
        picker.barkodu->clear();
    picker.show();
    picker.raise();
    picker.activateWindow();
    picker.barkodu->setFocus();
    return picker;
}

void tedarikcibul::loadSuppliers()
{
    connection::EnsureOpen();
    // Created at the first load. The retry callback runs this same method, which then finds
    // m_reads already set.
    if (!m_reads) {
        m_reads = new readstate::ReadState(ListView1, core::kListUnread);
        m_reads->setReadAgain([this] { loadSuppliers(); });
    }
    m_reads->reading();
    QString error;
    const std::optional<QList<accounts::suppliers::Supplier>> loaded =
        accounts::suppliers::allSuppliers(connection::Db(), &error);
    // A failed read empties the list instead of leaving the previous suppliers in it.
    m_suppliers = loaded.value_or(QList<accounts::suppliers::Supplier>());
    // Names that compare equal keep the order in which they were read.
    std::stable_sort(m_suppliers.begin(), m_suppliers.end(), [](const auto &a, const auto &b) {
        return trtext::compareAlphabetical(a.firma, b.firma) < 0;
    });
    fitBalanceColumn();
    showMatches();
    if (loaded)
        m_reads->read();
    else
        m_reads->failed(error);
}

// Every balance whole, as wide as the widest of all the suppliers read: the
// column keeps its width while the search narrows the list; the name takes
// what it leaves.
void tedarikcibul::fitBalanceColumn()
{
    // Measured as a cell lays its text out: in fractions of a pixel, rounded up.
    const QFontMetricsF metrics(ListView1->font());
    // Item views pad text on both sides by the focus frame margin plus one pixel: a margin of 2
    // gives 2 * (2 + 1) = 6 pixels.
    const int margins = 2 * (ListView1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ListView1) + 1);
    // Starting from the header's own hint keeps the caption whole even when there are no
    // suppliers.
    int widest = ListView1->header()->sectionSizeHint(BalanceColumn);
    for (const accounts::suppliers::Supplier &supplier : std::as_const(m_suppliers))
        widest = std::max(widest, int(std::ceil(metrics.horizontalAdvance(supplier.borcun.text()))) + margins);
    // A widest text of 96 pixels still gives 130, one of 158 gives 158.
    ListView1->header()->resizeSection(BalanceColumn, std::max(kLeastBalanceWidth, widest));
}

void tedarikcibul::showMatches()
{
    // The search text filters the suppliers read at activation: no query per
    // keystroke, and no text of the user's in any statement.
    ListView1->clear();
    const QString search = barkodu->text();
    for (const accounts::suppliers::Supplier &supplier : std::as_const(m_suppliers)) {
        if (!trtext::containsFolded(supplier.firma, search))
            continue;
        // Constructing the item with the tree as parent appends it, and the tree owns it until the
        // next clear().
        auto *item = new QTreeWidgetItem(ListView1, {supplier.firma, supplier.code(), supplier.borcun.text(),
                                                     QString(), QString()});
        item->setTextAlignment(BalanceColumn, Qt::AlignRight | Qt::AlignVCenter);
    }
    // With the first match current, Enter in the search box can choose it without a step into the
    // list.
    if (ListView1->topLevelItemCount() > 0)
        ListView1->setCurrentItem(ListView1->topLevelItem(0));
}

// Without a current row the hidden boxes keep the values of the row copied before.
void tedarikcibul::copySelected()
{
    const QTreeWidgetItem *item = ListView1->currentItem();
    if (!item)
        return;
    barkod->setText(item->text(NameColumn));
    no->setText(item->text(NoColumn));
    bakiye->setText(item->text(BalanceColumn));
}

void tedarikcibul::choose()
{
    copySelected();
    const QTreeWidgetItem *item = ListView1->currentItem();
    if (!item)
        return;
    // Copied by value, as clearing the search below can rebuild the list and delete `item`. A
    // number text that does not parse becomes 0.
    const Picked picked{item->text(NoColumn).toInt(), item->text(NameColumn), bakiye->text()};
    const auto found = targets().constFind(nereye->text());
    // An unknown code, a destroyed owner or an empty callback skips the hand-over, yet the picker
    // still hides and resets.
    if (found != targets().cend() && found->owner && found->target)
        found->target(picked);
    hide();
    bakiye->clear();
    barkodu->clear();
}

void tedarikcibul::addSupplier()
{
    // Nothing is reloaded here; the list is read again when this window is next activated.
    toptanciekle::openModal();
}

bool tedarikcibul::event(QEvent *event)
{
    // Every activation lists all suppliers as they are now.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) {
        // Signals are blocked so that clearing does not refill the list from the old suppliers
        // just before they are read again.
        barkodu->blockSignals(true);
        barkodu->clear();
        barkodu->blockSignals(false);
        loadSuppliers();
    }
    return QWidget::event(event);
}

bool tedarikcibul::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees a key press before the list has moved its current row, so the copy waits for
    // the release. Focus covers arriving from the search box.
    if (watched == ListView1 && (event->type() == QEvent::FocusIn || event->type() == QEvent::KeyRelease))
        copySelected();
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == barkodu) {
        if (key == Qt::Key_Escape) {
            hide();
            return true;
        }
        // Down only moves into the list, while Enter also chooses the current row. Returning true
        // keeps the key from the search box.
        if (key == Qt::Key_Down || enter) {
            ListView1->setFocus();
            if (enter)
                choose();
            return true;
        }
    } else if (watched == ListView1) {
        if (key == Qt::Key_Escape) {
            hide();
            return true;
        }
        if (enter) {
            choose();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
