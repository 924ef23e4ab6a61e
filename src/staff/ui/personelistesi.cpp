/*
 * Lists the staff cards in a grid and starts from the selected row what can be done with a person:
 * editing, payroll, statement and deletion, beside exports and printable documents for the list.
 * The grid's current row is the state they share: currentStaff() and personAt() read it, and
 * followSelection() brings the payroll panel and a shown statement into line with it. reload()
 * reads the cards again, looks for the person selected before and then calls followSelection(). It
 * runs after a saved card, a booked or corrected movement and a deletion. The card editor and the
 * payroll panel take turns: opening one closes the other.
 */
#include "staff/ui/personelistesi.h"

#include "core/db/connection.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/ayarlar.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "core/ui/warning.h"
#include "platform/programfolder.h"
#include "staff/staffledger.h"
#include "staff/staffrecords.h"
#include "staff/ui/payrollpanel.h"
#include "staff/ui/persoenraporlari.h"
#include "staff/ui/staffboxes.h"
#include "staff/ui/staffcardeditor.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The order follows both staffColumns() and the fields of kSelect, so a new field has to be added
// at the same place in all three. BalanceColumn is 15, for example, which is the sixteenth grid
// column and the sixteenth selected field, alacagi.
enum Column {
    NoColumn,
    CardColumn,
    NameColumn,
    SurnameColumn,
    PhoneColumn,
    MobileColumn,
    AddressColumn,
    DistrictColumn,
    ProvinceColumn,
    TaxOfficeColumn,
    TaxNumberColumn,
    MailColumn,
    NoteColumn,
    StatusColumn,
    SalaryColumn,
    BalanceColumn,
    PhotoColumn,
    DepartmentColumn,
    JobColumn
};

// This is an entry of the status box and not a status held by a card. chooseStatus() turns it into
// an empty filter text.
const QString kAll = QStringLiteral("TÜMÜ");
const QString kListEmpty = QStringLiteral("Listede Personel  bulunmamaktadır");
const QString kChooseToDelete = QStringLiteral("Silmek istediğiniz Personeli seçin");

// The first text of each column equals the field name that kSelect returns. That is why the
// balance field is renamed to alacagi there.
grid::Columns staffColumns()
{
    using grid::ValueKind;
    const QString amount = QStringLiteral("#,##0.00 ");
    return {
        grid::Column(QStringLiteral("no"), QStringLiteral("no"), ValueKind::Number, 50),
        grid::Column(QStringLiteral("kartno"), QStringLiteral("PERSONEL KARTI"), ValueKind::Text, 110),
        grid::Column(QStringLiteral("ad"), QStringLiteral("ADI"), ValueKind::Text, 120),
        grid::Column(QStringLiteral("soyadi"), QStringLiteral("SOYADI"), ValueKind::Text, 120),
        grid::Column(QStringLiteral("telefon"), QStringLiteral("TELFON"), ValueKind::Text, 100),
        grid::Column(QStringLiteral("cep1"), QStringLiteral("MOBİL 1"), ValueKind::Text, 100),
        grid::Column(QStringLiteral("adres"), QStringLiteral("ADRES"), ValueKind::Text, 160),
        grid::Column(QStringLiteral("ilce"), QStringLiteral("İLÇE"), ValueKind::Text, 90),
        grid::Column(QStringLiteral("il"), QStringLiteral("İL"), ValueKind::Text, 90),
        grid::Column(QStringLiteral("vergidairesi"), QStringLiteral("VERGİ DAİRESİ"), ValueKind::Text, 110),
        grid::Column(QStringLiteral("vergino"), QStringLiteral("VERGİ NO"), ValueKind::Text, 90),
        grid::Column(QStringLiteral("posta"), QStringLiteral("MAİL"), ValueKind::Text, 120),
        grid::Column(QStringLiteral("notlar"), QStringLiteral("NOT"), ValueKind::Text, 120),
        grid::Column(QStringLiteral("durumu"), QStringLiteral("DURUMU"), ValueKind::Text, 80),
        grid::Column(QStringLiteral("limit"), QStringLiteral("MAAŞI"), ValueKind::Money, 100).formatted(amount),
        grid::Column(QStringLiteral("alacagi"), QStringLiteral("ALACAĞI"), ValueKind::Money, 100)
            .formatted(amount)
            .totalled(grid::Footer::Sum),
        grid::Column(QStringLiteral("resimyolu"), QStringLiteral("RESİM YOLU"), ValueKind::Text, 120),
        grid::Column(QStringLiteral("bolum"), QStringLiteral("BÖLÜM"), ValueKind::Text, 100),
        grid::Column(QStringLiteral("gorev"), QStringLiteral("GÖREV"), ValueKind::Text, 100),
    };
}

