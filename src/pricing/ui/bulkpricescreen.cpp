#include "pricing/ui/bulkpricescreen.h"

#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/ui/figurebox.h"
#include "core/ui/msgbox.h"
#include "core/ui/screenfit.h"
#include "core/ui/warning.h"
#include "pricing/ui/productcollector.h"
#include "pricing/ui/screenparts.h"
#include "products/ui/importrunner.h"
#include "products/ui/productticklist.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

#include <memory>

namespace pricing::ui {

namespace {

// A new price of nine digits of lira shows whole; a longer one is typed
// whole too, to be refused.
constexpr int kPriceShown = 12;
constexpr int kPercentLongest = 8;

// The price frame's boxes take the digits and the comma.
FigureBox *frameBox(FigureBox::Kind kind, const QString &name, int longest, QWidget *parent)
{
    auto *box = new FigureBox(kind, name, parent);
    box->listKeys(figurebox::kDigitsAndComma);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(longest + 2, QLatin1Char('0'))));
    return box;
}

}  // namespace

BulkPriceScreen::BulkPriceScreen(const QString &name, const QString &title, QWidget *parent)
    : PricingWindow(parent)
    , collector(new ProductCollector(name, ProductCollector::Shape::Prices, this))
    , faturatipi(new QComboBox(this))
    , odemeyap(frameBox(FigureBox::Kind::Money, QStringLiteral("odemeyap"), kPriceShown, this))
    , yuzde(frameBox(FigureBox::Kind::Percent, QStringLiteral("yuzde"), kPercentLongest, this))
    , oran(new QComboBox(this))
    , yazdirmaturu(new QComboBox(this))
    , m_topRow(new QHBoxLayout)
    , m_commandRow(new QHBoxLayout)
{
    setObjectName(name);
    setWindowTitle(title);
    faturatipi->setObjectName(QStringLiteral("faturatipi"));
    faturatipi->addItems({kPurchaseModeText, kSaleModeText});
    oran->setObjectName(QStringLiteral("oran"));
    oran->addItems({kRaise, kLower});
    yazdirmaturu->setObjectName(QStringLiteral("yazdirmaturu"));
    // The mode and the label kind show in full; the rate list gives way to
    // the keys.
    letShrink(oran);

    auto *heading = new QLabel(QStringLiteral("TOPLU FİYAT DEĞİŞİKLİĞİ"), this);
    heading->setObjectName(QStringLiteral("baslik"));
    m_topRow->addWidget(heading);
    m_topRow->addStretch(1);
    m_topRow->addWidget(faturatipi);

    // The price frame, beside AKTAR.
    auto *vkFrame1 = new QGroupBox(QStringLiteral("YENİ FİYAT VEYA ORAN GİREBİLİRSİNİZ"), this);
    vkFrame1->setObjectName(QStringLiteral("vkFrame1"));
    auto *frameRow = new QHBoxLayout(vkFrame1);
    frameRow->setContentsMargins(6, 2, 6, 4);
    frameRow->addWidget(new QLabel(QStringLiteral("Yeni fiyatını girin"), vkFrame1));
    frameRow->addWidget(odemeyap, 2);
    frameRow->addWidget(new QLabel(QStringLiteral("%"), vkFrame1));
    frameRow->addWidget(yuzde, 1);
    frameRow->addWidget(oran);
    collector->transferRow()->insertWidget(0, vkFrame1, 1);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 6, 8, 8);
    root->addLayout(m_topRow);
    root->addWidget(collector, 1);
    root->addLayout(m_commandRow);
    root->addWidget(ilerleme);

    connect(collector, &ProductCollector::transferRequested, this, &BulkPriceScreen::transfer);
    connect(odemeyap, &QLineEdit::returnPressed, this, &BulkPriceScreen::transfer);
    // One way of giving the price at a time.
    connect(odemeyap, &QLineEdit::textEdited, yuzde, &QLineEdit::clear);
    connect(yuzde, &QLineEdit::textEdited, odemeyap, &QLineEdit::clear);
    yuzde->installEventFilter(this);
    connect(faturatipi, &QComboBox::activated, this, [this](int index) { chooseMode(modeOf(faturatipi->itemText(index))); });
}

PriceMode BulkPriceScreen::mode() const
{
    return modeOf(faturatipi->currentText());
}

void BulkPriceScreen::chooseMode(PriceMode mode)
{
    faturatipi->setCurrentText(modeText(mode));
    collector->setMode(mode);
    modeChanged(mode);
}

void BulkPriceScreen::transfer()
{
    if (const std::optional<Money> typed = Money::parse(odemeyap->text()))
        odemeyap->setText(typed->text());
    if (!collector->list()->showsRows()) {
        msgbox::show(this, QMessageBox::NoIcon, modulegeneral::ProgramTitle(), kNoListItems);
        odemeyap->setFocus();
        return;
    }
    const PriceEntry entry{odemeyap->text(), yuzde->text(), oran->currentText() == kRaise};
    QString problem;
    const std::optional<Repricing> change = repricingOf(entry, &problem);
    if (!change) {
        // Nothing moves: the frame is kept to be put right.
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("UYARI"), problem);
        odemeyap->setFocus();
        return;
    }
    // Each new price is made from the price stored as the product is moved.
    QList<ProductCollector::Addition> additions;
    for (const ProductTickList::Item &item : collector->list()->tickedItems())
        additions.append({item.barcode, change});
    QString error;
    if (collector->add(additions, &error) < 0) {
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("UYARI"), error);
        odemeyap->setFocus();
        return;
    }
    yuzde->clear();
    odemeyap->clear();
    oran->setCurrentText(kRaise);
    collector->list()->clearFilters();
}

void BulkPriceScreen::leavePercent()
{
    // What was typed stays to be mended.
    if (const std::optional<QString> problem = checkPercent(yuzde->text())) {
        msgbox::show(this, QMessageBox::NoIcon, QStringLiteral("UYARI"), *problem);
        yuzde->setFocus();
    }
}

bool BulkPriceScreen::holdsWork() const
{
    return !collector->isEmpty();
}

bool BulkPriceScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Told as the cursor leaves for another control of the screen; the
    // focus going to another window (the word AKTAR gives) is no leaving.
    if (watched == yuzde && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            leavePercent();
    }
    return PricingWindow::eventFilter(watched, event);
}

}  // namespace pricing::ui
