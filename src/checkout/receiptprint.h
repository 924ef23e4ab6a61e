#pragma once

#include "checkout/ports.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <optional>

class QTimer;

namespace checkout {

inline const QString kReceiptTemplate = QStringLiteral("fis.fr3");
inline const QString kAccountReceiptTemplate = QStringLiteral("fiscari.fr3");

// The account customer's receipt when the sale carries one (musterikodu2).
QString receiptTemplateFor(const PostedSale &sale);

// Empties the receipt scratch tables and writes the posted sale into them:
// one zgecicifisbas row per line, one zgecicifisbilgileri row of header and
// footer values. VAT is taken from each line's own rate; `daySequence` is
// the receipt's number of the day, left empty where it could not be read.
bool fillReceiptTables(QSqlDatabase &printDatabase, const PostedSale &sale, const QString &footer,
                       std::optional<int> daySequence, QString *error);

// The receipt print of the sales screen: fills the scratch tables from the
// posted sale at once and prints on the printer "fis" when `fastyaz` fires,
// after the posting handler has returned.
class ReceiptPrinter : public QObject, public ReceiptPrintPort {
    Q_OBJECT
public:
    explicit ReceiptPrinter(QObject *parent = nullptr);

    void printReceipt(const PostedSale &sale) override;

    QTimer *const fastyaz;

signals:
    // The print job ended, printed or not.
    void finished();
    // Nothing printed: what did not print and why, for the cashier. The
    // sale stays posted.
    void failed(const QString &message);

private:
    void print();
    void fail(const QString &reason);

    QString m_template;
};

}  // namespace checkout
