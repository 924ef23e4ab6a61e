/*
 * Shows a stock list for a chosen selection, works out cost and sale totals for the rows in view,
 * and prints or exports the result. A selection becomes SQL whose rows load into the grid's model
 * in the background, while filtering and sorting happen in the proxy over that model. The totals
 * take the row numbers the proxy shows, read those rows from the model and write the results back
 * to it, with the footers going to the proxy. Column numbers are shared by the enum, the column
 * list and the sort box, so their orders must agree. Exports all end in one method that reports
 * the outcome.
 */
#include "products/ui/kritikstokraporu.h"

#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"
#include "platform/programfolder.h"
#include "products/productgroups.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace stockreports = products::stockreports;

namespace {

// Two decimals with grouped thousands: 1234.5 is shown as 1,234.50, with the separators depending
// on the locale in use.
const QString kPriceFormat = QStringLiteral("#,##0.00");
const QString kGroupingPrompt = QStringLiteral("Gruplanacak Alan Adini Listeden Seciniz");
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// Positions in reportColumns(), counted from 0: Group is 2, CostTotal is 7 and Expiry is 9. A
// column added or moved in one must be added or moved in the other, or the totals land in the
// wrong cells.
enum ReportColumn { Barcode, Name, Group, Stock, Critical, Cost, Price, CostTotal, SaleTotal, Expiry };

grid::Columns reportColumns()
{
    using grid::Column;
    using grid::ValueKind;
    // The captions also fill the gruplama box, in this order. The two total columns get their
    // values from fillCosts().
    return {Column(QStringLiteral("barkod"), QStringLiteral("Barkodu"), ValueKind::Text, 120),
            Column(QStringLiteral("urun"), QStringLiteral("Ürün adı"), ValueKind::Text, 220),
            Column(QStringLiteral("grub"), QStringLiteral("Grubu"), ValueKind::Text, 120),
            Column(QStringLiteral("stok"), QStringLiteral("Mevcut stok"), ValueKind::Quantity, 105),
            Column(QStringLiteral("kritikstok"), QStringLiteral("Kritik stok"), ValueKind::Quantity, 95),
            Column(QStringLiteral("gelis"), QStringLiteral("ALIŞ FİYATI"), ValueKind::Money, 100).formatted(kPriceFormat),
            Column(QStringLiteral("satis"), QStringLiteral("SATIŞ FİYATI"), ValueKind::Money, 110).formatted(kPriceFormat),
            Column(QStringLiteral("gelistoplami"), QStringLiteral("ALIŞ MALİYETİ"), ValueKind::Money, 120)
                .formatted(kPriceFormat),
            Column(QStringLiteral("satistoplami"), QStringLiteral("SATIŞ TOPLAMI"), ValueKind::Money, 120)
                .formatted(kPriceFormat),
            Column(QStringLiteral("sontarih"), QStringLiteral("SON KUL. TARİHİ"), ValueKind::Date, 130)};
}

// Keeps a missing cell apart from a real zero. T has to match what the cell holds:
// QVariant::value() gives a default-made T when it cannot convert, which would pass for a genuine
// value.
template <typename T>
std::optional<T> held(const grid::GridModel &model, int row, int column)
{
    if (model.isMissing(row, column))
        return std::nullopt;
    return model.value(row, column).value<T>();
}

}  // namespace

