/*
 * Takes payment for the current sale in cash, card and account parts, works out the change and
 * posts through the sales screen. open refuses an empty sale; start then ties the screen to that
 * sales screen and begins a new m_payment from the sale's net total. Keys change m_payment first,
 * and UpdateRemaining or showGiven then redraws the labels from it. postSplit posts the parts
 * entered, postWhole the whole total in one mode, and both hand the answer to finish, which
 * decides whether the screen closes.
 */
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
#include "core/ui/elidedlabel.h"
#include "core/ui/figurelabel.h"
#include "core/ui/fittedcolumns.h"
#include "core/ui/look.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "core/ui/warning.h"
#include "platform/turkishtext.h"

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
using checkout::ui::dataLabel;
using checkout::ui::namedLabel;
using Column = checkout::ui::SaleGridModel::Column;

namespace {

// A warning covers the screen for two and a half seconds.
constexpr int kWarningMs = 2500;
// Values of m_wholeMode and of postWhole's mode. postWhole tests for the card only, so another
// value would be posted as cash.
constexpr int kCashMode = 1;
constexpr int kCardMode = 2;

// An amount of the screen: room for that many digits in its own type, a
// longer one in a smaller type.
QLabel *figure(const QString &name, QWidget *parent, int digits = 10)
{
    auto *label = new FigureLabel(QStringLiteral("0,00"), digits, FigureLabel::kLongestTotal, parent);
    label->setObjectName(name);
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

// The title fills row 0 across four columns, so callers place their widgets from row 1 down. The
// grid comes back through the pointer and belongs to the frame, which is its parent.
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
    look::use(this, QStringLiteral("page"));
    // Three columns of shares of their own: what one shows never widens it.
    auto *columns = new QHBoxLayout(this);
    auto *leftColumn = new QWidget(this);
    auto *left = new QVBoxLayout(leftColumn);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(buildLines(), 1);
    left->addWidget(buildChange());
    auto *middleColumn = new QWidget(this);
    auto *middle = new QVBoxLayout(middleColumn);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(buildParts());
    middle->addStretch(1);
    // The widths are shared 3 : 2 : 2, so of 1400 pixels the lines and change get about 600 and
    // each of the other columns about 400, spacing aside.
    columns->addWidget(leftColumn, 3);
    columns->addWidget(middleColumn, 2);
    columns->addWidget(buildPad(), 2);
    screenfit::shareByStretch(columns);
    buildCovers();

    // Customers chosen for a split payment come back through this callback, not as a return value
    // from the picker. The registration may outlive the screen, so the callback holds a QPointer
    // and does nothing once the screen is gone.
    accounts::picker::registerTarget(accounts::picker::mode::SplitPayment,
                                     [screen = QPointer<satisodeme2>(this)](const accounts::Customer &customer) {
                                         if (screen)
                                             screen->takeCustomer({customer.no, trtext::isolated(customer.firstName) + QLatin1Char(' ') + trtext::isolated(customer.surname),
                                                                   customer.address, customer.phone});
                                     });
}

// The lines, the receipt and the cashier.
QFrame *satisodeme2::buildLines()
{
    QGridLayout *lines = nullptr;
    QFrame *lineFrame = titledFrame(QStringLiteral("ÜRÜN LİSTESİ"), this, &lines);
    satisekrani1 = new QTableView(lineFrame);
    satisekrani1->setObjectName(QStringLiteral("satisekrani1"));
    // The table takes no keyboard focus, so touching a line leaves typing in the amount box.
    satisekrani1->setFocusPolicy(Qt::NoFocus);
    satisekrani1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    satisekrani1->verticalHeader()->hide();
    constexpr int kReceiptDigits = 6;
    fisnumarasi = new FigureLabel({}, kReceiptDigits, QStringLiteral("9999999999"), lineFrame);
    fisnumarasi->setObjectName(QStringLiteral("fisnumarasi"));
    kasiyer = dataLabel({}, QStringLiteral("kasiyer"), lineFrame);
    lines->addWidget(satisekrani1, 1, 0, 1, 4);
    lines->addWidget(caption(QStringLiteral("FİŞ NO"), lineFrame), 2, 0);
    lines->addWidget(fisnumarasi, 2, 1);
    lines->addWidget(caption(QStringLiteral("KASİYER"), lineFrame), 2, 2);
    lines->addWidget(kasiyer, 2, 3);
    return lineFrame;
}

// The parts paid so far, each with its key that clears it, and the customer.
QFrame *satisodeme2::buildParts()
{
    QGridLayout *parts = nullptr;
    QFrame *partFrame = titledFrame(QStringLiteral("TAHSİLAT YÖNTEMİ"), this, &parts);
    toplam = namedwidgets::touchButton(QStringLiteral("toplam"), QStringLiteral("0,00"), partFrame, kFrameKey);
    nakit = namedwidgets::touchButton(QStringLiteral("nakit"), QStringLiteral("0,00"), partFrame, kFrameKey);
    screenfit::keepCaptionWithinRoom(toplam);
    screenfit::keepCaptionWithinRoom(nakit);
    // The middle column is the narrowest: its parts take a smaller type sooner.
    constexpr int kPartDigits = 7;
    pos = figure(QStringLiteral("pos"), partFrame, kPartDigits);
    cari = figure(QStringLiteral("cari"), partFrame, kPartDigits);
    kalan = figure(QStringLiteral("kalan"), partFrame, kPartDigits);
    kalansonuc = namedLabel(QStringLiteral("TAMAMLANDI"), QStringLiteral("kalansonuc"), partFrame);
    // Its room is kept while hidden, so the columns stay put when the payment completes.
    QSizePolicy keptRoom = kalansonuc->sizePolicy();
    keptRoom.setRetainSizeWhenHidden(true);
    kalansonuc->setSizePolicy(keptRoom);
    // The order here fixes the grid row: entry i goes to row i + 1. NAKİT is entry 1 and lands in
    // row 2, where its nakitsil key is also placed, with POS in row 3 and CARİ in row 4. Moving an
    // entry means moving its C key too.
    const QList<QPair<QString, QWidget *>> partRows{{QStringLiteral("TOPLAM TUTAR"), toplam},
                                                    {QStringLiteral("NAKİT"), nakit},
                                                    {QStringLiteral("POS"), pos},
                                                    {QStringLiteral("CARİ"), cari},
                                                    {QStringLiteral("KALAN"), kalan}};
    for (int row = 0; row < partRows.size(); ++row) {
        // A narrow screen leaves the captions two lines beside the largest parts.
        QLabel *shown = caption(partRows[row].first, partFrame);
        shown->setWordWrap(true);
        parts->addWidget(shown, row + 1, 0);
        parts->addWidget(partRows[row].second, row + 1, 1);
    }
    using split::Part;
    namedwidgets::placeKeys(
        partFrame, parts, kFrameKey,
        {{&nakitsil, QStringLiteral("nakitsil"), QStringLiteral("C"), 2, 2, 1, 1, [this] { clearPart(Part::Cash); }},
         {&possil, QStringLiteral("possil"), QStringLiteral("C"), 3, 2, 1, 1, [this] { clearPart(Part::Card); }},
         {&carisil, QStringLiteral("carisil"), QStringLiteral("C"), 4, 2, 1, 1, [this] { clearPart(Part::Account); }}});
    // Under the parts across the frame: the C keys take no more than a letter's room.
    parts->addWidget(kalansonuc, 9, 0, 1, 3, Qt::AlignCenter);
    for (CandyButton *clear : {nakitsil, possil, carisil})
        clear->setMaximumWidth(screenfit::scaled(44));
    cariadi = dataLabel({}, QStringLiteral("cariadi"), partFrame);
    constexpr int kCustomerDigits = 6;
    carino = new FigureLabel(QStringLiteral("0"), kCustomerDigits, QStringLiteral("9999999999"), partFrame);
    carino->setObjectName(QStringLiteral("carino"));
    cariadres = dataLabel({}, QStringLiteral("cariadres"), partFrame);
    caritelefon = dataLabel({}, QStringLiteral("caritelefon"), partFrame);
    // The customer's details take rows 6 to 8, below the five part rows and above the completion
    // text in row 9.
    parts->addWidget(cariadi, 6, 0, 1, 2);
    parts->addWidget(carino, 6, 2);
    parts->addWidget(caritelefon, 7, 0, 1, 3);
    parts->addWidget(cariadres, 8, 0, 1, 3);
    return partFrame;
}

// The change calculator: the notes given, and what is given back.
QFrame *satisodeme2::buildChange()
{
    QGridLayout *change = nullptr;
    QFrame *changeFrame = titledFrame(QStringLiteral("PARA ÜSTÜ HESAPLAMA"), this, &change);
    toplampara = namedwidgets::touchButton(QStringLiteral("toplampara"), QStringLiteral("0,00"), changeFrame,
                                           kFrameKey);
    screenfit::keepCaptionWithinRoom(toplampara);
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
    // Amounts are in kuruş: 500 is 5,00. The key's caption and the amount it gives both come from
    // this number, so they cannot differ.
    const QList<QPair<QString, qint64>> notes{{QStringLiteral("tl5"), 500},    {QStringLiteral("tl10"), 1000},
                                              {QStringLiteral("tl20"), 2000},  {QStringLiteral("tl50"), 5000},
                                              {QStringLiteral("tl100"), 10000}, {QStringLiteral("tl200"), 20000}};
    QList<namedwidgets::GridKey> keys;
    for (int i = 0; i < notes.size(); ++i) {
        // Copied into the lambda by value, since the press comes long after this loop and its list
        // are gone.
        const qint64 kurus = notes[i].second;
        // Three notes to a row from row 4: tl50 is index 3 and goes to row 5, column 0. Six notes
        // fill rows 4 and 5, which leaves row 6 for the + box and the V and C keys. The null
        // pointer means that no member keeps the note's key.
        keys.append({nullptr, notes[i].first, Money::fromKurus(kurus).text(), 4 + i / 3, i % 3, 1, 1,
                     [this, kurus] { pressNote(kurus); }});
    }
    keys.append({&tlekrandanal, QStringLiteral("tlekrandanal"), QStringLiteral("V"), 6, 1, 1, 1,
                 [this] { takeTypedAsGiven(); }});
    // Clears the money given and redraws only the change figures; the parts paid are not redrawn,
    // as this key does not touch them.
    keys.append({&tlsil, QStringLiteral("tlsil"), QStringLiteral("C"), 6, 2, 1, 1, [this] {
                     m_payment.clearGiven();
                     showGiven();
                 }});
    namedwidgets::placeKeys(changeFrame, change, kFrameKey, keys);
    change->addWidget(tkekleme, 6, 0);
    // The given figure clicks tlsil instead of clearing by itself, so both ways run the same code.
    checkout::ui::hookEvents(verilen, [this] { tlsil->click(); }, {});
    return changeFrame;
}

// The number pad and the keys that add the typed amount or post.
QFrame *satisodeme2::buildPad()
{
    QGridLayout *pad = nullptr;
    QFrame *padFrame = titledFrame(QStringLiteral("MİKTAR VE ÖDEME YÖNTEMİNİ GİRİN"), this, &pad);
    miktar = checkout::ui::numberBox(FigureBox::Kind::Money, QStringLiteral("miktar"), padFrame, checkout::ui::kAmountBoxLength);
    pad->addWidget(miktar, 1, 0, 1, 4);
    // textEdited fires for the user's own typing but not for setText. The pad can therefore write
    // the box from m_payment without the text coming back here as new input.
    connect(miktar, &QLineEdit::textEdited, this, [this](const QString &text) { m_payment.setTyped(text); });
    // The captions are also the commands: a press hands the key's text to pressPad. Changing a
    // caption here changes what m_payment receives.
    const QStringList keys{QStringLiteral("7"),   QStringLiteral("8"),   QStringLiteral("9"),   QStringLiteral("1/2"),
                           QStringLiteral("4"),   QStringLiteral("5"),   QStringLiteral("6"),   QStringLiteral("1/3"),
                           QStringLiteral("1"),   QStringLiteral("2"),   QStringLiteral("3"),   QStringLiteral("1/4"),
                           QStringLiteral("0"),   QStringLiteral(","),   QStringLiteral("SİL"), QStringLiteral("TÜMÜ")};
    for (int i = 0; i < keys.size(); ++i) {
        CandyButton *key = namedwidgets::touchButton(QStringLiteral("tus"), keys[i], padFrame, kFrameKey, i);
        tus << key;
        // Four keys to a row from row 2: "1/2" is index 3 and goes to row 2, column 3. The last,
        // index 15, ends in row 5, so the action keys below start in row 6.
        pad->addWidget(key, 2 + i / 4, i % 4);
        connect(key, &CandyButton::clicked, this, [this, key] {
            // The press goes to m_payment first and the box then shows the text it ended up with,
            // so the pad needs no editing rules here. Focus returns to the box so that typing can
            // go on from the keyboard.
            m_payment.pressPad(key->text());
            miktar->setText(m_payment.typed());
            miktar->setFocus();
        });
    }
    using split::Part;
    // Three ways of saving stand here. KAYDET posts the total as cash at once without printing,
    // and the two TÜMÜ keys first ask about the receipt. YAZDIR VE KAYDET prints, reading
    // m_wholeMode at the press: cash after start, later the mode last given to askToPrint.
    namedwidgets::placeKeys(
        padFrame, pad, kFrameKey,
        {{&nakitsec, QStringLiteral("nakitsec"), QStringLiteral("NAKİTE EKLE"), 6, 0, 1, 2,
          [this] { addPart(Part::Cash); }},
         {&possec, QStringLiteral("possec"), QStringLiteral("POSA EKLE"), 6, 2, 1, 2, [this] { addPart(Part::Card); }},
         {&carisec, QStringLiteral("carisec"), QStringLiteral("CARİYE EKLE"), 7, 0, 1, 2,
          [this] { addPart(Part::Account); }},
         {&parcaliodemekaydet, QStringLiteral("parcaliodemekaydet"), QStringLiteral("PARÇALI ÖDEMELİ KAYDET"), 8, 0, 1,
          4, [this] { postSplit(); }},
         {&nakitkaydet, QStringLiteral("nakitkaydet"), QStringLiteral("KAYDET"), 7, 2, 1, 2,
          [this] { postWhole(kCashMode, false); }},
         {&nakitkaydet1, QStringLiteral("nakitkaydet1"), QStringLiteral("TÜMÜ NAKİT"), 9, 0, 1, 2,
          [this] { askToPrint(kCashMode); }},
         {&poskaydet1, QStringLiteral("poskaydet1"), QStringLiteral("TÜMÜ POS"), 9, 2, 1, 2,
          [this] { askToPrint(kCardMode); }},
         {&vkCommand1, QStringLiteral("vkCommand1"), QStringLiteral("YAZDIR VE KAYDET"), 10, 0, 1, 2,
          [this] { postWhole(m_wholeMode, true); }},
         {&kapat, QStringLiteral("kapat"), QStringLiteral("GERİ"), 10, 2, 1, 2, [this] { close(); }}});
    // The pad's keys take the column's height, as large as the display allows.
    for (CandyButton *key : padFrame->findChildren<CandyButton *>())
        key->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    return padFrame;
}

// The covers over the screen: the warning and the print question.
void satisodeme2::buildCovers()
{
    // Neither cover is in a layout, so nothing sizes them. warn and askToPrint set them to the
    // screen's current rectangle each time before showing them, and raise them above the columns.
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
    // The first two keys post in the mode that askToPrint stored. TÜMÜ POS ignores it and posts as
    // card without printing, and GERİ only hides the question, posting nothing.
    namedwidgets::placeKeys(
        yazdirmasecenegi, question, kFrameKey,
        {{&yazdirarakkaydet, QStringLiteral("yazdirarakkaydet"), QStringLiteral("YAZDIR"), 1, 0, 1, 1,
          [this] { postWhole(m_wholeMode, true); }},
         {&yazdirmadankaydet, QStringLiteral("yazdirmadankaydet"), QStringLiteral("HAYIR"), 1, 1, 1, 1,
          [this] { postWhole(m_wholeMode, false); }},
         {&poskaydet, QStringLiteral("poskaydet"), QStringLiteral("TÜMÜ POS"), 1, 2, 1, 1,
          [this] { postWhole(kCardMode, false); }},
         {&yazdirmaiptal, QStringLiteral("yazdirmaiptal"), QStringLiteral("GERİ"), 1, 3, 1, 1,
          [this] { yazdirmasecenegi->hide(); }}});
    yazdirmasecenegi->hide();
}

void satisodeme2::open(satis &salesScreen)
{
    // Checked before the screen is fetched, so a refused sale leaves the payment screen and its
    // state as they were.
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
    // The screen may be started again, for the same or another sales screen. Without this the
    // earlier connection would stay, and the old sales screen's end would delete the model that
    // shows the new sale.
    if (m_salesScreen)
        disconnect(m_salesScreen, &QObject::destroyed, this, nullptr);
    m_salesScreen = &salesScreen;
    // The grid reads the sales screen's sale: it goes with that screen.
    connect(&salesScreen, &QObject::destroyed, this, [this] { delete satisekrani1->model(); });
    checkout::SaleSession &sale = salesScreen.session();
    // A new object rather than a reset: parts, money given and typed text of the payment before do
    // not carry over. It has to be in place before the labels below are filled, as they read from
    // it.
    m_payment = split::SplitPayment(sale.totals().net);
    m_wholeMode = kCashMode;
    // A view does not delete the model it is given up for, and each model is a child of the table,
    // so old ones would pile up until the table itself went. Deleting null on the first start does
    // nothing.
    delete satisekrani1->model();
    satisekrani1->setModel(new checkout::ui::SaleGridModel(sale, satisekrani1));
    // Shows the columns from Name to LineTotal and hides those on either side. It relies on the
    // order of the Column values: a new one placed between these two would show up here.
    for (int column = 0; column < Column::ColumnCount; ++column)
        satisekrani1->setColumnHidden(column, column < Column::Name || column > Column::LineTotal);
    // The figures whole; the name takes the rest, a readable share at least.
    if (!m_columns)
        m_columns = grid::ui::keepColumnsFitted(satisekrani1, {Column::Name}, Column::Name);
    else
        m_columns->keepFitted();
    // Refreshed before it is read on the next line, so the label shows the current number and not
    // the one the sale held earlier.
    sale.RefreshReceiptNumber();
    fisnumarasi->setText(QString::number(sale.receiptNumber()));
    kasiyer->setText(salesScreen.cashierName());
    toplam->setText(m_payment.total().text());
    toplampara->setText(m_payment.total().text());
    miktar->clear();
    uyari->hide();
    yazdirmasecenegi->hide();
    // An empty customer clears the labels and is also written into m_payment, so this must come
    // after the new payment is made.
    takeCustomer({});
    showGiven();
    UpdateRemaining();
    miktar->setFocus();
}

// Has to follow each change to the parts. Besides the figures it sets the completion text and the
// split posting key, which can be pressed only while the payment is complete.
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
    // With nothing given, a plain zero is shown and change() is not asked. The two posting methods
    // apply the same rule, so the amount posted as change matches the one on the screen.
    kalanpara->setText(m_payment.given().isZero() ? Money().text() : m_payment.change().text());
}

