#include "staff/ui/personelistesi.h"

#include "core/ui/amountbox.h"
#include "core/ui/filedialogs.h"
#include "core/ui/screenfit.h"
#include "core//ayarmodul.h"
#include "core/connection.h"
#include "core/grid/ui/listgrid.h"
#include "core/outsideprogram.h"
#include "core/settingskeys.h"
#include "core/ui/ayarlar.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"
#include "core/ui/warning.h"
#include "platform/programfolder.h"
#include "platform/turkishtext.h"
#include "staff/payroll.h"
#include "staff/staffcard.h"
#include "staff/staffledger.h"
#include "staff/ui/birimekle.h"
#include "staff/ui/persoenraporlari.h"
#include "staff/ui/staffboxes.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

namespace payroll = staff::payroll;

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

const QString kAll = QStringLiteral("TÜMÜ");
const QString kAddCaption = QStringLiteral("PERSONEL EKLE");
const QString kEditCaption = QStringLiteral("PERSONEL DÜZENLE");
const QString kListEmpty = QStringLiteral("Listede Personel  bulunmamaktadır");
const QString kChooseToDelete = QStringLiteral("Silmek istediğiniz Personeli seçin");
const QString kDaysMissing = QStringLiteral(
    "Bir ay boyunca çalıştığı gün sayısını giriniz.İşten çıkma olmadıysa 28, 29, 30, 31 ayın çektiği son günü giriniz.");
const QString kHoursMissing = QStringLiteral("Personelin fazla mesai saatini giriniz.");
const QString kHoursNotNumber = QStringLiteral("Fazla mesai saati bir sayı olmalı (örnek: 12,5).");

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

const QString kSelect =
    QStringLiteral("SELECT no, kartno, ad, soyadi, telefon, cep1, adres, ilce, il, vergidairesi, vergino, posta,"
                   " notlar, durumu, \"limit\", \"Topla  fark\" AS alacagi, resimyolu, bolum, gorev"
                   " FROM personelim ORDER BY no");

QString amountText(Money amount)
{
    return trtext::formatScaled(amount.kurus(), 2, QStringLiteral("###,###,##0.00"));
}

int numberIn(const QComboBox *box)
{
    bool ok = false;
    const int number = box->currentText().trimmed().toInt(&ok);
    return ok ? number : 0;
}

}  // namespace

