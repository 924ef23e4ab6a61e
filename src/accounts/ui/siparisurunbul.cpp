/*
 * Lists products in a grid so that they can be put on the supplier order being entered. The
 * database is read when the window is built and again on a new stock choice, while the supplier
 * box only filters rows already loaded. One product leaves as a bare code that the order screen
 * handles like typed input; the whole list leaves as order lines built from the visible rows. Both
 * ways hide the window instead of closing it.
 */
#include "accounts/ui/siparisurunbul.h"

#include "accounts/ui/siparistakip.h"
#include "core/db/connection.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "platform/shownquantity.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {

namespace orders = accounts::orders;

// The values are positions in productColumns(), so both must change together: StockColumn is 3,
// the fourth entry there, "stok". Otherwise reads and filters would hit a neighbouring column.
enum Column { BarcodeColumn, NameColumn, SupplierColumn, StockColumn, CriticalColumn, CostColumn, PriceColumn,
              SupplierNoColumn };

grid::Columns productColumns()
{
    using grid::ValueKind;
    return {grid::Column(QStringLiteral("barkod"), QStringLiteral("Barkodu"), ValueKind::Text, 120),
            grid::Column(QStringLiteral("urun"), QStringLiteral("Ürün adı"), ValueKind::Text, 240),
            grid::Column(QStringLiteral("tedarikci"), QStringLiteral("Tedarikçi"), ValueKind::Text, 150),
            grid::Column(QStringLiteral("stok"), QStringLiteral("Mevcut stok"), ValueKind::Quantity, 105),
            grid::Column(QStringLiteral("kritikstok"), QStringLiteral("Kritik stok"), ValueKind::Quantity, 100),
            grid::Column(QStringLiteral("gelis"), QStringLiteral("Alış"), ValueKind::Money, 80),
            grid::Column(QStringLiteral("satis"), QStringLiteral("Satış"), ValueKind::Money, 80),
            grid::Column(QStringLiteral("tedarikcino"), QStringLiteral("Tedarikçi no"), ValueKind::Text, 100)};
}

}  // namespace

