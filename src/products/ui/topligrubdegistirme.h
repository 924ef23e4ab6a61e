#pragma once

#include "core/ui/figurebox.h"

#include <QWidget>

class Button_XP;
class QComboBox;
class QLabel;
class QLineEdit;

// Moves every product of one group name to another group with that group's
// VAT. The window keeps its object name "toplıgrubdegistirme"; the class name
// is spelt without the dotless i, which the meta-object compiler refuses.
class topligrubdegistirme : public QWidget {
    Q_OBJECT
public:
    explicit topligrubdegistirme(QWidget *parent = nullptr);

    static topligrubdegistirme &open();

    // "TÜM GRUP ADINI DEĞİŞTİR".
    void changeAll();

private:
    void chooseTarget();

    QComboBox *greubsec;  // the target group
    QLineEdit *eski;      // the old group name, typed by hand
    FigureBox *kdvrakam;  // the VAT the moved products get
    QLabel *say;          // products examined
    QLabel *say1;         // products changed
};