personelistesi::personelistesi(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , TDBGrid1(new grid::ui::ListGrid(QStringLiteral("personelistesi.TDBGrid1"), staffColumns(), this))
    , durumu(new QComboBox(this))
    , kisiekle(new QGroupBox(kAddCaption, this))
    , ad(staffboxes::line(QStringLiteral("ad"), kisiekle))
    , firmadi(staffboxes::line(QStringLiteral("firmadi"), kisiekle))
    , tel(staffboxes::line(QStringLiteral("tel"), kisiekle))
    , mobil1(staffboxes::line(QStringLiteral("mobil1"), kisiekle))
    , adres(staffboxes::line(QStringLiteral("adres"), kisiekle))
    , il(staffboxes::choice(QStringLiteral("il"), true, kisiekle))
    , ilce(staffboxes::choice(QStringLiteral("ilce"), true, kisiekle))
    , notum(staffboxes::line(QStringLiteral("notum"), kisiekle))
    , mail(staffboxes::line(QStringLiteral("mail"), kisiekle))
    , limit(amountbox::make(QStringLiteral("limit"), kisiekle))
    , kartno(staffboxes::line(QStringLiteral("kartno"), kisiekle))
    , posta(staffboxes::line(QStringLiteral("posta"), kisiekle))
    , notlar(new QPlainTextEdit(kisiekle))
    , aktifet(staffboxes::choice(QStringLiteral("aktifet"), false, kisiekle))
    , bolum(staffboxes::choice(QStringLiteral("bolum"), false, kisiekle))
    , gorevi(staffboxes::choice(QStringLiteral("gorevi"), false, kisiekle))
    , resim1(new QLabel(kisiekle))
    , kaydet(namedwidgets::button(QStringLiteral("kaydet"), QStringLiteral("KAYDET"), kisiekle))
    , vazgec(namedwidgets::button(QStringLiteral("vazgec"), QStringLiteral("VAZGEÇ"), kisiekle))
    , islem(new QGroupBox(this))
    , islemturu(staffboxes::choice(QStringLiteral("islemturu"), false, islem))
    , limiti(new QLabel(islem))
    , borcu(new QLabel(islem))
    , islemtutari(amountbox::make(QStringLiteral("islemtutari"), islem))
    , calismagunu(staffboxes::choice(QStringLiteral("calismagunu"), false, islem))
    , ay(staffboxes::choice(QStringLiteral("ay"), false, islem))
    , yil(staffboxes::choice(QStringLiteral("yil"), true, islem))
    , maastoplami(amountbox::make(QStringLiteral("maastoplami"), islem))
    , aciklama(staffboxes::line(QStringLiteral("aciklama"), islem))
    , kesintigunsayisi(staffboxes::choice(QStringLiteral("kesintigunsayisi"), false, islem))
    , mesaissati(amountbox::make(QStringLiteral("mesaissati"), islem))
    , mesaitutari(amountbox::make(QStringLiteral("mesaitutari"), islem))
    , bilgilendirme(new QLabel(islem))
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
    middle->addWidget(buildEditor());
    middle->addWidget(buildPanel());
    middle->addWidget(buildDocuments());
    inner->addLayout(middle, 1);
    inner->addWidget(buildButtons());
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->addWidget(frame);

    kisiekle->hide();
    islem->hide();
    evrak->hide();
    il->addItems(staff::provinces(connection::Db()));
    il->setCurrentIndex(-1);
    reload();
    chooseStatus(staff::kActive);
    // The lookups follow the list, so that the list shows first.
    QTimer::singleShot(1000, this, &personelistesi::reloadLookups);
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
    const auto add = [this, panel](QHBoxLayout *row, const QString &name, const QString &caption, auto slot) {
        QPushButton *button = namedwidgets::button(name, caption, panel);
        connect(button, &QPushButton::clicked, this, slot);
        row->addWidget(button);
    };
    add(first, QStringLiteral("kisiekleme"), QStringLiteral(" EKLE"), &personelistesi::startAdding);
    add(first, QStringLiteral("duzenle"), QStringLiteral("DÜZENLE"), &personelistesi::startEditing);
    add(first, QStringLiteral("kisisil"), QStringLiteral("SİL"), &personelistesi::deleteCard);
    add(first, QStringLiteral("vkCommand4"), QStringLiteral("İŞLEM YAP"), &personelistesi::openPanel);
    add(first, QStringLiteral("tunislemlerigoster"), QStringLiteral("PERSONEL  RAPORU"), &personelistesi::openStatement);
    add(first, QStringLiteral("tumliste"), QStringLiteral("TÜM LİSTE"), [this] { chooseStatus(kAll); });
    first->addStretch(1);
    add(first, QStringLiteral("vkCommand3"), QStringLiteral("AYARLAR"), [] { screens::show<ayarlar>(); });
    add(second, QStringLiteral("evrakyaz"), QStringLiteral("EVRAK YAZDIR"),
        [this] { evrak->setVisible(!evrak->isVisible()); });
    add(second, QStringLiteral("yazdir"), QStringLiteral("YAZDIR"), [this] { TDBGrid1->showPrintPreview(); });
    add(second, QStringLiteral("excelekaydet"), QStringLiteral("EXCEL'E KAYDET"),
        [this] { exportList(QStringLiteral("Personel .xls")); });
    add(second, QStringLiteral("wordekaydet"), QStringLiteral("WORD 'A KAYDET"),
        [this] { exportList(QStringLiteral("Personel lerim.doc")); });
    add(second, QStringLiteral("htmlkaydet"), QStringLiteral("HTML  KAYDET"),
        [this] { exportList(QStringLiteral("TDBLExp.html")); });
    second->addStretch(1);
    add(second, QStringLiteral("vkCommand2"), QStringLiteral("KAPAT"), &QWidget::hide);
    return panel;
}

