#include "accounts/ui/toptanciduzenle2.h"

#include "accounts/suppliercard.h"
#include "accounts/suppliers.h"
#include "accounts/ui/supplierstyle.h"
#include "core/connection.h"
#include "core/controls/klavyeyeni.h"
#include "core/currentuser.h"
#include "core/ui/anamenu.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/warning.h"
#include "platform/turkishtext.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

namespace suppliers = accounts::suppliers;

constexpr int kTextLength = 100;
constexpr int kAmountLength = 15;
const QString kBalancePattern = QStringLiteral("#,##0.00");
const QString kTitleTwoBlanks = QStringLiteral("  ");

// The digit pad's keys; the three commands by their index.
const QString kPadClear = QStringLiteral("Sil");
const QString kPadRight = QStringLiteral("->");
const QString kPadLeft = QStringLiteral("<-");

QLineEdit *makeBox(const QString &name, int maxLength, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    return box;
}

QLineEdit *amountBox(const QString &name, QWidget *parent)
{
    QLineEdit *box = makeBox(name, kAmountLength, parent);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), box));
    box->setAlignment(Qt::AlignRight);
    return box;
}

QComboBox *descriptionBox(const QString &name, const QString &text, const QStringList &items, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->addItems(items);
    box->setCurrentText(text);
    return box;
}

QPushButton *closeButton(const QString &name, QWidget *parent, QWidget *card)
{
    QPushButton *button = namedwidgets::button(name, QStringLiteral("&KAPAT"), parent);
    QObject::connect(button, &QPushButton::clicked, card, &QWidget::close);
    return button;
}

}  // namespace

