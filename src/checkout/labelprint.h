#pragma once

#include "printing/printjob.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace checkout {

inline const QString kNoLineChosen = QStringLiteral("Önce bir ürün seçin!");
// Said before the code's refusal when the line is no weighed product.
inline const QString kWeighedLabelsOnly =
    QStringLiteral("ETİKET YAZDIR tartılı ürün etiketi basar: ürünün kodu 4 haneli terazi kodu ya da 13 haneli "
                   "barkod olmalıdır.");

// The sales screen's line panel, as texts.
struct LabelLine {
    QString barcode;      // urunbarkodu
    QString name;         // urunadi
    QString quantity;     // urunagiirligi
    QString unitPrice;    // urunfiyati
    QString description;  // aciklama
};

// The code printed on the label: a 13-character code as it stands, any other
// the shop's weighed-goods code of the line's quantity (products::
// weighedLabelCode). Nothing, with the message to show, when the line has no
// code, no weight to print or a body that does not come to 12 digits (an
// ordinary product: the message says what the key prints).
std::optional<QString> labelBarcode(const LabelLine &line, QString *message);

// The job of the one label: its row and the footer row. The best-before
// date is today plus urunler.numara days of the product whose code stands
// in characters 4 to 7 of the label code.
printing::LabelJob labelJob(const QSqlDatabase &mainDatabase, const LabelLine &line, const QString &code,
                            const QString &footer, const QDate &today);

// The label print of the sales screen's label button: "barkod.fr3" on the
// printer "barkod", two seconds later, through the program's label queue.
// The sale in progress stays as it is.
class LabelPrinter : public QObject {
    Q_OBJECT
public:
    explicit LabelPrinter(QObject *parent = nullptr);

    struct Started {
        QString code;     // the label's code, for the line panel
        QString message;  // when not empty the job was refused: show it
    };
    Started printLabel(const LabelLine &line);

signals:
    // The label printed, or not, with the reason.
    void finished(report::PrintOutcome outcome, const QString &error);

private:
    QList<int> m_jobs;
};

}  // namespace checkout
