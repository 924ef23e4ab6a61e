#pragma once

#include "core/ui/figurebox.h"

#include <QFrame>
#include <QList>

class CandyButton;
class QLabel;
class QLineEdit;

namespace checkout {
class SaleSession;
}

namespace checkout::ui {

// The discount frame `iskontoframesi`: a general discount as an amount or a
// percentage, and the amount to pay cut to whole lira or tens of lira. The
// checkout's discounts check permission 5.
class DiscountFrame : public QFrame {
    Q_OBJECT
public:
    DiscountFrame(SaleSession &session, QWidget *parent);

    // The total's click: opens the frame at the point, or tells why not.
    void open(const QPoint &at);

signals:
    void barcodeFocusRequested();

private:
    void selectBox(int mode);
    void confirm();
    void roundAmountToPay(bool toTenLira);
    void closeFrame();

    SaleSession &m_session;
    int m_discountEntryMode = 1;  // DiscountEntryMode: 1 amount, 2 percent

    QLabel *baa = nullptr;
    FigureBox *iskontotutar = nullptr;
    FigureBox *iskmikari = nullptr;
    QList<CandyButton *> iskontotustakimi;
    CandyButton *vkCommand5 = nullptr;
    CandyButton *vkCommand4 = nullptr;
    CandyButton *vkCommand6 = nullptr;
    CandyButton *vkCommand3 = nullptr;
    CandyButton *vkCommand1 = nullptr;
    CandyButton *iskkapat = nullptr;
};

}  // namespace checkout::ui
