#pragma once

#include "cash/tillentries.h"
#include "core/ui/figurebox.h"

#include <QWidget>

class CandyButton;
class QGroupBox;
class QLineEdit;

// "Kasa ekle": cash put into or taken out of the till, as a cash-journal row.
// It stays alive between uses; the cash menu sets its mode on each opening.
class kasaekleyeni : public QWidget {
    Q_OBJECT
public:
    explicit kasaekleyeni(QWidget *parent = nullptr);

    // Shown in front in the mode: "KASA EKLE" / "NAKİT EKLE", "KASA ÇIKAR" /
    // "NAKİT ÇIKAR"; nothing, with the refusal over `from`, without the money
    // permission.
    static kasaekleyeni *openFor(cash::till::CashMove move, QWidget *from = nullptr);
    void save();

    QGroupBox *kasaekleframesi;
    FigureBox *kasaekletutar;
    QLineEdit *kasaekleciklama;
    CandyButton *kasaeklenakitekle;

private:
    cash::till::CashMove m_move = cash::till::CashMove::Add;
};

// "KASA TESLİM": a cashier hands the till over or takes it over, with an
// on-screen digit pad. Closing deletes it: each opening starts at the left box.
class kasateslimal : public QWidget {
    Q_OBJECT
public:
    explicit kasateslimal(QWidget *parent = nullptr);

    // Nothing, with the refusal over `from`, without the money permission.
    static kasateslimal *openFor(cash::till::HandOverMode mode, QWidget *from = nullptr);
    // The digit pad: a digit or ",", or "SİL".
    void pressKey(const QString &caption);
    void save();

    FigureBox *ilkborcu;  // cash left in (or found in) the drawer
    FigureBox *Text1;     // amount handed to the manager
    CandyButton *cmdOk;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setMode(cash::till::HandOverMode mode);
    FigureBox *target() const { return m_leftTarget ? ilkborcu : Text1; }

    cash::till::HandOverMode m_mode = cash::till::HandOverMode::TakeOver;
    bool m_leftTarget = true;  // girisyeri "1"
};
