#pragma once

#include "core/ui/figurebox.h"
#include "staff/staffrecords.h"

#include <QObject>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace staff::ui {

// The staff list's card editor `kisiekle`: the boxes of a card, its photo,
// the province, district, department and job-title lookups, saving the
// card and printing it. Its widgets belong to the list's window.
class StaffCardEditor : public QObject {
    Q_OBJECT
public:
    // Makes the boxes inside `screen`; build() lays them out, closed.
    explicit StaffCardEditor(QWidget *screen);

    QGroupBox *build();

    bool isOpen() const;
    // " EKLE": the editor emptied for a new card.
    void startAdding();
    // "DÜZENLE": the stored card `no` in the boxes; name and surname stay
    // as stored.
    void startEditing(int no, const Card &card, bool hasPhoto);
    // "KAYDET", "VAZGEÇ", "PERSONEL KARTI YAZDIR".
    void save();
    void cancel();
    void printCard();
    // The department and job-title lists read again, keeping their texts.
    void reloadLookups();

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
    FigureBox *const limit;  // salary
    QLineEdit *const kartno;
    QLineEdit *const posta;
    QPlainTextEdit *const notlar;
    QComboBox *const aktifet;
    QComboBox *const bolum;
    QComboBox *const gorevi;
    QLabel *const resim1;
    QPushButton *const kaydet;
    QPushButton *const vazgec;

signals:
    // A card was written: the list is read again and shows it.
    void saved(int no);

private:
    bool isAdding() const;
    Card cardFromBoxes() const;
    void showPhoto(const QString &file);
    void fillDistricts();
    void openLookupEditor(Lookup lookup);
    // The lookup editor closed: the lists are read again a moment later.
    void lookupsEdited();

    QWidget *const m_screen;
    PhotoChoice m_photo;
    int m_editedStaff = 0;
    int m_province = 0;
};

}  // namespace staff::ui