QGroupBox *personelistesi::buildEditor()
{
    kisiekle->setObjectName(QStringLiteral("kisiekle"));
    kisiekle->setFixedWidth(700);
    ad->setMaxLength(staff::kTextLimit);
    staffboxes::keepUpper(ad);
    staffboxes::keepUpper(firmadi);
    staffboxes::keepUpper(adres);
    staffboxes::allowOnly(tel, QStringLiteral("()0123456789"));
    staffboxes::allowOnly(mail, QStringLiteral(",0123456789"));
    notlar->setObjectName(QStringLiteral("notlar"));
    notlar->setMaximumHeight(48);
    notlar->setTabChangesFocus(true);
    aktifet->addItems({staff::kActive, staff::kPassive});
    resim1->setObjectName(QStringLiteral("resim1"));
    resim1->setFixedSize(96, 112);
    resim1->setFrameShape(QFrame::Box);
    resim1->setAlignment(Qt::AlignCenter);
    connect(il, &QComboBox::textActivated, this, &personelistesi::fillDistricts);
    connect(kaydet, &QPushButton::clicked, this, &personelistesi::saveCard);
    connect(vazgec, &QPushButton::clicked, this, &personelistesi::cancelCard);

    // Two columns, so that the card fits beside the list on a small display.
    auto *left = new QFormLayout;
    auto *right = new QFormLayout;
    for (QFormLayout *form : {left, right})
        form->setVerticalSpacing(3);
    left->addRow(QStringLiteral("Ad *"), ad);
    left->addRow(QStringLiteral("Soyadı"), firmadi);
    left->addRow(QStringLiteral("Telefonu"), tel);
    left->addRow(QStringLiteral("Mobil telefonu"), mobil1);
    left->addRow(QStringLiteral("Adres"), adres);
    left->addRow(QStringLiteral("İl"), il);
    left->addRow(QStringLiteral("İlçe"), ilce);
    left->addRow(QStringLiteral("Vergi Dairesi"), notum);
    left->addRow(QStringLiteral("Vergi No"), mail);
    right->addRow(QStringLiteral("Maaşı * (T.L.)"), limit);
    right->addRow(QStringLiteral("Personel kartı "), kartno);
    right->addRow(QStringLiteral("E-Posta"), posta);
    right->addRow(QStringLiteral("Durumu"), aktifet);
    QPushButton *addDepartment = namedwidgets::button(QStringLiteral("vkCommand5"), QStringLiteral("YOKSA EKLE"), kisiekle);
    QPushButton *addJob = namedwidgets::button(QStringLiteral("yoksaekle"), QStringLiteral("YOKSA EKLE"), kisiekle);
    connect(addDepartment, &QPushButton::clicked, this, [this] { openLookupEditor(staff::Lookup::Departments); });
    connect(addJob, &QPushButton::clicked, this, [this] { openLookupEditor(staff::Lookup::JobTitles); });
    right->addRow(QStringLiteral("Çalıştığı bölüm"), staffboxes::pair(bolum, addDepartment, kisiekle));
    right->addRow(QStringLiteral("Görevi"), staffboxes::pair(gorevi, addJob, kisiekle));
    right->addRow(QStringLiteral("Not"), notlar);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(8);
    columns->addLayout(right, 1);

    QPushButton *addPhoto = namedwidgets::button(QStringLiteral("resimekle"), QStringLiteral("EKLE"), kisiekle);
    QPushButton *removePhoto = namedwidgets::button(QStringLiteral("resimsil"), QStringLiteral("SİL"), kisiekle);
    QPushButton *card = namedwidgets::button(QStringLiteral("personelkarti"), QStringLiteral("PERSONEL KARTI YAZDIR"),
                                             kisiekle);
    connect(addPhoto, &QPushButton::clicked, this, [this] {
        const QString file = filedialogs::openFile(this, QStringLiteral("Personel resmi"));
        if (file.isEmpty())
            return;
        m_photo = {staff::PhotoChoice::Kind::File, file};
        showPhoto(file);
    });
    connect(removePhoto, &QPushButton::clicked, this, [this] {
        m_photo = {staff::PhotoChoice::Kind::Remove, {}};
        showPhoto({});
    });
    connect(card, &QPushButton::clicked, this, &personelistesi::printCard);
    auto *photoButtons = new QVBoxLayout;
    photoButtons->addWidget(new QLabel(QStringLiteral("Personel resmi"), kisiekle));
    photoButtons->addWidget(addPhoto);
    photoButtons->addWidget(removePhoto);
    photoButtons->addStretch(1);
    auto *photoRow = new QHBoxLayout;
    photoRow->addWidget(resim1);
    photoRow->addLayout(photoButtons);
    photoRow->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(kaydet);
    buttons->addWidget(vazgec);
    auto *layout = new QVBoxLayout(kisiekle);
    layout->setSpacing(4);
    layout->addLayout(columns);
    layout->addLayout(photoRow);
    layout->addWidget(card);
    layout->addWidget(new QLabel(QStringLiteral("*  İşaretli bölümler boş bırakılamaz"), kisiekle));
    layout->addLayout(buttons);

    const QList<QWidget *> order{ad, firmadi, tel, mobil1, adres, il, ilce, notum, mail, limit, kartno, posta, notlar,
                                 aktifet, kaydet};
    staffboxes::chainWithKeys(order, this);
    return kisiekle;
}

