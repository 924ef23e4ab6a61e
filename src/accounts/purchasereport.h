#pragma once

#include "accounts/purchaseinvoice.h"
#include "core/result.h"
#include "core/grid/gridcolumn.h"
#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The purchase report: saved purchase lines under five filters and a period,
// their totals and plain-text printouts, the preview of one invoice, and the
// reversal that takes an invoice back out of stock, the supplier's account
// and the purchase lines so that it can be entered again.
namespace accounts::purchases {

struct ReportFilter {
    QString product;   // urun
    QString invoice;   // faturano
    QString supplier;  // toptanciadi
    QString barcode;   // barkod
    QString group;     // grub
    QDate first;
    QDate last;
};

// The statement of the list, with its values bound; the columns are those of
// the report's list, by day and then as stored. A filter left empty
// puts no condition (an empty field passes it).
QString reportSql(const ReportFilter &filter);
QVariantList reportValues(const ReportFilter &filter);
// The list's columns, in the order of its headings.
grid::Columns reportColumns();
enum ReportColumn { DateColumn, BarcodeColumn, NameColumn, GroupColumn, ReceivedColumn, CostColumn, TotalColumn,
                    SupplierColumn, SupplierCodeColumn, InvoiceColumn };

// One listed line.
struct ReportLine {
    QDate day;
    QString barcode;
    QString name;
    QString group;
    Quantity received;  // gelenstok
    Money unitCost;     // alisfiyati
    Money total;        // toplam
    QString supplierName;
    QString supplierCode;
    QString invoice;
};

struct ReportTotals {
    int count = 0;
    Figure quantity;
    Figure money;
};
// "HESAPLA": the stock and cost texts.
QString stockTotalText(const ReportTotals &totals);
QString costTotalText(const ReportTotals &totals);

inline const QString kEmptyListNotPrinted = QStringLiteral("Boş liste yazdırılamaz");
// "FİŞ YAZICI YAZDIR" and "A4 YAZDIR".
enum class PrintLayout { Receipt, A4 };
QString reportPrintout(PrintLayout layout, const QString &supplierFilter, const QList<ReportLine> &lines,
                       const ReportTotals &totals);

// ---------------------------------------------------------------- preview

inline const QString kEnterInvoiceNumber = QStringLiteral("Alış Fatura numarasını Girin");

struct PreviewLine {
    QString barcode;
    QString name;
    Figure quantity;  // adet
    Figure price;     // fiyat
    Figure total;     // toplam
    QDate day;
    QString supplierName;
    QString supplierCode;
    QString group;
};

// The lines stored under the invoice number, of one supplier when
// `supplierCode` is given, in the order they were stored.
std::optional<QList<PreviewLine>> previewLines(const QSqlDatabase &database, const QString &number,
                                               const QString &supplierCode = QString(), QString *error = nullptr);
Figure previewTotal(const QList<PreviewLine> &lines);

// ---------------------------------------------------------------- reversal

inline const QString kReverseQuestion = QStringLiteral(
    "ALIŞI DÜZENLERKEN ALIŞ TAMAMEN SİLİNİR.DÜZENLEMENİZ İÇİN EKRANA ALINIR ALIŞ DÜZENLENSİNMİ ?  ");
inline const QString kNothingToReverse = QStringLiteral("Bu tedarikçinin bu numarada alış faturası bulunamadı.");
inline const QString kNotReversed = QStringLiteral("Alış faturası geri alınamadı. Hiçbir kayıt değişmedi.");
// The ledger row that keeps what was paid with a reversed invoice.
inline const QString kKeptPaymentWord = QStringLiteral(" ÖDEME ");

struct Reversal {
    Mode mode = Mode::Purchase;
    QString supplierCode;
    QString supplierName;
    QString number;
    QDate day;
    Money total;        // the invoice's grand total as its ledger row holds it
    Money keptPayment;  // what was paid with it, kept as a payment row
    QList<IncomingLine> lines;  // for the invoice screen, at their net cost
};

// Takes the invoice of the supplier back, in one transaction: each product's
// `stok` and `STOK2` less what the line moved (a purchase's quantity, a
// return's quantity given back, a stock setting's change), the invoice's
// ledger row deleted and the supplier's cache moved back by it, and the
// purchase lines deleted. What was paid with a purchase stays paid: a
// payment row of the same amount, date and number takes the place of the
// invoice row, a cash payment where it was paid from the till, a card
// payment where from a card's book. Prices, the cash journal and the money
// books stay. Refused when there is no such invoice; *reversal tells what
// was taken back.
core::Result reverseInvoice(QSqlDatabase &database, const QString &supplierCode, const QString &number,
                             Reversal *reversal);

}  // namespace accounts::purchases
