/*
 * Lists the products of the chosen group with their stock values, and prints the list or writes it
 * to a spreadsheet. fill reads the list into m_list, the grid and the totals line; print and
 * exportSheet work from that last fill. A change of grub or eksi therefore shows only after fill
 * runs again. A failed read empties m_list and hands the grid the error, so figures of an earlier
 * read are not put out as current.
 */
#include "products/ui/stoklistesi.h"

#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/look.h"
#include "core/ui/readstate.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "platform/programfolder.h"
#include "platform/report/plaintext.h"
#include "platform/report/ui/queueprint.h"
#include "platform/spreadsheet/spreadsheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace stockreports = products::stockreports;

namespace {

// Paper widths in millimetres; print picks one by the form asked for.
constexpr double kA4WidthMm = 210.0;
constexpr double kReceiptWidthMm = 80.0;
const QString kPriceFormat = QStringLiteral("###,###,##0.00");
const QString kSheetFile = QStringLiteral("STOK LİSTESİ.xls");

// Values meet columns by position: fill builds each row in this same order. Adding or moving a
// column here means changing the row in fill, kNameColumn and the hidden column 0 as well.
grid::Columns listColumns()
{
    using grid::Column;
    using grid::ValueKind;
    return {Column(QStringLiteral("no"), QStringLiteral("NO"), ValueKind::Number, 0),
            Column(QStringLiteral("barkod"), QStringLiteral("BARKOD"), ValueKind::Text, 105),
            Column(QStringLiteral("urun"), QStringLiteral("ÜRÜN ADI"), ValueKind::Text, 150),
            Column(QStringLiteral("stok"), QStringLiteral("MEVCUT STOK"), ValueKind::Quantity, 115),
            Column(QStringLiteral("gelis"), QStringLiteral("ALIŞ FİYATI"), ValueKind::Money, 95).formatted(kPriceFormat),
            Column(QStringLiteral("satis"), QStringLiteral("SATIŞ FİYATI"), ValueKind::Money, 105).formatted(kPriceFormat),
            Column(QStringLiteral("alistan"), QStringLiteral("ALIŞTAN TOPLAM"), ValueKind::Money, 135).formatted(kPriceFormat),
            Column(QStringLiteral("satistan"), QStringLiteral("SATIŞTAN TOPLAM"), ValueKind::Money, 140).formatted(kPriceFormat),
            Column(QStringLiteral("kar"), QStringLiteral("BEKLENEN KAR"), ValueKind::Money, 125).formatted(kPriceFormat)};
}

// Position of "urun" in listColumns, counted from 0: no is 0, barkod 1, urun 2.
constexpr int kNameColumn = 2;

const namedwidgets::KeyLook kCommandKey{.least = {150, 48}};

}  // namespace