toptanciduzenle2::toptanciduzenle2(int supplierNo, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , XTab1(new QTabWidget(this))
    , nom(makeBox(QStringLiteral("nom"), kTextLength, this))
    , musterino(makeBox(QStringLiteral("musterino"), kTextLength, this))
    , txtLName(makeBox(QStringLiteral("txtLName"), kTextLength, this))
    , txtFName(makeBox(QStringLiteral("txtFName"), kTextLength, this))
    , txtCourse(makeBox(QStringLiteral("txtCourse"), kTextLength, this))
    , fax(makeBox(QStringLiteral("fax"), kTextLength, this))
    , adres(makeBox(QStringLiteral("adres"), 250, this))
    , mail(makeBox(QStringLiteral("mail"), kTextLength, this))
    , site(makeBox(QStringLiteral("site"), kTextLength, this))
    , firmadi(new QLabel(this))
    , firmadi2(new QLabel(this))
    , ilkborcu(makeBox(QStringLiteral("ilkborcu"), kTextLength, this))
    , ilkborcu1(makeBox(QStringLiteral("ilkborcu1"), kTextLength, this))
    , islemtarihi(new QDateEdit(QDate::currentDate(), this))
    , faturanoa(makeBox(QStringLiteral("faturanoa"), 50, this))
    , odemeturu(new QComboBox(this))
    , odemeyap(amountBox(QStringLiteral("odemeyap"), this))
    , borcal(amountBox(QStringLiteral("borcal"), this))
    , aciklamaurunal(descriptionBox(QStringLiteral("aciklamaurunal"), suppliers::kind::CreditPurchase,
                                    {QStringLiteral("xxxx ürünü alındı"), QStringLiteral("Buraya açıklama ekleyin!")},
                                    this))
    , iadever(amountBox(QStringLiteral("iadever"), this))
    , aciklamaiade(descriptionBox(QStringLiteral("aciklamaiade"), suppliers::kind::GoodsReturned,
                                  {QStringLiteral("xxx ürün iade verildi"), QStringLiteral("Buraya açıklama ekleyin!")},
                                  this))
    , Command1(namedwidgets::button(QStringLiteral("Command1"), QStringLiteral("ÖDEMEYİ ONAYLA"), this))
    , Command2(namedwidgets::button(QStringLiteral("Command2"), QStringLiteral("ÜRÜN ALMAYI ONAYLA"), this))
    , Command3(namedwidgets::button(QStringLiteral("Command3"), QStringLiteral("İADEYİ   ONAYLA"), this))
    , m_no(supplierNo)
{
    setObjectName(QStringLiteral("toptancidüzenle2"));
    setWindowTitle(QStringLiteral("TEDARİKCİ BİLGİSİ"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(supplierstyle::sheet(QStringLiteral("toptanciduzenle2")));
    resize(980, 660);
    nom->hide();
    musterino->hide();
    firmadi->setObjectName(QStringLiteral("firmadi"));
    firmadi2->setObjectName(QStringLiteral("firmadi2"));
    ilkborcu->setReadOnly(true);
    ilkborcu1->setReadOnly(true);
    islemtarihi->setObjectName(QStringLiteral("islemtarihi"));
    islemtarihi->setCalendarPopup(true);
    odemeturu->setObjectName(QStringLiteral("odemeturu"));
    odemeturu->addItems(suppliers::paymentMethodTexts());

    XTab1->setObjectName(QStringLiteral("XTab1"));
    XTab1->addTab(buildDetailsTab(), QStringLiteral("TEDARiKCi BiLGiLERi"));
    XTab1->addTab(buildEntriesTab(), QStringLiteral("TEDARiKCi iSLEMLERi"));
    XTab1->addTab(buildStatementTab(), QStringLiteral("TEDARiKCi RAPORLARi"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->addWidget(XTab1);

    connect(odemeyap, &QLineEdit::textChanged, this, [this] { amountChanged(odemeyap, Command1); });
    connect(borcal, &QLineEdit::textChanged, this, [this] { amountChanged(borcal, Command2); });
    connect(iadever, &QLineEdit::textChanged, this, [this] { amountChanged(iadever, Command3); });
    connect(Command1, &QPushButton::clicked, this, &toptanciduzenle2::confirmPayment);
    connect(Command2, &QPushButton::clicked, this, &toptanciduzenle2::confirmPurchase);
    connect(Command3, &QPushButton::clicked, this, &toptanciduzenle2::confirmReturn);
    for (QWidget *input : std::initializer_list<QWidget *>{txtLName, txtFName, txtCourse, fax, adres, mail, site,
                                                          faturanoa, odemeyap, borcal, iadever,
                                                          aciklamaurunal, aciklamaiade})
        input->installEventFilter(this);
    loadDetails();
}

toptanciduzenle2 &toptanciduzenle2::openFor(int supplierNo)
{
    static QPointer<toptanciduzenle2> open;
    if (open)
        open->close();
    open = new toptanciduzenle2(supplierNo);
    open->setWindowModality(Qt::ApplicationModal);
    open->show();
    open->raise();
    open->activateWindow();
    return *open;
}

QWidget *toptanciduzenle2::buildDetailsTab()
{
    auto *tab = new QWidget(this);
    auto *grid = new QGridLayout;
    const QList<QPair<QString, QLineEdit *>> rows{
        {QStringLiteral("Firma adı"), txtLName}, {QStringLiteral("Yetkili"), txtFName},
        {QStringLiteral("Sabit telefon"), txtCourse}, {QStringLiteral("Cep telefonu "), fax},
        {QStringLiteral("Adres"), adres}, {QStringLiteral("Vergi Dairesi"), mail}, {QStringLiteral("Vergi No"), site}};
    for (int row = 0; row < rows.size(); ++row) {
        grid->addWidget(new QLabel(rows[row].first, tab), row, 0);
        grid->addWidget(rows[row].second, row, 1);
    }
    grid->setColumnStretch(1, 1);
    QPushButton *save = namedwidgets::button(QStringLiteral("guncelle"), QStringLiteral("GÜNCELLE"), tab);
    connect(save, &QPushButton::clicked, this, &toptanciduzenle2::saveDetails);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(closeButton(QStringLiteral("cmdClose"), tab, this));
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(grid);
    layout->addWidget(klavye::keyFrame(tab, false, [this](int index) { pressLetter(index); }));
    layout->addStretch(1);
    layout->addLayout(buttons);
    return tab;
}

QWidget *toptanciduzenle2::buildEntriesTab()
{
    auto *tab = new QWidget(this);
    auto *grid = new QGridLayout;
    int row = 0;
    const auto line = [&](const QString &caption, QWidget *box, QWidget *after = nullptr) {
        grid->addWidget(new QLabel(caption, tab), row, 0);
        grid->addWidget(box, row, 1);
        if (after)
            grid->addWidget(after, row, 2);
        ++row;
    };
    const auto currency = [tab] { return new QLabel(QStringLiteral("TL."), tab); };
    firmadi2->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    grid->addWidget(firmadi2, row++, 0, 1, 3);
    line(QStringLiteral(" Borcunuz"), ilkborcu);
    line(QStringLiteral("BELGE TARİHİ"), islemtarihi);
    line(QStringLiteral("BELGE AÇIKLAMASI"), faturanoa);
    line(QStringLiteral("ÖDEME YÖNTEMİ"), odemeturu);
    line(QStringLiteral("ÖDEME YAP"), odemeyap, currency());
    grid->addWidget(Command1, row++, 1);
    line(QStringLiteral("AÇIKLAMA YAZIN"), aciklamaurunal);
    line(QStringLiteral("BORÇ ÜRÜN AL"), borcal, currency());
    grid->addWidget(Command2, row++, 1);
    line(QStringLiteral("AÇIKLAMA YAZIN"), aciklamaiade);
    line(QStringLiteral("İADE VER"), iadever, currency());
    grid->addWidget(Command3, row++, 1);
    grid->setColumnStretch(1, 1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(grid, 3);
    columns->addWidget(buildDigitPad(tab), 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closeButton(QStringLiteral("Command4"), tab, this));
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(columns);
    layout->addStretch(1);
    layout->addLayout(buttons);
    return tab;
}

QWidget *toptanciduzenle2::buildStatementTab()
{
    auto *tab = new QWidget(this);
    firmadi->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    auto *balance = new QHBoxLayout;
    balance->addWidget(new QLabel(QStringLiteral(" Borcunuz"), tab));
    balance->addWidget(ilkborcu1);
    balance->addStretch(1);
    auto *notReady = new QLabel(QStringLiteral("Bu ekran henüz hazır değil."), tab);
    notReady->setObjectName(QStringLiteral("hazirdegil"));
    notReady->setAlignment(Qt::AlignCenter);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closeButton(QStringLiteral("Command5"), tab, this));
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(firmadi);
    layout->addLayout(balance);
    layout->addWidget(notReady, 1);
    layout->addLayout(buttons);
    return tab;
}

QWidget *toptanciduzenle2::buildDigitPad(QWidget *parent)
{
    auto *pad = new QFrame(parent);
    pad->setObjectName(QStringLiteral("Picture1"));
    auto *grid = new QGridLayout(pad);
    const QList<QStringList> rows{{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}, {"0", "00", ","},
                                  {kPadLeft, kPadRight, kPadClear}};
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows[row].size(); ++column) {
            const QString caption = rows[row][column];
            QPushButton *key = namedwidgets::button(QStringLiteral("Label1"), caption, pad);
            key->setFocusPolicy(Qt::NoFocus);
            key->setMinimumSize(64, 52);
            connect(key, &QPushButton::clicked, this, [this, caption] { pressDigit(caption); });
            grid->addWidget(key, row, column);
        }
    }
    return pad;
}

void toptanciduzenle2::loadDetails()
{
    connection::EnsureOpen();
    const std::optional<suppliers::Supplier> supplier = suppliers::findSupplier(connection::Db(), m_no);
    nom->setText(QString::number(m_no));
    musterino->setText(QString::number(m_no));
    if (!supplier)
        return;
    txtLName->setText(supplier->firma);
    firmadi->setText(supplier->firma);
    firmadi2->setText(supplier->firma);
    txtFName->setText(supplier->yetkili);
    txtCourse->setText(supplier->tel1);
    fax->setText(supplier->fax);
    adres->setText(supplier->adres);
    mail->setText(supplier->mail);
    site->setText(supplier->site);
}

void toptanciduzenle2::refreshBalance()
{
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    QString error;
    const std::optional<suppliers::Sums> sums = suppliers::recomputeCache(database, m_no, &error);
    for (QPushButton *confirm : {Command1, Command2, Command3})
        confirm->setEnabled(false);
    if (!sums) {
        modulegeneral::ShowWarning(error, this);
        return;
    }
    showBalance(sums->balance().kurus());
}

void toptanciduzenle2::showBalance(qint64 kurus)
{
    ilkborcu->setText(trtext::formatScaled(kurus, 2, kBalancePattern));
    ilkborcu1->setText(ilkborcu->text());
}

void toptanciduzenle2::amountChanged(QLineEdit *box, QPushButton *confirm)
{
    const bool amount = Money::parse(box->text()).has_value();
    if (!amount && !box->text().isEmpty())
        box->clear();
    confirm->setEnabled(amount);
    m_digitTarget = box;
}

bool toptanciduzenle2::post(int kind, QLineEdit *amountBox, const QString &description)
{
    suppliers::CardEntry entry;
    entry.kind = suppliers::EntryKind(kind);
    entry.method = suppliers::PaymentMethod(qMax(0, odemeturu->currentIndex()));
    entry.amount = Money::parse(amountBox->text()).value_or(Money());
    entry.description = description;
    entry.document = faturanoa->text();
    entry.documentDate = islemtarihi->date();
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    QString error;
    const std::optional<suppliers::Sums> sums =
        suppliers::postCardEntry(database, m_no, txtLName->text().trimmed(), entry,
                                 signin::currentUser().CurrentUserName(), QDateTime::currentDateTime(), &error);
    if (!sums) {
        modulegeneral::ShowWarning(suppliers::kNotStored + QLatin1Char('\n') + error, this);
        return false;
    }
    amountBox->clear();
    faturanoa->clear();
    showBalance(sums->balance().kurus());
    return true;
}

void toptanciduzenle2::confirmPayment()
{
    if (odemeyap->text().isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, suppliers::kMissingTitle, suppliers::kPaymentMissing);
        return;
    }
    if (!msgbox::ask(this, QMessageBox::Question, suppliers::kPaymentQuestionTitle, suppliers::kPaymentQuestion))
        return;
    if (post(int(suppliers::EntryKind::Payment), odemeyap, QString()))
        msgbox::show(this, QMessageBox::Information, kTitleTwoBlanks, suppliers::kPaymentDone);
}

void toptanciduzenle2::confirmPurchase()
{
    if (borcal->text().isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, suppliers::kMissingTitle, suppliers::kPurchaseMissing);
        return;
    }
    if (!msgbox::ask(this, QMessageBox::Question, kTitleTwoBlanks, suppliers::kPurchaseQuestion))
        return;
    if (post(int(suppliers::EntryKind::CreditPurchase), borcal, aciklamaurunal->currentText()))
        msgbox::show(this, QMessageBox::Information, kTitleTwoBlanks, suppliers::kEntryDone);
}

void toptanciduzenle2::confirmReturn()
{
    if (iadever->text().isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, suppliers::kMissingTitle, suppliers::kReturnMissing);
        return;
    }
    if (!msgbox::ask(this, QMessageBox::Question, kTitleTwoBlanks, suppliers::kReturnQuestion))
        return;
    if (post(int(suppliers::EntryKind::Return), iadever, aciklamaiade->currentText())) {
        borcal->clear();
        msgbox::show(this, QMessageBox::Information, kTitleTwoBlanks, suppliers::kEntryDone);
    }
}

