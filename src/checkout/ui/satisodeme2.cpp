#include "checkout/ui/satisodeme2.h"

#include "accounts/customerpicker.h"
#include "checkout/ports.h"
#include "checkout/saleposting.h"
#include "checkout/salesession.h"
#include "checkout/tablerows.h"
#include "checkout/ui/salegridmodel.h"
#include "checkout/ui/satis.h"
#include "checkout/ui/touchparts.h"
#include "core/glossy/candybutton.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "core/ui/warning.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace split = checkout::split;
using checkout::ui::kFrameKey;
using checkout::ui::namedLabel;
using Column = checkout::ui::SaleGridModel::Column;

namespace {

constexpr int kWarningMs = 2500;
constexpr int kCashMode = 1;
constexpr int kCardMode = 2;

QLabel *figure(const QString &name, QWidget *parent)
{
    QLabel *label = namedLabel(QStringLiteral("0,00"), name, parent);
    label->setProperty("class", QStringLiteral("figure"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    QLabel *label = namedLabel(text, {}, parent);
    label->setProperty("class", QStringLiteral("caption"));
    return label;
}

QFrame *titledFrame(const QString &title, QWidget *parent, QGridLayout **grid)
{
    auto *frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    *grid = new QGridLayout(frame);
    (*grid)->addWidget(caption(title, frame), 0, 0, 1, 4);
    return frame;
}

}  // namespace

satisodeme2::satisodeme2(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("satisodeme2"));
    setWindowTitle(QStringLiteral("PARÇALI ÖDEME"));
    setAttribute(Qt::WA_StyledBackground);
    auto *columns = new QHBoxLayout(this);

    // The lines, the receipt and the cashier.
    QGridLayout *lines = nullptr;
    QFrame *lineFrame = titledFrame(QStringLiteral("ÜRÜN LİSTESİ"), this, &lines);
    satisekrani1 = new QTableView(lineFrame);
    satisekrani1->setObjectName(QStringLiteral("satisekrani1"));
    satisekrani1->setFocusPolicy(Qt::NoFocus);
    satisekrani1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    satisekrani1->verticalHeader()->hide();
    fisnumarasi = namedLabel({}, QStringLiteral("fisnumarasi"), lineFrame);
    kasiyer = namedLabel({}, QStringLiteral("kasiyer"), lineFrame);
    lines->addWidget(satisekrani1, 1, 0, 1, 4);
    lines->addWidget(caption(QStringLiteral("FİŞ NO"), lineFrame), 2, 0);
    lines->addWidget(fisnumarasi, 2, 1);
    lines->addWidget(caption(QStringLiteral("KASİYER"), lineFrame), 2, 2);
    lines->addWidget(kasiyer, 2, 3);
    auto *left = new QVBoxLayout;
    left->addWidget(lineFrame, 1);
    columns->addLayout(left, 3);

    auto *middle = new QVBoxLayout;
    QGridLayout *parts = nullptr;
    QFrame *partFrame = titledFrame(QStringLiteral("TAHSİLAT YÖNTEMİ"), this, &parts);
    toplam = namedwidgets::touchButton(QStringLiteral("toplam"), QStringLiteral("0,00"), partFrame, kFrameKey);
    nakit = namedwidgets::touchButton(QStringLiteral("nakit"), QStringLiteral("0,00"), partFrame, kFrameKey);
    pos = figure(QStringLiteral("pos"), partFrame);
    cari = figure(QStringLiteral("cari"), partFrame);
    kalan = figure(QStringLiteral("kalan"), partFrame);
    kalansonuc = namedLabel(QStringLiteral("TAMAMLANDI"), QStringLiteral("kalansonuc"), partFrame);
    // Its room is kept while hidden, so the columns stay put when the payment completes.
    QSizePolicy keptRoom = kalansonuc->sizePolicy();
    keptRoom.setRetainSizeWhenHidden(true);
    kalansonuc->setSizePolicy(keptRoom);
    const QList<QPair<QString, QWidget *>> partRows{{QStringLiteral("TOPLAM TUTAR"), toplam},
                                                    {QStringLiteral("NAKİT"), nakit},
                                                    {QStringLiteral("POS"), pos},
                                                    {QStringLiteral("CARİ"), cari},
                                                    {QStringLiteral("KALAN"), kalan}};
    for (int row = 0; row < partRows.size(); ++row) {
        parts->addWidget(caption(partRows[row].first, partFrame), row + 1, 0);
        parts->addWidget(partRows[row].second, row + 1, 1);
    }
    nakitsil = namedwidgets::touchButton(QStringLiteral("nakitsil"), QStringLiteral("C"), partFrame, kFrameKey);
    possil = namedwidgets::touchButton(QStringLiteral("possil"), QStringLiteral("C"), partFrame, kFrameKey);
    carisil = namedwidgets::touchButton(QStringLiteral("carisil"), QStringLiteral("C"), partFrame, kFrameKey);
    parts->addWidget(nakitsil, 2, 2);
    parts->addWidget(possil, 3, 2);
    parts->addWidget(carisil, 4, 2);
    parts->addWidget(kalansonuc, 5, 2);
    cariadi = namedLabel({}, QStringLiteral("cariadi"), partFrame);
    carino = namedLabel(QStringLiteral("0"), QStringLiteral("carino"), partFrame);
    cariadres = namedLabel({}, QStringLiteral("cariadres"), partFrame);
    caritelefon = namedLabel({}, QStringLiteral("caritelefon"), partFrame);
    cariadres->setWordWrap(true);
    parts->addWidget(cariadi, 6, 0, 1, 2);
    parts->addWidget(carino, 6, 2);
    parts->addWidget(caritelefon, 7, 0, 1, 3);
    parts->addWidget(cariadres, 8, 0, 1, 3);
    middle->addWidget(partFrame);

    QGridLayout *change = nullptr;
    QFrame *changeFrame = titledFrame(QStringLiteral("PARA ÜSTÜ HESAPLAMA"), this, &change);
    toplampara = namedwidgets::touchButton(QStringLiteral("toplampara"), QStringLiteral("0,00"), changeFrame,
                                           kFrameKey);
    verilen = figure(QStringLiteral("verilen"), changeFrame);
    kalanpara = figure(QStringLiteral("kalanpara"), changeFrame);
    tkekleme = new QCheckBox(QStringLiteral("+"), changeFrame);
    tkekleme->setObjectName(QStringLiteral("tkekleme"));
    change->addWidget(caption(QStringLiteral("TOPLAM TUTAR"), changeFrame), 1, 0);
    change->addWidget(toplampara, 1, 1, 1, 2);
    change->addWidget(caption(QStringLiteral("VERİLEN"), changeFrame), 2, 0);
    change->addWidget(verilen, 2, 1, 1, 2);
    change->addWidget(caption(QStringLiteral("PARA ÜSTÜ"), changeFrame), 3, 0);
    change->addWidget(kalanpara, 3, 1, 1, 2);
    const QList<QPair<QString, qint64>> notes{{QStringLiteral("tl5"), 500},    {QStringLiteral("tl10"), 1000},
                                              {QStringLiteral("tl20"), 2000},  {QStringLiteral("tl50"), 5000},
                                              {QStringLiteral("tl100"), 10000}, {QStringLiteral("tl200"), 20000}};
    for (int i = 0; i < notes.size(); ++i) {
        const qint64 kurus = notes[i].second;
        CandyButton *note = namedwidgets::touchButton(notes[i].first, Money::fromKurus(kurus).text(), changeFrame,
                                                      kFrameKey);
        change->addWidget(note, 4 + i / 3, i % 3);
        connect(note, &CandyButton::clicked, this, [this, kurus] { pressNote(kurus); });
    }
    tlekrandanal = namedwidgets::touchButton(QStringLiteral("tlekrandanal"), QStringLiteral("V"), changeFrame,
                                             kFrameKey);
    tlsil = namedwidgets::touchButton(QStringLiteral("tlsil"), QStringLiteral("C"), changeFrame, kFrameKey);
    change->addWidget(tkekleme, 6, 0);
    change->addWidget(tlekrandanal, 6, 1);
    change->addWidget(tlsil, 6, 2);
    left->addWidget(changeFrame);
    middle->addStretch(1);
    columns->addLayout(middle, 2);

    QGridLayout *pad = nullptr;
    QFrame *padFrame = titledFrame(QStringLiteral("MİKTAR VE ÖDEME YÖNTEMİNİ GİRİN"), this, &pad);
    miktar = checkout::ui::numberBox(QStringLiteral("miktar"), padFrame, checkout::ui::kAmountBoxLength);
    pad->addWidget(miktar, 1, 0, 1, 4);
    const QStringList keys{QStringLiteral("7"),   QStringLiteral("8"),   QStringLiteral("9"),   QStringLiteral("1/2"),
                           QStringLiteral("4"),   QStringLiteral("5"),   QStringLiteral("6"),   QStringLiteral("1/3"),
                           QStringLiteral("1"),   QStringLiteral("2"),   QStringLiteral("3"),   QStringLiteral("1/4"),
                           QStringLiteral("0"),   QStringLiteral(","),   QStringLiteral("SİL"), QStringLiteral("TÜMÜ")};
    for (int i = 0; i < keys.size(); ++i) {
        CandyButton *key = namedwidgets::touchButton(QStringLiteral("tus"), keys[i], padFrame, kFrameKey, i);
        tus << key;
        pad->addWidget(key, 2 + i / 4, i % 4);
        connect(key, &CandyButton::clicked, this, [this, key] {
            m_payment.pressPad(key->text());
            miktar->setText(m_payment.typed());
            miktar->setFocus();
        });
    }
    nakitsec = namedwidgets::touchButton(QStringLiteral("nakitsec"), QStringLiteral("NAKİTE EKLE"), padFrame,
                                         kFrameKey);
    possec = namedwidgets::touchButton(QStringLiteral("possec"), QStringLiteral("POSA EKLE"), padFrame, kFrameKey);
    carisec = namedwidgets::touchButton(QStringLiteral("carisec"), QStringLiteral("CARİYE EKLE"), padFrame, kFrameKey);
    pad->addWidget(nakitsec, 6, 0, 1, 2);
    pad->addWidget(possec, 6, 2, 1, 2);
    pad->addWidget(carisec, 7, 0, 1, 2);
    parcaliodemekaydet = namedwidgets::touchButton(QStringLiteral("parcaliodemekaydet"),
                                                   QStringLiteral("PARÇALI ÖDEMELİ KAYDET"), padFrame, kFrameKey);
    nakitkaydet = namedwidgets::touchButton(QStringLiteral("nakitkaydet"), QStringLiteral("KAYDET"), padFrame,
                                            kFrameKey);
    nakitkaydet1 = namedwidgets::touchButton(QStringLiteral("nakitkaydet1"), QStringLiteral("TÜMÜ NAKİT"), padFrame,
                                             kFrameKey);
    poskaydet1 = namedwidgets::touchButton(QStringLiteral("poskaydet1"), QStringLiteral("TÜMÜ POS"), padFrame,
                                           kFrameKey);
    vkCommand1 = namedwidgets::touchButton(QStringLiteral("vkCommand1"), QStringLiteral("YAZDIR VE KAYDET"), padFrame,
                                           kFrameKey);
    kapat = namedwidgets::touchButton(QStringLiteral("kapat"), QStringLiteral("GERİ"), padFrame, kFrameKey);
    pad->addWidget(nakitkaydet, 7, 2, 1, 2);
    pad->addWidget(parcaliodemekaydet, 8, 0, 1, 4);
    pad->addWidget(nakitkaydet1, 9, 0, 1, 2);
    pad->addWidget(poskaydet1, 9, 2, 1, 2);
    pad->addWidget(vkCommand1, 10, 0, 1, 2);
    pad->addWidget(kapat, 10, 2, 1, 2);
    // The pad's keys take the column's height, as large as the display allows.
    for (CandyButton *key : padFrame->findChildren<CandyButton *>())
        key->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    columns->addWidget(padFrame, 2);

    // The covers: the warning and the print question.
    uyari = new QFrame(this);
    uyari->setObjectName(QStringLiteral("uyari"));
    uyariyazissi = namedLabel({}, QStringLiteral("uyariyazissi"), uyari);
    uyariyazissi->setAlignment(Qt::AlignCenter);
    uyariyazissi->setWordWrap(true);
    (new QVBoxLayout(uyari))->addWidget(uyariyazissi);
    uyari->hide();
    urarikapat = new QTimer(this);
    urarikapat->setSingleShot(true);
    connect(urarikapat, &QTimer::timeout, uyari, &QWidget::hide);

    yazdirmasecenegi = new QFrame(this);
    yazdirmasecenegi->setObjectName(QStringLiteral("yazdirmasecenegi"));
    auto *question = new QGridLayout(yazdirmasecenegi);
    QLabel *asked = namedLabel(QStringLiteral("FİŞ YAZDIRILSINMI ?"), {}, yazdirmasecenegi);
    asked->setAlignment(Qt::AlignCenter);
    question->addWidget(asked, 0, 0, 1, 4);
    yazdirarakkaydet = namedwidgets::touchButton(QStringLiteral("yazdirarakkaydet"), QStringLiteral("YAZDIR"),
                                                 yazdirmasecenegi, kFrameKey);
    yazdirmadankaydet = namedwidgets::touchButton(QStringLiteral("yazdirmadankaydet"), QStringLiteral("HAYIR"),
                                                  yazdirmasecenegi, kFrameKey);
    poskaydet = namedwidgets::touchButton(QStringLiteral("poskaydet"), QStringLiteral("TÜMÜ POS"), yazdirmasecenegi,
                                          kFrameKey);
    yazdirmaiptal = namedwidgets::touchButton(QStringLiteral("yazdirmaiptal"), QStringLiteral("GERİ"), yazdirmasecenegi,
                                              kFrameKey);
    question->addWidget(yazdirarakkaydet, 1, 0);
    question->addWidget(yazdirmadankaydet, 1, 1);
    question->addWidget(poskaydet, 1, 2);
    question->addWidget(yazdirmaiptal, 1, 3);
    yazdirmasecenegi->hide();

    using split::Part;
    connect(nakitsec, &CandyButton::clicked, this, [this] { addPart(Part::Cash); });
    connect(possec, &CandyButton::clicked, this, [this] { addPart(Part::Card); });
    connect(carisec, &CandyButton::clicked, this, [this] { addPart(Part::Account); });
    connect(nakitsil, &CandyButton::clicked, this, [this] { clearPart(Part::Cash); });
    connect(possil, &CandyButton::clicked, this, [this] { clearPart(Part::Card); });
    connect(carisil, &CandyButton::clicked, this, [this] { clearPart(Part::Account); });
    connect(tlekrandanal, &CandyButton::clicked, this, &satisodeme2::takeTypedAsGiven);
    connect(tlsil, &CandyButton::clicked, this, [this] {
        m_payment.clearGiven();
        showGiven();
    });
    checkout::ui::hookEvents(verilen, [this] { tlsil->click(); }, {});
    connect(miktar, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_payment.setTyped(text);
        if (miktar->text() != m_payment.typed())
            miktar->setText(m_payment.typed());
    });
    connect(parcaliodemekaydet, &CandyButton::clicked, this, &satisodeme2::postSplit);
    connect(nakitkaydet, &CandyButton::clicked, this, [this] { postWhole(kCashMode, false); });
    connect(nakitkaydet1, &CandyButton::clicked, this, [this] { askToPrint(kCashMode); });
    connect(poskaydet1, &CandyButton::clicked, this, [this] { askToPrint(kCardMode); });
    connect(vkCommand1, &CandyButton::clicked, this, [this] { postWhole(m_wholeMode, true); });
    connect(kapat, &CandyButton::clicked, this, &QWidget::close);
    connect(yazdirarakkaydet, &CandyButton::clicked, this, [this] { postWhole(m_wholeMode, true); });
    connect(yazdirmadankaydet, &CandyButton::clicked, this, [this] { postWhole(m_wholeMode, false); });
    connect(poskaydet, &CandyButton::clicked, this, [this] { postWhole(kCardMode, false); });
    connect(yazdirmaiptal, &CandyButton::clicked, yazdirmasecenegi, &QWidget::hide);

