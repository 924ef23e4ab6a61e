/*
 * Shows one customer's account statement for a chosen period, lets a row's amount be corrected or
 * the row deleted, and prints the statement or saves it as a PDF. The two date boxes hold the
 * period, and build() reads it from the ledger into m_statement, which feeds the list, the totals,
 * the correction frame and the printed report. Corrections end in finishCorrection, which runs
 * build() again and refreshes the balance in the heading. openFor keeps a single statement open at
 * a time, remembered in a QPointer that showBalanceOf uses as well.
 */
#include "accounts/ui/musterihareketler2.h"

#include "accounts/customeraccount.h"
#include "accounts/customers.h"
#include "accounts/ui/menuparts.h"
#include "core/db/connection.h"
#include "core/readfailure.h"
#include "core/grid/ui/gridprintdialog.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/readstate.h"
#include "core/ui/figurebox.h"
#include "core/ui/elidedlabel.h"
#include "core/ui/filedialogs.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/warning.h"
#include "platform/report/report.h"
#include "platform/report/ui/templateeditor.h"
#include "platform/turkishtext.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

namespace statement = books::statement;

// Positions in the list's columns. statementColumns() and the rows made in build() must keep this
// same order.
enum Column { IdColumn, DateColumn, TimeColumn, KindColumn, DebitColumn, CreditColumn, BalanceColumn, ReferenceColumn };

// Shared by printing, PDF export and the designer, so a changed design is what the next print
// loads.
const QString kTemplate = QStringLiteral("musterihareketleri.fr3");
const QString kFigure = QStringLiteral("###0.00");
// Ends in a space because the balance text is appended directly to it.
const QString kBalancePrefix = QStringLiteral("Toplam Borç ");

// Holds the open statement. The QPointer turns null by itself when the screen is destroyed, so
// closing needs no code to clear it.
QPointer<musterihareketler2> &openStatement()
{
    static QPointer<musterihareketler2> screen;
    return screen;
}

QString figure(Money amount)
{
    return amount.text(kFigure);
}

// An amount cell: empty for 0, as the ledger's columns show.
QVariant amountCell(Money amount)
{
    // A purchase of 25 shows 25 under its debit column and a blank under credit. The balance
    // column does not pass through here, so a balance of 0 stays a number.
    return amount.isZero() ? QVariant() : QVariant(amount.toDouble());
}

// The columns of the list, in the order of the Column enum. The two debit and credit columns and
// the running balance share kFigure with the totals below the list.
grid::Columns statementColumns()
{
    using grid::ValueKind;
    return {
        grid::Column(QStringLiteral("no"), QStringLiteral("ıd"), ValueKind::Number, 50),
        grid::Column(QStringLiteral("tarih"), QStringLiteral("TARİH"), ValueKind::Text, 95),
        grid::Column(QStringLiteral("saat"), QStringLiteral("SAAT"), ValueKind::Text, 75),
        grid::Column(QStringLiteral("islem"), QStringLiteral("AÇIKLAMA"), ValueKind::Text, 330),
        grid::Column(QStringLiteral("urunaldi"), QStringLiteral("ALDIKLARI"), ValueKind::Money, 95).formatted(kFigure),
        grid::Column(QStringLiteral("odemesi"), QStringLiteral("ÖDEMELERİ"), ValueKind::Money, 95).formatted(kFigure),
        grid::Column(QStringLiteral("kalan"), QStringLiteral("KALAN"), ValueKind::Money, 95).formatted(kFigure),
        grid::Column(QStringLiteral("fisno"), QStringLiteral("FİŞ NO"), ValueKind::Text, 80),
    };
}

