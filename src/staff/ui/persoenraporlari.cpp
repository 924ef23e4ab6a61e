/*
 * Lists one staff member's ledger rows for a period, with the salary and balance above them, and
 * corrects the amount of one movement in an edit frame. openFor() sets the member and calls
 * reload(), which reads the rows, keeps the same lines in m_lines and then refreshes the balance.
 * openMovement() looks up the grid's current row number in m_lines and copies that line to
 * m_opened. saveMovement() sends the copy with the typed texts to payroll::correct(), reads the
 * list again and emits movementChanged(). A new date leads to a new read, while the kind list
 * filters the rows already in the grid.
 */
#include "staff/ui/persoenraporlari.h"

#include "books/statement.h"
#include "core/ui/readstate.h"
#include "core/ui/figurebox.h"
#include "core/ui/screenfit.h"
#include "core/db/connection.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"
#include "core/ui/warning.h"
#include "platform/programfolder.h"
#include "platform/turkishtext.h"
#include "staff/payroll.h"
#include "staff/staffledger.h"
#include "staff/ui/staffboxes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

namespace payroll = staff::payroll;

// These are positions in movementColumns() and in the value lists that reload() builds, so the
// three must keep one order. KindColumn is 3, for example, and both the fourth grid column and the
// fourth value of a row hold the kind text.
enum Column { AccountColumn, NoColumn, DateColumn, KindColumn, OpeningColumn, EarnedColumn, PaidColumn, ClosingColumn };

// The frame's title until openFor() puts the member's name there. exportRows() later builds the
// names of the .xls and .doc files from that title.
const QString kFrameCaption = QStringLiteral("PERSONEL MAAŞ HAREKETLERİ");
// The deduction item ends with "!" where the rows read "Kesinti yapıldı.":
// it filters by the words both share.
const QString kDeductionItem = QStringLiteral("Kesinti yapıldı!");

// Only the earned and paid columns get a footer sum. The opening and closing figures each describe
// the state around one row, so adding them up over the rows would give no usable figure.
grid::Columns movementColumns()
{
    using grid::ValueKind;
    const QString amount = QStringLiteral("#,##0.00 ");
    return {
        grid::Column(QStringLiteral("musterino"), QStringLiteral("MÜŞTERİ NO"), ValueKind::Text, 90)
            .matching(grid::Match::Equals),
        grid::Column(QStringLiteral("no"), QStringLiteral("NO"), ValueKind::Number, 60),
        grid::Column(QStringLiteral("tarih"), QStringLiteral("TARİH"), ValueKind::Date, 90),
        grid::Column(QStringLiteral("islem"), QStringLiteral("YAPILAN İŞLEM"), ValueKind::Text, 300),
        grid::Column(QStringLiteral("ilkborc"), QStringLiteral("İLK BORCUNUZ"), ValueKind::Money, 100).formatted(amount),
        grid::Column(QStringLiteral("alinan"), QStringLiteral("HAK EDİŞ"), ValueKind::Money, 100)
            .formatted(amount)
            .totalled(grid::Footer::Sum),
        grid::Column(QStringLiteral("odeme"), QStringLiteral("ALDIĞI"), ValueKind::Money, 100)
            .formatted(amount)
            .totalled(grid::Footer::Sum),
        grid::Column(QStringLiteral("sonborc"), QStringLiteral("SON BORCUNUZ"), ValueKind::Money, 110).formatted(amount),
    };
}

// The QPointer turns null by itself when the screen is destroyed, so shown() cannot return a
// pointer to a deleted widget.
QPointer<persoenraporlari> &instance()
{
    static QPointer<persoenraporlari> screen;
    return screen;
}

// A missing amount becomes an invalid QVariant and not a zero, so the row keeps the difference
// between no amount and an amount of 0.
QVariant amountValue(const std::optional<Money> &amount)
{
    return amount ? QVariant::fromValue(*amount) : QVariant();
}

}  // namespace

