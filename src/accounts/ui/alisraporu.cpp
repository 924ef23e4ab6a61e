/*
 * Shows saved purchase lines in a window and lets the user narrow, total, print and export them. A
 * change in a filter box starts a short timer. When it fires, query() turns the boxes into a
 * filter and loads the list in the background; totals, printouts and the export then read the
 * lines in the order the list shows them. When opened for one invoice, a second timer puts its
 * number into the filter and fills the preview. reverseAndEdit() can then take that invoice back,
 * pass its lines to the purchase screen, and keep this window hidden until that screen is hidden.
 */
#include "accounts/ui/alisraporu.h"

#include "accounts/suppliers.h"
#include "accounts/ui/alisyeni.h"
#include "accounts/ui/textprint.h"
#include "accounts/ui/toptancihesabi.h"
#include "core/ui/elidedbox.h"
#include "core/db/connection.h"
#include "core/readfailure.h"
#include "core/db/database.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "core/ui/warning.h"
#include "platform/programfolder.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "platform/turkishtext.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <tuple>

namespace {

namespace purchases = accounts::purchases;

using namespace accounts::purchases;  // the list's columns

constexpr int kRequeryDelayMs = 250;   // one query for a burst of typing
constexpr int kHandOverDelayMs = 1000;  // the invoice follows the list
const QString kChooseSupplier = QStringLiteral("TEDARİKCİ SEÇİN");
const QString kExportName = QStringLiteral("ALIŞ RAPORU.xls");
const QString kExported = QStringLiteral("Alış raporu masaüstüne aktarıldı: ");

// The limit of 50 characters holds for text set from code as well as for typing, since QLineEdit
// cuts both.
QLineEdit *filterBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(50);
    return box;
}

// The box is editable so that a name missing from the list can still be typed, and NoInsert keeps
// Enter from adding that text as a new entry. The width is taken from ten characters rather than
// from the longest entry, so a long supplier name does not widen the window.
QComboBox *choiceBox(const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(10);
    return box;
}