// The one place where the customer changes: payment and labels are set together, so the name shown
// is the one that postSplit sends.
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
    // Starting a running timer begins its time again, so a second warning stays its full time
    // instead of being hidden by the first one's timeout.
    urarikapat->start(kWarningMs);
}

void satisodeme2::addPart(split::Part part)
{
    // The box's text is handed over once more right before it is used, so what is added is what
    // the cashier sees.
    m_payment.setTyped(miktar->text());
    const split::AddOutcome outcome = m_payment.add(part);
    // Box and parts are redrawn before the outcome is looked at, so they show the payment's state
    // after a refusal as well as after a success.
    miktar->setText(m_payment.typed());
    UpdateRemaining();
    switch (outcome) {
    // Nothing usable was typed: the warning says so and focus goes back to the box for another
    // try.
    case split::AddOutcome::NeedsAmount:
        warn(split::kAmountFirst);
        miktar->setFocus();
        return;
    case split::AddOutcome::NotAnAmount:
        warn(m_payment.typedRefusal());
        miktar->setFocus();
        return;
    case split::AddOutcome::AboveTotal:
        // When an account amount is refused as above the total, the customer goes too, from the
        // payment as well as from the labels. A refused cash or card amount leaves the customer
        // alone.
        if (part == split::Part::Account)
            takeCustomer({});
        warn(split::kAboveTotal);
        return;
    case split::AddOutcome::ChooseCustomer:
        // The choice arrives through the callback registered in the constructor, which passes it
        // to takeCustomer; nothing more is done here.
        checkout::accountScreens().openSplitPaymentCustomerPicker();
        return;
    case split::AddOutcome::Added:
        return;
    }
}

