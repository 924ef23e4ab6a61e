#pragma once

#include "core/ui/figurebox.h"
#include "platform/money.h"
#include "staff/staffledger.h"

#include <QList>
#include <QWidget>

#include <optional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace grid::ui {
class ListGrid;
}

// "Personel raporlari": one staff member's ledger rows over a period, the
// salary and the balance, the correction of one movement's amount (and a
// deduction's or bonus's description), the kind filter, the printed
// statement and its exports.
class persoenraporlari : public QWidget {
    Q_OBJECT
public:
    explicit persoenraporlari(QWidget *parent = nullptr);

    // Shows the statement of the member in front.
    static persoenraporlari &openFor(int staffNo, const QString &name, Money salary);
    // The statement while it is shown; none otherwise.
    static persoenraporlari *shown();

    int staffNo() const { return m_staffNo; }
    // Reads the rows of the period again and the balance.
    void reload();
    // The period's buttons: the last `days` days up to today.
    void choosePeriod(int days);
    // "İŞLEM DÜZENLE" or a double click: the current row in the edit frame.
    void openMovement();
    // The edit frame's "KAYDET".
    void saveMovement();
    // The kind list over the rows.
    void chooseKind(const QString &item);
    // "EXCEL'E KAYDET", "WORD 'A KAYDET", "HTML  KAYDET".
    void exportRows(const QString &extension);

    QGroupBox *const vkFrame1;
    QLabel *const maasi;
    QLabel *const borcu;
    QLabel *const personelborcu;
    QDateEdit *const ilktarih1;
    QDateEdit *const ilktarih2;
    QComboBox *const islemler;
    grid::ui::ListGrid *const TDBGrid1;
    QGroupBox *const islem;  // the edit frame
    QLabel *const mevcutolan;
    FigureBox *const islemtutari;
    QLineEdit *const aciklama;

signals:
    // A movement was corrected: balances elsewhere are out of date.
    void movementChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refreshBalance();

    int m_staffNo = 0;
    QList<staff::payroll::Line> m_lines;        // as the grid lists them
    std::optional<staff::payroll::Line> m_opened;  // the movement in the edit frame
};