// The rows and the heading of the printed statement.
void handStatement(report::Report &printed, const statement::Statement &rows, const QString &name,
                   const statement::Period &period)
{
    // Each row below must give its seven values in the order of these names. Date and time are
    // joined into the one column "tarih", and the customer's name is repeated on every row.
    report::DataTable lines;
    lines.columns = {QStringLiteral("tarih"),   QStringLiteral("islem"),     QStringLiteral("fisno"),
                     QStringLiteral("urunaldi"), QStringLiteral("odemesi"), QStringLiteral("sonbakiye"),
                     QStringLiteral("musteriadi")};
    for (const statement::Line &line : rows.lines)
        lines.rows.append({trtext::formatDate(line.day) + QLatin1Char(' ') + trtext::formatTime(line.time), line.kind,
                           line.document, line.debit.toDouble(), line.credit.toDouble(), line.balance.toDouble(),
                           name});
    // A table of a single row: the customer, the period, the balance carried in and the closing
    // balance. It is filled even when the statement has no lines.
    report::DataTable heading;
    heading.columns = {QStringLiteral("musteri"), QStringLiteral("donem"), QStringLiteral("devir"),
                       QStringLiteral("bakiye")};
    heading.rows.append({name, trtext::formatDate(period.first) + QStringLiteral(" - ") + trtext::formatDate(period.last),
                         rows.carriedOver.toDouble(), rows.closing.toDouble()});
    // The design finds its data by these two data set names and the column names above, so
    // renaming one here means changing the template too.
    printed.setDataSet(QStringLiteral("musteriislemler"), lines);
    printed.setDataSet(QStringLiteral("ekstre"), heading);
}

QDateEdit *dateBox(const QString &name, QWidget *parent)
{
    auto *box = new QDateEdit(parent);
    box->setObjectName(name);
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return box;
}

// The customer's name and the figures: each in its place, a long name
// ending with "…", a long figure in a smaller type.
ElidedLabel *makeLabel(const QString &name, QWidget *parent)
{
    auto *label = new ElidedLabel(parent);
    label->setObjectName(name);
    return label;
}