// Shows a result the user may select and copy but not change; the text is set by the methods that
// compute it.
QLineEdit *shownBox(const QString &name, QWidget *parent)
{
    auto *box = new ElidedBox(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

}  // namespace

// The widgets are made in the initialiser list because the header declares them as const pointers.
// All have this window as parent, so Qt frees them with it. The body then follows a fixed order:
// build the layout, fill the choice boxes, connect the filters, and only then run the first query.
alisraporu::alisraporu(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , urundenara(filterBox(QStringLiteral("urundenara"), this))
    , faturano(filterBox(QStringLiteral("faturano"), this))
    , satisiyapan(choiceBox(QStringLiteral("satisiyapan"), this))
    , fisnodanara(filterBox(QStringLiteral("fisnodanara"), this))
    , model_txt(choiceBox(QStringLiteral("model_txt"), this))
    , Tarih1(namedwidgets::dateBox(QStringLiteral("Tarih1"), this))
    , Tarih2(namedwidgets::dateBox(QStringLiteral("Tarih2"), this))
    , ListView1(new grid::ui::ListGrid(QStringLiteral("alisraporu.ListView1"), purchases::reportColumns(), this))
    , toplamstok(shownBox(QStringLiteral("toplamstok"), this))
    , toplammaliyet(shownBox(QStringLiteral("toplammaliyet"), this))
    , alisframe(new QGroupBox(QStringLiteral("ALIŞ ÖNİZLEME"), this))
    , faturatarihi(shownBox(QStringLiteral("faturatarihi"), this))
    , alanmusterino(shownBox(QStringLiteral("alanmusterino"), this))
    , alanmusteri(shownBox(QStringLiteral("alanmusteri"), this))
    , toplam1(new QLabel(this))
    , satisekrani1(new QTableWidget(0, 10, this))
    , vkCommand4(namedwidgets::button(QStringLiteral("vkCommand4"), QStringLiteral("ALIŞ SİL VE DÜZENLE"), this))
    , Timer1(new QTimer(this))
    , m_requery(new QTimer(this))
{
    setObjectName(QStringLiteral("alisraporu"));
    setWindowTitle(QStringLiteral("ALIŞ RAPORU"));
    // close() therefore destroys the window, while hide() keeps it with its state. showAs() and
    // reverseAndEdit() rely on that difference: both hide a window that is still needed.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("supplier"));
    resize(screenfit::bounded({1180, 700}));
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setTitle(windowTitle());
    // Hidden from view only: listedLines() still reads the supplier code from the model, so the
    // spreadsheet export carries it.
    ListView1->setColumnHidden(SupplierCodeColumn, true);
    // The table has the keyboard focus while the user walks through the list, so Esc would reach
    // it first; eventFilter() catches the key there.
    ListView1->view()->installEventFilter(this);
    toplam1->setObjectName(QStringLiteral("toplam1"));
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(kHandOverDelayMs);
    // Timer1 is started by openInvoice() alone, so a window opened through openList() never takes
    // over an invoice by itself.
    connect(Timer1, &QTimer::timeout, this, &alisraporu::takeOverInvoice);
    m_requery->setSingleShot(true);
    m_requery->setInterval(kRequeryDelayMs);
    connect(m_requery, &QTimer::timeout, this, &alisraporu::query);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->addWidget(buildFilters());
    auto *middle = new QHBoxLayout;
    middle->addWidget(ListView1, 5);
    middle->addWidget(buildPreview(), 3);
    root->addLayout(middle, 1);
    auto *totals = new QHBoxLayout;
    totals->addWidget(toplamstok, 1);
    totals->addWidget(toplammaliyet, 1);
    root->addLayout(totals);
    root->addWidget(buildCommands());

    // Filled before the filters are connected, so putting entries into the boxes does not start a
    // query of its own.
    fillChoices();
    // Each change restarts the single-shot timer. Letters typed at 0, 100 and 200 ms give one
    // query at 450 ms, not three. The empty qOverload picks the start() without an argument, so
    // the signal's text is dropped and the interval set above stays in force.
    for (QLineEdit *box : {urundenara, faturano, fisnodanara})
        connect(box, &QLineEdit::textChanged, m_requery, qOverload<>(&QTimer::start));
    for (QComboBox *box : {satisiyapan, model_txt})
        connect(box, &QComboBox::currentTextChanged, m_requery, qOverload<>(&QTimer::start));
    for (QDateEdit *box : {Tarih1, Tarih2})
        connect(box, &QDateEdit::dateChanged, m_requery, qOverload<>(&QTimer::start));
    // Preview and reversal belong to one invoice, so they stay out of sight until openInvoice()
    // shows them. The button is hidden by itself as well as through its frame, so both have to be
    // shown again.
    alisframe->hide();
    vkCommand4->hide();
    // Called directly, so the list starts loading without waiting for the timer.
    query();
}

// Hides what openInvoice() shows and uses a non-modal window, so the user can go on working in
// other screens beside the list.
alisraporu &alisraporu::openList()
{
    alisraporu &report = screens::get<alisraporu>();
    report.alisframe->hide();
    report.vkCommand4->hide();
    report.showAs(Qt::NonModal);
    return report;
}

// The link is stored before Timer1 starts, because takeOverInvoice() does nothing without it.
// Setting the dates and the supplier starts the 250 ms requery, so the list of that supplier loads
// first; at 1000 ms the invoice number joins the filter and the preview is filled. The supplier's
// name need not be in the list, as the box is editable.
alisraporu &alisraporu::openInvoice(const accounts::suppliers::InvoiceLink &invoice, const QString &supplierName)
{
    alisraporu &report = screens::get<alisraporu>();
    report.m_invoice = invoice;
    report.Tarih1->setDate(QDate::currentDate().addDays(-720));
    report.Tarih2->setDate(invoice.day);
    report.satisiyapan->setCurrentText(supplierName);
    report.alisframe->show();
    report.vkCommand4->show();
    report.Timer1->start();
    report.showAs(Qt::ApplicationModal);
    return report;
}

// A window takes a new modality only when it is shown: changed while it is
// visible, it would still count as modal once hidden and block every other
// window of the program.
void alisraporu::showAs(Qt::WindowModality modality)
{
    if (isVisible() && windowModality() != modality)
        hide();
    setWindowModality(modality);
    show();
    raise();
    activateWindow();
}

// Each filter takes two grid columns: its box and its clear button, with the caption above
// spanning both. Five filters fill columns 0 to 9, so the two dates land in columns 10 and 11. A
// filter added to the list moves the dates along by itself.
QWidget *alisraporu::buildFilters()
{
    auto *frame = new QWidget(this);
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);
    const QList<std::tuple<QString, QWidget *, QString>> filters{
        {QStringLiteral("Ürün"), urundenara, QStringLiteral("Image3")},
        {QStringLiteral("Fatura no"), faturano, QStringLiteral("Image1")},
        {QStringLiteral("Tedarikci"), satisiyapan, QStringLiteral("Image4")},
        {QStringLiteral("Barkod"), fisnodanara, QStringLiteral("hizlisil")},
        {QStringLiteral("Grubu"), model_txt, QStringLiteral("Image2")}};
    int column = 0;
    for (const auto &[caption, box, clearName] : filters) {
        grid->addWidget(new QLabel(caption, frame), 0, column, 1, 2);
        grid->addWidget(box, 1, column);
        auto *clear = new QToolButton(frame);
        clear->setObjectName(clearName);
        clear->setText(QStringLiteral("X"));
        // The list holds plain widgets, so the kind of box is found out at the click. The lambda
        // copies the pointer, because the list of tuples is gone once this method returns.
        // Clearing emits the box's own change signal, and that starts the requery; nothing has to
        // be asked for here.
        connect(clear, &QToolButton::clicked, box, [box] {
            if (auto *line = qobject_cast<QLineEdit *>(box))
                line->clear();
            else if (auto *choice = qobject_cast<QComboBox *>(box))
                choice->setCurrentText(QString());
        });
        grid->addWidget(clear, 1, column + 1);
        grid->setColumnStretch(column, 1);
        column += 2;
    }
    grid->addWidget(new QLabel(QStringLiteral("İLK TARİH"), frame), 0, column);
    grid->addWidget(Tarih1, 1, column);
    grid->addWidget(new QLabel(QStringLiteral("SON TARİH"), frame), 0, column + 1);
    grid->addWidget(Tarih2, 1, column + 1);
    return frame;
}

// The frame and its boxes already exist as members; this only arranges them. Adding a widget to
// the frame's layout makes the frame its parent, so hiding alisframe takes the table, the boxes
// and both buttons with it.
QWidget *alisraporu::buildPreview()
{
    alisframe->setObjectName(QStringLiteral("alisframe"));
    auto *layout = new QVBoxLayout(alisframe);
    auto *header = new QGridLayout;
    header->addWidget(new QLabel(QStringLiteral("FATURA TARİHİ"), alisframe), 0, 0);
    header->addWidget(faturatarihi, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("FİRMA KODU"), alisframe), 1, 0);
    header->addWidget(alanmusterino, 1, 1);
    header->addWidget(new QLabel(QStringLiteral("FİRMA ADI"), alisframe), 2, 0);
    header->addWidget(alanmusteri, 2, 1);
    layout->addLayout(header);
    satisekrani1->setObjectName(QStringLiteral("satisekrani1"));
    satisekrani1->setHorizontalHeaderLabels({QString(), QStringLiteral("BARKOD"), QStringLiteral("ÜRÜN ADI"),
                                             QStringLiteral("ADET"), QStringLiteral("FİYAT"), QStringLiteral("TOPLAM"),
                                             QStringLiteral("tarih"), QStringLiteral("toptanciadi"),
                                             QStringLiteral("toptancikodu"), QStringLiteral("GRUP")});
    satisekrani1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    satisekrani1->verticalHeader()->hide();
    // One width for each of the table's ten columns, in the order of the headings; a width of 0
    // hides the column. That hides tarih, toptanciadi and toptancikodu, though previewInvoice()
    // still writes their cells.
    const QList<int> widths{12, 95, 130, 50, 65, 75, 0, 0, 0, 70};
    for (int column = 0; column < widths.size(); ++column) {
        satisekrani1->setColumnWidth(column, widths[column]);
        satisekrani1->setColumnHidden(column, widths[column] == 0);
    }
    layout->addWidget(satisekrani1, 1);
    auto *total = new QHBoxLayout;
    total->addStretch(1);
    total->addWidget(new QLabel(QStringLiteral("TOPLAM"), alisframe));
    total->addWidget(toplam1);
    layout->addLayout(total);
    QPushButton *show = namedwidgets::button(QStringLiteral("Command2"), QStringLiteral("FATURAYI GÖSTER"), alisframe);
    connect(show, &QPushButton::clicked, this, &alisraporu::previewInvoice);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(show);
    buttons->addWidget(vkCommand4);
    layout->addLayout(buttons);
    connect(vkCommand4, &QPushButton::clicked, this, &alisraporu::reverseAndEdit);
    return alisframe;
}

