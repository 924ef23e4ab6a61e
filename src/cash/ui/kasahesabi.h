#pragma once

#include <QWidget>

#include <functional>

class PeriodSelector;
class QLabel;

namespace grid::ui {
class ListGrid;
}

// "KASA HESABI": the cash menu. Buttons to the cash screens, the day-end
// report and the account screens, and a grid of expired products or products
// below their critical stock.
class kasahesabi : public QWidget {
    Q_OBJECT
public:
    explicit kasahesabi(QWidget *parent = nullptr);

    // The screens of other parts of the program that buttons open ("vkCommand9"
    // Z RAPORU, "vkCommand6" TOPTANCI HESAPLARI, "vkCommand3" ALIŞ FATURASI,
    // "vkCommand2" MÜŞTERİ HESAPLARI); the program sets them where it is put
    // together. A button without one says the screen is not ready.
    using Opener = std::function<void()>;
    static void setOpener(const QString &buttonName, Opener opener);
    static bool hasOpener(const QString &buttonName);

    // "SON KULANMA TARİHİ GELENLER", "KRİTİK STOKTA OLANLAR".
    void listExpired();
    void listCritical();

    grid::ui::ListGrid *TDBGrid1;
    QLabel *say;
    PeriodSelector *period;  // tarih1, Tarih2: the range of the expired list

private:
    void list(int alert);
};