void satisodeme2::clearPart(split::Part part)
{
    m_payment.clear(part);
    // The customer belongs to the account part, so clearing that part clears both. Clearing cash
    // or card keeps the customer.
    if (part == split::Part::Account)
        takeCustomer({});
    UpdateRemaining();
}

void satisodeme2::pressNote(qint64 kurus)
{
    // The + box is read at the press, so ticking it has no effect on the figures until the next
    // note.
    m_payment.pressNote(Money::fromKurus(kurus), tkekleme->isChecked());
    showGiven();
}

void satisodeme2::takeTypedAsGiven()
{
    m_payment.setTyped(miktar->text());
    const split::AddOutcome outcome = m_payment.takeTypedAsGiven();
    // A refusal leaves the box's text as typed and the given figure undrawn, and puts the focus
    // back so the entry can be corrected. The fixed text is for a missing amount; other refusals
    // take their wording from m_payment.
    if (outcome != split::AddOutcome::Added) {
        warn(outcome == split::AddOutcome::NeedsAmount ? split::kAmountFirst : m_payment.typedRefusal());
        miktar->setFocus();
        return;
    }
    miktar->setText(m_payment.typed());
    showGiven();
}

// Posts nothing itself. The mode is stored because the answer comes later, from the keys on the
// cover, which read m_wholeMode when pressed.
void satisodeme2::askToPrint(int mode)
{
    m_wholeMode = mode;
    yazdirmasecenegi->setGeometry(rect());
    yazdirmasecenegi->show();
    yazdirmasecenegi->raise();
}

