#pragma once

#include <QWidget>

class QDateEdit;

namespace grid::ui {
class ListGrid;
}

// "MÜŞTERİ ÖDEME TARİHLERİ": every customer with its balance and its last
// payment since the first date, or "ÖDEME YAPMADI". A change of the first
// date fills it again; the last date counts from the next fill. Closing
// deletes it.
class musteriodemegunu : public QWidget {
    Q_OBJECT
public:
    explicit musteriodemegunu(QWidget *parent = nullptr);

    void fill();

    QDateEdit *const Tarih1;
    QDateEdit *const Tarih2;
    grid::ui::ListGrid *const satisekrani1;
};
