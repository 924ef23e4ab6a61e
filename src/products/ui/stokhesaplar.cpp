/*
 * Works out what the stock is worth, for all products or for one group, and shows it in four
 * read-only boxes. A button calls calculate, which locks the commands, opens the wait window and
 * starts a short timer; runCalculation then does the work, takes the wait window down and fills or
 * clears the boxes. The work runs on the interface thread, which is why it is split in two: the
 * wait window needs a turn of the event loop to be drawn. A missing group stands for all products.
 */
#include "products/ui/stokhesaplar.h"

#include "core/ui/elidedbox.h"
#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/ui/bekleyiniz.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "core/ui/writenotices.h"
#include "products/productgroups.h"
#include "products/stockreports.h"
#include "products/ui/stoklistesi.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace stockreports = products::stockreports;

namespace {

// Long enough for the wait window to be drawn before the work holds the screen.
constexpr int kWaitShownMs = 50;
const QString kChooseGroup = QStringLiteral("Ürün grubu seçiniz");

// Makes one figure box: read-only and right-aligned, so the amounts line up under each other. The
// parent owns it.
QLineEdit *resultBox(const QString &name, QWidget *parent)
{
    auto *box = new ElidedBox(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setMinimumWidth(220);
    return box;
}

}  // namespace

stokhesaplar::stokhesaplar(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , greubsec(new QComboBox(this))
    , stokgelis(resultBox(QStringLiteral("stokgelis"), this))
    , stoksatis(resultBox(QStringLiteral("stoksatis"), this))
    , stokkar(resultBox(QStringLiteral("stokkar"), this))
    , urunsayisi(resultBox(QStringLiteral("urunsayisi"), this))
{
    setObjectName(QStringLiteral("stokhesaplar"));
    setWindowTitle(QStringLiteral("STOK RAPORLARI"));
    writenotices::tellOnOpen(this, stockreports::kStockValuesKind);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("page"));
    greubsec->setObjectName(QStringLiteral("greubsec"));
    greubsec->setEditable(true);
    greubsec->setMinimumWidth(240);

    // Makes a button and also enters it in m_commands. A command made without this helper would
    // stay usable while a calculation is pending.
    const auto button = [this](const QString &name, const QString &caption, QWidget *parent) {
        CandyButton *made = namedwidgets::touchButton(name, caption, parent);
        made->setMinimumSize(200, 52);
        m_commands.append(made);
        return made;
    };
    CandyButton *all = button(QStringLiteral("Button_XP2"), QStringLiteral("TÜM ÜRÜNLERİMİ HESAPLA"), this);
    auto *groupFrame = new QGroupBox(QStringLiteral("Grubuna göre rapor"), this);
    CandyButton *byGroup = button(QStringLiteral("Button_XP1"), QStringLiteral("GRUBA GÖRE HESAPLA"), groupFrame);
    auto *groupLayout = new QVBoxLayout(groupFrame);
    groupLayout->addWidget(greubsec);
    groupLayout->addWidget(byGroup);
    CandyButton *fullList = button(QStringLiteral("stokhesap"), QStringLiteral("TAM LİSTE ÇIKAR"), this);
    CandyButton *close = button(QStringLiteral("cmdClose"), QStringLiteral("KAPAT"), this);
    CandyButton *back = button(QStringLiteral("vkCommand1"), QStringLiteral("GERİ"), this);

    auto *results = new QGridLayout;
    // One entry for each result line, in the order shown. Adding a figure takes an entry here, and
    // runCalculation must then fill and clear its box as well.
    const struct {
        QLineEdit *box;
        QString label;
        QString unit;
    } lines[] = {{stokgelis, QStringLiteral("STOKTAKİ ÜRÜNLERİN MALİYETİ"), QStringLiteral("T.L.")},
                 {stoksatis, QStringLiteral("STOKTAKİN ÜRÜNLERİ SATIŞ TUTARI"), QStringLiteral("T.L.")},
                 {stokkar, QStringLiteral("SATIŞLARDAN KAZANMAN GEREKEN TUTAR"), QStringLiteral("T.L.")},
                 {urunsayisi, QStringLiteral("ÜRÜN ÇEŞİDİNİZ"), QStringLiteral("ADET")}};
    int row = 0;
    for (const auto &line : lines) {
        results->addWidget(new QLabel(line.label, this), row, 0);
        results->addWidget(line.box, row, 1);
        results->addWidget(new QLabel(line.unit, this), row, 2);
        ++row;
    }
    // row is 4 after the loop, so the empty row under the four lines takes the spare height.
    results->setRowStretch(row, 1);
    auto *commands = new QVBoxLayout;
    commands->addWidget(all);
    commands->addWidget(groupFrame);
    commands->addWidget(fullList);
    commands->addStretch(1);
    commands->addWidget(close);
    commands->addWidget(back);
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 12);
    root->addLayout(results, 1);
    root->addLayout(commands);