// The row of the frames that open above the list (the period, the amount's
// correction, printing): as tall as its tallest frame, shown or not, so the
// list never moves as one opens or closes and a touched row stays under the
// finger.
class FramesRow : public QWidget {
public:
    explicit FramesRow(QWidget *parent) : QWidget(parent)
    {
        // Fixed height makes the layout take sizeHint() as it is, so spare height goes to the list
        // and none to this row.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // The width still comes from the layout; just the height is replaced. The minimum below uses
    // the same height, so a small window cannot squeeze the row either.
    QSize sizeHint() const override { return {QWidget::sizeHint().width(), tallest()}; }
    QSize minimumSizeHint() const override { return {QWidget::minimumSizeHint().width(), tallest()}; }
    // Not the height of the frames shown, which a wrapped caption in one
    // would otherwise give it.
    bool hasHeightForWidth() const override { return false; }

private:
    // A layout leaves hidden widgets out of its size, but findChildren returns them as well, which
    // keeps the height steady. Frames of 150, 120 and 90 give 150 whether one or none is open.
    // Only direct children count, not the buttons and boxes inside the frames; without children
    // the height is 0.
    int tallest() const
    {
        int height = 0;
        for (const QWidget *frame : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            height = std::max(height, frame->sizeHint().height());
        return height;
    }
};

}  // namespace

// islembilgi and tutar are taken from duzenle, so duzenle has to be initialised before them. The
// rest of the body lays out the screen, then chooses the first period and reads it.
musterihareketler2::musterihareketler2(int customerNo, const QString &customerName, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , ad(makeLabel(QStringLiteral("ad"), this))
    , borc(makeLabel(QStringLiteral("borc"), this))
    , devreden(makeLabel(QStringLiteral("devreden"), this))
    , ver(makeLabel(QStringLiteral("ver"), this))
    , al(makeLabel(QStringLiteral("al"), this))
    , grafikzamanaralik(new QComboBox(this))
    , ilktarih1(dateBox(QStringLiteral("ilktarih1"), this))
    , ilktarih2(dateBox(QStringLiteral("ilktarih2"), this))
    , satisekrani1(new grid::ui::ListGrid(QStringLiteral("musterihareketler2.satisekrani1"), statementColumns(), this))
    , duzenle(new CorrectionFrame(QStringLiteral("TUTAR DÜZELT"),
                                  {QStringLiteral("kaydet"), QStringLiteral("sil"), QStringLiteral("kapat2")}, this))
    , islembilgi(duzenle->islembilgi)
    , tutar(duzenle->tutar)
    , m_no(customerNo)
    , m_name(customerName)
{
    setObjectName(QStringLiteral("musterihareketler2"));
    setWindowTitle(QStringLiteral("MÜŞTERİ İŞLEM HAREKETLERİ"));
    // openFor creates the screen with new and no parent, so closing is what frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("supplier"));
    resize(screenfit::bounded({1100, 700}));
    ad->setText(customerName);
    satisekrani1->setTitle(windowTitle());
    // The ledger number stays in each row's data but is not shown.
    satisekrani1->setColumnHidden(IdColumn, true);
    grafikzamanaralik->setObjectName(QStringLiteral("grafikzamanaralik"));
    grafikzamanaralik->addItems(accounts::presetTexts());
    // A single click is enough to open the correction. Both signals lead to editRow, which expects
    // an index into m_statement.lines.
    connect(satisekrani1->view(), &QTableView::clicked, this, [this] { editRow(satisekrani1->currentRow()); });
    connect(satisekrani1, &grid::ui::ListGrid::activated, this, &musterihareketler2::editRow);
    // A statement that could not be read shows no row and no figure, and
    // prints nothing; the list says why.
    satisekrani1->setReadAgain([this] { build(); });
    // Ties the three figures to the list's read state, so build() does not have to blank them when
    // a read fails.
    satisekrani1->reads()->addFigures({devreden, ver, al});

    m_periodFrame = buildPeriodFrame();
    connect(duzenle, &CorrectionFrame::saveAsked, this, &musterihareketler2::saveAmount);
    connect(duzenle, &CorrectionFrame::deleteAsked, this, &musterihareketler2::deleteRow);
    m_printFrame = buildPrintFrame();
    auto *heading = new QHBoxLayout;
    heading->addWidget(ad, 1);
    heading->addWidget(borc);
    auto *figures = new QHBoxLayout;
    figures->addWidget(new QLabel(QStringLiteral("Devir"), this));
    figures->addWidget(devreden);
    figures->addSpacing(20);
    figures->addWidget(ver);
    figures->addSpacing(20);
    figures->addWidget(al);
    figures->addStretch(1);
    auto *framesRow = new FramesRow(this);
    auto *frames = new QHBoxLayout(framesRow);
    frames->setContentsMargins(0, 0, 0, 0);
    // Adding the frames to this layout makes them children of framesRow, although they were
    // created on the screen itself. FramesRow::tallest() depends on that, as it looks at its
    // direct children.
    frames->addWidget(m_periodFrame);
    frames->addWidget(duzenle);
    frames->addWidget(m_printFrame);
    frames->addStretch(1);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->addLayout(heading);
    root->addWidget(framesRow);
    root->addWidget(satisekrani1, 1);
    root->addLayout(figures);
    // Has to come after both frames are built, because buildButtons connects its buttons to
    // m_periodFrame and m_printFrame.
    root->addWidget(buildButtons());

    // Setting the index from code does not emit activated, so applyPreset is called by hand to
    // fill the dates and do the first read. It also hides m_periodFrame, which must exist by now.
    const int betweenDates = int(accounts::Preset::BetweenDates);
    grafikzamanaralik->setCurrentIndex(betweenDates);
    applyPreset(betweenDates);
    connect(grafikzamanaralik, &QComboBox::activated, this, &musterihareketler2::applyPreset);
    // editingFinished comes from the user's editing and not from setDate, so applyPreset can set
    // both dates and still read the ledger just once.
    for (QDateEdit *box : {ilktarih1, ilktarih2})
        connect(box, &QDateEdit::editingFinished, this, &musterihareketler2::build);
    menuparts::fitToScreen(this);
}

// Opens the statement modal for the application and replaces one already open. The reference
// returned is good only until the screen closes, as closing deletes it.
musterihareketler2 &musterihareketler2::openFor(int customerNo, const QString &customerName, const QString &balance)
{
    // close() deletes the old screen later, from the event loop. By then the QPointer already
    // holds the new screen, so the late deletion does not clear it.
    if (QPointer<musterihareketler2> &open = openStatement())
        open->close();
    auto *screen = new musterihareketler2(customerNo, customerName);
    openStatement() = screen;
    // The constructor leaves borc empty; the caller supplies the balance already formatted as
    // text.
    screen->borc->setText(kBalancePrefix + balance);
    // Must be set before show(), since a change of modality has no effect on a window that is
    // already visible.
    screen->setWindowModality(Qt::ApplicationModal);
    screen->show();
    screen->raise();
    screen->activateWindow();
    return *screen;
}

// Updates the heading of an open statement when the balance changed elsewhere. It does nothing if
// no statement is open or the open one belongs to another customer.
void musterihareketler2::showBalanceOf(int customerNo, const QString &balance)
{
    if (QPointer<musterihareketler2> &open = openStatement(); open && open->m_no == customerNo)
        open->borc->setText(kBalancePrefix + balance);
}

// The frame starts hidden and is opened by Command1. Choosing a preset closes it again, while
// editing a date leaves it open so that the second date can follow.
QGroupBox *musterihareketler2::buildPeriodFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("İKİ TAKVİM ARASI RAPOR"), this);
    auto *grid = new QGridLayout(frame);
    grid->addWidget(grafikzamanaralik, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("İLK TARİH"), frame), 1, 0);
    grid->addWidget(ilktarih1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("SON TARİH"), frame), 2, 0);
    grid->addWidget(ilktarih2, 2, 1);
    QPushButton *inflation = namedwidgets::button(QStringLiteral("Command7"), QStringLiteral("ENFLASYON FARKI"), frame);
    QPushButton *close = namedwidgets::button(QStringLiteral("Command8"), QStringLiteral("KAPAT"), frame);
    grid->addWidget(inflation, 3, 0);
    grid->addWidget(close, 3, 1);
    connect(inflation, &QPushButton::clicked, this, &musterihareketler2::showInflation);
    connect(close, &QPushButton::clicked, frame, &QWidget::hide);
    frame->hide();
    return frame;
}

