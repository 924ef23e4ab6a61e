#pragma once

#include <QDate>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <optional>

class QTimer;

namespace checkout {

inline const QString kLabelTemplate = QStringLiteral("barkod.fr3");
inline const QString kNoLineChosen = QStringLiteral("Önce bir ürün seçin!");
inline const QString kTwelveDigitsNeeded = QStringLiteral("Barkod kontrol digiti için barkod 12 haneli olmalıdır");

// The sales screen's line panel, as texts.
struct LabelLine {
    QString barcode;      // urunbarkodu
    QString name;         // urunadi
    QString quantity;     // urunagiirligi
    QString unitPrice;    // urunfiyati
    QString description;  // aciklama
};

// The code printed on the label: a 13-character code as it stands, any other
// the shop's weighed-goods code "270" + code + grams as five digits + check
// digit. Nothing, with the message to show, when the line has no code or
// the body does not come to 12 digits.
std::optional<QString> labelBarcode(const LabelLine &line, QString *message);

// Empties the scratch tables and writes the one label row and the footer
// row. The best-before date is today plus urunler.numara days of the
// product whose code stands in characters 4 to 7 of the label code.
bool fillLabelTables(QSqlDatabase &printDatabase, const QSqlDatabase &mainDatabase, const LabelLine &line,
                     const QString &code, const QString &footer, const QDate &today, QString *error);

// The label print of the sales screen's label button: fills the scratch
// tables at once and prints "barkod.fr3" on the printer "barkod" when
// `barkodum` fires. The sale in progress stays as it is.
class LabelPrinter : public QObject {
    Q_OBJECT
public:
    explicit LabelPrinter(QObject *parent = nullptr);

    struct Started {
        QString code;     // the label's code, for the line panel
        QString message;  // when not empty the job was refused: show it
    };
    Started printLabel(const LabelLine &line);

    QTimer *const barkodum;

signals:
    void finished();
};

}  // namespace checkout
