#pragma once

#include "core/controls/keyboardtargets.h"
#include "core/result.h"
#include "core/ui/figurebox.h"

#include <QList>
#include <QString>
#include <QWidget>

class QGridLayout;
class QLineEdit;

// What the add-customer and add-supplier screens share: boxes of bounded
// length laid out with their captions, a click into a box that brings the
// on-screen keyboard for it, the cursor in the first box whenever the
// screen becomes active, the screen at the top left corner of the desktop,
// and the result of the save told in a message box. Closing deletes it.
class AccountEntryForm : public QWidget {
    Q_OBJECT

protected:
    // The keyboard's target code of a box and the box the cursor goes to
    // after the keyboard's Enter.
    using KeyboardBox = klavye::BoxTarget;

    AccountEntryForm(const QString &objectName, const QString &title, QWidget *parent);

    QLineEdit *makeBox(const QString &name, int maxLength, const QString &text = QString());
    // A box for an amount of money (core/ui/figurebox.h).
    FigureBox *makeAmountBox(const QString &name, const QString &text);
    // A row of the form: the caption, then the box over the rest of the
    // row, or the box, its unit and an example.
    static void addRow(QGridLayout *grid, int row, const QString &caption, QWidget *box,
                       const QString &unit = QString(), const QString &example = QString());

    // Lays the screen out: the frame of boxes over the row of buttons. The
    // boxes named in `keyboard` bring the on-screen keyboard; `first` takes
    // the cursor.
    void build(QWidget *boxes, QWidget *buttons, const QList<KeyboardBox> &keyboard, QLineEdit *first);

    // A failure as a warning, any other result in a message box with its
    // title; true when it was done.
    bool tell(const core::Result &result);

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<KeyboardBox> m_keyboard;
    QLineEdit *m_first = nullptr;
};
