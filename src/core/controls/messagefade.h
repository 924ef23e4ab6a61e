#pragma once

#include "core/controls/fadetimeline.h"

#include <QTimer>
#include <QWidget>

class QFrame;
class QLabel;

// A small message at the bottom-right of the desktop, above every window:
// it fades in, stays, and fades out without ever taking the focus.
class MessageFade : public QWidget {
    Q_OBJECT

public:
    explicit MessageFade(QWidget *parent = nullptr);

    // Closes the message on show and shows a new one that fades in from nothing.
    static MessageFade *ShowMessage(const QString &title, const QString &time, const QString &description,
                                    const QString &secondLine);

    // Top-most, shown without activation.
    void MessageOnTop();
    // Puts the window's bottom-right corner the margins inside the screen's
    // available area.
    void PlaceBottomRight(int rightMargin, int bottomMargin);
    // Fades out from the current level.
    void StartFadeOut();

    const FadeTimeline &timeline() const { return m_timeline; }

    QLabel *const lTitle;
    QLabel *const saat;
    QLabel *const lDescription;
    QLabel *const Label1;
    QLabel *const lClose;  // "X"
    QFrame *const Shape1;

signals:
    // A text was clicked: the order screen should come to the front.
    void textClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fadeTick();
    void applyTimeline();
    void setCloseColour(const QColor &colour);

    FadeTimeline m_timeline;
    QTimer m_fadeTimer;
    QTimer m_holdTimer;
};