// The helper lambda makes, connects and places one button. It captures the local row and layout by
// reference, which holds because it is not used after this method; the handlers that stay
// connected capture only this window, which is also the receiver of the connection.
QWidget *alisraporu::buildCommands()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto add = [&](const QString &name, const QString &caption, auto handler) {
        QPushButton *button = namedwidgets::button(name, caption, row);
        connect(button, &QPushButton::clicked, this, handler);
        layout->addWidget(button);
        return button;
    };
    add(QStringLiteral("Command1"), QStringLiteral("HESAPLA"), [this] { computeTotals(); });
    // The export and the prints take the list's rows: they wait for all of them.
    for (QPushButton *wholeList :
         {add(QStringLiteral("vkCommand1"), QStringLiteral("EXCEL E AKTAR"), [this] { exportList(); }),
          add(QStringLiteral("vkCommand2"), QStringLiteral("FİŞ YAZICI YAZDIR"),
              [this] { printList(purchases::PrintLayout::Receipt); }),
          add(QStringLiteral("vkCommand3"), QStringLiteral("A4 YAZDIR"),
              [this] { printList(purchases::PrintLayout::A4); })})
        ListView1->enableWithEveryRow(wholeList);
    layout->addStretch(1);
    add(QStringLiteral("cmdClose"), QStringLiteral("&KAPAT"), [this] { close(); });
    return row;
}

