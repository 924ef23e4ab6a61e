#pragma once

#include "pricing/labels.h"
#include "pricing/ui/screenparts.h"

#include <QWidget>

class CandyButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;

namespace grid::ui {
class ListGrid;
}

// "HIZLI FİYAT DEĞİŞTİRME ve RAF ETİKETİ": products listed by group,
// supplier or code with their cost and sale price; a new cost and a new sale
// price typed per row are written at once ("FİYATLARI GÜNCELLE"), with no
// history, and the rows whose price changed get their labels.
class hizlifiyatdegis : public pricing::ui::PricingWindow {
    Q_OBJECT
public:
    explicit hizlifiyatdegis(QWidget *parent = nullptr);

    // The products menu's "TOPLU FİYAT ETİKET": shown in front.
    static hizlifiyatdegis &open();

    // The listings: by the group combo, the supplier combo, both, or the
    // search box (code, or name while `sec` is ticked).
    void listByGroup();
    void listBySupplier();
    void listByGroupAndSupplier();
    void search();
    // "FİYATLARI GÜNCELLE": asks, writes, lists by group again.
    void savePrices();
    // The label buttons: the rows whose price changed; the job's number, 0
    // when no row changed (and nothing prints).
    int printLabels(pricing::labels::Kind kind);

    // The grid's columns.
    enum Column { No, Barcode, Name, Cost, NewCost, Price, NewPrice };

    QComboBox *const grub;
    QComboBox *const firma;
    QLineEdit *const barkod;
    QCheckBox *const sec;
    CandyButton *const vkToggleButton1;
    grid::ui::ListGrid *const satisekrani1;
    CandyButton *const kaydet;
    CandyButton *const yazdir;       // "FİŞ YAZICIDAN RAF ETİKETİ"
    CandyButton *const vkCommand1;   // "BARKOD YAZICIDAN RAF ETİKETİ"
    CandyButton *const yazdira4;     // "BARKOD YAZDIR"
    CandyButton *const exceleaktar;  // "MİNİ AFİŞ"

protected:
    bool event(QEvent *event) override;
    bool holdsWork() const override;
    QString workLostQuestion() const override;

private:
    void list(const QString &sql, const QVariantList &values);
    void moveDownAfterEdit();

};