QGroupBox *musterihareketler2::buildPrintFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("YAZDIRMA SEÇENEKLERİ"), this);
    auto *grid = new QGridLayout(frame);
    // Captions paired with the method each button runs. The position gives the object name,
    // yazdir1 to yazdir4, and the place in the grid: index 2 becomes yazdir3 in row 1, column 0.
    // The first two entries run the same method, as its dialog serves both.
    const QList<QPair<QString, void (musterihareketler2::*)()>> actions{
        {QStringLiteral("YAZICI SEÇ"), &musterihareketler2::printWithChoice},
        {QStringLiteral("ÖN İZLEME"), &musterihareketler2::printWithChoice},
        {QStringLiteral("ÖN İZLEME + PDF"), &musterihareketler2::savePdf},
        {QStringLiteral("TASARIMI DEĞİŞTİR"), &musterihareketler2::designTemplate}};
    for (int i = 0; i < actions.size(); ++i) {
        QPushButton *button = namedwidgets::button(QStringLiteral("yazdir%1").arg(i + 1), actions[i].first, frame);
        grid->addWidget(button, i / 2, i % 2);
        // The three printing actions need the statement's rows, so their buttons follow the list's
        // state. The designer works on the template alone and is left out.
        if (actions[i].second != &musterihareketler2::designTemplate)
            satisekrani1->enableWithEveryRow(button);
        // The frame is hidden first because the printing actions open modal dialogs and return
        // only when those close. The method pointer is captured by value, since the list of
        // actions is gone once this function returns.
        connect(button, &QPushButton::clicked, this, [this, frame, action = actions[i].second] {
            frame->hide();
            (this->*action)();
        });
    }
    QPushButton *close = namedwidgets::button(QStringLiteral("yazdirkapat"), QStringLiteral("KAPAT"), frame);
    grid->addWidget(close, 2, 0, 1, 2);
    connect(close, &QPushButton::clicked, frame, &QWidget::hide);
    frame->hide();
    return frame;
}

