#pragma once

#include "core/ui/figurebox.h"

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QTreeWidget;

// The product groups: a list of the groups with a name and a VAT filter, and
// a frame to add or change a group's name and VAT. Closing it deletes it, so
// every opening starts with all groups listed and none chosen.
class grub : public QWidget {
    Q_OBJECT
public:
    explicit grub(QWidget *parent = nullptr);

    // As an ordinary window, and as a window the calling screen waits behind.
    static grub &open();
    static grub &openModal();

    // Refills the list from the two filters.
    void Hareket();

    // "EKLE", "DÜZENLE", "SİL", "KAPAT" and the frame's "KAYDET", "VAZGEÇ".
    void add();
    void edit();
    void remove();
    void save();
    void cancel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose();
    void showFrame(const QString &caption);

    QTreeWidget *ListView1;
    QLineEdit *barkodu;     // name filter
    QLineEdit *urunadi;     // VAT filter
    QLineEdit *barkod;      // the chosen group's name
    QLineEdit *urunismi;    // and its VAT
    QGroupBox *urunduzenlemeframesi;
    QLineEdit *urunkodu;    // name being edited
    FigureBox *urunduzeleadi;  // VAT being edited
};