QGroupBox *personelistesi::buildPanel()
{
    islem->setObjectName(QStringLiteral("islem"));
    islem->setFixedWidth(380);
    islemturu->addItems(payroll::kindCaptions());
    for (int day = 31; day >= 1; --day)
        calismagunu->addItem(QString::number(day));
    ay->addItems(payroll::monthNames());
    for (int year = 2020; year <= 2040; ++year)
        yil->addItem(QString::number(year));
    kesintigunsayisi->addItem(QString());
    for (int day = 1; day <= 31; ++day)
        kesintigunsayisi->addItem(QString::number(day));
    aciklama->setMaxLength(200);
    mesaitutari->setReadOnly(true);
    bilgilendirme->setObjectName(QStringLiteral("bilgilendirme"));
    bilgilendirme->setWordWrap(true);
    limiti->setObjectName(QStringLiteral("limiti"));
    borcu->setObjectName(QStringLiteral("borcu"));

    connect(islemturu, &QComboBox::currentIndexChanged, this, &personelistesi::showKind);
    connect(calismagunu, &QComboBox::textActivated, this, &personelistesi::computeAccrual);
    connect(ay, &QComboBox::textActivated, this, &personelistesi::periodChanged);
    connect(yil, &QComboBox::textActivated, this, &personelistesi::periodChanged);
    connect(kesintigunsayisi, &QComboBox::textActivated, this, &personelistesi::computeDeduction);
    connect(mesaissati, &QLineEdit::textChanged, this, &personelistesi::computeOvertime);

    auto *form = new QFormLayout;
    m_panelForm = form;
    form->setVerticalSpacing(4);
    form->addRow(QStringLiteral("Yapılacak işlem"), islemturu);
    form->addRow(QStringLiteral("MAAŞI"), limiti);
    form->addRow(QStringLiteral("ALACAĞI"), borcu);
    form->addRow(QStringLiteral("TUTAR GİRİN"), islemtutari);
    form->addRow(QStringLiteral("ÇALIŞTIĞI GÜN SAYISI"), calismagunu);
    m_period = staffboxes::pair(ay, yil, islem);
    form->addRow(QStringLiteral("ÇALIŞMA DÖNEMİ"), m_period);
    form->addRow(QStringLiteral("MAAŞ TOPLAMI"), maastoplami);
    form->addRow(QStringLiteral("AÇIKLAMA EKLEYİN"), aciklama);
    form->addRow(QStringLiteral("GÜN İŞE GELMEDİ"), kesintigunsayisi);
    form->addRow(QStringLiteral("SAAT TOPLAMI"), mesaissati);
    form->addRow(QStringLiteral("EKLENECEK TUTAR"), mesaitutari);
    QPushButton *save = namedwidgets::button(QStringLiteral("islemkaydet"), QStringLiteral("KAYDET"), islem);
    QPushButton *close = namedwidgets::button(QStringLiteral("islemkapat"), QStringLiteral("KAPAT"), islem);
    connect(save, &QPushButton::clicked, this, &personelistesi::saveMovement);
    connect(close, &QPushButton::clicked, this, &personelistesi::closePanel);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(islem);
    layout->addLayout(form);
    layout->addWidget(bilgilendirme);
    layout->addStretch(1);
    layout->addLayout(buttons);
    return islem;
}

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
        connect(button, &QPushButton::clicked, this, [this, file] { openDocument(file); });
        layout->addWidget(button);
    }
    QPushButton *close = namedwidgets::button(QStringLiteral("kapat"), QStringLiteral("KAPAT"), evrak);
    connect(close, &QPushButton::clicked, evrak, &QWidget::hide);
    layout->addStretch(1);
    layout->addWidget(close);
    return evrak;
}

void personelistesi::tell(const QString &text)
{
    msgbox::show(this, QMessageBox::NoIcon, QStringLiteral(" "), text);
}

void personelistesi::reload()
{
    const int kept = currentStaff();
    connection::EnsureOpen();
    QString error;
    // The rows come and go while they are read: what follows the selection
    // looks once they are back.
    m_reloading = true;
    if (!TDBGrid1->model()->load(connection::Db(), kSelect, {}, &error))
        modulegeneral::ShowWarning(error, this);
    for (int row = 0; row < TDBGrid1->model()->rowCount(); ++row) {
        if (int(TDBGrid1->model()->number(row, NoColumn)) == kept) {
            TDBGrid1->setCurrentRow(row);
            break;
        }
    }
    m_reloading = false;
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
    if (statement && statement->staffNo() != staffNo)
        statement->hide();
    if (m_panelStaff == 0)
        return;
    if (row < 0) {
        closePanel();
        return;
    }
    const bool samePerson = staffNo == m_panelStaff;
    showPanelPerson(row);
    if (samePerson)
        return;
    // What was typed for the person before is not booked to this one.
    showKind(islemturu->currentIndex());
    for (QLineEdit *box : {aciklama, mesaissati, mesaitutari})
        box->clear();
    kesintigunsayisi->setCurrentIndex(0);
    computeAccrual();
}

