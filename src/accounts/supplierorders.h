#pragma once

#include "core/result.h"
#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// Supplier orders: a header in `siparisgenel` and a row per ordered product
// in `siparisayrinti`. Orders are a record only: nothing here moves stock,
// prices, balances or money.
namespace accounts::orders {

inline const QString kActive = QStringLiteral("AKTİF");
inline const QString kPassive = QStringLiteral("PASİF");
inline const QString kCancelled = QStringLiteral("İPTAL");
inline const QString kLineRemovedNote = QStringLiteral(" *** İPTAL EDİLDİ *** ");
// The states the lists and the header edit offer, the empty one first.
const QStringList &stateChoices();

inline const QString kNoSupplierChosen = QStringLiteral("FİRMA SEÇİN");
inline const QString kNoSupplierAfterReset = QStringLiteral("FİRME SEÇİN");

// Messages of the entry.
inline const QString kUnknownProduct = QStringLiteral("Kayıtsız ürün sipariş edilemez.Önce ürünü kaydedin");
inline const QString kNoLines = QStringLiteral("Siparişleri ekleyin");
inline const QString kEmptyField = QStringLiteral("Lütfen boş alan bırakmayın");
inline const QString kPriceNotANumber = QStringLiteral("Alış fiyatı bir sayı olmalı (örnek: 1.250,50).");
inline const QString kQuantityNotANumber = QStringLiteral("Miktar bir sayı olmalı (örnek: 12,5).");
inline const QString kEmptyFieldTitle = QStringLiteral("UYARI");
inline const QString kSaveQuestion = QStringLiteral("SİPARİŞ KAYIT EDİLSİNMİ  ?");
inline const QString kSaved = QStringLiteral("Sipariş kaydedilmiştir");
inline const QString kCancelQuestion = QStringLiteral(" SİPARİŞ İPTAL EDİLSİN Mİ  ?  ");
inline const QString kPrintNoLines = QStringLiteral("Önce ürün ekleyin");
inline const QString kNotSaved = QStringLiteral("Sipariş kaydedilemedi. Hiçbir kayıt yazılmadı.");

// One line of the order being entered, as its grid shows it.
struct OrderLine {
    QString barcode;
    QString name;
    QString quantity;   // as typed
    QString buyPrice;   // AL.FİYATI
    QString salePrice;  // SAT.FİYATI
    QString stock;
    QString critical;
    QString supplier;    // the product's own supplier
    QString supplierNo;
};

// The product of the code as a new line, quantity empty; none for a code
// that is no product.
std::optional<OrderLine> lookUpProduct(const QSqlDatabase &database, const QString &barcode);

struct OrderTotals {
    Money money;        // Σ quantity × purchase price
    Quantity quantity;  // Σ quantity
};
// A line whose quantity or price is not a number adds nothing to the total
// that needs it; a quantity without a valid price still counts.
OrderTotals totalsOf(const QList<OrderLine> &lines);
QString moneyTotalText(Money total);        // "#,##0.00"
QString quantityTotalText(Quantity total);  // plain

struct OrderHeader {
    QDate date;
    QString supplierName;  // the supplier box's text
    QString supplierCode;  // "0" when none was chosen
    QString note;
};

// The first line that keeps the order from being saved: no lines, or a line
// without barcode, name, a quantity or a purchase price that is a number.
std::optional<QString> refusal(const QList<OrderLine> &lines);

// The header and its lines in one transaction, the totals computed from the
// lines now: done with kSaved and the order's number as its key, refused
// with the refusal, or failed with kNotSaved.
core::Result saveOrder(QSqlDatabase &database, const OrderHeader &header, const QList<OrderLine> &lines);

// The plain-text paper of the order being entered.
QString entryPrintout(const QString &businessName, const QDateTime &now, const QString &supplierName,
                      const QList<OrderLine> &lines, const OrderTotals &totals, const QString &note);

// ---------------------------------------------------------------- list

// The order list of a period (both days whole), newest first; its columns
// are no, siparistarihi, musteriadi, toplammiktar, toplamkoli, durumu,
// sondegisiklik, siparisnotu.
QString orderListSql();
QVariantList orderListValues(const QDate &first, const QDate &last);
// The lines of an order: no, siparisgenelno, barkod, urunadi, miktar,
// alisfiyati, satisfiyati, mevcutstok, kritikmiktari, urunnotu.
QString orderLinesSql();

inline const QString kChooseOrder = QStringLiteral("Listeden bir sipariş seçin");
inline const QString kNoOrders = QStringLiteral("Listede sipariş   bulunmamaktadır");
inline const QString kOrderEdited = QStringLiteral("Sipariş düzenlendi");
inline const QString kOrderCancelled = QStringLiteral("Sipariş iptal edildi");
inline const QString kChooseLine = QStringLiteral("Listeden bir ürün seçin");
inline const QString kNoLinesListed = QStringLiteral("Listede ürün bulunmamaktadır");
inline const QString kEnterNewQuantity = QStringLiteral("Lütfen yeni sipariş miktarını yazın");
inline const QString kLineEdited = QStringLiteral("Ürün düzenlendi");
inline const QString kChooseLineToRemove = QStringLiteral("Silmek istediğiniz ürünü seçin");
inline const QString kRemoveQuestion = QStringLiteral("Ürün silinsinmi  ?  ");
inline const QString kRemoveQuestionTitle = QStringLiteral("Ürün silme onayı");
inline const QString kLineRemoved = QStringLiteral("Ürün silindi");
inline const QString kListEmpty = QStringLiteral("Liste boş");

// Each edit is done with what the screen says, or refused with nothing to
// say when the row is no longer there. The header's totals and last-change
// date stay.
core::Result editHeader(QSqlDatabase &database, int no, const QString &state, const QString &note);
core::Result cancelOrder(QSqlDatabase &database, int no);
// A quantity that is not a number is refused with kEnterNewQuantity.
core::Result editLine(QSqlDatabase &database, int no, Quantity quantity, const QString &note);
core::Result removeLine(QSqlDatabase &database, int no);

// The plain-text paper of a saved order, from its header labels and lines.
struct SavedOrderLine {
    Quantity quantity;
    QString name;
    Money buyPrice;
};
QString orderPrintout(const QString &businessName, const QString &dateText, const QString &supplierName,
                      const QList<SavedOrderLine> &lines, Money total, const QString &quantityText,
                      const QString &note);

// ---------------------------------------------------------------- picker

enum class StockChoice { All, BelowCritical, BelowZero };
// The products of the choice: barkod, urun, tedarikci, stok, kritikstok,
// gelis, satis, tedarikcino.
QString pickerSql(StockChoice choice);
// The suppliers named on products, each once, in product order, a blank
// first.
QStringList productSuppliers(const QSqlDatabase &database);

}  // namespace accounts::orders
