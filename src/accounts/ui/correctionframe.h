#pragma once

#include "books/statement.h"
#include "core/ui/figurebox.h"

#include <QGroupBox>

#include <optional>

class QLabel;
class QLineEdit;

// The frame of a statement that corrects one row's amount: the row's kind,
// the amount on the side its kind lets a manager correct, "KAYDET", "SİL"
// and "KAPAT". Hidden until a row is chosen; "KAPAT" hides it.
class CorrectionFrame : public QGroupBox {
    Q_OBJECT
public:
    // The object names of the frame's buttons, in the order they stand.
    struct Buttons {
        QString save;
        QString second;  // "SİL" or "KAPAT", whichever stands in the middle
        QString third;
        bool deleteInMiddle = true;
    };

    CorrectionFrame(const QString &title, const Buttons &buttons, QWidget *parent);

    // Shows the row for correction when its kind has a side; false, the
    // frame hidden, when it has none.
    bool open(const books::statement::Line &line, const std::optional<books::statement::Side> &side);
    // The ledger row shown, as its statement listed it, and its amount.
    const books::statement::Line &line() const { return m_line; }
    int row() const { return m_line.no; }
    Money amount() const { return m_amount; }

    QLabel *const islembilgi;  // the row's kind
    FigureBox *const tutar;    // the amount

signals:
    void saveAsked();
    void deleteAsked();

private:
    books::statement::Line m_line;
    Money m_amount;
};