// islem has to be created before mevcutolan, islemtutari and aciklama, which take it as their
// parent. The order comes from the member declarations in the class and not from this list, so
// moving islem down there would pass on an unset pointer.
persoenraporlari::persoenraporlari(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , vkFrame1(new QGroupBox(kFrameCaption, this))
    , maasi(new QLabel(this))
    , borcu(new QLabel(this))
    , personelborcu(new QLabel(this))
    , ilktarih1(namedwidgets::dateBox(QStringLiteral("ilktarih1"), this))
    , ilktarih2(namedwidgets::dateBox(QStringLiteral("ilktarih2"), this))
    , islemler(staffboxes::choice(QStringLiteral("islemler"), false, this))
    , TDBGrid1(new grid::ui::ListGrid(QStringLiteral("persoenraporlari.TDBGrid1"), movementColumns(), this))
    , islem(new QGroupBox(QStringLiteral("İŞLEM DÜZENLEME"), this))
    , mevcutolan(new QLabel(islem))
    , islemtutari((new FigureBox(FigureBox::Kind::Money, QStringLiteral("islemtutari"), islem))
                      ->listKeys(figurebox::kDigitsAndComma))
    , aciklama(staffboxes::line(QStringLiteral("aciklama"), islem))
{
    instance() = this;
    setObjectName(QStringLiteral("persoenraporlari"));
    setWindowTitle(QStringLiteral("Personel raporlari"));
    resize(screenfit::bounded({1100, 680}));
    maasi->setObjectName(QStringLiteral("maasi"));
    borcu->setObjectName(QStringLiteral("borcu"));
    personelborcu->setObjectName(QStringLiteral("personelborcu"));
    // What the member owes is shown in the statement's own form, decimals
    // only where needed and no thousands points ("1234,5").
    personelborcu->setProperty("ungroupedFigure", true);
    mevcutolan->setObjectName(QStringLiteral("mevcutolan"));
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    // The account column is hidden and not left out, because the later values of Column count it.
    TDBGrid1->setColumnHidden(AccountColumn, true);
    // The empty first item hands chooseKind() an empty filter text, the same text the staff list
    // uses for its choice of all statuses.
    islemler->addItem(QString());
    islemler->addItems({QStringLiteral("Maaş eklendi"), QStringLiteral("Maaş ödemesi"), QStringLiteral("Avans ödemesi"),
                        QStringLiteral("Ek mesai yaptı"), QStringLiteral("Pirim verildi"), kDeductionItem});
    // Both dates are set before dateChanged is connected, so filling in the starting period causes
    // no read.
    ilktarih1->setDate(QDate::currentDate().addDays(-31));
    ilktarih2->setDate(QDate::currentDate());
    connect(ilktarih1, &QDateEdit::dateChanged, this, &persoenraporlari::reload);
    connect(ilktarih2, &QDateEdit::dateChanged, this, &persoenraporlari::reload);
    // textActivated comes from the user's choice alone; setting the combo box from code does not
    // trigger the filter.
    connect(islemler, &QComboBox::textActivated, this, &persoenraporlari::chooseKind);
    connect(TDBGrid1, &grid::ui::ListGrid::activated, this, &persoenraporlari::openMovement);

    auto *figures = new QHBoxLayout;
    for (const auto &[caption, label] : {std::pair{QStringLiteral("Maaşı"), maasi},
                                         std::pair{QStringLiteral("Alacağı"), borcu},
                                         std::pair{QStringLiteral("Personelin borcu"), personelborcu}}) {
        figures->addWidget(new QLabel(caption, vkFrame1));
        label->setMinimumWidth(110);
        figures->addWidget(label);
    }
    figures->addStretch(1);
    figures->addWidget(new QLabel(QStringLiteral("İŞLEME ÇİFT TIKLAYARAK DÜZENLEYEBİLİRSİNİZ"), vkFrame1));

    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("iKİ TARİH ARASI RAPOR"), vkFrame1));
    period->addWidget(ilktarih1);
    period->addWidget(ilktarih2);
    // The click handler copies `days`, since it runs long after this constructor has returned.
    // Adding the button to `period` here places the buttons in the order of the calls below.
    const auto periodButton = [this, period](const QString &name, const QString &caption, int days) {
        QPushButton *button = namedwidgets::button(name, caption, vkFrame1);
        connect(button, &QPushButton::clicked, this, [this, days] { choosePeriod(days); });
        period->addWidget(button);
    };
    periodButton(QStringLiteral("bugunkusatis"), QStringLiteral("BUGÜN"), 0);
    periodButton(QStringLiteral("dunkusatis"), QStringLiteral("DÜN"), 1);
    periodButton(QStringLiteral("haftaliksatis"), QStringLiteral("HAFTALIK"), 7);
    periodButton(QStringLiteral("ayliksatis"), QStringLiteral(" AYLIK"), 30);
    period->addStretch(1);
    period->addWidget(new QLabel(QStringLiteral("İşlem"), vkFrame1));
    period->addWidget(islemler);

    auto *editForm = new QHBoxLayout(islem);
    editForm->addWidget(new QLabel(QStringLiteral("Mevcut olan"), islem));
    editForm->addWidget(mevcutolan);
    editForm->addWidget(new QLabel(QStringLiteral("T.L.   Tutar girin"), islem));
    editForm->addWidget(islemtutari);
    editForm->addWidget(new QLabel(QStringLiteral("T.L.   Açıklama"), islem));
    editForm->addWidget(aciklama, 1);
    QPushButton *save = namedwidgets::button(QStringLiteral("islemikaydet"), QStringLiteral("KAYDET"), islem);
    QPushButton *closeEdit = namedwidgets::button(QStringLiteral("islemikapat"), QStringLiteral("KAPAT"), islem);
    connect(save, &QPushButton::clicked, this, &persoenraporlari::saveMovement);
    // Return in the amount box takes the same path as KAYDET, including the checks at the start of
    // saveMovement().
    connect(islemtutari, &QLineEdit::returnPressed, this, &persoenraporlari::saveMovement);
    // Closing only hides the frame and leaves m_opened set. saveMovement() therefore tests the
    // frame's visibility as well as m_opened.
    connect(closeEdit, &QPushButton::clicked, islem, &QWidget::hide);
    editForm->addWidget(save);
    editForm->addWidget(closeEdit);
    islem->hide();

    auto *buttons = new QHBoxLayout;
    // The generic `slot` lets one helper take both member functions and lambdas. It returns the
    // button so that the output buttons can be handed on to enableWithEveryRow().
    const auto button = [this, &buttons](const QString &name, const QString &caption, auto slot) {
        QPushButton *pressed = namedwidgets::button(name, caption, this);
        connect(pressed, &QPushButton::clicked, this, slot);
        buttons->addWidget(pressed);
        return pressed;
    };
    // A ledger that could not be read is neither printed nor written out;
    // the list says why.
    for (QPushButton *output :
         {button(QStringLiteral("yazdir"), QStringLiteral("YAZDIR"), [this] { TDBGrid1->showPrintPreview(); }),
          button(QStringLiteral("excelekaydet"), QStringLiteral("EXCEL'E KAYDET"),
                 [this] { exportRows(QStringLiteral(".xls")); }),
          button(QStringLiteral("vkCommand1"), QStringLiteral("WORD 'A KAYDET"),
                 [this] { exportRows(QStringLiteral(".doc")); }),
          button(QStringLiteral("htmlkaydet"), QStringLiteral("HTML  KAYDET"),
                 [this] { exportRows(QStringLiteral(".html")); })})
        TDBGrid1->enableWithEveryRow(output);
    // The list repeats a read through reload() and not by itself, so m_lines and the balance are
    // renewed along with the rows.
    TDBGrid1->setReadAgain([this] { reload(); });
    TDBGrid1->reads()->addFigures({borcu, personelborcu});
    button(QStringLiteral("vkCommand2"), QStringLiteral("İŞLEM DÜZENLE"), &persoenraporlari::openMovement);
    buttons->addStretch(1);
    button(QStringLiteral("vkCommand4"), QStringLiteral("KAPAT"), &QWidget::close);

    auto *inner = new QVBoxLayout(vkFrame1);
    inner->addLayout(figures);
    inner->addLayout(period);
    inner->addWidget(TDBGrid1, 1);
    inner->addWidget(islem);
    inner->addLayout(buttons);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->addWidget(vkFrame1);
}