QWidget *musterihareketler2::buildButtons()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QPushButton *period = namedwidgets::button(QStringLiteral("Command1"), QStringLiteral("RAPOR ZAMANI"), row);
    QPushButton *print = namedwidgets::button(QStringLiteral("Command2"), QStringLiteral("YAZDIR"), row);
    satisekrani1->enableWithEveryRow(print);
    QPushButton *close = namedwidgets::button(QStringLiteral("Command3"), QStringLiteral("KAPAT"), row);
    layout->addWidget(period);
    layout->addWidget(print);
    layout->addStretch(1);
    layout->addWidget(close);
    connect(period, &QPushButton::clicked, m_periodFrame, &QWidget::show);
    connect(print, &QPushButton::clicked, m_printFrame, &QWidget::show);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    return row;
}

// Runs for the user's choice and once from the constructor. Both dates must be set before build(),
// which takes its period from the boxes.
void musterihareketler2::applyPreset(int index)
{
    const statement::Period period = accounts::presetPeriod(accounts::Preset(index), QDate::currentDate());
    ilktarih1->setDate(period.first);
    ilktarih2->setDate(period.last);
    build();
    m_periodFrame->hide();
}

// Reads the period from the ledger and refills everything that depends on it. m_statement and the
// list's rows are replaced together and stay in the same order, which is what lets editRow use a
// row's index directly.
void musterihareketler2::build()
{
    connection::EnsureOpen();
    QString error;
    const std::optional<statement::Statement> read = statement::read(
        connection::Db(), books::ledger::customers(), QString::number(m_no), period(), &error);
    if (!read) {
        // An emptied statement keeps editRow from opening a line of the previous period, and the
        // correction frame is hidden because it may still hold one. setUnread passes the reason to
        // the list.
        m_statement = statement::Statement();
        duzenle->hide();
        satisekrani1->model()->setUnread(error);
        return;
    }
    m_statement = *read;
    QList<QVariantList> rows;
    rows.reserve(m_statement.lines.size());
    Money debits;
    Money credits;
    // The totals cover the listed lines; the amount carried over is shown apart in devreden.
    // Debits of 50 and 20 with a credit of 30 give 70 and 30. The running balance is taken from
    // each line as read, not worked out here.
    for (const statement::Line &line : m_statement.lines) {
        rows.append({line.no, trtext::formatDate(line.day), trtext::formatTime(line.time), line.kind,
                     amountCell(line.debit), amountCell(line.credit), line.balance.toDouble(), line.document});
        debits += line.debit;
        credits += line.credit;
    }
    satisekrani1->model()->setRows(rows);
    // Selects the last line of the statement. Without the check an empty period would ask for row
    // -1.
    if (!rows.isEmpty())
        satisekrani1->setCurrentRow(int(rows.size()) - 1);
    devreden->setText(figure(m_statement.carriedOver));
    ver->setText(QStringLiteral("ALDIKLARI ") + figure(debits));
    al->setText(QStringLiteral("ÖDEMELERİ ") + figure(credits));
}

// Opens the correction frame for a row. The check covers -1 for no row as well as an index beyond
// a statement that has just been emptied.
void musterihareketler2::editRow(int modelRow)
{
    if (modelRow < 0 || modelRow >= m_statement.lines.size())
        return;
    const statement::Line &line = m_statement.lines.at(modelRow);
    // The kind of the line decides which side, if any, may be corrected.
    duzenle->open(line, accounts::correctableSide(line.kind));
}

// Sends the new amount as typed, along with the line the frame was opened with; checking both is
// left to accounts::changeAmount.
void musterihareketler2::saveAmount()
{
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    finishCorrection(accounts::changeAmount(database, m_no, duzenle->line(), tutar->text(), QDateTime::currentDateTime()));
}

