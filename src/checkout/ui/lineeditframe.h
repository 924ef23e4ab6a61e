#pragma once

#include "checkout/lineedits.h"
#include "core/ui/figurebox.h"

#include <QFrame>
#include <QList>

#include <functional>

class CandyButton;
class QKeyEvent;
class QLabel;
class QLineEdit;

namespace checkout {
class SaleSession;
}

namespace checkout::ui {

// The line-edit frame `urunislemleri`: the quantity and unit price of one
// line, its variants, its permanent price and its removal. Each change goes
// through the checkout's line edits, which check the permissions.
class LineEditFrame : public QFrame {
    Q_OBJECT
public:
    // `editor` gives the database and the acting user at each change.
    LineEditFrame(SaleSession &session, std::function<Editor()> editor, QWidget *parent);

    // Opens the frame at the point for the line; with askPrice the cashier
    // is to give a price (a product without price 1).
    void open(int line, bool askPrice, const QPoint &at);
    // Whether a quick label screen takes quickLabelRequested; without one
    // the key that changes the price and prints its label says so and
    // changes nothing.
    void setLabelScreen(std::function<bool()> available) { m_labelScreen = std::move(available); }

signals:
    // The frame closed; after the remove key the quantity box is emptied too.
    void closed(bool clearQuantityBox);
    void barcodeFocusRequested();
    void feedLine(const QString &line);
    // The product's new price was stored: its label is to be printed.
    void quickLabelRequested(const QString &barcode);

private:
    // A click into the price box without permission 7 goes back to the
    // quantity; the price is checked again when it is applied.
    void selectBox(int mode);
    void applyEdit();
    std::function<bool(QKeyEvent *)> appliedOnEnter();
    void changePriceForGood(bool printLabel);
    void addVariant(const QString &variant);
    void removeEditedLine();
    void closeFrame(bool clearQuantityBox);

    SaleSession &m_session;
    std::function<Editor()> m_editor;
    std::function<bool()> m_labelScreen;
    int m_editedLine = -1;   // satir
    int m_lineEditMode = 1;  // LineEditMode: 1 quantity, 2 price

    QLabel *urununadi = nullptr;
    FigureBox *adetdegis = nullptr;
    FigureBox *fiyatdegis = nullptr;
    QList<CandyButton *> duzenlemetusu;
    QList<CandyButton *> urun;
    CandyButton *satiskalici = nullptr;
    CandyButton *vkCommand7 = nullptr;
    CandyButton *urunsil = nullptr;
    CandyButton *urunislemlerikapat = nullptr;
};

}  // namespace checkout::ui