// m_staffNo must be set before reload(), which does nothing without a member. The edit frame is
// hidden because the same screen can be used again for another person: while it is hidden
// saveMovement() returns at once, so a movement opened for the previous member is not corrected
// under the new name.
persoenraporlari &persoenraporlari::openFor(int staffNo, const QString &name, Money salary)
{
    persoenraporlari &screen = screens::get<persoenraporlari>();
    screen.m_staffNo = staffNo;
    screen.vkFrame1->setTitle(name);
    screen.TDBGrid1->setTitle(name + QStringLiteral(" HESAP EXTRESİ"));
    screen.maasi->setText(salary.text(QStringLiteral("###,###,##0.00")));
    screen.islem->hide();
    screen.reload();
    screen.show();
    screen.raise();
    screen.activateWindow();
    return screen;
}

// A hidden statement counts as none. The staff list asks this on each change of selection and has
// nothing to hide in that case.
persoenraporlari *persoenraporlari::shown()
{
    persoenraporlari *screen = instance();
    return screen && screen->isVisible() ? screen : nullptr;
}

// A date change before openFor() has set a member ends at the first test without touching the
// database. After a successful read m_lines and the grid's rows come from the same result in the
// same order, which openMovement() relies on when it uses a row number as an index.
void persoenraporlari::reload()
{
    if (m_staffNo <= 0)
        return;
    connection::EnsureOpen();
    QString error;
    const std::optional<QList<staff::payroll::Line>> lines =
        staff::payroll::lines(connection::Db(), m_staffNo, ilktarih1->date(), ilktarih2->date(), &error);
    // The old lines are dropped together with the rows, so none of them can be opened from a list
    // that was not read. The method also returns before asking for the balance.
    if (!lines) {
        m_lines.clear();
        TDBGrid1->model()->setUnread(error);
        return;
    }
    m_lines = *lines;
    QList<QVariantList> rows;
    // The values must stand in the order of Column. The four amounts pass through amountValue()
    // because a line may lack some of them.
    for (const staff::payroll::Line &line : *lines)
        rows << QVariantList{line.account, line.no, line.day, line.kind, amountValue(line.opening),
                             amountValue(line.earned), amountValue(line.paid), amountValue(line.closing)};
    TDBGrid1->model()->setRows(rows);
    refreshBalance();
}