    accounts::picker::registerTarget(accounts::picker::mode::SplitPayment,
                                     [screen = QPointer<satisodeme2>(this)](const accounts::Customer &customer) {
                                         if (screen)
                                             screen->takeCustomer({customer.no, customer.firstName + QLatin1Char(' ') + customer.surname,
                                                                   customer.address, customer.phone});
                                     });
}

void satisodeme2::open(satis &salesScreen)
{
    if (salesScreen.session().isEmpty()) {
        modulegeneral::ShowWarning(checkout::kEmptySaleRefusal, &salesScreen);
        return;
    }
    satisodeme2 &screen = screens::get<satisodeme2>();
    screen.start(salesScreen);
    screenfit::fillScreen(&screen);
    screen.raise();
    screen.activateWindow();
}

void satisodeme2::start(satis &salesScreen)
{
    if (m_salesScreen)
        disconnect(m_salesScreen, &QObject::destroyed, this, nullptr);
    m_salesScreen = &salesScreen;
    // The grid reads the sales screen's sale: it goes with that screen.
    connect(&salesScreen, &QObject::destroyed, this, [this] { delete satisekrani1->model(); });
    checkout::SaleSession &sale = salesScreen.session();
    m_payment = split::SplitPayment(sale.totals().net);
    m_wholeMode = kCashMode;
    delete satisekrani1->model();
    satisekrani1->setModel(new checkout::ui::SaleGridModel(sale, satisekrani1));
    for (int column = 0; column < Column::ColumnCount; ++column)
        satisekrani1->setColumnHidden(column, column < Column::Name || column > Column::LineTotal);
    // The figures as wide as they are; the name takes the rest.
    for (const int figure : {Column::Quantity, Column::UnitPrice, Column::LineTotal})
        satisekrani1->horizontalHeader()->setSectionResizeMode(figure, QHeaderView::ResizeToContents);
    satisekrani1->horizontalHeader()->setSectionResizeMode(Column::Name, QHeaderView::Stretch);
    sale.RefreshReceiptNumber();
    fisnumarasi->setText(QString::number(sale.receiptNumber()));
    kasiyer->setText(salesScreen.cashierName());
    toplam->setText(m_payment.total().text());
    toplampara->setText(m_payment.total().text());
    miktar->clear();
    uyari->hide();
    yazdirmasecenegi->hide();
    takeCustomer({});
    showGiven();
    UpdateRemaining();
    miktar->setFocus();
}