void personelistesi::showPanelPerson(int row)
{
    const grid::GridModel *model = TDBGrid1->model();
    m_panelStaff = int(model->number(row, NoColumn));
    m_panelSalary = model->money(row, SalaryColumn);
    islem->setTitle(model->text(row, NameColumn) + QLatin1Char(' ') + model->text(row, SurnameColumn));
    limiti->setText(amountText(m_panelSalary));
    borcu->setText(amountText(model->money(row, BalanceColumn)));
}

void personelistesi::closePanel()
{
    islem->hide();
    m_panelStaff = 0;
}

int personelistesi::currentStaff() const
{
    const int row = TDBGrid1->currentRow();
    return row < 0 ? 0 : int(TDBGrid1->model()->number(row, NoColumn));
}

void personelistesi::chooseStatus(const QString &status)
{
    durumu->setCurrentText(status);
    TDBGrid1->setFilterText(StatusColumn, status == kAll ? QString() : status);
}

void personelistesi::reloadLookups()
{
    const QSqlDatabase database = connection::Db();
    for (const auto &[box, lookup] : {std::pair{bolum, staff::Lookup::Departments},
                                      std::pair{gorevi, staff::Lookup::JobTitles}}) {
        const QString kept = box->currentText();
        box->clear();
        box->addItems(staff::lookupNames(database, lookup));
        box->setCurrentText(kept);
    }
}

void personelistesi::fillDistricts()
{
    if (const std::optional<int> number = staff::provinceNumber(connection::Db(), il->currentText()))
        m_province = *number;
    ilce->clear();
    ilce->addItems(staff::districts(connection::Db(), m_province));
    ilce->setCurrentIndex(-1);
}

void personelistesi::openLookupEditor(staff::Lookup lookup)
{
    birimekle &editor = birimekle::openFor(lookup);
    connect(&editor, &birimekle::closed, this, &personelistesi::lookupsEdited, Qt::UniqueConnection);
}

void personelistesi::lookupsEdited()
{
    QTimer::singleShot(1000, this, &personelistesi::reloadLookups);
}

bool personelistesi::isAdding() const
{
    return kisiekle->title() == kAddCaption;
}

