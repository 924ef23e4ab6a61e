#pragma once

#include "platform/money.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <optional>

// The one box where a person types a figure: money, a price, a percentage,
// a quantity or a whole count, from the keyboard, a paste, a screen's
// keypad or the on-screen keyboard. It keeps every character as typed and
// reads its text with the one exact reader (typedfigure::read): what does not
// read is refused with a sentence that says why, and stays in the box to be
// mended. A key its screen does not list is kept and told at once, never
// dropped, turned into another or held back.
class FigureBox : public QLineEdit {
    Q_OBJECT

public:
    using Kind = typedfigure::Kind;

    // Thirteen digits of lira, the comma and two of kuruş are the most an
    // amount holds; a few more keep a longer figure whole, to be refused.
    static constexpr int kLongest = 20;

    // A box of the kind, aligned right; `length` is the longest text it
    // reads (the sales screen's frames hold what a sale holds): a longer
    // one is kept and refused.
    FigureBox(Kind kind, const QString &objectName, QWidget *parent, int length = kLongest);

    // None while the box takes text that is no figure: an entry box laid
    // over a grid's cells takes the kind of the cell it is over, a code
    // cell's text as it stands.
    std::optional<Kind> kind() const { return m_kind; }
    void setKind(std::optional<Kind> kind);
    // A minus may lead the figure (a balance typed over, a credit limit).
    FigureBox *belowZero();
    typedfigure::Sign sign() const { return m_sign; }
    // The keys the box's screen lists ("0123456789," say): any other typed
    // is kept and told at once (the point: to use the comma). By default the
    // digits, the comma, the thousands point and, below zero, the minus.
    FigureBox *listKeys(const QString &keys);
    QString keys() const;
    int length() const { return m_length; }

    // The text read as a figure of the box's kind and sign; nothing and no
    // refusal while it takes no figure.
    typedfigure::Reading reading() const;
    std::optional<Money> money() const;
    std::optional<Quantity> quantity() const;  // a quantity or a percentage
    std::optional<qint64> count() const;
    // Why the text does not read, with the screen's own words before it
    // (typedfigure::refusal); empty when it reads.
    QString refusal(const QString &notANumber = QString()) const;

    // A key of a screen's keypad: "SİL" empties the box, any other caption
    // goes to its end, as typed.
    void typeKey(const QString &caption);

private:
    void tellNewKeys(const QString &text);

    std::optional<Kind> m_kind;
    typedfigure::Sign m_sign = typedfigure::Sign::NotBelowZero;
    QString m_keys;
    int m_length;
    int m_unlisted = 0;  // characters of the text outside the keys, last told
};

namespace figurebox {

// The keypad key that empties the box.
inline const QString kDeleteKey = QStringLiteral("SİL");
// The keys of the boxes whose screens list the digits and the comma.
inline const QString kDigitsAndComma = QStringLiteral("0123456789,");
// The word for a point typed where only the comma is listed.
inline const QString kUseDecimalComma = QStringLiteral("Ondalık için virgül (,) kullanın");

// Where the boxes inside `screen` tell a key they were not listed for (the
// product editor's notice); elsewhere a tip under the box tells it.
void tellUnlistedKeysIn(QWidget *screen, std::function<void(const QString &)> tell);

// The box's figure; otherwise empty, after its refusal was shown (with the
// screen's own words and title) and the cursor put back into the box.
std::optional<Money> readMoney(FigureBox *box, const QString &notANumber, const QString &title = QStringLiteral(" "));
std::optional<Quantity> readQuantity(FigureBox *box, const QString &notANumber,
                                     const QString &title = QStringLiteral(" "));
std::optional<qint64> readCount(FigureBox *box, const QString &notANumber, const QString &title = QStringLiteral(" "));

// A question about a figure that changes what is stored, with the figure
// under it; No is the answer Enter gives. True on Yes.
bool confirm(QWidget *parent, const QString &title, const QString &question, Money amount,
             QMessageBox::Icon icon = QMessageBox::Question);
bool confirm(QWidget *parent, const QString &title, const QString &question, const QString &figure,
             QMessageBox::Icon icon = QMessageBox::Question);

// The amount as the confirmations show it: "1.250,50 TL".
QString shown(Money amount);

}  // namespace figurebox
