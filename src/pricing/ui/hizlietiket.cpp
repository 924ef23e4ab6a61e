/*
 * Collects products by barcode and queues shelf labels for them. A code arrives from the box on
 * Enter or through handOver, which fills the box and starts Timer4; both ways end in addFromBox,
 * which looks the product up, appends it to m_rows and has showRows refill the grid. print reads
 * m_rows, not the grid, so the cell writer stores each edited count there, and a row number must
 * mean the same row in both. The constructor registers the screen to receive picked products and
 * the destructor withdraws it.
 */
#include "pricing/ui/hizlietiket.h"

#include "core/grid/ui/cellediting.h"
#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"
#include "core/ui/screenfit.h"
#include "pricing/productrows.h"
#include "pricing/ui/labelprinting.h"
#include "pricing/ui/screenparts.h"
#include "products/picktargets.h"
#include "products/productrecord.h"
#include "products/ui/manuelsat.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kPrintDelayMs = 1000;
const QString kRemoveQuestion = QStringLiteral(" ürün listeden çıkartılsın mı  ?  ");

// showRows fills the cells by position, so its values must keep this order: barcode, name, count,
// price.
grid::Columns gridColumns()
{
    using grid::ValueKind;
    return {grid::Column(QStringLiteral("barkod"), QStringLiteral("BARKOD"), ValueKind::Text, 150),
            grid::Column(QStringLiteral("urun"), QStringLiteral("ÜRÜN ADI"), ValueKind::Text, 360),
            grid::Column(QStringLiteral("adet"), QStringLiteral("ADET"), ValueKind::Text, 90)
                .typedAs(typedfigure::Kind::Count),
            grid::Column(QStringLiteral("fiyat"), QStringLiteral("FİYAT."), ValueKind::Money, 90)
                .formatted(QStringLiteral("###,###,##0.00"))};
}

// The copies of a label: the count typed, one for none. Its box refused
// what does not read.
constexpr qint64 kMostCopies = 9999;
// A blank text gives "1" and 9999 still passes; 10000 gives nothing, as does a text that reads as
// no count.
std::optional<QString> countOf(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return QStringLiteral("1");
    const std::optional<qint64> count = typedfigure::count(typed, typedfigure::Sign::NotBelowZero);
    if (!count || *count > kMostCopies)
        return std::nullopt;
    return QString::number(*count);
}

}  // namespace

