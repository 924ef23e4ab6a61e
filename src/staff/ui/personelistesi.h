#pragma once

#include <QWidget>

class QComboBox;
class QGroupBox;

namespace grid::ui {
class ListGrid;
}

namespace staff::ui {
class PayrollPanel;
class StaffCardEditor;
struct PanelPerson;
}  // namespace staff::ui

// "PERSONEL LİSTESİ": the staff cards with their salaries and balances, the
// list's print and exports, the personnel document forms and the way to
// the staff statement; beside the list, the card editor and the payroll
// panel of its own parts. Made once; "KAPAT" hides it.
class personelistesi : public QWidget {
    Q_OBJECT
public:
    explicit personelistesi(QWidget *parent = nullptr);

    // The screen in front, for a user with the money permission; others are
    // told why not.
    static void open();

    // Reads the list again, keeping the current card.
    void reload();
    // The current card's number; 0 without one.
    int currentStaff() const;

    // " EKLE", "DÜZENLE", "SİL".
    void startAdding();
    void startEditing();
    void deleteCard();
    // "İŞLEM YAP" (or a double click): the payroll panel for the current card.
    void openPanel();
    // "PERSONEL  RAPORU".
    void openStatement();
    // "EXCEL'E KAYDET", "WORD 'A KAYDET", "HTML  KAYDET".
    void exportList(const QString &fileName);
    // The status choice over the list: "TÜMÜ", "AKTİF", "PASİF".
    void chooseStatus(const QString &status);
    // A document form a.PDF … f.PDF of the program folder.
    void openDocument(const QString &fileName);

    staff::ui::StaffCardEditor &card() const { return *m_card; }
    staff::ui::PayrollPanel &panel() const { return *m_panel; }

    grid::ui::ListGrid *const TDBGrid1;
    QComboBox *const durumu;  // status choice

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildButtons();
    QGroupBox *buildDocuments();
    void followSelection();
    staff::ui::PanelPerson personAt(int row) const;
    void showSaved(int no);

    staff::ui::StaffCardEditor *const m_card;
    staff::ui::PayrollPanel *const m_panel;
    QGroupBox *const evrak;  // the document forms
    bool m_reloading = false;
};