void satisodeme2::postSplit()
{
    // The key is disabled while the payment is incomplete, but the rule is checked here again, so
    // a call from elsewhere cannot post part of a total. Without a sales screen there is nothing
    // to post to.
    if (!m_payment.complete() || !m_salesScreen)
        return;
    // The false is the print argument: a split payment is posted without asking for a receipt.
    finish(m_salesScreen->postSplit(m_payment.parts(), m_payment.customer(), false, m_payment.given(),
                                    m_payment.given().isZero() ? Money() : m_payment.change(), this));
}

// Posted, or the table or order loaded afresh under it (its amounts no
// longer the sale's), the screen is done.
void satisodeme2::finish(const checkout::PostingAnswer &result)
{
    // After any other answer the screen stays open with its parts and given money untouched, so
    // the cashier can try again.
    if (result.result.ok() || result.changedElsewhere)
        close();
}

// Ignores any parts already entered: it fills a Parts of its own, and the one in m_payment stays
// as it was. The customer sent is empty, since nothing goes to an account.
void satisodeme2::postWhole(int mode, bool print)
{
    // Hidden first, so the question is gone even if nothing is posted. Pad keys come here too, and
    // then there is usually nothing to hide.
    yazdirmasecenegi->hide();
    if (!m_salesScreen)
        return;
    // The choice on the left picks the member that receives the total. For a total of 80,00 in
    // card mode, card becomes 80,00 while cash and account keep their starting values.
    split::Parts parts;
    (mode == kCardMode ? parts.card : parts.cash) = m_payment.total();
    finish(m_salesScreen->postSplit(parts, {}, print, m_payment.given(),
                                    m_payment.given().isZero() ? Money() : m_payment.change(), this));
}

void satisodeme2::keyPressEvent(QKeyEvent *event)
{
    // Escape works like GERİ: it closes without posting, and the amounts entered are dropped at
    // the next start.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