hizlietiket::hizlietiket(QWidget *parent)
    : PricingWindow(parent)
    , barkod(new QLineEdit(this))
    , satisekrani1(new grid::ui::ListGrid(QStringLiteral("hizlietiket.satisekrani1"), gridColumns(), this))
    , yazdirmaturu(new QComboBox(this))
    , yazdir(namedwidgets::touchButton(QStringLiteral("yazdir"), QStringLiteral("YAZDIR"), this,
                                       pricing::ui::kKey.withPoints(12)))
    , temizle(namedwidgets::touchButton(QStringLiteral("temizle"), QStringLiteral("EKRANI TEMİZLE"), this,
                                        pricing::ui::kKey.withPoints(12)))
    , gizle(namedwidgets::touchButton(QStringLiteral("gizle"), QStringLiteral("GİZLE"), this,
                                      pricing::ui::kKey.withPoints(12)))
    , kapat(namedwidgets::touchButton(QStringLiteral("kapat"), QStringLiteral("KAPAT"), this,
                                      pricing::ui::kKey.withPoints(12)))
    , urunbul(namedwidgets::touchButton(QStringLiteral("urunbul"), QStringLiteral("ÜRÜN BUL"), this,
                                        pricing::ui::kKey.withPoints(12)))
    , Timer4(new QTimer(this))
{
    setObjectName(QStringLiteral("hizlietiket"));
    setWindowTitle(QStringLiteral("HIZLI ETİKET BASIMI"));
    barkod->setObjectName(QStringLiteral("barkod"));
    barkod->setMaxLength(50);
    satisekrani1->setObjectName(QStringLiteral("satisekrani1"));
    satisekrani1->setFilterRowVisible(false);
    satisekrani1->setFooterVisible(false);
    // The count has to reach m_rows here: print takes it from there, and the next showRows would
    // otherwise put the old count back in the grid.
    satisekrani1->model()->setCellWriter([this](int row, int, const QString &typed) -> std::optional<QVariant> {
        const std::optional<QString> count = countOf(typed);
        if (row < 0 || row >= m_rows.size())
            return std::nullopt;
        if (!count) {
            // The message waits for the event loop, so that its box does not open while the grid
            // is still inside the cell writer. With `this` as context the call is dropped if the
            // screen is destroyed first.
            QTimer::singleShot(0, this, [this] {
                msgbox::show(this, QMessageBox::NoIcon, QString(),
                             QStringLiteral("Etiket adedi en çok %1 olabilir. Yazılmadı.").arg(kMostCopies));
            });
            return std::nullopt;
        }
        m_rows[row].count = *count;
        return QVariant(*count);
    });
    yazdirmaturu->setObjectName(QStringLiteral("yazdirmaturu"));
    yazdirmaturu->addItems(pricing::labels::kindTexts());
    Timer4->setObjectName(QStringLiteral("Timer4"));
    // One hand-over must lead to one addFromBox, not to a repeated one.
    Timer4->setSingleShot(true);

    auto *frame = new QGroupBox(QStringLiteral("HIZLI ETİKET"), this);
    auto *scanRow = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("BARKOD OKUT"), frame);
    caption->setObjectName(QStringLiteral("barkodokut"));
    scanRow->addWidget(caption);
    scanRow->addWidget(barkod, 1);
    // A width of its own, not its fitted caption's: the key stays put while the list fills.
    urunbul->setFixedWidth(screenfit::scaled(110));
    scanRow->addWidget(urunbul);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(yazdirmaturu, 2);
    for (CandyButton *button : {yazdir, temizle, gizle, kapat})
        buttons->addWidget(button, 1);
    pricing::ui::letShrink(yazdirmaturu);
    auto *inner = new QVBoxLayout(frame);
    inner->addLayout(scanRow);
    inner->addWidget(satisekrani1, 1);
    inner->addLayout(buttons);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->addWidget(frame);
    resize(900, 600);

    connect(barkod, &QLineEdit::returnPressed, this, &hizlietiket::addFromBox);
    connect(Timer4, &QTimer::timeout, this, &hizlietiket::addFromBox);
    connect(yazdir, &QAbstractButton::clicked, this, &hizlietiket::print);
    connect(temizle, &QAbstractButton::clicked, this, &hizlietiket::clearList);
    // hide() sends no close event and leaves m_rows alone, so the list is still there when the
    // screen is shown again; close() goes through the window's closing.
    connect(gizle, &QAbstractButton::clicked, this, &QWidget::hide);
    connect(kapat, &QAbstractButton::clicked, this, &QWidget::close);
    connect(urunbul, &QAbstractButton::clicked, this, [] { manuelsat::open(products::pickmode::Label); });
    connect(satisekrani1->view(), &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // The count is typed over on a tap; a tap elsewhere on a row asks to remove it.
        if (index.column() != Count)
            askToRemove(satisekrani1->currentRow());
    });
    // The callback captures nothing: handOver is static and fetches the screen itself, so no
    // pointer to this object is kept. A picked product without a barcode is ignored, as there
    // would be nothing to look up.
    products::registerPickTarget(products::pickmode::Label, [](const products::ProductRow &picked) {
        if (!picked.barkod.isEmpty())
            handOver(picked.barkod, kFromProductScreenMs);
    });
}

hizlietiket::~hizlietiket()
{
    // An empty callback takes the place of the one set in the constructor, so a later pick no
    // longer leads to handOver.
    products::registerPickTarget(products::pickmode::Label, {});
}

hizlietiket &hizlietiket::open()
{
    hizlietiket &screen = screens::get<hizlietiket>();
    if (!screen.isVisible())
        screen.setWindowModality(Qt::NonModal);
    screen.move(0, 0);
    screen.show();
    // show() does not bring forward a window that is already visible, hence the raise and the
    // activation. Activation also puts the cursor in barkod, through event().
    screen.raise();
    screen.activateWindow();
    return screen;
}

hizlietiket &hizlietiket::openOverSalesScreen()
{
    hizlietiket &screen = screens::get<hizlietiket>();
    if (!screen.isVisible())
        screen.setWindowModality(Qt::ApplicationModal);
    return open();
}

void hizlietiket::handOver(const QString &code, int delayMs)
{
    hizlietiket &screen = screens::get<hizlietiket>();
    screen.barkod->setText(code.trimmed());
    // Starting a running timer begins the wait anew, so a second call within the delay replaces
    // both the text and the waiting time of the first.
    screen.Timer4->start(delayMs);
}

