#pragma once

#include "core/ui/figurebox.h"
#include "platform/money.h"

#include <QObject>
#include <QString>

class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace staff::ui {

// The person the payroll panel shows and books to, as the list holds them.
struct PanelPerson {
    int no = 0;
    QString name;
    Money salary;
    Money balance;
};

// The staff list's payroll panel `islem`: salary accrual, payment, advance,
// deduction, bonus and overtime for one person, the figures worked out as
// they are chosen, and the movement booked to their ledger. Its widgets
// belong to the list's window.
class PayrollPanel : public QObject {
    Q_OBJECT
public:
    // Makes the boxes inside `screen`; build() lays them out, closed.
    explicit PayrollPanel(QWidget *screen);

    QGroupBox *build();

    bool isOpen() const { return m_staff != 0; }
    // "İŞLEM YAP": the panel for the person, on its first kind.
    void open(const PanelPerson &person);
    void close();
    // The list's selection moved to `person`: the panel books to them from
    // now on, and nothing typed for another is booked to them.
    void follow(const PanelPerson &person);
    // The panel's "KAYDET".
    void saveMovement();

    QGroupBox *const islem;
    QComboBox *const islemturu;
    QLabel *const limiti;
    QLabel *const borcu;
    FigureBox *const islemtutari;
    QComboBox *const calismagunu;
    QComboBox *const ay;
    QComboBox *const yil;
    FigureBox *const maastoplami;
    QLineEdit *const aciklama;
    QComboBox *const kesintigunsayisi;
    FigureBox *const mesaissati;
    QLineEdit *const mesaitutari;
    QLabel *const bilgilendirme;

signals:
    // A movement was booked: balances shown elsewhere are out of date.
    void posted();

private:
    void showPerson(const PanelPerson &person);
    void showKind(int kind);
    void computeAccrual();
    void computeDeduction();
    void computeOvertime();
    void periodChanged();

    QWidget *const m_screen;
    QFormLayout *m_form = nullptr;
    QWidget *m_period = nullptr;  // month and year
    // The card the panel shows and books to; 0 while it is closed.
    int m_staff = 0;
    Money m_salary;
};

}  // namespace staff::ui