void musterihareketler2::deleteRow()
{
    // Declining leaves the correction frame open with its line unchanged.
    if (!figurebox::confirm(this, QString(), accounts::kRowDeleteQuestion, duzenle->amount(), QMessageBox::Warning))
        return;
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    finishCorrection(accounts::deleteRow(database, m_no, duzenle->line(), QDateTime::currentDateTime()));
}

// Common end of saving and deleting. A failure gives a warning and a refusal gives a message, and
// both leave the frame open for another try. Success, or a refusal because the list is stale, goes
// on to hide the frame and read the statement again.
void musterihareketler2::finishCorrection(const core::Result &outcome)
{
    if (outcome.hasFailed()) {
        modulegeneral::ShowWarning(outcome.message(), this);
        return;
    }
    if (!outcome.ok()) {
        msgbox::show(this, QMessageBox::NoIcon, QString(), outcome.message());
        // Another till changed the row first: the statement is read again.
        if (!statement::listIsStale(outcome))
            return;
    }
    duzenle->hide();
    // The rows are read afresh instead of being patched in place, so running balances and totals
    // follow the correction.
    build();
    // The correction recomputed the customer's balance: shown at once.
    if (const std::optional<accounts::Customer> customer =
            accounts::findCustomer(connection::Db(), QString::number(m_no)))
        borc->setText(kBalancePrefix + customer->balance.text());
}

// Uses the dates in the boxes and its own query, not m_statement, so it works independently of
// what the list shows.
void musterihareketler2::showInflation()
{
    connection::EnsureOpen();
    const db::DayRange period(ilktarih1->date(), ilktarih2->date());
    QString error;
    const std::optional<accounts::InflationDifference> difference =
        accounts::inflationDifference(connection::Db(), QString::number(m_no), period, &error);
    if (!difference) {
        modulegeneral::ShowWarning(core::ReadFailure::of(error).sentence(), this);
        return;
    }
    msgbox::show(this, QMessageBox::NoIcon, QString(), accounts::inflationMessage(period, *difference));
}

// Prints the statement already in memory without reading the ledger again. The data sets are
// handed over before prepare(), which fills the design from them.
void musterihareketler2::printWithChoice()
{
    report::Report printed;
    handStatement(printed, m_statement, m_name, period());
    // If loading fails, prepare() is skipped, so errorString() describes the step that went wrong.
    if (!printed.loadFromFile(kTemplate) || !printed.prepare()) {
        modulegeneral::ShowWarning(printed.errorString(), this);
        return;
    }
    // printed is declared before the dialog and so outlives it, which keeps the prepared pages
    // available until exec() returns.
    grid::ui::GridPrintDialog dialog(printed.prepared(), windowTitle(), this);
    dialog.exec();
}

void musterihareketler2::savePdf()
{
    // The path is asked for first, so cancelling ends here before a report is built.
    const auto path = filedialogs::saveFileToWrite(
        this, QStringLiteral("PDF OLARAK KAYDET"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/ekstre.pdf"),
        QStringLiteral("PDF (*.pdf)"));
    if (!path)
        return;
    report::Report printed;
    handStatement(printed, m_statement, m_name, period());
    // The steps depend on one another and stop at the first failure: load the design, prepare the
    // pages, write the file. The dialog below opens only once the PDF has been written.
    if (!printed.loadFromFile(kTemplate) || !printed.prepare() || !printed.exportPdf(*path)) {
        modulegeneral::ShowWarning(printed.errorString(), this);
        return;
    }
    grid::ui::GridPrintDialog dialog(printed.prepared(), windowTitle(), this);
    dialog.exec();
}

// The period as the date boxes hold it at this moment, used both for reading the ledger and for
// the printed heading.
statement::Period musterihareketler2::period() const
{
    return {ilktarih1->date(), ilktarih2->date()};
}

void musterihareketler2::designTemplate()
{
    report::ui::openDesigner(kTemplate);
}

// closed() is emitted while the screen still exists; the deletion set by WA_DeleteOnClose follows
// after this handler, so receivers must not keep a pointer to it.
void musterihareketler2::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit closed();
}