// "limit" is quoted because LIMIT is a keyword in many SQL dialects, and "Topla  fark" because of
// the spaces in it; both of its spaces belong to the name. No status condition is set, so passive
// staff are read too and the grid's filter decides who is seen.
const QString kSelect =
    QStringLiteral("SELECT no, kartno, ad, soyadi, telefon, cep1, adres, ilce, il, vergidairesi, vergino, posta,"
                   " notlar, durumu, \"limit\", \"Topla  fark\" AS alacagi, resimyolu, bolum, gorev"
                   " FROM personelim ORDER BY no");

}  // namespace

personelistesi::personelistesi(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , TDBGrid1(new grid::ui::ListGrid(QStringLiteral("personelistesi.TDBGrid1"), staffColumns(), this))
    , durumu(new QComboBox(this))
    , m_card(new staff::ui::StaffCardEditor(this))
    , m_panel(new staff::ui::PayrollPanel(this))
    , evrak(new QGroupBox(QStringLiteral("PERSONEL EVRAK YAZDIRMA"), this))
{
    setObjectName(QStringLiteral("personelistesi"));
    setWindowTitle(QStringLiteral("Personel Listesi"));
    resize(screenfit::bounded({1300, 720}));

    durumu->setObjectName(QStringLiteral("durumu"));
    durumu->addItems({kAll, staff::kActive, staff::kPassive});
    connect(durumu, &QComboBox::textActivated, this, &personelistesi::chooseStatus);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setTitle(QStringLiteral("Rapor") + QLocale().toString(QDate::currentDate(), QLocale::LongFormat));
    connect(TDBGrid1, &grid::ui::ListGrid::activated, this, &personelistesi::openPanel);
    // While reload() replaces the rows the selection may pass through states that mean nothing.
    // Acting on them could close an open panel or hide the statement although the same person is
    // selected again a moment later.
    connect(TDBGrid1, &grid::ui::ListGrid::currentRowChanged, this, [this] {
        if (!m_reloading)
            followSelection();
    });

    auto *frame = new QGroupBox(QStringLiteral("PERSONEL LİSTESİ"), this);
    auto *inner = new QVBoxLayout(frame);
    auto *hints = new QHBoxLayout;
    hints->addWidget(new QLabel(QStringLiteral("Listedeki kırmızı alana yazarak arama yapabilirsiniz."), frame));
    hints->addStretch(1);
    hints->addWidget(new QLabel(QStringLiteral("Personel ismine çift tıklayarak tüm işlemleri yapabilirsiniz"), frame));
    hints->addSpacing(12);
    hints->addWidget(new QLabel(QStringLiteral("DURUMU"), frame));
    hints->addWidget(durumu);
    inner->addLayout(hints);
    auto *middle = new QHBoxLayout;
    middle->addWidget(TDBGrid1, 1);
    middle->addWidget(m_card->build());
    middle->addWidget(m_panel->build());
    middle->addWidget(buildDocuments());
    inner->addLayout(middle, 1);
    inner->addWidget(buildButtons());
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->addWidget(frame);

    evrak->hide();
    connect(m_card, &staff::ui::StaffCardEditor::saved, this, &personelistesi::showSaved);
    connect(m_panel, &staff::ui::PayrollPanel::posted, this, &personelistesi::reload);
    reload();
    // The list starts with active staff only. Since the other cards have been read as well,
    // switching to TÜMÜ later needs no new query.
    chooseStatus(staff::kActive);
    // The lookups follow the list, so that the list shows first.
    QTimer::singleShot(1000, m_card, &staff::ui::StaffCardEditor::reloadLookups);
}

void personelistesi::open()
{
    screens::show<personelistesi>();
}

QWidget *personelistesi::buildButtons()
{
    auto *panel = new QWidget(this);
    auto *rows = new QVBoxLayout(panel);
    rows->setContentsMargins(0, 0, 0, 0);
    auto *first = new QHBoxLayout;
    auto *second = new QHBoxLayout;
    rows->addLayout(first);
    rows->addLayout(second);
    // Puts a button in the given row and connects it to a member function or a lambda alike. The
    // button is returned for the second row, where the outputs are handed to enableWithEveryRow().
    const auto add = [this, panel](QHBoxLayout *row, const QString &name, const QString &caption, auto slot) {
        QPushButton *button = namedwidgets::button(name, caption, panel);
        connect(button, &QPushButton::clicked, this, slot);
        row->addWidget(button);
        return button;
    };
    add(first, QStringLiteral("kisiekleme"), QStringLiteral(" EKLE"), &personelistesi::startAdding);
    add(first, QStringLiteral("duzenle"), QStringLiteral("DÜZENLE"), &personelistesi::startEditing);
    add(first, QStringLiteral("kisisil"), QStringLiteral("SİL"), &personelistesi::deleteCard);
    add(first, QStringLiteral("vkCommand4"), QStringLiteral("İŞLEM YAP"), &personelistesi::openPanel);
    add(first, QStringLiteral("tunislemlerigoster"), QStringLiteral("PERSONEL  RAPORU"), &personelistesi::openStatement);
    // Goes through chooseStatus() and not straight to the filter, so that the status box shows
    // TÜMÜ as well.
    add(first, QStringLiteral("tumliste"), QStringLiteral("TÜM LİSTE"), [this] { chooseStatus(kAll); });
    first->addStretch(1);
    add(first, QStringLiteral("vkCommand3"), QStringLiteral("AYARLAR"), [] { screens::show<ayarlar>(); });
    // The staff not read are neither printed nor written out.
    for (QPushButton *output :
         {add(second, QStringLiteral("evrakyaz"), QStringLiteral("EVRAK YAZDIR"),
              [this] { evrak->setVisible(!evrak->isVisible()); }),
          add(second, QStringLiteral("yazdir"), QStringLiteral("YAZDIR"), [this] { TDBGrid1->showPrintPreview(); }),
          add(second, QStringLiteral("excelekaydet"), QStringLiteral("EXCEL'E KAYDET"),
              [this] { exportList(QStringLiteral("Personel .xls")); }),
          add(second, QStringLiteral("wordekaydet"), QStringLiteral("WORD 'A KAYDET"),
              [this] { exportList(QStringLiteral("Personel lerim.doc")); }),
          add(second, QStringLiteral("htmlkaydet"), QStringLiteral("HTML  KAYDET"),
              [this] { exportList(QStringLiteral("TDBLExp.html")); })})
        TDBGrid1->enableWithEveryRow(output);
    second->addStretch(1);
    // Hiding leaves the rows, the filter and an open panel as they are.
    add(second, QStringLiteral("vkCommand2"), QStringLiteral("KAPAT"), &QWidget::hide);
    return panel;
}

// The short names serve twice, as the button's object name and as the stem of the file: "a" opens
// a.PDF. Renaming one here therefore also changes the file that is looked for.
QGroupBox *personelistesi::buildDocuments()
{
    evrak->setObjectName(QStringLiteral("evrak"));
    evrak->setFixedWidth(300);
    auto *layout = new QVBoxLayout(evrak);
    const QList<std::pair<QString, QString>> documents{
        {QStringLiteral("a"), QStringLiteral("İŞ BAŞVURU FORUMU")},
        {QStringLiteral("b"), QStringLiteral("BELİRLİ SÜRELİ İŞ SÖZLEŞMESİ")},
        {QStringLiteral("c"), QStringLiteral("BELİRSİZ SÜRELİ İŞ SÖZLEŞMESİ")},
        {QStringLiteral("d"), QStringLiteral("FESİH BİLDİRİMİ")},
        {QStringLiteral("e"), QStringLiteral("HİZMET BELGESİ")},
        {QStringLiteral("f"), QStringLiteral("YILLIK İZİN TALEP FORUMU")}};
    for (const auto &[name, caption] : documents) {
        QPushButton *button = namedwidgets::button(name, caption, evrak);
        const QString file = name + QStringLiteral(".PDF");
        // `file` is captured by value because it ends with each turn of the loop, while the button
        // is clicked much later.
        connect(button, &QPushButton::clicked, this, [this, file] { openDocument(file); });
        layout->addWidget(button);
    }
    QPushButton *close = namedwidgets::button(QStringLiteral("kapat"), QStringLiteral("KAPAT"), evrak);
    connect(close, &QPushButton::clicked, evrak, &QWidget::hide);
    layout->addStretch(1);
    layout->addWidget(close);
    return evrak;
}

void personelistesi::reload()
{
    // The person is remembered by number and not by row, and before load() replaces the rows. If
    // number 12 stood in row 4 and an earlier card has been deleted, the search below finds it in
    // row 3. When the number is gone no row is set here, and followSelection() works with whatever
    // the grid has as current.
    const int kept = currentStaff();
    connection::EnsureOpen();
    // The rows come and go while they are read: what follows the selection
    // looks once they are back. Rows not read say why over the list.
    m_reloading = true;
    TDBGrid1->model()->load(connection::Db(), kSelect, {});
    for (int row = 0; row < TDBGrid1->model()->rowCount(); ++row) {
        if (int(TDBGrid1->model()->number(row, NoColumn)) == kept) {
            TDBGrid1->setCurrentRow(row);
            break;
        }
    }
    m_reloading = false;
    // Called directly even if the same person is selected again, because the salary or balance may
    // have changed and an open panel has to receive the new figures.
    followSelection();
}

// The payroll panel shows and books to the selected person, whoever that
// becomes; the statement stays with its person and goes when another is
// chosen.
void personelistesi::followSelection()
{
    const int row = TDBGrid1->currentRow();
    const int staffNo = currentStaff();
    persoenraporlari *statement = persoenraporlari::shown();
    // Without a selected row staffNo is 0, which differs from the number of a member's statement,
    // so the statement is hidden in that case too.
    if (statement && statement->staffNo() != staffNo)
        statement->hide();
    if (!m_panel->isOpen())
        return;
    // With no row there is nobody to book to, so the panel closes and does not keep the last
    // person.
    if (row < 0)
        m_panel->close();
    else
        m_panel->follow(personAt(row));
}

// `row` must be an existing row; the callers test for a negative one first. The salary and balance
// come from the grid, so they are as recent as the last reload().
staff::ui::PanelPerson personelistesi::personAt(int row) const
{
    const grid::GridModel *model = TDBGrid1->model();
    return {int(model->number(row, NoColumn)),
            model->text(row, NameColumn) + QLatin1Char(' ') + model->text(row, SurnameColumn),
            model->money(row, SalaryColumn), model->money(row, BalanceColumn)};
}

// Returns 0 when no row is selected, and deleteCard() and followSelection() read that as nobody.
int personelistesi::currentStaff() const
{
    const int row = TDBGrid1->currentRow();
    return row < 0 ? 0 : int(TDBGrid1->model()->number(row, NoColumn));
}

// Serves the status box, the TÜM LİSTE button and the constructor. Setting the box's text here
// does not emit textActivated, so the method does not call itself again.
void personelistesi::chooseStatus(const QString &status)
{
    durumu->setCurrentText(status);
    TDBGrid1->setFilterText(StatusColumn, status == kAll ? QString() : status);
}

void personelistesi::startAdding()
{
    m_panel->close();
    m_card->startAdding();
}

void personelistesi::startEditing()
{
    const int row = TDBGrid1->currentRow();
    // An empty list also has no current row, so it is tested first to give the more fitting
    // message.
    if (TDBGrid1->model()->rowCount() == 0) {
        staffboxes::tell(this, kListEmpty);
        return;
    }
    if (row < 0) {
        staffboxes::tell(this, staff::payroll::kNoStaffChosen);
        return;
    }
    m_panel->close();
    const grid::GridModel *model = TDBGrid1->model();
    staff::Card card;
    // Pairs each text field of the card with its grid column, and the loop below writes through
    // the pointers into `card`. The salary and the photo are left out because they are not plain
    // copies of a text.
    const std::pair<QString *, Column> texts[]{
        {&card.kartno, CardColumn},         {&card.ad, NameColumn},         {&card.soyadi, SurnameColumn},
        {&card.telefon, PhoneColumn},       {&card.cep1, MobileColumn},     {&card.adres, AddressColumn},
        {&card.ilce, DistrictColumn},       {&card.il, ProvinceColumn},     {&card.vergidairesi, TaxOfficeColumn},
        {&card.vergino, TaxNumberColumn},   {&card.posta, MailColumn},      {&card.notlar, NoteColumn},
        {&card.durumu, StatusColumn},       {&card.bolum, DepartmentColumn}, {&card.gorev, JobColumn}};
    for (const auto &[field, column] : texts)
        *field = model->text(row, column);
    // The salary is taken as a money value and written with plainText(), so the editor does not
    // get the grid's form with grouped thousands and a trailing space.
    card.salary = model->money(row, SalaryColumn).plainText();
    // The last argument tells the editor only whether the card has a photo: true when the stored
    // path differs from kNoPhoto.
    m_card->startEditing(currentStaff(), card, model->text(row, PhotoColumn) != staff::kNoPhoto);
}

// A card was saved: the list shows it.
void personelistesi::showSaved(int no)
{
    // The list has to be read first, because a newly added card has no row until then. The search
    // afterwards moves the selection from the person reload() restored to the saved card.
    reload();
    for (int row = 0; row < TDBGrid1->model()->rowCount(); ++row) {
        if (int(TDBGrid1->model()->number(row, NoColumn)) == no)
            TDBGrid1->setCurrentRow(row);
    }
}

// The checks run from cheap to final: somebody must be selected, the balance must be zero, and the
// user must agree. Only then is the database touched.
void personelistesi::deleteCard()
{
    const int no = currentStaff();
    if (no == 0) {
        staffboxes::tell(this, kChooseToDelete);
        return;
    }
    // A balance in either direction prevents deletion, since the test is for zero and not for a
    // debt. It uses the figure in the grid, which dates from the last reload().
    if (!TDBGrid1->model()->money(TDBGrid1->currentRow(), BalanceColumn).isZero()) {
        staffboxes::tell(this, staff::kHasBalance);
        return;
    }
    if (!msgbox::ask(this, QMessageBox::Warning, QStringLiteral("Silme onayı"), QStringLiteral("Personel  silinsinmi  ?  "),
                     QMessageBox::No))
        return;
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    // The answer of staff::deleteCard() is shown whatever it says, and the list is read again in
    // each case, so the rows show what is really stored.
    staffboxes::tell(this, staff::deleteCard(database, no));
    reload();
}

void personelistesi::openDocument(const QString &fileName)
{
    const QString path = platform::programFolder().filePath(fileName);
    // A missing file is told apart here, so that a failure of openUrl() below can be reported as a
    // missing viewer.
    if (!QFileInfo::exists(path)) {
        staffboxes::tell(this, QStringLiteral("%1 belgesi program klasöründe bulunamadı.").arg(fileName));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        staffboxes::tell(this, QStringLiteral("PFD görüntüleyiciniz bulunmamaktadır."));
}

void personelistesi::exportList(const QString &fileName)
{
    const spreadsheet::WriteResult written = TDBGrid1->exportToProgramFolder(fileName);
    if (!written.ok) {
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("Dikkat"),
                     QStringLiteral("Personel listesi kaydedilemedi: ") + written.error);
        return;
    }
    // The ending of the file name chooses what follows a successful export: the HTML list is
    // opened at once, the others are reported with their folder.
    if (fileName.endsWith(QStringLiteral(".html"))) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(written.path));
        return;
    }
    msgbox::show(this, QMessageBox::Information, QStringLiteral("ZELTO yazılım"),
                 QStringLiteral("Personelleriniz   %1 klasörüne başarıyla aktarılmıştır.")
                     .arg(platform::programFolder().absolutePath()));
}

