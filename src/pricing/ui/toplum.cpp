/*
 * Prints labels for many products in one run. The collector owns the product list and the grid:
 * its transferRequested signal leads to transfer(), which moves the ticked products into the grid,
 * and print() turns the grid's rows into label rows of the kind chosen in yazdirmaturu. The result
 * of the print goes back to the collector, which decides from it whether to empty the grid.
 */
#include "pricing/ui/toplum.h"

#include "core/glossy/candybutton.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "pricing/labels.h"
#include "pricing/ui/labelprinting.h"
#include "pricing/ui/productcollector.h"
#include "pricing/ui/screenparts.h"
#include "products/ui/productticklist.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

toplum::toplum(QWidget *parent)
    : PricingWindow(parent)
    , collector(new pricing::ui::ProductCollector(QStringLiteral("toplum"), pricing::ui::ProductCollector::Shape::Labels,
                                                  this))
    , yazdirmaturu(new QComboBox(this))
    , yazdir(namedwidgets::touchButton(QStringLiteral("yazdir"), QStringLiteral("YAZDIR"), this,
                                       pricing::ui::kKey.withPoints(12)))
{
    setObjectName(QStringLiteral("toplum"));
    setWindowTitle(QStringLiteral("TOPLU ETİKET"));
    yazdirmaturu->setObjectName(QStringLiteral("yazdirmaturu"));
    // print() passes the current index, not the text, so the entries have to stay in the order of
    // kindTexts(); sorting them would print another kind.
    yazdirmaturu->addItems(pricing::labels::kindTexts());
    CandyButton *Command9 = namedwidgets::touchButton(QStringLiteral("Command9"), QStringLiteral("KAPAT"), this,
                                                      pricing::ui::kKey.withPoints(12));

    auto *heading = new QLabel(QStringLiteral("TOPLU ETİKET BASIMI"), this);
    heading->setProperty("class", QStringLiteral("heading"));
    auto *top = new QHBoxLayout;
    top->addWidget(heading);
    top->addStretch(1);
    top->addWidget(Command9);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(yazdirmaturu);
    bottom->addWidget(yazdir);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 6, 8, 8);
    root->addLayout(top);
    root->addWidget(collector, 1);
    root->addLayout(bottom);

    connect(collector, &pricing::ui::ProductCollector::transferRequested, this, &toplum::transfer);
    connect(yazdir, &QAbstractButton::clicked, this, &toplum::print);
    connect(Command9, &QAbstractButton::clicked, this, &QWidget::close);
}

toplum &toplum::open()
{
    toplum &screen = screens::get<toplum>();
    screenfit::fillScreen(&screen);
    return screen;
}

// Each addition carries a barcode and no price of its own (nullopt). A negative result from add()
// means failure, with the reason in error. The list's filters are cleared in both cases.
void toplum::transfer()
{
    QList<pricing::ui::ProductCollector::Addition> additions;
    for (const ProductTickList::Item &item : collector->list()->tickedItems())
        additions.append({item.barcode, std::nullopt});
    QString error;
    if (collector->add(additions, &error) < 0)
        msgbox::show(this, QMessageBox::Warning, windowTitle(), error);
    collector->list()->clearFilters();
}

void toplum::print()
{
    QList<pricing::ui::ListRow> rows;
    // A label row has two price fields, and nothing is being changed here, so both get the same
    // price from the grid.
    for (const pricing::ui::ProductCollector::Row &row : collector->rows())
        rows.append({row.barcode, row.name, row.newPrice, row.newPrice});
    collector->emptyWhenPrinted(
        pricing::ui::printList(this, pricing::labels::ListScreen::BulkLabels, yazdirmaturu->currentIndex(), rows));
}

// Every activation reads the groups again.
bool toplum::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        collector->refreshGroups();
    return PricingWindow::event(event);
}

// Rows in the grid count as unfinished work until they are printed or removed.
bool toplum::holdsWork() const
{
    return !collector->isEmpty();
}
