#pragma once

#include "checkout/splitpayment.h"
#include "core/ui/figurebox.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CandyButton;
class ElidedLabel;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;
class satis;

namespace grid::ui {
class ColumnFitter;
}

namespace checkout {
class SaleSession;
struct PostingAnswer;
}

// The split-payment screen: the sale of the sales screen paid in up to
// three parts (cash, card, a customer's account) typed on a number pad, or
// whole in cash or by card, with or without the receipt printed, and a
// change calculator. It lives for one sale: every posting and "GERİ" close
// it. The posting is the sales screen's own.
class satisodeme2 : public QWidget {
    Q_OBJECT
public:
    explicit satisodeme2(QWidget *parent = nullptr);

    // Opens the screen on the sale of that sales screen, in front; an empty
    // sale is refused with the sales screen's message.
    static void open(satis &salesScreen);

    const checkout::split::SplitPayment &payment() const { return m_payment; }

    // The customer the picker chose for the account part.
    void takeCustomer(const checkout::split::Customer &customer);

    FigureBox *miktar = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QFrame *buildLines();
    QFrame *buildParts();
    QFrame *buildChange();
    QFrame *buildPad();
    void buildCovers();
    void start(satis &salesScreen);
    void UpdateRemaining();
    void showParts();
    void showGiven();
    void warn(const QString &text);
    void addPart(checkout::split::Part part);
    void clearPart(checkout::split::Part part);
    void pressNote(qint64 kurus);
    void takeTypedAsGiven();
    void askToPrint(int mode);
    // Posts the parts as they stand (the split save).
    void postSplit();
    // Posts the whole amount in cash (mode 1) or by card (mode 2).
    void postWhole(int mode, bool print);
    void finish(const checkout::PostingAnswer &result);

    QPointer<satis> m_salesScreen;
    checkout::split::SplitPayment m_payment;
    int m_wholeMode = 1;  // tumuposminakitmi: 1 all cash, 2 all card

    QTableView *satisekrani1 = nullptr;
    grid::ui::ColumnFitter *m_columns = nullptr;
    CandyButton *toplam = nullptr;
    CandyButton *nakit = nullptr;
    QLabel *pos = nullptr;
    QLabel *cari = nullptr;
    QLabel *kalan = nullptr;
    QLabel *kalansonuc = nullptr;
    QLabel *cariadi = nullptr;
    QLabel *carino = nullptr;
    QLabel *cariadres = nullptr;
    QLabel *caritelefon = nullptr;
    QLabel *fisnumarasi = nullptr;
    ElidedLabel *kasiyer = nullptr;
    CandyButton *toplampara = nullptr;
    QLabel *verilen = nullptr;
    QLabel *kalanpara = nullptr;
    QCheckBox *tkekleme = nullptr;
    QList<CandyButton *> tus;
    CandyButton *nakitsec = nullptr;
    CandyButton *possec = nullptr;
    CandyButton *carisec = nullptr;
    CandyButton *nakitsil = nullptr;
    CandyButton *possil = nullptr;
    CandyButton *carisil = nullptr;
    CandyButton *tlekrandanal = nullptr;
    CandyButton *tlsil = nullptr;
    CandyButton *parcaliodemekaydet = nullptr;
    CandyButton *nakitkaydet = nullptr;
    CandyButton *nakitkaydet1 = nullptr;
    CandyButton *poskaydet1 = nullptr;
    CandyButton *vkCommand1 = nullptr;
    CandyButton *kapat = nullptr;
    QFrame *uyari = nullptr;
    QLabel *uyariyazissi = nullptr;
    QTimer *urarikapat = nullptr;
    QFrame *yazdirmasecenegi = nullptr;
    CandyButton *yazdirarakkaydet = nullptr;
    CandyButton *yazdirmadankaydet = nullptr;
    CandyButton *yazdirmaiptal = nullptr;
    CandyButton *poskaydet = nullptr;
};