siparisurunbul::siparisurunbul(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , TDBGrid1(new grid::ui::ListGrid(QStringLiteral("siparisurunbul.TDBGrid1"), productColumns(), this))
    , grubu(new QComboBox(this))
    , stokturu(new QComboBox(this))
{
    setObjectName(QStringLiteral("siparisurunbul"));
    setWindowTitle(QStringLiteral("SİPARİŞ ÜRÜN BUL"));
    // A QWidget subclass paints its style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("supplier"));
    resize(1000, 640);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setTitle(windowTitle());
    grubu->setObjectName(QStringLiteral("grubu"));
    grubu->setEditable(true);
    // Enter on a typed filter text must not add it to the supplier list.
    grubu->setInsertPolicy(QComboBox::NoInsert);
    stokturu->setObjectName(QStringLiteral("stokturu"));
    // A text's position here is cast to orders::StockChoice in loadProducts(), so the order must
    // stay in step with that enum.
    stokturu->addItems({QStringLiteral("TÜM STOKLAR"), QStringLiteral("KRİTİK STOKLAR"),
                        QStringLiteral("EKSİ OLAN STOKLAR")});

    auto *frame = new QGroupBox(QStringLiteral("SİPARİŞE ÜRÜN EKLE"), this);
    auto *inner = new QVBoxLayout(frame);
    auto *choices = new QHBoxLayout;
    choices->addWidget(new QLabel(QStringLiteral("TEDARİKCİYE GÖRE FİLTRELE"), frame));
    choices->addWidget(grubu, 1);
    choices->addWidget(new QLabel(QStringLiteral("STOK MİKTARINA GÖRE FİLTRELE"), frame));
    choices->addWidget(stokturu, 1);
    inner->addLayout(choices);
    inner->addWidget(TDBGrid1, 1);
    auto *buttons = new QHBoxLayout;
    QPushButton *one = namedwidgets::button(QStringLiteral("Command1"), QStringLiteral("SİPARİŞ LİSTESİNE EKLE"), frame);
    QPushButton *all =
        namedwidgets::button(QStringLiteral("Command2"), QStringLiteral("TÜMÜNÜ SİPARİŞ LİSTESİNE EKLE"), frame);
    QPushButton *back = namedwidgets::button(QStringLiteral("Command3"), QStringLiteral("KAPAT"), frame);
    buttons->addWidget(one);
    buttons->addWidget(all);
    buttons->addStretch(1);
    buttons->addWidget(back);
    inner->addLayout(buttons);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->addWidget(frame);

    connect(one, &QPushButton::clicked, this, &siparisurunbul::addCurrent);
    connect(all, &QPushButton::clicked, this, &siparisurunbul::addAll);
    connect(back, &QPushButton::clicked, this, &QWidget::hide);
    connect(TDBGrid1, &grid::ui::ListGrid::activated, this, &siparisurunbul::addCurrent);
    // Connected after stokturu got its items, so filling it starts no read; the constructor makes
    // the first one itself at its end.
    connect(stokturu, &QComboBox::currentIndexChanged, this, &siparisurunbul::loadProducts);
    // A supplier chosen from the list lists its own products only; a typed
    // text lists every supplier's that holds it.
    connect(grubu, &QComboBox::editTextChanged, this, [this](const QString &text) {
        TDBGrid1->setFilterText(SupplierColumn, text.trimmed());
    });
    // When picking an entry changes the edit text, editTextChanged fires first, so this filter is
    // the one set last.
    connect(grubu, &QComboBox::activated, this, [this](int index) {
        TDBGrid1->setChosenFilter(SupplierColumn, grubu->itemText(index).trimmed());
    });

    connection::EnsureOpen();
    screenfit::keepChoiceWithinRoom(grubu);
    grubu->addItems(orders::productSuppliers(connection::Db()));
    loadProducts();
    if (QScreen *shownOn = screen())
        move(shownOn->availableGeometry().topLeft());
}

siparisurunbul &siparisurunbul::open()
{
    siparisurunbul &picker = *screens::show<siparisurunbul>();
    picker.TDBGrid1->view()->setFocus();
    return picker;
}

void siparisurunbul::loadProducts()
{
    connection::EnsureOpen();
    // currentIndex() is -1 when nothing is selected; qMax turns that into 0, the first choice,
    // while 2 passes unchanged as the third.
    TDBGrid1->model()->load(connection::Db(), orders::pickerSql(orders::StockChoice(qMax(0, stokturu->currentIndex()))));
}

// Does nothing without a current row. The code is copied out before the picker hides, and the
// order screen is opened only then to take it.
void siparisurunbul::addCurrent()
{
    const int row = TDBGrid1->currentRow();
    if (row < 0)
        return;
    const QString code = TDBGrid1->model()->text(row, BarcodeColumn);
    hide();
    siparistakip::open().typePickedCode(code);
}

QList<orders::OrderLine> siparisurunbul::listedLines() const
{
    const grid::GridModel &model = *TDBGrid1->model();
    QList<orders::OrderLine> lines;
    for (int shown = 0; shown < TDBGrid1->rows()->rowCount(); ++shown) {
        // Filters and sorting give the shown rows a numbering of their own. If model rows 9 and 4
        // are shown in that order, shown row 0 maps to 9, and the cells must be read with 9.
        const int row = TDBGrid1->rows()->sourceRow(shown);
        // Only the eight fields set below come from the grid; any other field of OrderLine keeps
        // its default.
        orders::OrderLine line;
        line.barcode = model.text(row, BarcodeColumn);
        line.name = model.text(row, NameColumn);
        line.buyPrice = model.money(row, CostColumn).plainText();
        line.salePrice = model.money(row, PriceColumn).plainText();
        line.stock = shownQuantity(model.quantity(row, StockColumn));
        line.critical = shownQuantity(model.quantity(row, CriticalColumn));
        line.supplier = model.text(row, SupplierColumn);
        line.supplierNo = model.text(row, SupplierNoColumn);
        lines.append(line);
    }
    return lines;
}

void siparisurunbul::addAll()
{
    const QList<orders::OrderLine> lines = listedLines();
    // With nothing listed the picker stays open after the message, so the filters can be changed.
    if (lines.isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, QString(), orders::kListEmpty);
        return;
    }
    // Complete lines go over in one call, so unlike in addCurrent() no code passes through the
    // entry box.
    screens::get<siparistakip>().appendLines(lines);
    hide();
}
