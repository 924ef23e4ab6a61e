#pragma once

#include "books/moneybooks.h"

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

// The rows of one money book over a period, with the balance carried over,
// the period's totals and the whole book's balance; the cash and POS books
// also take manual entries. Closing it deletes it: the next opening starts
// on today, 00:00:00 to 23:59:59.
class BookViewer : public QWidget {
    Q_OBJECT
public:
    BookViewer(books::Book book, QWidget *parent = nullptr);

    // Reads the figures and the rows of the period again.
    void refresh();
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
    QGroupBox *vkFrame1 = nullptr;
    QComboBox *v2 = nullptr;
    QLineEdit *aciklama = nullptr;
    QLineEdit *toplam = nullptr;
    CandyButton *vkCommand4 = nullptr;

private:
    books::Book m_book;
};

class kasanakit : public BookViewer {
public:
    explicit kasanakit(QWidget *parent = nullptr) : BookViewer(books::Book::Cash, parent) {}
};

class kasapos : public BookViewer {
public:
    explicit kasapos(QWidget *parent = nullptr) : BookViewer(books::Book::Card, parent) {}
};

class kasabanka : public BookViewer {
public:
    explicit kasabanka(QWidget *parent = nullptr) : BookViewer(books::Book::CreditCard, parent) {}
};
