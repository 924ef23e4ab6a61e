#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QLineEdit;

// A balloon tip: an icon, a bold title and a text in a tooltip window that
// lets clicks pass through to what lies beneath.
class BalloonTip : public QFrame {
    Q_OBJECT

public:
    explicit BalloonTip(QWidget *parent);

    void setContent(const QString &title, const QString &text, int icon);
    // Colours as stored numbers (red in the low byte); empty text keeps the default.
    void setColours(const QString &backColour, const QString &textColour);
    // Shows the tip with its top edge at the point, centred on it or starting there.
    void showBelow(QPoint global, bool centred);

private:
    QLabel *m_icon;
    QLabel *m_title;
    QLabel *m_text;
};

// Balloon tooltips for any control, and the balloon of an edit box.
namespace modBalloon {

enum Icon { NoIcon = 0, Information = 1, Warning = 2, Error = 3 };

BalloonTip *CreateTooltipWindow(QWidget *parent);

// The tip shows while the pointer rests on the control; centred puts it
// under the control's middle instead of under the pointer.
BalloonTip *AddBalloonTip(QWidget *control, const QString &text, bool centred,
                          const QString &title = QString(), int icon = NoIcon,
                          const QString &backColour = QString(), const QString &textColour = QString());

// Shows a balloon under the box until the user types, clicks or leaves it.
BalloonTip *ShowEditBalloon(QLineEdit *edit, const QString &title, const QString &text, int icon);

void DestroyTooltip(BalloonTip *tip);

}  // namespace modBalloon
