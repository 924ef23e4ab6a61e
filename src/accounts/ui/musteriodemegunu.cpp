/*
 * Lists customers with their balance and last payment, read for the days between two date boxes.
 * The constructor builds the grid, ends with a first fill() and runs fill() again when the first
 * date changes. fill() reads the payment days from the database and turns them into rows of plain
 * cells, and the shading of the date column then picks its colour from the text that fill() put
 * there.
 */
#include "accounts/ui/musteriodemegunu.h"

#include "accounts/customeraccount.h"
#include "core/db/connection.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/look.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/warning.h"
#include "platform/turkishtext.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The values are positions in the list that paymentDayColumns() returns and in the rows that
// fill() appends, so a new column has to go in at the same place in all three.
enum Column { IdColumn, NameColumn, SurnameColumn, BalanceColumn, DateColumn, AmountColumn };

grid::Columns paymentDayColumns()
{
    using grid::ValueKind;
    const QColor unpaid(255, 192, 192);
    const QColor paid(255, 255, 192);
    return {
        grid::Column(QStringLiteral("no"), QStringLiteral("ıd"), ValueKind::Number, 50),
        grid::Column(QStringLiteral("ad"), QStringLiteral("MÜŞTERİ ADI"), ValueKind::Text, 200),
        grid::Column(QStringLiteral("soyad"), QStringLiteral("SOYADI"), ValueKind::Text, 150),
        grid::Column(QStringLiteral("toplamborcu"), QStringLiteral("TOPLAM BORCU"), ValueKind::Money, 140)
            .formatted(QStringLiteral("#,##0.00")),
        grid::Column(QStringLiteral("sonodeme"), QStringLiteral("SON ÖDEME TARİHİ"), ValueKind::Text, 185)
            .shaded([unpaid, paid](QStringView shown) -> std::optional<QColor> {
                // Compares with the same constant that fill() writes for a customer without a
                // payment; any other text is shaded as paid.
                return shown == accounts::kNoPayment ? unpaid : paid;
            }),
        grid::Column(QStringLiteral("tutar"), QStringLiteral("SON ÖDEME TUTARI"), ValueKind::Money, 165)
            .formatted(QStringLiteral("###,###,##0.00")),
    };
}

}  // namespace

// The first span runs from 30 days back to tomorrow: opened on 31 March it covers 1 March to 1
// April.
musteriodemegunu::musteriodemegunu(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , Tarih1(new QDateEdit(QDate::currentDate().addDays(-30), this))
    , Tarih2(new QDateEdit(QDate::currentDate().addDays(1), this))
    , satisekrani1(new grid::ui::ListGrid(QStringLiteral("musteriodemegunu.satisekrani1"), paymentDayColumns(), this))
{
    setObjectName(QStringLiteral("musteriodemegunu"));
    setWindowTitle(QStringLiteral("MÜŞTERİ ÖDEME TARİHLERİ"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("supplier"));
    resize(980, 640);
    for (QDateEdit *box : {Tarih1, Tarih2}) {
        box->setCalendarPopup(true);
        box->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    Tarih1->setObjectName(QStringLiteral("Tarih1"));
    Tarih2->setObjectName(QStringLiteral("Tarih2"));
    // Reads the window title back, so it has to stay after setWindowTitle().
    satisekrani1->setTitle(windowTitle());
    satisekrani1->setColumnHidden(IdColumn, true);
    QPushButton *close = namedwidgets::button(QStringLiteral("Command1"), QStringLiteral("KAPAT"), this);

    auto *dates = new QHBoxLayout;
    dates->addWidget(Tarih1);
    dates->addWidget(new QLabel(QStringLiteral("TARİHİNDEN BERİ ÖDEME YAPMAYANLAR"), this));
    dates->addStretch(1);
    dates->addWidget(new QLabel(QStringLiteral("Son tarih"), this));
    dates->addWidget(Tarih2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->addLayout(dates);
    root->addWidget(satisekrani1, 1);
    root->addLayout(buttons);

    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(Tarih1, &QDateEdit::dateChanged, this, &musteriodemegunu::fill);
    fill();
}

void musteriodemegunu::fill()
{
    connection::EnsureOpen();
    QString error;
    const std::optional<QList<accounts::PaymentDay>> days =
        accounts::paymentDays(connection::Db(), db::DayRange(Tarih1->date(), Tarih2->date()), &error);
    // A failed read leaves the rows of the previous fill on the screen, as the model is not
    // touched until setRows().
    if (!days) {
        modulegeneral::ShowWarning(error, this);
        return;
    }
    QList<QVariantList> rows;
    rows.reserve(days->size());
    // Without a payment the amount is an invalid QVariant and not 0, so that it cannot be taken
    // for a payment of zero.
    for (const accounts::PaymentDay &day : *days)
        rows.append({day.no, day.firstName, day.surname, day.balance.toDouble(),
                     day.lastPaidAt ? trtext::formatDateTime(*day.lastPaidAt) : accounts::kNoPayment,
                     day.lastPaidAt ? QVariant(day.lastPaid.toDouble()) : QVariant()});
    satisekrani1->model()->setRows(rows);
    // The last row becomes the current one; an empty list is passed over because its size would
    // give row -1.
    if (!rows.isEmpty())
        satisekrani1->setCurrentRow(int(rows.size()) - 1);
}
