#pragma once

#include <QWidget>

class CandyButton;

// "RAPORLAR": the reports menu. Opening it first repairs the payment split
// of yesterday's and today's receipts (as the day-end report does); its
// buttons open the sales reports and, through what the program registers
// under "raporlar/<button>", the stock, purchase and cash screens.
class raporlar : public QWidget {
    Q_OBJECT
public:
    explicit raporlar(QWidget *parent = nullptr);

    // Shows the menu in front, made anew (and the receipts repaired) unless
    // it is open; nothing, with a message over `from`, without permission.
    static raporlar *open(QWidget *from = nullptr);

    CandyButton *button(const QString &name) const;

private:
    void press(const QString &name, bool closes);
};
