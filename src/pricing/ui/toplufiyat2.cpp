/*
 * Edits sale prices or costs directly, without the numbered operations and campaigns of the larger
 * bulk screen. The rows come from the shared collector; writePrices turns them into price changes
 * for the current mode and hands them to runWrite, while printLabels sends the same rows to the
 * printer and leaves them in place. Labels can therefore be printed first and the prices written
 * afterwards, but not the other way round, because a successful write empties the grid.
 */
#include "pricing/ui/toplufiyat2.h"

#include "core/currentuser.h"
#include "core/glossy/candybutton.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "pricing/labels.h"
#include "pricing/ui/labelprinting.h"
#include "pricing/ui/productcollector.h"
#include "pricing/ui/screenparts.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>

namespace {

const namedwidgets::KeyLook kCommandKey = pricing::ui::kKey.withPoints(12);

}  // namespace

toplufiyat2::toplufiyat2(QWidget *parent)
    : BulkPriceScreen(QStringLiteral("toplufiyat2"), QStringLiteral("Form1"), parent)
    , yazdir(namedwidgets::touchButton(QStringLiteral("yazdir"), QStringLiteral("1 - YAZDIR"), this, kCommandKey))
    , Button_XP1(namedwidgets::touchButton(QStringLiteral("Button_XP1"), QStringLiteral("2 - SABİT OLARAK DEĞİŞTİR"),
                                           this, kCommandKey))
{
    CandyButton *Command9 = namedwidgets::touchButton(QStringLiteral("Command9"), QStringLiteral("KAPAT"), this,
                                                      kCommandKey);
    topRow()->addWidget(Command9);
    // The position in this list is what printLabels passes on as the label kind, so the order must
    // stay that of kindTexts().
    yazdirmaturu->addItems(pricing::labels::kindTexts());
    commandRow()->addWidget(yazdirmaturu);
    commandRow()->addWidget(yazdir, 1);
    commandRow()->addWidget(Button_XP1, 1);

    connect(Button_XP1, &QAbstractButton::clicked, this, &toplufiyat2::writePrices);
    connect(yazdir, &QAbstractButton::clicked, this, &toplufiyat2::printLabels);
    connect(Command9, &QAbstractButton::clicked, this, &QWidget::close);

    chooseMode(pricing::PriceMode::Sale);
    oran->setCurrentText(pricing::kRaise);
}

toplufiyat2 &toplufiyat2::open()
{
    toplufiyat2 &screen = screens::get<toplufiyat2>();
    screenfit::fillScreen(&screen);
    return screen;
}

void toplufiyat2::writePrices()
{
    // Button_XP1 stays enabled during a write, so this check is what keeps a second one from
    // starting.
    if (isWriting())
        return;
    if (collector->isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, QStringLiteral(" "), pricing::kNoRows);
        return;
    }
    if (!msgbox::ask(this, QMessageBox::Question, QStringLiteral(" "),
                     pricing::bulk::question(pricing::bulk::Operation::FixedChange), collector->priceChanges(),
                     QMessageBox::No))
        return;
    // The mode picks which side of each change is filled, and price, shown price and stamp must
    // all land on that same side. In the cost mode a row going from 8.00 to 9.50 sets cost to
    // 9.50, shownCost to 8.00 and costStamp, while the three sale fields keep their defaults.
    const bool sale = mode() == pricing::PriceMode::Sale;
    QList<pricing::PriceChange> changes;
    for (const pricing::ui::ProductCollector::Row &row : collector->rows()) {
        pricing::PriceChange change;
        change.no = row.no;
        change.barcode = row.barcode;
        change.name = row.name;
        (sale ? change.sale : change.cost) = row.change.value_or(pricing::Repricing::to(row.newPrice));
        (sale ? change.shownSale : change.shownCost) = row.oldPrice;
        (sale ? change.saleStamp : change.costStamp) = row.oldStamp;
        changes.append(change);
    }
    // The changes and the user's name are copied into the write, so it does not depend on the grid
    // or on who is signed in later.
    runWrite({collector, faturatipi}, [changes, user = signin::currentUser().CurrentUserName()](QSqlDatabase database,
                                                                      const pricing::Progress &progress) {
                 return pricing::writePrices(database, changes, user, progress);
             },
             [this] {
                 // Runs after a successful write only. The reload then shows the list with the
                 // prices just written.
                 collector->clearGrid();
                 collector->reloadList();
             });
}

// The grid stays: the rows printed are the rows then written.
void toplufiyat2::printLabels()
{
    QList<pricing::ui::ListRow> rows;
    for (const pricing::ui::ProductCollector::Row &row : collector->rows())
        rows.append({row.barcode, row.name, row.oldPrice, row.newPrice});
    pricing::ui::printList(this, pricing::labels::ListScreen::SimpleEditor, yazdirmaturu->currentIndex(), rows);
}

// Every activation reads the groups again.
bool toplufiyat2::event(QEvent *event)
{
    // Skipped during a write, so the group filter is not reread while the collector is disabled.
    if (event->type() == QEvent::WindowActivate && !isWriting())
        collector->refreshGroups();
    return BulkPriceScreen::event(event);
}
