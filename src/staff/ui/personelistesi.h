#pragma once

#include "platform/money.h"
#include "staff/staffrecords.h"

#include <QWidget>

class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace grid::ui {
class ListGrid;
}

// "PERSONEL LİSTESİ": the staff cards with their salaries and balances, the
// card editor, the photo, the department and job-title lookups, the
// personnel document forms, the payroll panel, the staff card printing, the
// list's print and exports, and the way to the staff statement. Made once;
// "KAPAT" hides it.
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

    // " EKLE", "DÜZENLE", "KAYDET", "VAZGEÇ", "SİL".
    void startAdding();
    void startEditing();
    void saveCard();
    void cancelCard();
    void deleteCard();
    // "İŞLEM YAP" (or a double click): the payroll panel for the current card.
    void openPanel();
    // The panel's "KAYDET".
    void saveMovement();
    // "PERSONEL  RAPORU".
    void openStatement();
    // "PERSONEL KARTI YAZDIR".
    void printCard();
    // "EXCEL'E KAYDET", "WORD 'A KAYDET", "HTML  KAYDET".
    void exportList(const QString &fileName);
    // The status choice over the list: "TÜMÜ", "AKTİF", "PASİF".
    void chooseStatus(const QString &status);
    // A document form a.PDF … f.PDF of the program folder.
    void openDocument(const QString &fileName);

    grid::ui::ListGrid *const TDBGrid1;
    QComboBox *const durumu;  // status choice

    // The card editor.
    QGroupBox *const kisiekle;
    QLineEdit *const ad;
    QLineEdit *const firmadi;  // surname
    QLineEdit *const tel;
    QLineEdit *const mobil1;
    QLineEdit *const adres;
    QComboBox *const il;
    QComboBox *const ilce;
    QLineEdit *const notum;  // tax office
    QLineEdit *const mail;   // tax number
    QLineEdit *const limit;  // salary
    QLineEdit *const kartno;
    QLineEdit *const posta;
    QPlainTextEdit *const notlar;
    QComboBox *const aktifet;
    QComboBox *const bolum;
    QComboBox *const gorevi;
    QLabel *const resim1;
    QPushButton *const kaydet;
    QPushButton *const vazgec;

    // The payroll panel.
    QGroupBox *const islem;
    QComboBox *const islemturu;
    QLabel *const limiti;
    QLabel *const borcu;
    QLineEdit *const islemtutari;
    QComboBox *const calismagunu;
    QComboBox *const ay;
    QComboBox *const yil;
    QLineEdit *const maastoplami;
    QLineEdit *const aciklama;
    QComboBox *const kesintigunsayisi;
    QLineEdit *const mesaissati;
    QLineEdit *const mesaitutari;
    QLabel *const bilgilendirme;

    QGroupBox *const evrak;  // the document forms

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildButtons();
    QGroupBox *buildEditor();
    QGroupBox *buildPanel();
    QGroupBox *buildDocuments();
    void reloadLookups();
    void fillDistricts();
    void openLookupEditor(staff::Lookup lookup);
    // The lookup editor closed: the lists are read again a moment later.
    void lookupsEdited();
    staff::Card cardFromBoxes() const;
    void showPhoto(const QString &file);
    bool isAdding() const;
    void followSelection();
    // The panel's person: the one it shows and books to.
    void showPanelPerson(int row);
    void closePanel();
    void showKind(int kind);
    void computeAccrual();
    void computeDeduction();
    void computeOvertime();
    void periodChanged();
    int daysOfCurrentMonth() const;
    Money panelSalary() const;
    void tell(const QString &text);

    QFormLayout *m_panelForm = nullptr;
    QWidget *m_period = nullptr;  // month and year
    staff::PhotoChoice m_photo;
    int m_editedStaff = 0;
    // The card the payroll panel shows and books to; 0 while it is closed.
    int m_panelStaff = 0;
    Money m_panelSalary;
    bool m_reloading = false;
    int m_province = 0;
};
