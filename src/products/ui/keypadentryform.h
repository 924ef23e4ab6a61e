#pragma once

#include "core/ui/figurebox.h"

#include <QList>
#include <QWidget>

class CandyButton;
class QLabel;
class QLineEdit;

namespace products::ui {

// A product screen typed into with the scanner, the keyboard and a touch
// keypad (quick entry, goods-in, recipes): its boxes and captions, and the
// figure keypad that types into the figure box the cashier touched last.
class KeypadEntryForm : public QWidget {
    Q_OBJECT
public:
    // A keypad key by its caption, typed into the target box.
    void pressKey(const QString &caption);

    // The keypad's target: 1 for the first box of setKeypadTargets.
    int nereye = 1;

protected:
    KeypadEntryForm(const QString &name, const QString &title, QWidget *parent);

    QLineEdit *makeBox(const QString &name, bool readOnly = false);
    // A figure box of the screen: its keys are the keypad's, the digits and
    // the comma.
    FigureBox *makeFigureBox(FigureBox::Kind kind, const QString &name);
    static QLabel *makeLabel(const QString &text, QWidget *parent);

    // The keypad's boxes in target order; touching one makes it the target.
    void setKeypadTargets(const QList<FigureBox *> &boxes);

    // The figure keypad over a row of the screen's commands.
    QWidget *keypadPanel(const QList<CandyButton *> &commands);
    // A titled frame filling the screen: the boxes beside the keypad.
    void frameBody(const QString &frameName, const QString &caption, QWidget *boxes, QWidget *keypad);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<FigureBox *> m_keypadTargets;
};

}  // namespace products::ui