// Signals stay blocked during the fill, so neither box can start a query by receiving entries,
// even if this runs while the filters are connected. The two reads are independent: a failed
// supplier read leaves that box without entries and the groups are still loaded.
void alisraporu::fillChoices()
{
    connection::EnsureOpen();
    const QSqlDatabase database = connection::Db();
    satisiyapan->blockSignals(true);
    model_txt->blockSignals(true);
    const std::optional<QList<accounts::suppliers::Supplier>> suppliers =
        accounts::suppliers::allSuppliers(database);
    // An absent value means the read failed. Then, as with no suppliers at all, the box gets no
    // entries, but a name can still be typed.
    if (suppliers && !suppliers->isEmpty()) {
        satisiyapan->addItems({QString(), kChooseSupplier});
        for (const accounts::suppliers::Supplier &supplier : *suppliers)
            satisiyapan->addItem(supplier.firma);
    }
    for (QComboBox *box : {satisiyapan, model_txt})
        screenfit::keepChoiceWithinRoom(box);
    // The blank entry goes first, so the user can pick "no group" again. If the group query fails,
    // it is the only entry.
    model_txt->addItem(QString());
    QSqlQuery groups(database);
    if (db::exec(groups, QStringLiteral("SELECT grubu FROM grub ORDER BY no")))
        while (groups.next())
            model_txt->addItem(groups.value(0).toString());
    // Adding the first entry to an empty combo box can make it current, so both texts are set
    // blank before the signals are let through again.
    satisiyapan->setCurrentText(QString());
    model_txt->setCurrentText(QString());
    satisiyapan->blockSignals(false);
    model_txt->blockSignals(false);
}

// The values are matched to the filter's fields by position, so their order here must follow the
// order of the fields in ReportFilter.
purchases::ReportFilter alisraporu::filter() const
{
    return {urundenara->text(), faturano->text(),   satisiyapan->currentText(), fisnodanara->text(),
            model_txt->currentText(), Tarih1->date(), Tarih2->date()};
}

// Stopping the timer first keeps a pending change from repeating the load just started. Statement
// and values come from one snapshot of the boxes, so they belong together. The call returns before
// the rows have arrived; for that reason the export and print buttons are enabled through the list
// and not here.
void alisraporu::query()
{
    m_requery->stop();
    connection::EnsureOpen();
    const purchases::ReportFilter chosen = filter();
    ListView1->model()->loadInBackground(connection::Db(), purchases::reportSql(chosen),
                                         purchases::reportValues(chosen));
}

// Goes by the rows as shown and asks sourceRow() for the matching model row, so exports and
// printouts keep the order on screen. If the first shown row is row 7 of the model, row 7 comes
// first in the result. The view must not be read as if both numberings were the same.
QList<purchases::ReportLine> alisraporu::listedLines() const
{
    const grid::GridModel &model = *ListView1->model();
    QList<purchases::ReportLine> lines;
    for (int shown = 0; shown < ListView1->rows()->rowCount(); ++shown) {
        const int row = ListView1->rows()->sourceRow(shown);
        lines.append({model.value(row, DateColumn).toDate(), model.text(row, BarcodeColumn),
                      model.text(row, NameColumn), model.text(row, GroupColumn), model.quantity(row, ReceivedColumn),
                      model.money(row, CostColumn), model.money(row, TotalColumn), model.text(row, SupplierColumn),
                      model.text(row, SupplierCodeColumn), model.text(row, InvoiceColumn)});
    }
    return lines;
}

