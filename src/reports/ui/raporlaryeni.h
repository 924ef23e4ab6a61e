#pragma once

#include "reports/ui/reportwindow.h"

class CandyButton;
class PeriodSelector;
class QComboBox;
class QLabel;
class QTimer;

namespace grid::ui {
class ListGrid;
}

// "Raporlar" (SATIŞ RAPORLARI): the sale lines of a period of date and time,
// narrowed by group, user, payment kind, sale type and any column's text,
// with their totals, the quick totals, print, export, the analysis report
// and the on-screen keyboard for the product filter.
class raporlaryeni : public reports::ui::ReportWindow {
    Q_OBJECT
public:
    explicit raporlaryeni(QWidget *parent = nullptr);

    // Shows the report in front; nothing, with a message, without permission.
    static raporlaryeni *open(QWidget *from = nullptr);

    void refresh() override;
    // "ALT TOPLAM", "ALT TOPLAM (hızlı)".
    void showTotals();
    void showQuickTotals();
    // The payment buttons: the payment filter, then the lines read again.
    void choosePayment(const QString &payment);
    void print();
    void exportList();
    void openAnalysis();
    void toggleKeyboard();
    bool keyboardActive() const { return m_keyboard; }

    PeriodSelector *const period;
    reports::ui::QuickPeriods *const periods;
    grid::ui::ListGrid *const TDBGrid1;
    QComboBox *grup = nullptr;
    QComboBox *satisiyapan = nullptr;
    QComboBox *odemesi = nullptr;
    QComboBox *turne = nullptr;
    QLabel *const sonuc;
    QLabel *const zaman;
    QLabel *const gunum;
    QLabel *const saatoo;
    CandyButton *vkCommand3 = nullptr;  // the keyboard toggle

private:
    QWidget *buildHeader();
    QWidget *buildCommands();
    void fillChoices();
    void tick();

    QTimer *m_clock;
    bool m_keyboard = false;
};