void personelistesi::showPhoto(const QString &file)
{
    const QPixmap picture(file);
    if (picture.isNull()) {
        resim1->setPixmap({});
        resim1->setText(QStringLiteral("RESİM YOK"));
        return;
    }
    resim1->setPixmap(picture.scaled(resim1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void personelistesi::startAdding()
{
    closePanel();
    kisiekle->setTitle(kAddCaption);
    for (QLineEdit *box : {ad, firmadi, tel, mobil1, adres, mail, notum})
        box->clear();
    il->setCurrentIndex(-1);
    ilce->clear();
    ad->setReadOnly(false);
    firmadi->setReadOnly(false);
    m_photo = {staff::PhotoChoice::Kind::Keep, {}};
    m_editedStaff = 0;
    showPhoto({});
    kisiekle->show();
    ad->setFocus();
}

void personelistesi::startEditing()
{
    const int row = TDBGrid1->currentRow();
    if (TDBGrid1->model()->rowCount() == 0) {
        tell(kListEmpty);
        return;
    }
    if (row < 0) {
        tell(staff::payroll::kNoStaffChosen);
        return;
    }
    closePanel();
    kisiekle->setTitle(kEditCaption);
    const grid::GridModel *model = TDBGrid1->model();
    const std::pair<QLineEdit *, int> boxes[]{{kartno, CardColumn},     {ad, NameColumn},      {firmadi, SurnameColumn},
                                              {tel, PhoneColumn},       {mobil1, MobileColumn}, {adres, AddressColumn},
                                              {notum, TaxOfficeColumn}, {mail, TaxNumberColumn}, {posta, MailColumn}};
    for (const auto &[box, column] : boxes)
        box->setText(model->text(row, column));
    il->setCurrentText(model->text(row, ProvinceColumn));
    ilce->setCurrentText(model->text(row, DistrictColumn));
    notlar->setPlainText(model->text(row, NoteColumn));
    limit->setText(model->money(row, SalaryColumn).plainText());
    bolum->setCurrentText(model->text(row, DepartmentColumn));
    gorevi->setCurrentText(model->text(row, JobColumn));
    aktifet->setCurrentText(model->text(row, StatusColumn) == staff::kActive ? staff::kActive : staff::kPassive);
    m_editedStaff = currentStaff();
    m_photo = {staff::PhotoChoice::Kind::Keep, {}};
    showPhoto(model->text(row, PhotoColumn) == staff::kNoPhoto ? QString() : staff::photoPath(m_editedStaff));
    vazgec->setText(QStringLiteral("VAZGEÇ"));
    kisiekle->show();
    ad->setReadOnly(true);
    firmadi->setReadOnly(true);
    tel->setFocus();
}

staff::Card personelistesi::cardFromBoxes() const
{
    staff::Card card;
    card.kartno = kartno->text();
    card.ad = ad->text();
    card.soyadi = firmadi->text();
    card.telefon = tel->text();
    card.cep1 = mobil1->text();
    card.adres = adres->text();
    card.ilce = ilce->currentText();
    card.il = il->currentText();
    card.vergidairesi = notum->text();
    card.vergino = mail->text();
    card.posta = posta->text();
    card.notlar = notlar->toPlainText();
    card.durumu = aktifet->currentText();
    card.salary = limit->text();
    card.bolum = bolum->currentText();
    card.gorev = gorevi->currentText();
    return card;
}

void personelistesi::saveCard()
{
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    const staff::Card card = cardFromBoxes();
    const core::Result outcome = isAdding() ? staff::addCard(database, card, m_photo, QDate::currentDate())
                                              : staff::editCard(database, m_editedStaff, card, m_photo);
    if (outcome.hasFailed()) {
        modulegeneral::ShowWarning(outcome.message(), this);
        return;
    }
    tell(outcome.message());
    if (!outcome.ok()) {
        if (outcome.message() == staff::kNameMissing)
            ad->setFocus();
        else if (outcome.message() == staff::kSalaryMissing || outcome.message() == staff::kSalaryNotNumber)
            limit->setFocus();
        return;
    }
    cancelCard();
    reload();
    for (int row = 0; row < TDBGrid1->model()->rowCount(); ++row) {
        if (int(TDBGrid1->model()->number(row, NoColumn)) == outcome.key())
            TDBGrid1->setCurrentRow(row);
    }
}

void personelistesi::cancelCard()
{
    for (QLineEdit *box : {kartno, ad, firmadi, tel, mobil1, adres, notum, mail, posta})
        box->clear();
    il->setCurrentIndex(-1);
    ilce->clear();
    notlar->clear();
    aktifet->setCurrentText(staff::kActive);
    limit->setText(QStringLiteral("0"));
    m_photo = {staff::PhotoChoice::Kind::Keep, {}};
    kisiekle->hide();
    kaydet->show();
}

void personelistesi::deleteCard()
{
    const int no = currentStaff();
    if (no == 0) {
        tell(kChooseToDelete);
        return;
    }
    if (!TDBGrid1->model()->money(TDBGrid1->currentRow(), BalanceColumn).isZero()) {
        tell(staff::kHasBalance);
        return;
    }
    if (!msgbox::ask(this, QMessageBox::Warning, QStringLiteral("Silme onayı"), QStringLiteral("Personel  silinsinmi  ?  "),
                     QMessageBox::No))
        return;
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    const core::Result outcome = staff::deleteCard(database, no);
    if (outcome.hasFailed())
        modulegeneral::ShowWarning(outcome.message(), this);
    else
        tell(outcome.message());
    reload();
}

void personelistesi::openDocument(const QString &fileName)
{
    const QString path = platform::programFolder().filePath(fileName);
    if (!QFileInfo::exists(path)) {
        tell(QStringLiteral("%1 belgesi program klasöründe bulunamadı.").arg(fileName));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        tell(QStringLiteral("PFD görüntüleyiciniz bulunmamaktadır."));
}

void personelistesi::exportList(const QString &fileName)
{
    const QString folder = platform::programFolder().absolutePath();
    const spreadsheet::WriteResult written = TDBGrid1->exportTo(QDir(folder).filePath(fileName));
    if (!written.ok) {
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("Dikkat"),
                     QStringLiteral("Personel listesi kaydedilemedi: ") + written.error);
        return;
    }
    if (fileName.endsWith(QStringLiteral(".html"))) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(written.path));
        return;
    }
    msgbox::show(this, QMessageBox::Information, QStringLiteral("ZELTO yazılım"),
                 QStringLiteral("Personelleriniz   %1 klasörüne başarıyla aktarılmıştır.").arg(folder));
}

void personelistesi::printCard()
{
    if (isAdding()) {
        msgbox::show(this, QMessageBox::Information, QStringLiteral("Dikkat"), staff::card::kSaveFirst);
        return;
    }
    if (ad->text().trimmed().isEmpty()) {
        msgbox::show(this, QMessageBox::Information, QStringLiteral("Dikkat"), staff::card::kNameMissing);
        return;
    }
    QString photo;
    if (m_photo.kind == staff::PhotoChoice::Kind::File)
        photo = m_photo.file;
    else if (m_photo.kind == staff::PhotoChoice::Kind::Keep && m_editedStaff > 0
             && QFileInfo::exists(staff::photoPath(m_editedStaff)))
        photo = staff::photoPath(m_editedStaff);
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    const core::Result handed =
        staff::card::handOver(database, cardFromBoxes(), photo, ayarmodul::ReadProgramSetting(settings::key::BusinessName));
    if (!handed.message().isEmpty())
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("Dikkat"), handed.message());
    if (!handed.ok())
        return;
    QTimer::singleShot(2000, this, [this] {
        QString error;
        if (!outsideprogram::start(staff::card::kFirstProgramKey, {}, &error)) {
            msgbox::show(this, QMessageBox::Warning, QStringLiteral("Dikkat"),
                         QStringLiteral("Personel kartı yazdırılamadı: kart programı başlatılamadı.\n") + error);
            return;
        }
        const QDir folder = platform::programFolder();
        filedialogs::openFile(this, QStringLiteral("LÜTFEN KLAVYEDE ENTER TUŞUNA BASIN  "),
                              folder.filePath(staff::card::kPhoto));
        if (!outsideprogram::start(staff::card::kSecondProgramKey, {}, &error))
            msgbox::show(this, QMessageBox::Warning, QStringLiteral("Dikkat"),
                         QStringLiteral("Personel kartı yazdırılamadı: ikinci kart programı başlatılamadı.\n") + error);
    });
}