// Adds up the listed lines from scratch at each call, so the totals always fit the rows present at
// that moment. Both boxes are rewritten as a side effect, which the export and the printout make
// use of; an empty list gives the totals of no lines.
purchases::ReportTotals alisraporu::computeTotals()
{
    purchases::ReportTotals totals;
    for (const purchases::ReportLine &line : listedLines()) {
        ++totals.count;
        totals.quantity = totals.quantity + purchases::Figure::fromQuantity(line.received);
        totals.money = totals.money + purchases::Figure::fromMoney(line.total);
    }
    toplamstok->setText(purchases::stockTotalText(totals));
    toplammaliyet->setText(purchases::costTotalText(totals));
    return totals;
}

void alisraporu::exportList()
{
    // Must come first: the last row of the sheet takes its text from toplammaliyet, which would
    // otherwise show the figure of an earlier list.
    computeTotals();
    spreadsheet::Table table;
    table.title = QStringLiteral("ListView1");
    // The headings come from the model's columns while the cells below are listed by hand, so a
    // new or moved column must be changed in both places to keep headings and cells together.
    for (const grid::Column &column : ListView1->model()->columns())
        table.header << column.caption;
    for (const purchases::ReportLine &line : listedLines())
        table.rows.append(spreadsheet::Row{line.day, line.barcode, line.name, line.group,
                                           QVariant::fromValue(line.received), QVariant::fromValue(line.unitCost),
                                           QVariant::fromValue(line.total), line.supplierName, line.supplierCode,
                                           line.invoice});
    // An empty row sets the total apart from the purchase lines.
    table.rows.append(spreadsheet::Row());
    table.rows.append(spreadsheet::Row{toplammaliyet->text()});
    const spreadsheet::WriteResult written =
        spreadsheet::writeTable(QDir(platform::desktopFolder()).filePath(kExportName), table);
    // A failed write ends here, so no attempt is made to open a file that was not written.
    if (!written.ok) {
        modulegeneral::ShowWarning(written.error, this);
        return;
    }
    // When the system opens the sheet, that is answer enough. The message with the path appears
    // only if no program could be started for it, so the user still learns where the file is.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(written.path)))
        msgbox::show(this, QMessageBox::Information, QStringLiteral("  "),
                     platform::exportMessage(kExported + written.path, written.path));
}

QString alisraporu::printout(purchases::PrintLayout layout)
{
    // Computed before the text is put together, so the printed totals and the boxes on screen come
    // from the same lines.
    const purchases::ReportTotals totals = computeTotals();
    return purchases::reportPrintout(layout, satisiyapan->currentText(), listedLines(), totals);
}

void alisraporu::printList(purchases::PrintLayout layout)
{
    // The totals are recomputed even with nothing to print, so the boxes do not keep the figures
    // of an earlier list beside an empty one.
    if (ListView1->rows()->rowCount() == 0) {
        computeTotals();
        msgbox::show(this, QMessageBox::NoIcon, QString(), purchases::kEmptyListNotPrinted);
        return;
    }
    textprint::printText(printout(layout), windowTitle(), this, layout == purchases::PrintLayout::A4 ? 12 : 10);
}

void alisraporu::previewInvoice()
{
    if (faturano->text().isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, QString(), purchases::kEnterInvoiceNumber);
        return;
    }
    connection::EnsureOpen();
    QString error;
    // The supplier's code goes along when the window was opened for an invoice, because two
    // suppliers may use the same number. An absent result means the read failed, and the reason is
    // then in error; an empty list is a successful read.
    const std::optional<QList<purchases::PreviewLine>> lines = purchases::previewLines(
        connection::Db(), faturano->text().trimmed(), m_invoice ? m_invoice->supplierCode : QString(), &error);
    m_preview = lines.value_or(QList<purchases::PreviewLine>());
    // Dropping all rows deletes the cells of the previous preview, so a failed read does not leave
    // another invoice's lines on screen.
    satisekrani1->setRowCount(0);
    if (!lines) {
        toplam1->clear();
        modulegeneral::ShowWarning(core::ReadFailure::of(error).sentence(), this);
        return;
    }
    // One blank row follows the lines: an invoice of 3 lines gives 4 table rows.
    satisekrani1->setRowCount(m_preview.size() + 1);
    for (int row = 0; row < m_preview.size(); ++row) {
        const purchases::PreviewLine &line = m_preview[row];
        const QStringList cells{QString(), line.barcode, line.name, line.quantity.plainText(), line.price.plainText(),
                                line.total.plainText(), trtext::formatDate(line.day), line.supplierName,
                                line.supplierCode, line.group};
        for (int column = 0; column < cells.size(); ++column)
            satisekrani1->setItem(row, column, new QTableWidgetItem(cells[column]));
        // Supplier and day are kept per line, so every pass overwrites the three boxes and the
        // last line's values remain.
        alanmusterino->setText(line.supplierCode);
        alanmusteri->setText(line.supplierName);
        faturatarihi->setText(trtext::formatDate(line.day));
    }
    toplam1->setText(purchases::previewTotal(m_preview).text());
}

