#pragma once

#include "books/moneybooks.h"
#include "cash/bookviewer.h"
#include "core/ui/figurebox.h"

#include <QWidget>

class CandyButton;
class PeriodSelector;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace grid::ui {
class ListGrid;
}

namespace readstate {
class ReadState;
}

// The rows of one money book over a period, with the balance carried over,
// the period's totals and the whole book's balance; the cash and POS books
// also take manual entries. Closing it deletes it: the next opening starts
// on today, 00:00:00 to 23:59:59. The list and the figures are read beside
// the screen, the figures on a connection of their own: the first rows do
// not wait for them.
class BookViewer : public QWidget {
    Q_OBJECT
public:
    BookViewer(books::Book book, QWidget *parent = nullptr);

    // Reads the figures and the rows of the period again. The figures of
    // the period before are cleared at once; those of a period chosen
    // since are never shown.
    void refresh();
    bool isReadingFigures() const { return m_figures->isReading(); }
    // "KASA EKLE" / "KASA ÇIKAR" (or POS): the entry frame with its kind.
    void openEntry(int kind);
    // "KAYDET".
    void save();

    PeriodSelector *period;
    grid::ui::ListGrid *satisekrani1;
    QLineEdit *devreden;
    QLineEdit *gg;
    QLineEdit *cc;
    QLineEdit *kasatoplami;
    // The figures' reading: why they could not be read, with "TEKRAR OKU".
    readstate::ReadState *reads() const { return m_reads; }
    QGroupBox *vkFrame1 = nullptr;
    QComboBox *v2 = nullptr;
    QLineEdit *aciklama = nullptr;
    FigureBox *toplam = nullptr;
    CandyButton *vkCommand4 = nullptr;

signals:
    // The figures of the period chosen last are shown, or why they are not.
    void figuresShown();

private:
    void showFigures(const cash::viewer::Figures &figures);
    void showFiguresFailure(const QString &reason);

    books::Book m_book;
    cash::viewer::FiguresReader *m_figures;
    readstate::ReadState *m_reads;
};

class kasanakit : public BookViewer {
    Q_OBJECT
public:
    explicit kasanakit(QWidget *parent = nullptr) : BookViewer(books::Book::Cash, parent) {}
};

class kasapos : public BookViewer {
    Q_OBJECT
public:
    explicit kasapos(QWidget *parent = nullptr) : BookViewer(books::Book::Card, parent) {}
};

class kasabanka : public BookViewer {
    Q_OBJECT
public:
    explicit kasabanka(QWidget *parent = nullptr) : BookViewer(books::Book::CreditCard, parent) {}
};