// ------------------------------------------------------------ payroll panel

void personelistesi::openPanel()
{
    const int row = TDBGrid1->currentRow();
    if (row < 0) {
        tell(staff::payroll::kNoStaffChosen);
        return;
    }
    cancelCard();
    showPanelPerson(row);
    islem->show();
    if (persoenraporlari *statement = persoenraporlari::shown())
        statement->hide();
    islemturu->setCurrentIndex(0);
    showKind(0);
    islemtutari->clear();
    maastoplami->setText(amountText(m_panelSalary));
    const QDate today = QDate::currentDate();
    ay->setCurrentIndex(today.month() - 1);
    yil->setCurrentText(QString::number(today.year()));
    calismagunu->setCurrentText(QString::number(daysOfCurrentMonth()));
    bilgilendirme->setText(payroll::overtimeExplanation(ayarmodul::ReadProgramSetting(payroll::kMonthlyHoursKey),
                                                        ayarmodul::ReadProgramSetting(payroll::kMultiplierKey)));
}

void personelistesi::showKind(int kind)
{
    const auto k = payroll::Kind(kind);
    const bool accrual = k == payroll::Kind::Accrual;
    const bool overtime = k == payroll::Kind::Overtime;
    const bool described = k == payroll::Kind::Deduction || k == payroll::Kind::Bonus;
    const auto showRow = [this](QWidget *box, bool shown) { m_panelForm->setRowVisible(box, shown); };
    showRow(islemtutari, !accrual && !overtime);
    showRow(calismagunu, accrual);
    showRow(m_period, accrual);
    showRow(maastoplami, accrual);
    showRow(aciklama, described);
    showRow(kesintigunsayisi, k == payroll::Kind::Deduction);
    showRow(mesaissati, overtime);
    showRow(mesaitutari, overtime);
    bilgilendirme->setVisible(overtime);
    islemtutari->clear();
    QWidget *cursor = accrual ? static_cast<QWidget *>(calismagunu) : overtime ? mesaissati : islemtutari;
    cursor->setFocus();
}

int personelistesi::daysOfCurrentMonth() const
{
    return QDate::currentDate().daysInMonth();
}

Money personelistesi::panelSalary() const
{
    return m_panelSalary;
}

void personelistesi::computeAccrual()
{
    const int month = ay->currentIndex() + 1;
    const int year = yil->currentText().trimmed().toInt();
    if (const std::optional<Money> total =
            payroll::accrual(panelSalary(), numberIn(calismagunu), payroll::daysInMonth(month, year)))
        maastoplami->setText(amountText(*total));
}

void personelistesi::periodChanged()
{
    const int days = payroll::daysInMonth(ay->currentIndex() + 1, yil->currentText().trimmed().toInt());
    if (days > 0)
        calismagunu->setCurrentText(QString::number(days));
}