void alisraporu::takeOverInvoice()
{
    if (!m_invoice)
        return;
    // The supplier list goes with the card: a modal list would otherwise
    // stand in front of the invoice screen after the reversal.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<toptancihesabi *>(window))
            window->hide();
    }
    // The number must be in the box before the two calls, as both read it from there. The change
    // also starts the requery timer, which query() stops again, so the list is loaded once.
    faturano->setText(m_invoice->number);
    query();
    previewInvoice();
}

void alisraporu::reverseAndEdit()
{
    // The reversed invoice comes back on the purchase screen to be edited:
    // who may not open that screen reverses nothing.
    if (!m_invoice || !screens::permitted<alisyeni>(this))
        return;
    // Asked before the database is touched; a refusal here leaves the invoice and both screens as
    // they were.
    if (!msgbox::ask(this, QMessageBox::Warning, QString(), purchases::kReverseQuestion))
        return;
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    purchases::Reversal reversal;
    // The supplier comes from the link and the number from the box, so the number standing in
    // faturano decides which invoice is reversed. What was taken back is returned in reversal and
    // is needed below to fill the purchase screen.
    const core::Result outcome =
        purchases::reverseInvoice(database, m_invoice->supplierCode, faturano->text(), &reversal);
    // Unless the reversal is done, the purchase screen is not opened or cleared, and an invoice
    // being entered there is kept.
    if (!modulegeneral::WarnUnlessDone(outcome, this))
        return;
    alisyeni &invoice = *alisyeni::open(this);
    // The reset has to precede the fields, since it would wipe them. The mode's number is used as
    // the index in stokyenile. The lines go last and are only queued: the purchase screen takes
    // them in when its own timer fires.
    invoice.ResetInvoice();
    invoice.stokyenile->setCurrentIndex(int(reversal.mode));
    invoice.firmarakam->setText(reversal.supplierCode);
    invoice.toptancisec->setText(reversal.supplierName);
    invoice.faturano->setText(reversal.number);
    invoice.takeIncomingLines(reversal.lines);
    // This report goes once the invoice screen is put away. It is hidden
    // while still modal, so it stops blocking the invoice screen.
    m_invoiceScreen = &invoice;
    // From now on eventFilter() waits for the purchase screen's Hide event. The report is hidden
    // and not closed, because closing would delete it.
    invoice.installEventFilter(this);
    hide();
    setWindowModality(Qt::NonModal);
    invoice.raise();
    invoice.activateWindow();
}

bool alisraporu::event(QEvent *event)
{
    // A message box or an opened drop-down list also deactivates the window, so both are ruled out
    // before this counts as leaving. A window opened for an invoice keeps its filters, which name
    // that invoice. The two changes below reload the list through the usual signals, and only if
    // they change something.
    if (event->type() == QEvent::WindowDeactivate && isVisible() && !QApplication::activeModalWidget()
        && !QApplication::activePopupWidget() && !m_invoice) {
        // Leaving the list for another screen: today's purchases are the
        // ones to look at when it comes back.
        fisnodanara->clear();
        Tarih2->setDate(QDate::currentDate());
    }
    return QWidget::event(event);
}

bool alisraporu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_invoiceScreen && event->type() == QEvent::Hide) {
        // The filter and the pointer are dropped before close(), so a later Hide of that screen
        // cannot close this window a second time. The event is then passed on, as the purchase
        // screen itself still has to handle it.
        m_invoiceScreen->removeEventFilter(this);
        m_invoiceScreen = nullptr;
        close();
    }
    if (watched == ListView1->view() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // The deletion that follows close() waits for the event loop, so the rest of this call
        // still runs on a living object. Returning true keeps the table from handling Esc as well.
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