void satisodeme2::UpdateRemaining()
{
    showParts();
    kalan->setText(m_payment.remaining().text());
    kalansonuc->setVisible(m_payment.complete());
    parcaliodemekaydet->setEnabled(m_payment.complete());
}

void satisodeme2::showParts()
{
    const split::Parts &parts = m_payment.parts();
    nakit->setText(parts.cash.text());
    pos->setText(parts.card.text());
    cari->setText(parts.account.text());
}

void satisodeme2::showGiven()
{
    verilen->setText(m_payment.given().text());
    kalanpara->setText(m_payment.given().isZero() ? Money().text() : m_payment.change().text());
}

void satisodeme2::takeCustomer(const split::Customer &customer)
{
    m_payment.setCustomer(customer);
    cariadi->setText(customer.name);
    carino->setText(QString::number(customer.no));
    cariadres->setText(customer.address);
    caritelefon->setText(customer.phone);
}

void satisodeme2::warn(const QString &text)
{
    uyariyazissi->setText(text);
    uyari->setGeometry(rect());
    uyari->show();
    uyari->raise();
    urarikapat->start(kWarningMs);
}

void satisodeme2::addPart(split::Part part)
{
    m_payment.setTyped(miktar->text());
    const split::AddOutcome outcome = m_payment.add(part);
    miktar->setText(m_payment.typed());
    UpdateRemaining();
    switch (outcome) {
    case split::AddOutcome::NeedsAmount:
        warn(split::kAmountFirst);
        miktar->setFocus();
        return;
    case split::AddOutcome::AboveTotal:
        if (part == split::Part::Account)
            takeCustomer({});
        warn(split::kAboveTotal);
        return;
    case split::AddOutcome::ChooseCustomer:
        checkout::accountScreens().openSplitPaymentCustomerPicker();
        return;
    case split::AddOutcome::Added:
        return;
    }
}

