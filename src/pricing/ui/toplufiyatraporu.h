#pragma once

#include "pricing/history.h"

#include "pricing/ui/screenparts.h"

#include <QPointer>

class CandyButton;
class QComboBox;
class QDateEdit;
class QLineEdit;
class Toplufiyat;

namespace grid::ui {
class ListGrid;
}

// "TOPLU FİYAT RAPORU": the bulk price operations of a period, the product
// rows of the one chosen, and "BİTİR" / "YENİLE", which push it back into
// the bulk price screen (to be undone, ended or applied again). It writes
// nothing itself.
class toplufiyatraporu : public pricing::ui::PricingWindow {
    Q_OBJECT
public:
    explicit toplufiyatraporu(QWidget *parent = nullptr);

    // "GEÇMİŞ FİŞLER" of the bulk price screen: yesterday to today, every kind.
    static toplufiyatraporu &openFor(Toplufiyat *bulkScreen);

    // The lists read again.
    void refreshOperations();
    void refreshDetails();
    // A row of the operation list chosen (a model row).
    void chooseOperation(int row);
    // "BİTİR" and "YENİLE".
    void pushBack(pricing::history::Button button);

    QDateEdit *const tarih1;
    QDateEdit *const Tarih2;
    QComboBox *const cariadi;  // the kind filter
    grid::ui::ListGrid *const ListView1;  // operations
    grid::ui::ListGrid *const ListView2;  // product rows
    QLineEdit *const fisno;
    QLineEdit *const sayisi;
    QLineEdit *const secenek;
    CandyButton *const cmdAdd;           // "BİTİR"
    CandyButton *const vkToggleButton1;  // "YENİLE"

protected:
    bool event(QEvent *event) override;

private:
    QList<pricing::history::Operation> m_operations;
    QList<pricing::history::Detail> m_details;
    QPointer<Toplufiyat> m_bulkScreen;
};