void toptanciduzenle2::saveDetails()
{
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    const suppliers::Outcome outcome = suppliers::updateDetails(
        database, m_no,
        {txtLName->text(), txtFName->text(), txtCourse->text(), fax->text(), adres->text(), mail->text(), site->text()});
    if (!outcome.done()) {
        modulegeneral::ShowWarning(outcome.text, this);
        return;
    }
    msgbox::show(this, QMessageBox::Information, outcome.title, outcome.text);
    close();
}

void toptanciduzenle2::pressLetter(int index)
{
    if (!m_letterTarget)
        return;
    m_letterTarget->setFocus();
    m_letterTarget->setText(klavye::PressKey(index, m_letterTarget->text()).text);
    m_letterTarget->end(false);
}

void toptanciduzenle2::pressDigit(const QString &key)
{
    if (!m_digitTarget)
        return;
    m_digitTarget->setFocus();
    if (key == kPadClear)
        m_digitTarget->clear();
    else if (key == kPadRight)
        m_digitTarget->cursorForward(false);
    else if (key == kPadLeft)
        m_digitTarget->cursorBackward(false);
    else
        m_digitTarget->insert(key);
}

bool toptanciduzenle2::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        refreshBalance();
    return QWidget::event(event);
}

bool toptanciduzenle2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto *box = qobject_cast<QLineEdit *>(watched);
        if (box == odemeyap || box == borcal || box == iadever)
            m_digitTarget = box;
        else if (box && box != faturanoa)
            m_letterTarget = box;
    }
    return QWidget::eventFilter(watched, event);
}

void toptanciduzenle2::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}
