#pragma once

#include "checkout/pastsales.h"
#include "core/ui/figurebox.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class CandyButton;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class satis;

namespace grid::ui {
class ListGrid;
}

// The past-sale screen: one posted receipt at a time, found by its number
// or stepped to, with its lines; reprinted, printed as an invoice, or taken
// back onto the sales screen for editing. Open to users with permission 10
// only; it closes when the user changes.
class satisduzenleme : public QWidget {
    Q_OBJECT
public:
    explicit satisduzenleme(QWidget *parent = nullptr);

    // Shows the screen in front, starting on the receipt stored last; an
    // edited sale goes onto that sales screen. A user without permission 10
    // is told so instead.
    static void open(satis &salesScreen);

    // Loads the receipt of that number into the screen; one that could not
    // be read shows nothing of it, and its list says why.
    void showReceipt(int number);
    const checkout::pastsales::PastReceipt &receipt() const { return m_receipt; }

    FigureBox *fisbul = nullptr;
    CandyButton *fisbulboton = nullptr;
    QLineEdit *fisno = nullptr;
    QPushButton *Image1 = nullptr;  // previous receipt
    QPushButton *Image2 = nullptr;  // next receipt
    QLineEdit *zamani = nullptr;
    QLineEdit *saat = nullptr;
    QLineEdit *odemesekli = nullptr;
    QLineEdit *alanmusteri = nullptr;
    QLabel *toplam2 = nullptr;      // the header's grand total
    QLabel *toplam1 = nullptr;      // the line sum
    grid::ui::ListGrid *satisekrani1 = nullptr;
    CandyButton *yazdir = nullptr;
    CandyButton *kaydetyazarkasa = nullptr;  // "FATURA YAZDIR"
    CandyButton *satissil = nullptr;         // "SATIŞI DÜZENLE"
    CandyButton *kapat = nullptr;
    QFrame *Frame1 = nullptr;                // the invoice frame
    QLineEdit *firma = nullptr;
    QLineEdit *adres = nullptr;
    QLineEdit *adres2 = nullptr;
    CandyButton *CandyButton1 = nullptr;     // " YAZDIR"
    CandyButton *vkCommand1 = nullptr;       // "T": the invoice template in the designer
    CandyButton *vkCommand2 = nullptr;       // "KAPAT"

private:
    void showLastReceipt();
    void showUnread(const QString &driverText, std::function<void()> readAgain);
    QGridLayout *buildFinder(QGroupBox *frame);
    QHBoxLayout *buildCommands(QGroupBox *frame);
    void buildInvoiceFrame(QGroupBox *frame);
    void findTyped();
    void step(int by);
    void reprint();
    void openInvoiceFrame();
    void printInvoice();
    void editSale();

    checkout::pastsales::PastReceipt m_receipt;
    QPointer<satis> m_salesScreen;
};
