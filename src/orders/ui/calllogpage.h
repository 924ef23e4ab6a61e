#pragma once

#include "orders/calllog.h"
#include "orders/deliveryorders.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CandyButton;
class ElidedLabel;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class urunnotu2;

namespace checkout {
class SaleSession;
}
namespace grid::ui {
class ListGrid;
}

namespace orders::ui {

// The order screen's page "ARAYANLAR": the calls of a period with a filter
// row and a state filter. From the chosen call the user corrects its state,
// gives it one of the caller's addresses, registers or edits the caller,
// gives the number to a customer, logs a call by hand, and prepares a
// delivery or takeaway order on the sales screen.
class CallLogPage : public QWidget {
    Q_OBJECT
public:
    enum Column { Id, At, CallerName, Phone, CustomerNo, Address, Directions, State, Courier, Balance, KindOfOrder };

    CallLogPage(checkout::SaleSession &sale, QWidget *parent);

    // RefreshCallLog: the calls of the days from `tarih1` to `tarih2`.
    void RefreshCallLog();
    // The dates back to today and tomorrow, and no state condition.
    void resetPeriod();
    // Hides an open frame; false when none was open.
    bool closeFrame();
    const QList<calls::Call> &calls() const { return m_calls; }

    QDateEdit *tarih1 = nullptr;
    QDateEdit *tarih2 = nullptr;
    QComboBox *durumlari = nullptr;
    grid::ui::ListGrid *TDBGrid1 = nullptr;
    QLineEdit *sutun1 = nullptr;     // the chosen call's id
    QLineEdit *advesoyad = nullptr;  // its caller's name
    QLineEdit *tel = nullptr;        // its number; not typed into
    CandyButton *durumlariduzenle = nullptr;  // "DURUMU DÜZENLE"
    CandyButton *vkCommand3 = nullptr;        // "ADRES DEĞİŞTİR"
    CandyButton *yenikaydet = nullptr;        // "ARAYANI KAYDET" / "ARAYANI DÜZENLE"
    CandyButton *vkCommand2 = nullptr;        // "YENİ MÜŞTERİ KAYDET"
    CandyButton *musteriarama = nullptr;      // "ARAMA EKLE"
    CandyButton *musteriyeekle = nullptr;     // "NUMARAYI MÜŞTERİYE EKLE"
    CandyButton *siparishazirla = nullptr;    // "PAKET SERVİS HAZIRLA"
    CandyButton *gelhazirla = nullptr;        // "GEL AL HAZIRLA"

    // The state editor.
    QFrame *durumuduzenle = nullptr;
    ElidedLabel *durumbaslik = nullptr;  // the call's number
    ElidedLabel *nusteriadi = nullptr;   // the caller's name
    QComboBox *durumlari2 = nullptr;
    CandyButton *durumukaydet = nullptr;
    CandyButton *vazgec = nullptr;

    // The address chooser.
    QFrame *adresframe = nullptr;
    QList<CandyButton *> adresler;  // adres1, adres2, adres3

signals:
    // An order was prepared on the sales screen from the chosen call.
    void orderPrepared();
    // "ARAMA EKLE": the customer picker is to log a call for a customer.
    void manualCallRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildStateEditor();
    QWidget *buildAddressChooser();
    void showCall(int modelRow);
    void updateRegistrationCaption();
    std::optional<int> chosenId() const;
    void tell(const QString &text);
    void editState();
    void saveState();
    void chooseAddress();
    void takeAddress(int index);
    void openRegistration(bool fromCall);
    void takeRegistration(const QString &phone, const QString &name, const QString &address);
    void assignNumber();
    void prepare(orders::OrderKind kind);

    checkout::SaleSession &m_sale;
    QList<calls::Call> m_calls;
    QPointer<urunnotu2> m_registration;
};

}  // namespace orders::ui