void personelistesi::openPanel()
{
    const int row = TDBGrid1->currentRow();
    if (row < 0) {
        staffboxes::tell(this, staff::payroll::kNoStaffChosen);
        return;
    }
    // The card editor gives way before the panel opens. The question about unsaved details is
    // asked on Escape and not here.
    m_card->cancel();
    m_panel->open(personAt(row));
}

void personelistesi::openStatement()
{
    const int row = TDBGrid1->currentRow();
    if (row < 0) {
        staffboxes::tell(this, staff::payroll::kNoStaffChosen);
        return;
    }
    const staff::ui::PanelPerson person = personAt(row);
    persoenraporlari &statement = persoenraporlari::openFor(person.no, person.name, person.salary);
    // openFor() can return the same screen each time, so a plain connect would add one more
    // reload() per correction with every opening. UniqueConnection prevents that, but it works
    // only with a member function as the slot and not with a lambda.
    connect(&statement, &persoenraporlari::movementChanged, this, &personelistesi::reload, Qt::UniqueConnection);
}

void personelistesi::keyPressEvent(QKeyEvent *event)
{
    // Escape closes one layer per press: first the card editor, then the payroll panel, and at
    // last the window is hidden. Only the card editor asks beforehand, and if the user declines it
    // stays open. The key is used up in each case, so it does not reach QWidget.
    if (event->key() == Qt::Key_Escape) {
        if (m_card->isOpen()) {
            if (msgbox::ask(this, QMessageBox::Question, QStringLiteral(" "),
                            QStringLiteral("Kaydedilmemiş personel bilgileri silinecek. Vazgeçilsin mi?"),
                            QMessageBox::No))
                m_card->cancel();
        }
        else if (m_panel->isOpen())
            m_panel->close();
        else
            hide();
        return;
    }
    QWidget::keyPressEvent(event);
}