// The balance is asked for by staff number alone, without the period's dates, so choosing a
// shorter period changes the rows but not the figure asked for. The reading state is set first and
// ends in either failed() or read(), so each path has to reach one of them.
void persoenraporlari::refreshBalance()
{
    readstate::ReadState *reads = TDBGrid1->reads();
    reads->reading(borcu);
    QString error;
    const std::optional<Money> balance = staff::payroll::balance(connection::Db(), m_staffNo, &error);
    if (!balance) {
        reads->failed(error, borcu);
        return;
    }
    // One balance gives both texts, so the label for what is owed to the member and the one for
    // what the member owes come from the same read.
    const payroll::BalanceTexts texts = payroll::balanceTexts(*balance);
    borcu->setText(texts.owedToMember);
    personelborcu->setText(texts.owedByMember);
    reads->read(borcu);
}

// Without the blockers each setDate() that changes a date would call reload(), the first time with
// the new start and the old end. With them there is one read, and it happens even when neither
// date changes. For 7 days on 15 March the period runs from 8 March to 15 March.
void persoenraporlari::choosePeriod(int days)
{
    const QSignalBlocker blockingFirst(ilktarih1);
    const QSignalBlocker blockingLast(ilktarih2);
    ilktarih1->setDate(QDate::currentDate().addDays(-days));
    ilktarih2->setDate(QDate::currentDate());
    reload();
}

// Works on the rows already listed and reads nothing. Each item except the deduction is its own
// filter text.
void persoenraporlari::chooseKind(const QString &item)
{
    TDBGrid1->setFilterText(KindColumn, item == kDeductionItem ? QStringLiteral("Kesinti yapıldı") : item);
}