void hizlietiket::addFromBox()
{
    // Enter may come while a hand-over is still waiting; without the stop, the timeout would run
    // this again on whatever the box holds by then.
    Timer4->stop();
    const QString code = barkod->text().trimmed();
    // Emptied and focused before the lookup, so the next scan starts in a clear box whether this
    // code is found, unknown or fails. The code must be read out before this.
    barkod->clear();
    barkod->setFocus();
    if (code.isEmpty())
        return;
    QHash<QString, pricing::ProductPrices> found;
    QString error;
    connection::EnsureOpen();
    if (!pricing::findFirstProducts(connection::Db(), {code}, &found, &error)) {
        msgbox::show(this, QMessageBox::Warning, windowTitle(), error);
        return;
    }
    // A successful query with no entry means that no product has the code, which is told apart
    // from the failure above. The hash is keyed by trimmed codes, which is why the box's text was
    // trimmed first.
    const auto product = found.constFind(code);
    if (product == found.cend()) {
        msgbox::show(this, QMessageBox::NoIcon, QString(), pricing::labels::kNotRegistered);
        return;
    }
    // The unit amount and the country are the product's own.
    const std::optional<products::Product> full = products::findByNo(connection::Db(), product->no);
    // Each scan appends a row of its own, even for a product already listed. The values follow the
    // member order of QuickLabelRow. When the second read finds nothing, the row is still added,
    // with a default unit amount and no country.
    m_rows.append({product->barcode, product->name, QStringLiteral("1"), product->satis, product->satis3,
                   full ? full->birim : Money(), full ? full->ulke.trimmed() : QString(), product->gelis});
    showRows();
}

int hizlietiket::print()
{
    // A count still being typed is not in m_rows yet; ending the edit sends it through the cell
    // writer. If the edit cannot be ended, nothing is queued.
    if (!grid::ui::endEditing(satisekrani1))
        return 0;
    // The box was filled from kindTexts() and is read back by index, so its entries must not be
    // sorted or added to separately.
    const std::optional<pricing::labels::Kind> kind = pricing::labels::kindAt(yazdirmaturu->currentIndex());
    if (m_rows.isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, QString(), pricing::labels::kNothingListed);
        return 0;
    }
    if (!kind)
        return 0;
    const QString business = pricing::ui::businessName();
    QList<db::Fields> labels;
    for (const pricing::labels::QuickLabelRow &row : m_rows)
        labels += pricing::labels::quickLabels(row, business);
    // Through the print dialog, which offers the kind's printer first.
    printing::LabelJob job = pricing::labels::kindJob(*kind);
    job.askForPrinter = true;
    // The result is whatever queueLabels returns; the early exits above return 0.
    return pricing::ui::queueLabels(std::move(job), labels, kPrintDelayMs);
}

void hizlietiket::clearList()
{
    barkod->clear();
    m_rows.clear();
    showRows();
    barkod->setFocus();
}

void hizlietiket::askToRemove(int row)
{
    // A row number outside m_rows asks nothing and only returns the cursor to the scan box.
    if (row < 0 || row >= m_rows.size()) {
        barkod->setFocus();
        return;
    }
    if (!msgbox::ask(this, QMessageBox::Warning, QString(), m_rows[row].name + kRemoveQuestion))
        return;
    // The row leaves m_rows first and the grid is then refilled from it, which keeps the row
    // numbers of both in step.
    m_rows.removeAt(row);
    showRows();
    barkod->setFocus();
}

void hizlietiket::showRows()
{
    QList<QVariantList> values;
    for (const pricing::labels::QuickLabelRow &row : m_rows)
        values.append({row.barcode, row.name, row.count, QVariant::fromValue(row.price)});
    // The whole grid is replaced on every change. The last row then becomes current, which after
    // addFromBox is the product just added.
    satisekrani1->model()->setRows(values);
    if (!m_rows.isEmpty())
        satisekrani1->setCurrentRow(int(m_rows.size()) - 1);
}

bool hizlietiket::event(QEvent *event)
{
    // Whenever the window becomes active the cursor returns to barkod, so that scanned or typed
    // codes land there. The event still goes on to the base class.
    if (event->type() == QEvent::WindowActivate)
        barkod->setFocus();
    return PricingWindow::event(event);
}
