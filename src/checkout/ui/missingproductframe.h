#pragma once

#include "core/ui/figurebox.h"

#include <QFrame>
#include <QList>

class CandyButton;
class QKeyEvent;
class QLineEdit;
class QTimer;

namespace checkout::ui {

// The frame `urunbulunamadıframesi` for a code the product master does not
// know: the name comes from the ready-products catalogue or is typed, the
// price is typed, and "KAYDET" adds the product for the sale to take.
class MissingProductFrame : public QFrame {
    Q_OBJECT
public:
    explicit MissingProductFrame(QWidget *parent);

    // Shows the frame at the point for the code, with the warning sound.
    void showFor(const QString &code, const QPoint &at);

signals:
    // The product was added: the screen enters the code again.
    void productAdded(const QString &code);
    // Escape on the frame's title key: the code is given up.
    void codeDropped();
    void closed();

private:
    void fillNameFromCatalogue();
    bool onKey(QObject *box, QKeyEvent *event);
    void quickAddProduct();
    void closeFrame();

    QLineEdit *bulunulamayaurun = nullptr;
    QLineEdit *urunadi = nullptr;
    FigureBox *urunsatisi = nullptr;
    QList<CandyButton *> bununamayanurunfiyat;
    CandyButton *urunbuunamadibeklet = nullptr;
    CandyButton *urunbuunamadikaydet = nullptr;
    CandyButton *urunbulunamadikapat = nullptr;
    CandyButton *klavye1 = nullptr;
    QTimer *hazirurunlerdenbul = nullptr;
};

}  // namespace checkout::ui