    // nullopt asks for every product, while the group button always passes a text. An empty text
    // is therefore still a group given, not the same as no group.
    connect(all, &CandyButton::clicked, this, [this] { calculate(std::nullopt); });
    connect(byGroup, &CandyButton::clicked, this, [this] { calculate(greubsec->currentText()); });
    // The list opens before this window closes. Because of WA_DeleteOnClose the close also gets
    // the window deleted, so it stays the last step.
    connect(fullList, &CandyButton::clicked, this, [this] {
        stoklistesi::open();
        this->close();
    });
    connect(close, &CandyButton::clicked, this, &QWidget::close);
    connect(back, &CandyButton::clicked, this, &QWidget::close);

    // The connection must be open before the group names are read from it below.
    connection::EnsureOpen();
    screenfit::keepChoiceWithinRoom(greubsec);
    greubsec->addItems(products::groups::names(connection::Db()));
    // Filling an empty combo box selects its first entry. Index -1 takes that choice back, and the
    // prompt is then put in the edit field without becoming an entry of the list.
    greubsec->setCurrentIndex(-1);
    greubsec->setEditText(kChooseGroup);
}

stokhesaplar *stokhesaplar::open(QWidget *from)
{
    return screens::show<stokhesaplar>(from);
}

void stokhesaplar::calculate(const std::optional<QString> &group)
{
    // Every button is off until runCalculation ends, the two closing ones included, so no second
    // run can be started from them during the wait.
    for (CandyButton *command : m_commands)
        command->setEnabled(false);
    bekleyiniz::open(QStringLiteral("Bekleyin"), QStringLiteral("Hesaplanıyor"));
    // group is copied into the lambda, since the caller's value is gone when the timer fires. With
    // this as the context object, the call is dropped if the window is destroyed first.
    QTimer::singleShot(kWaitShownMs, this, [this, group] { runCalculation(group); });
}

void stokhesaplar::runCalculation(const std::optional<QString> &group)
{
    connection::EnsureOpen();
    // One call both stores the values of the products and returns their totals, so the figures
    // shown belong to the run just stored.
    const stockreports::StoredValues stored = stockreports::storeStockValues(connection::Db(), group);
    // The wait window goes and the buttons come back before the result is looked at, so a failed
    // run leaves the window usable too, and the warning is not shown together with the wait
    // notice.
    bekleyiniz::unload();
    for (CandyButton *command : m_commands)
        command->setEnabled(true);
    if (!stored.result.ok()) {
        // No figure of a run that stored none, nor of the one before it.
        for (QLineEdit *figure : {stokgelis, stoksatis, stokkar, urunsayisi})
            figure->clear();
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("Dikkat"), stored.result.message());
        return;
    }
    const stockreports::Totals &totals = stored.totals;
    stokgelis->setText(stockreports::totalText(totals.cost));
    stoksatis->setText(stockreports::totalText(totals.sale));
    stokkar->setText(stockreports::totalText(totals.profit));
    // A count of products, not an amount, so it is shown as a plain whole number without
    // totalText.
    urunsayisi->setText(QString::number(totals.products));
}