kritikstokraporu::kritikstokraporu(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , TDBGrid1(new grid::ui::ListGrid(QStringLiteral("kritikstokraporu.TDBGrid1"), reportColumns(), this))
    , stokturu(new QComboBox(this))
    , gruplama(new QComboBox(this))
    , tarih1(new QDateEdit(this))
    , Tarih2(new QDateEdit(this))
{
    setObjectName(QStringLiteral("kritikstokraporu"));
    setWindowTitle(QStringLiteral("KRİTİK STOK RAPORU"));
    // Closing the window deletes it, so a reference from open() or openWith() must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("page"));
    resize(1000, 700);
    TDBGrid1->setTitle(QStringLiteral("KRİTİK STOK RAPORU"));
    // Empty until the costs are calculated.
    TDBGrid1->setFooterVisible(true);
    stokturu->setObjectName(QStringLiteral("stokturu"));
    // The position of a name is cast to stockreports::Selection and back, so the names must come
    // in the order of the enum values.
    stokturu->addItems(stockreports::selectionNames());
    gruplama->setObjectName(QStringLiteral("gruplama"));
    // The prompt takes index 0, which puts each column's caption one place after its column
    // number.
    gruplama->addItem(kGroupingPrompt);
    for (const grid::Column &column : TDBGrid1->model()->columns())
        gruplama->addItem(column.caption);
    for (QDateEdit *picker : {tarih1, Tarih2}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(kDateFormat);
        picker->setDate(QDate::currentDate());
    }
    tarih1->setObjectName(QStringLiteral("tarih1"));
    Tarih2->setObjectName(QStringLiteral("Tarih2"));

    auto *frame = new QGroupBox(QStringLiteral("STOK RAPORU"), this);
    frame->setObjectName(QStringLiteral("stokraporu"));
    auto *choices = new QHBoxLayout;
    choices->addWidget(stokturu);
    choices->addWidget(gruplama);
    choices->addStretch(1);
    choices->addWidget(tarih1);
    choices->addWidget(new QLabel(QStringLiteral("-"), this));
    choices->addWidget(Tarih2);
    auto *inFrame = new QVBoxLayout(frame);
    inFrame->addLayout(choices);
    // In its frame before a column takes its choices: a list moved later
    // has the filter box inside the choice box styled as the choice box.
    inFrame->addWidget(TDBGrid1, 1);

    // The group names are read from the database right below, so the connection has to be open by
    // now.
    connection::EnsureOpen();
    // The box is made by the grid, so grubu has no value before this line. Its choices start with
    // a single space, followed by the group names.
    grubu = TDBGrid1->setFilterChoices(Group, QStringList{QStringLiteral(" ")}
                                                  + products::groups::names(connection::Db()));
    grubu->setObjectName(QStringLiteral("grubu"));

    const auto button = [this](const QString &name, const QString &caption) {
        CandyButton *made = namedwidgets::touchButton(name, caption, this);
        made->setMinimumSize(130, 46);
        return made;
    };
    CandyButton *costs = button(QStringLiteral("maliyethesapla"), QStringLiteral("MALİYET HESAPLA"));
    CandyButton *print = button(QStringLiteral("yazdir"), QStringLiteral("YAZDIR"));
    CandyButton *excel = button(QStringLiteral("excelekaydet"), QStringLiteral("EXCEL'E KAYDET"));
    CandyButton *html = button(QStringLiteral("htmlkaydet"), QStringLiteral("HTML  KAYDET"));
    CandyButton *word = button(QStringLiteral("wordkaydet"), QStringLiteral("WORD 'A KAYDET"));
    CandyButton *close = button(QStringLiteral("kapat"), QStringLiteral("KAPAT"));
    // The close button is left out, so it is not passed to enableWithEveryRow() below and can be
    // used whatever the list holds.
    m_listCommands = {costs, print, excel, html, word};

    auto *commands = new QHBoxLayout;
    for (CandyButton *command : m_listCommands)
        commands->addWidget(command);
    commands->addStretch(1);
    commands->addWidget(close);
    inFrame->addLayout(commands);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(10, 8, 10, 10);
    root->addWidget(frame);

    for (CandyButton *command : m_listCommands)
        TDBGrid1->enableWithEveryRow(command);
    // QComboBox::activated comes from the user's choice and not from setCurrentIndex(), so
    // select() can set the box without calling itself again. Choosing the entry already shown also
    // fires it, which reloads the list.
    connect(stokturu, &QComboBox::activated, this,
            [this](int index) { select(static_cast<stockreports::Selection>(index)); });
    connect(gruplama, &QComboBox::activated, this, [this](int index) {
        // Takes off the place used by the prompt: index 3, the group caption, sorts by column 2.
        // Choosing the prompt itself leaves the present order alone.
        if (index > 0)
            TDBGrid1->rows()->sortBy(index - 1, Qt::AscendingOrder);
    });
    connect(costs, &CandyButton::clicked, this, &kritikstokraporu::calculateCosts);
    connect(print, &CandyButton::clicked, TDBGrid1, &grid::ui::ListGrid::showPrintPreview);
    connect(excel, &CandyButton::clicked, this, [this] {
        tellExported(TDBGrid1->exportTo(QDir(platform::desktopFolder()).filePath(QStringLiteral(" Stok LİSTESİ.xls"))),
                     QStringLiteral("  "), QStringLiteral(" Stok  raporu  MASAÜSTÜNE başarıyla aktarılmıştır."), false);
    });
    // The root of drive C: and the program's own folder are the program folder here.
    connect(word, &CandyButton::clicked, this, [this] {
        tellExported(TDBGrid1->exportToProgramFolder(QStringLiteral("Kritik stok.doc")), QStringLiteral("ZELTO YAZILIM"),
                     QStringLiteral("Kritik stok c:\\ sürücüsüne başarıyla aktarılmıştır."), false);
    });
    connect(html, &CandyButton::clicked, this, [this] {
        // The title and message stay empty because a successful export with open set to true shows
        // the file instead of a message.
        tellExported(TDBGrid1->exportToProgramFolder(QStringLiteral("Kritik stok.html")), QString(), QString(), true);
    });
    connect(close, &CandyButton::clicked, this, &QWidget::close);

    // Starts the first load, last of all because it uses the grid, the selection box and both date
    // pickers.
    select(stockreports::Selection::All);
}

kritikstokraporu &kritikstokraporu::open()
{
    return *screens::show<kritikstokraporu>();
}

kritikstokraporu &kritikstokraporu::openWith(stockreports::Selection selection)
{
    kritikstokraporu &screen = open();
    // A newly built screen has already started loading all products in its constructor; this
    // starts a second load for the selection asked for.
    screen.select(selection);
    return screen;
}

void kritikstokraporu::select(stockreports::Selection selection)
{
    stokturu->setCurrentIndex(static_cast<int>(selection));
    const QDate today = QDate::currentDate();
    // The other selections leave the dates in the pickers as they are.
    if (selection == stockreports::Selection::Expired) {
        tarih1->setDate(stockreports::expiredFrom());
        Tarih2->setDate(stockreports::expiredTo(today));
    }
    QVariantList values;
    // Fills values as well as returning the text, so it must run before both are handed to the
    // load.
    const QString sql = stockreports::selectionSql(selection, today, &values);
    connection::EnsureOpen();
    // The load runs in the background, so callers cannot count on the new rows being there when
    // select() returns.
    TDBGrid1->model()->loadInBackground(connection::Db(), sql, values);
}

void kritikstokraporu::fillCosts()
{
    grid::GridModel *model = TDBGrid1->model();
    // These are row numbers of the model, not positions on the screen, and filtered-out rows are
    // absent, so the totals cover just what is listed.
    const std::vector<int> &shown = TDBGrid1->rows()->shownRows();
    QList<stockreports::CostRow> rows;
    rows.reserve(qsizetype(shown.size()));
    for (int row : shown)
        rows.append({held<Quantity>(*model, row, Stock), held<Money>(*model, row, Cost), held<Money>(*model, row, Price)});
    const stockreports::CostTotals totals = stockreports::costTotals(rows);
    for (size_t i = 0; i < shown.size(); ++i) {
        const stockreports::CostLine &line = totals.lines.at(qsizetype(i));
        // A line without a cost writes nothing, so the cell keeps what it had instead of showing a
        // zero. The sale cell follows the same rule.
        if (line.cost)
            model->setValue(shown[i], CostTotal, QVariant::fromValue(*line.cost));
        if (line.sale)
            model->setValue(shown[i], SaleTotal, QVariant::fromValue(*line.sale));
    }
    const stockreports::CostFooters footers = stockreports::costFooters(totals);
    grid::GridProxy *proxy = TDBGrid1->rows();
    // The footers are plain texts that describe the rows shown at the moment of the calculation.
    proxy->setFooterText(Barcode, footers.barcode);
    proxy->setFooterText(Name, footers.name);
    proxy->setFooterText(Stock, footers.stock);
    proxy->setFooterText(CostTotal, footers.cost);
    proxy->setFooterText(SaleTotal, footers.sale);
}

void kritikstokraporu::calculateCosts()
{
    setCursor(Qt::WaitCursor);
    // Runs before the preview so that the totals are in the cells and footers when it opens; the
    // print button opens the same preview without calculating. The cursor is reset in between, so
    // the wait cursor does not stay on during the preview.
    fillCosts();
    unsetCursor();
    TDBGrid1->showPrintPreview();
}

void kritikstokraporu::tellExported(const spreadsheet::WriteResult &written, const QString &title,
                                    const QString &message, bool open)
{
    // A failed export shows its own error under a fixed title and ends here, so no file is opened
    // and no success is reported.
    if (!written.ok) {
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("UYARI"), written.error);
        return;
    }
    // fromLocalFile() builds a proper file URL from the path; parsed as a plain URL, a drive
    // letter would be taken for the scheme.
    if (open)
        QDesktopServices::openUrl(QUrl::fromLocalFile(written.path));
    else
        msgbox::show(this, QMessageBox::Information, title,
                     platform::exportMessage(message, written.path));
}