void satisodeme2::clearPart(split::Part part)
{
    m_payment.clear(part);
    if (part == split::Part::Account)
        takeCustomer({});
    UpdateRemaining();
}

void satisodeme2::pressNote(qint64 kurus)
{
    m_payment.pressNote(Money::fromKurus(kurus), tkekleme->isChecked());
    showGiven();
}

void satisodeme2::takeTypedAsGiven()
{
    m_payment.setTyped(miktar->text());
    if (!m_payment.takeTypedAsGiven()) {
        warn(split::kAmountFirst);
        miktar->setFocus();
        return;
    }
    miktar->setText(m_payment.typed());
    showGiven();
}

void satisodeme2::askToPrint(int mode)
{
    m_wholeMode = mode;
    yazdirmasecenegi->setGeometry(rect());
    yazdirmasecenegi->show();
    yazdirmasecenegi->raise();
}

void satisodeme2::postSplit()
{
    if (!m_payment.complete() || !m_salesScreen)
        return;
    finish(m_salesScreen->postSplit(m_payment.parts(), m_payment.customer(), false, m_payment.given(),
                                    m_payment.given().isZero() ? Money() : m_payment.change(), this));
}

// Posted, or the table loaded afresh under it (its amounts no longer the
// sale's), the screen is done.
void satisodeme2::finish(const checkout::PostingResult &result)
{
    if (result.succeeded() || result.message == checkout::tablerows::kChangedElsewhere)
        close();
}

void satisodeme2::postWhole(int mode, bool print)
{
    yazdirmasecenegi->hide();
    if (!m_salesScreen)
        return;
    split::Parts parts;
    (mode == kCardMode ? parts.card : parts.cash) = m_payment.total();
    finish(m_salesScreen->postSplit(parts, {}, print, m_payment.given(),
                                    m_payment.given().isZero() ? Money() : m_payment.change(), this));
}

void satisodeme2::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