stoklistesi::stoklistesi(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , satisekrani1(new grid::ui::ListGrid(QStringLiteral("stoklistesi.satisekrani1"), listColumns(), this))
    , grub(new QComboBox(this))
    , eksi(new QCheckBox(QStringLiteral("EKSİ STOKLARI HESAPLAMA"), this))
    , sonuc(new QLabel(this))
    , say(new QLabel(this))
{
    setObjectName(QStringLiteral("stoklistesi"));
    setWindowTitle(QStringLiteral("STOK LİSTESİ"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("page"));
    resize(screenfit::bounded({1300, 700}));
    satisekrani1->setTitle(QStringLiteral("satisekrani1"));
    // Column 0 is the row number. It is hidden but still part of the data, so each row in fill
    // must begin with it.
    satisekrani1->setColumnHidden(0, true);
    // Every figure in sight: the name takes what the figures leave.
    satisekrani1->setFillColumn(kNameColumn);
    satisekrani1->setFilterRowVisible(false);
    satisekrani1->setFooterVisible(false);
    grub->setObjectName(QStringLiteral("grub"));
    grub->setMinimumWidth(220);
    eksi->setObjectName(QStringLiteral("eksi"));
    sonuc->setObjectName(QStringLiteral("sonuc"));
    say->setObjectName(QStringLiteral("say"));

    tumunuode = namedwidgets::touchButton(QStringLiteral("tumunuode"), QStringLiteral("GRUB BAZINDA LİSTELE"), this,
                                          kCommandKey);
    CandyButton *yazdira4 = namedwidgets::touchButton(QStringLiteral("yazdira4"), QStringLiteral("A4 KAĞITTAN YAZDIR"),
                                                      this, kCommandKey);
    CandyButton *yazdir = namedwidgets::touchButton(QStringLiteral("yazdir"), QStringLiteral("FİŞ YAZICIDAN YAZDIR"),
                                                    this, kCommandKey);
    CandyButton *exceleaktar = namedwidgets::touchButton(QStringLiteral("exceleaktar"), QStringLiteral("EXCELE AKTAR"),
                                                         this, kCommandKey);
    CandyButton *kapat = namedwidgets::touchButton(QStringLiteral("kapat"), QStringLiteral("KAPAT"), this, kCommandKey);

    auto *frame = new QGroupBox(QStringLiteral("STOK  MALİYET RAPORU"), this);
    frame->setObjectName(QStringLiteral("stokmaliyet"));
    auto *choices = new QHBoxLayout;
    choices->addWidget(grub);
    choices->addWidget(tumunuode);
    choices->addWidget(eksi);
    choices->addStretch(1);
    choices->addWidget(say);
    auto *commands = new QHBoxLayout;
    for (CandyButton *button : {yazdira4, yazdir, exceleaktar})
        commands->addWidget(button);
    commands->addStretch(1);
    commands->addWidget(kapat);
    auto *inFrame = new QVBoxLayout(frame);
    inFrame->addLayout(choices);
    inFrame->addWidget(satisekrani1, 1);
    // Its totals' two lines kept from the start: the list never moves.
    constexpr int kSummaryLines = 2;
    // Without the fixed height the grid would shrink and grow as the totals line changes between
    // empty, one and two lines.
    screenfit::keepLinesHigh(sonuc, kSummaryLines);
    inFrame->addWidget(sonuc);
    inFrame->addLayout(commands);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(10, 8, 10, 10);
    root->addWidget(frame);

    // The only control that refills the list: neither grub nor eksi is connected to fill, so both
    // can be set before one read.
    connect(tumunuode, &CandyButton::clicked, this, &stoklistesi::fill);
    connect(yazdira4, &CandyButton::clicked, this, [this] { print(stockreports::PrintForm::A4); });
    connect(yazdir, &CandyButton::clicked, this, [this] { print(stockreports::PrintForm::Receipt); });
    connect(exceleaktar, &CandyButton::clicked, this, &stoklistesi::exportSheet);
    connect(kapat, &CandyButton::clicked, this, &QWidget::close);
    // A list that could not be read is neither totalled, printed nor
    // written: the list says why.
    satisekrani1->setReadAgain([this] { fill(); });
    satisekrani1->reads()->addFigures({sonuc, say});
    // yazdira4, yazdir and exceleaktar follow the state of the list. kapat is left out, so the
    // window can be closed whatever the read gave.
    for (CandyButton *output : {yazdira4, yazdir, exceleaktar})
        satisekrani1->enableWithEveryRow(output);

    connection::EnsureOpen();
    screenfit::keepChoiceWithinRoom(grub);
    grub->addItems(stockreports::listGroups(connection::Db()));
    // fill takes the group from the current text, so the groups are loaded and the first one
    // chosen before the first fill.
    grub->setCurrentIndex(0);
    // Comes last because a failed read already needs what is set up above: the read-again handler,
    // the registered figures and the tied buttons.
    fill();
}

stoklistesi &stoklistesi::open()
{
    // Counts on show returning a window, as the pointer is dereferenced unchecked. The reference
    // holds only until the window closes, since closing deletes it.
    return *screens::show<stoklistesi>();
}

void stoklistesi::fill()
{
    connection::EnsureOpen();
    QString error;
    const std::optional<stockreports::StockList> list =
        stockreports::stockList(connection::Db(), grub->currentText(), eksi->isChecked(), &error);
    if (!list) {
        // print and exportSheet read m_list, so the old rows must go too, not just those in the
        // grid.
        m_list = {};
        satisekrani1->model()->setUnread(error);
        return;
    }
    m_list = *list;
    QList<QVariantList> rows;
    rows.reserve(m_list.rows.size());
    for (const stockreports::ListRow &row : m_list.rows) {
        // A product without a stock figure gets an empty value, which keeps it apart from a stock
        // of 0. The order is that of listColumns.
        rows.append({row.no, row.barkod, row.urun, row.stok ? QVariant::fromValue(*row.stok) : QVariant(),
                     QVariant::fromValue(row.gelis), QVariant::fromValue(row.satis),
                     QVariant::fromValue(row.purchaseValue), QVariant::fromValue(row.saleValue),
                     QVariant::fromValue(row.profit)});
    }
    satisekrani1->model()->setRows(rows);
    // The totals come with the list and are not added up from the grid. print and exportSheet take
    // this text from the label, so it must always belong to the rows in m_list.
    sonuc->setText(stockreports::totalsLine(m_list.totals));
}

// Prints the rows of m_list, not the grid's view of them, so the columns shown in the grid make no
// difference to the paper.
void stoklistesi::print(stockreports::PrintForm form)
{
    say->setText(QString::number(m_list.rows.size()));
    // The form is used twice: here for the paper width, 210 for A4 and otherwise 80, and below for
    // the layout of the text.
    const double width = form == stockreports::PrintForm::A4 ? kA4WidthMm : kReceiptWidthMm;
    // The wait cursor stays until printOnQueue returns.
    setCursor(Qt::WaitCursor);
    report::ui::printOnQueue(this, report::plainTextReport(stockreports::printText(m_list.rows, sonuc->text(), form), width),
                             windowTitle());
    unsetCursor();
}

void stoklistesi::exportSheet()
{
    // Also the case after a failed read, which leaves m_list empty.
    if (m_list.rows.isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, windowTitle(), QStringLiteral("liste boş"));
        return;
    }
    // Unlike print, the sheet takes its columns from the grid, as they are shown there.
    grid::ShownColumns shown = satisekrani1->shownColumns();
    const spreadsheet::Table table = stockreports::listSheet(
        grid::shownTable(*satisekrani1->rows(), shown, satisekrani1->title()), sonuc->text());
    // Counts cells here, where print counts rows: 10 products in 8 shown columns give 80.
    say->setText(QString::number(m_list.rows.size() * shown.columns.size()));
    // The file name is fixed, so each export goes to the same name on the desktop.
    const spreadsheet::WriteResult written =
        spreadsheet::writeTable(QDir(platform::desktopFolder()).filePath(kSheetFile), table);
    if (!written.ok) {
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("Dikkat"), written.error);
        return;
    }
    // Opens the path the writer reports, not the one put together above. Reached only after a
    // successful write.
    QDesktopServices::openUrl(QUrl::fromLocalFile(written.path));
}