// The kind is worked out from the row's text by kindOfText(), so a change to the wording of the
// ledger texts also affects what can be opened here. A row of no known kind closes the frame, so
// that an earlier movement does not stay open beside the message.
void persoenraporlari::openMovement()
{
    const int row = TDBGrid1->currentRow();
    if (row < 0)
        return;
    const grid::GridModel *model = TDBGrid1->model();
    const QString text = model->text(row, KindColumn);
    const std::optional<payroll::Kind> kind = payroll::kindOfText(text);
    if (!kind) {
        islem->hide();
        // The first ten characters of kHired are enough to recognise a hire row, whatever follows
        // them in the text. Other unrecognised rows get the message for an unknown kind.
        staffboxes::tell(this, text.startsWith(payroll::kHired.left(10)) ? staff::payroll::kHireNotEditable
                                                                          : staff::payroll::kUnknownKind);
        return;
    }
    // This is a copy, so a reload that replaces m_lines while the frame is open does not change
    // the line that saveMovement() sends.
    m_opened = m_lines.value(row);
    // Only a deduction or a bonus has a description to edit. For the other kinds the box is hidden
    // and also emptied, so that the text of a movement opened earlier is not sent with this one.
    const bool described = *kind == payroll::Kind::Deduction || *kind == payroll::Kind::Bonus;
    // A movement has its amount on the earned or the paid side depending on its kind, so the
    // current amount is taken from the matching column. The new amount starts empty beside it.
    mevcutolan->setText(model->text(row, payroll::isEarning(*kind) ? EarnedColumn : PaidColumn));
    islemtutari->clear();
    aciklama->setVisible(described);
    aciklama->setText(described ? payroll::descriptionOf(text) : QString());
    islem->show();
    islemtutari->setFocus();
}

// The frame may be hidden with m_opened still set, so both are checked. Each outcome decides
// differently whether the frame stays open: a failure or a refusal keeps the typed texts, while a
// stale list or a success closes the frame and reads the rows again.
void persoenraporlari::saveMovement()
{
    if (!islem->isVisible() || !m_opened)
        return;
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    const core::Result result = staff::payroll::correct(database, {*m_opened, islemtutari->text(), aciklama->text()});
    if (result.hasFailed()) {
        modulegeneral::ShowWarning(result.message(), this);
        return;
    }
    // Tested before the general refusal, which would leave the frame open on a line that no longer
    // matches the ledger. Here the opened line is given up and the list read again, so the user
    // has to choose the movement anew.
    if (books::statement::listIsStale(result)) {
        staffboxes::tell(this, result.message());
        islem->hide();
        m_opened.reset();
        reload();
        return;
    }
    if (!result.ok()) {
        staffboxes::tell(this, result.message());
        islemtutari->setFocus();
        return;
    }
    // m_opened is cleared before the reload, so the corrected line cannot be sent a second time in
    // its old state. The staff list reloads on movementChanged(), which is emitted before the
    // message is shown.
    islem->hide();
    m_opened.reset();
    reload();
    emit movementChanged();
    staffboxes::tell(this, result.message());
}

void persoenraporlari::exportRows(const QString &extension)
{
    const QDir folder = platform::programFolder();
    // The person's name makes the file's name: its own characters only.
    const QString name = platform::fileNameFrom(
        extension == QStringLiteral(".html") ? QStringLiteral("Personel  raporu") : vkFrame1->title());
    // `path` serves only as a test that the name stays inside the program folder; the export below
    // receives the name itself. The name is tested separately, because an empty one would still
    // give a path made of the extension alone, such as ".xls".
    const QString path = platform::pathInside(folder.absolutePath(), name + extension);
    if (path.isEmpty() || name.isEmpty()) {
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("Dikkat"),
                     QStringLiteral("Rapor kaydedilemedi: personelin adı dosya adı olamıyor."));
        return;
    }
    const spreadsheet::WriteResult written = TDBGrid1->exportToProgramFolder(name + extension);
    if (!written.ok) {
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("Dikkat"),
                     QStringLiteral("Rapor kaydedilemedi: ") + written.error);
        return;
    }
    // The HTML report is opened at once in the desktop's own program and needs no message, while
    // the other two formats only report the folder they were written to.
    if (extension == QStringLiteral(".html")) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(written.path));
        return;
    }
    const QString what = extension == QStringLiteral(".xls") ? QStringLiteral("Personel  borcu  ")
                                                             : QStringLiteral("Personel  raporu");
    msgbox::show(this, QMessageBox::Information, QStringLiteral("ZELTO yazılım"),
                 QStringLiteral("%1 %2 klasörüne başarıyla aktarılmıştır.").arg(what, folder.absolutePath()));
}

// The first Escape closes the edit frame if it is open, and the next one closes the window. The
// key goes no further in either case; other keys go to QWidget.
void persoenraporlari::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (islem->isVisible())
            islem->hide();
        else
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}
