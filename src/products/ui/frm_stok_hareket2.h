#pragma once

#include <QWidget>

class CandyButton;
class QComboBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace grid::ui {
class ListGrid;
}

// "GENEL SATIŞ RAPORU": the receipts posted between a start and an end day
// and time, narrowed by payment kind and receipt number, with their count
// and sum, written to a spreadsheet on request. Changes no data; closing
// unloads it.
class frm_stok_hareket2 : public QWidget {
    Q_OBJECT
public:
    explicit frm_stok_hareket2(QWidget *parent = nullptr);

    static frm_stok_hareket2 &open();

    // Reads the receipts of the period again.
    void refresh();
    // A label of a time panel: the picked hour or minute for the end the
    // panel was opened for.
    void pick(const QString &value);
    // "EXCEL AKTAR".
    void exportSheet();

    grid::ui::ListGrid *ListView1;
    QDateEdit *Tarih1;
    QDateEdit *Tarih2;
    QLineEdit *saat1;
    QLineEdit *saat2;
    QComboBox *odemesi;
    QLineEdit *fisno;
    QLabel *toplamstok;
    QFrame *saatpaneli;
    QFrame *dakikapaneli;

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class End { Start, Finish };
    enum class Part { Hour, Minute };
    QGridLayout *buildFilters();
    QHBoxLayout *buildCommands();
    QFrame *timePanel(const QString &name, const QString &title, int values);
    void togglePanel(End end, Part part);
    void showTimes();
    void showTotals();

    // The hidden two-digit parts of the start and end times.
    QString m_startParts[3] = {QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("00")};
    QString m_endParts[3] = {QStringLiteral("23"), QStringLiteral("59"), QStringLiteral("59")};
    End m_pickedEnd = End::Start;
    Part m_pickedPart = Part::Hour;
};
