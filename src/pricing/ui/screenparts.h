#pragma once

#include <QString>
#include <QWidget>

class CandyButton;
class QComboBox;
class QWidget;

// The touch keys and choice lists of the price and label screens, sized for
// a 1366-wide display and shrinking to fit down to 1024: a key's caption
// takes a smaller type where the key is narrower than its caption.
namespace pricing::ui {

CandyButton *screenKey(const QString &name, const QString &caption, QWidget *parent, int points = 11);
// A list as narrow as its room allows; its items show in full when opened.
void letShrink(QComboBox *box);

// A top-level screen of prices or labels: Escape closes it, and closing
// asks first while it holds work that would be lost; a write under way keeps
// it open.
class PricingWindow : public QWidget {
    Q_OBJECT
protected:
    explicit PricingWindow(QWidget *parent = nullptr);
    // Collected rows or typed prices that closing would lose.
    virtual bool holdsWork() const { return false; }
    virtual QString workLostQuestion() const;
    // A write that must end first.
    virtual bool isBusy() const { return false; }

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};

}  // namespace pricing::ui