void personelistesi::computeDeduction()
{
    if (kesintigunsayisi->currentIndex() <= 0)
        return;
    if (const std::optional<Money> amount = payroll::absenceDeduction(
            panelSalary(), numberIn(kesintigunsayisi), daysOfCurrentMonth(), numberIn(calismagunu)))
        islemtutari->setText(amountText(*amount));
}

void personelistesi::computeOvertime()
{
    if (numberIn(calismagunu) > daysOfCurrentMonth()) {
        tell(QStringLiteral("Gün sayısı %1 den büyük olamaz").arg(daysOfCurrentMonth()));
        calismagunu->setCurrentText(QString::number(daysOfCurrentMonth()));
    }
    if (const std::optional<Money> pay =
            payroll::overtime(panelSalary(), mesaissati->text(), ayarmodul::ReadProgramSetting(payroll::kMonthlyHoursKey),
                              ayarmodul::ReadProgramSetting(payroll::kMultiplierKey)))
        mesaitutari->setText(pay->isZero() && mesaissati->text().isEmpty() ? QStringLiteral("0") : amountText(*pay));
}

void personelistesi::saveMovement()
{
    if (m_panelStaff == 0) {
        tell(staff::payroll::kNoStaffChosen);
        return;
    }
    const auto kind = payroll::Kind(islemturu->currentIndex());
    staff::payroll::Movement movement;
    movement.kind = kind;
    QString amountText;
    switch (kind) {
    case payroll::Kind::Accrual:
        if (calismagunu->currentText().isEmpty()) {
            tell(kDaysMissing);
            calismagunu->setFocus();
            return;
        }
        amountText = maastoplami->text();
        movement.text = payroll::accrualText(ay->currentIndex() + 1, yil->currentText().trimmed().toInt());
        break;
    case payroll::Kind::Overtime:
        if (mesaissati->text().trimmed().isEmpty()) {
            tell(kHoursMissing);
            mesaissati->setFocus();
            return;
        }
        if (!trtext::parseNumber(mesaissati->text())) {
            tell(kHoursNotNumber);
            mesaissati->setFocus();
            return;
        }
        amountText = mesaitutari->text();
        movement.text = payroll::overtimeText(mesaissati->text());
        break;
    default:
        amountText = islemtutari->text();
        movement.text = kind == payroll::Kind::Pay       ? payroll::kPaid
                        : kind == payroll::Kind::Advance ? payroll::kAdvance
                        : kind == payroll::Kind::Bonus   ? payroll::bonusText(aciklama->text())
                                                         : payroll::deductionText(numberIn(kesintigunsayisi),
                                                                                  aciklama->text());
        break;
    }
    if (amountText.trimmed().isEmpty()) {
        tell(staff::payroll::kAmountMissing);
        islemtutari->setFocus();
        return;
    }
    const std::optional<Money> amount = Money::parse(amountText);
    if (!amount) {
        tell(Money::refusal(amountText, staff::payroll::kAmountNotNumber));
        return;
    }
    movement.amount = *amount;
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    const core::Result result = staff::payroll::post(database, m_panelStaff, movement, QDate::currentDate());
    if (!result.ok()) {
        if (result.hasFailed())
            modulegeneral::ShowWarning(result.message(), this);
        else
            tell(result.message());
        return;
    }
    kesintigunsayisi->setCurrentIndex(0);
    for (QLineEdit *box : {islemtutari, aciklama, mesaitutari})
        box->clear();
    closePanel();
    reload();
}

void personelistesi::openStatement()
{
    const int row = TDBGrid1->currentRow();
    if (row < 0) {
        tell(staff::payroll::kNoStaffChosen);
        return;
    }
    const grid::GridModel *model = TDBGrid1->model();
    persoenraporlari &statement = persoenraporlari::openFor(currentStaff(),
                              model->text(row, NameColumn) + QLatin1Char(' ') + model->text(row, SurnameColumn),
                              model->money(row, SalaryColumn));
    connect(&statement, &persoenraporlari::movementChanged, this, &personelistesi::reload, Qt::UniqueConnection);
}

void personelistesi::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (kisiekle->isVisible()) {
            if (msgbox::ask(this, QMessageBox::Question, QStringLiteral(" "),
                            QStringLiteral("Kaydedilmemiş personel bilgileri silinecek. Vazgeçilsin mi?"),
                            QMessageBox::No))
                cancelCard();
        }
        else if (islem->isVisible())
            closePanel();
        else
            hide();
        return;
    }
    QWidget::keyPressEvent(event);
}
