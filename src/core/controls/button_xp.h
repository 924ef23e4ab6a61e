#pragma once

#include "core/controls/xpbuttonpainter.h"
#include "core/olecolor.h"

#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>

class QSoundEffect;

// The system's owner-drawn push button with five looks (ButtonStyle 0 classic,
// 1 toolbar, 2 flat lit under the pointer, 3 XP, 4 borderless), an optional
// picture with a hover picture, a click sound and an address opened on click.
// Hosts normally handle only Click.
class Button_XP : public QWidget {
    Q_OBJECT

public:
    // The caption starts as the control's own name.
    explicit Button_XP(const QString &name = QString(), QWidget *parent = nullptr);
    ~Button_XP() override;

    QString Caption() const { return m_look.caption; }
    void setCaption(const QString &caption);
    int PicturePosition() const { return m_look.picturePosition; }
    void setPicturePosition(int position);  // 0 above, 1 left, 2 right, 3 below
    int ButtonStyle() const { return m_look.buttonStyle; }
    void setButtonStyle(int style);
    // The current picture: the hover picture while the pointer is over the button.
    QImage Picture() const { return m_look.picture; }
    void setPicture(const QImage &picture);
    int PictureWidth() const { return m_look.pictureWidth; }
    void setPictureWidth(int width);
    int PictureHeight() const { return m_look.pictureHeight; }
    void setPictureHeight(int height);
    int PictureSize() const { return m_pictureSize; }
    void setPictureSize(int size);
    QImage PictureHover() const { return m_hoverPicture; }
    void setPictureHover(const QImage &picture);
    bool ShowFocusRect() const { return m_look.showFocusRect; }
    void setShowFocusRect(bool show);
    QString URL() const { return m_url; }
    void setURL(const QString &url);
    olecolor::Colour XPColor_Pressed() const { return m_look.xpColorPressed; }
    void setXPColor_Pressed(olecolor::Colour colour);
    olecolor::Colour XPColor_Hover() const { return m_look.xpColorHover; }
    void setXPColor_Hover(olecolor::Colour colour);
    bool XPDefaultColors() const { return m_look.xpDefaultColors; }
    void setXPDefaultColors(bool useDefaults);
    olecolor::Colour BackColor() const { return m_look.backColor; }
    void setBackColor(olecolor::Colour colour);
    olecolor::Colour ForeColor() const { return m_look.foreColor; }
    void setForeColor(olecolor::Colour colour);
    QString SoundClick() const { return m_soundClick; }
    void setSoundClick(const QString &path);
    bool XPShowBorderAlways() const { return m_look.xpShowBorderAlways; }
    void setXPShowBorderAlways(bool show);
    olecolor::Colour MaskColor() const { return m_look.maskColor; }
    void setMaskColor(olecolor::Colour colour);
    bool TransparentBG() const { return m_look.transparentBG; }
    void setTransparentBG(bool transparent);
    int BEVEL() const { return m_look.bevel; }
    void setBEVEL(int bevel);
    int BEVELDEPTH() const { return m_look.bevelDepth; }
    void setBEVELDEPTH(int depth);

    // The container's mark of its default button, which gets a frame.
    bool isDefault() const { return m_default; }
    void setDefault(bool isDefault);

    // The flags the next repaint paints from.
    xpbutton::State drawingState() const;

    void Refresh();
    // Opens URL when it is a web or mail address; anything else is ignored.
    void GoToURL();

signals:
    void Click();
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void KeyPress(const QString &text);
    void KeyUp(int key, Qt::KeyboardModifiers modifiers);
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF position);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPointF position);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF position);
    void MouseIn(Qt::KeyboardModifiers modifiers);
    void MouseOut(Qt::KeyboardModifiers modifiers);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF position);
    void release(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF position);
    void pointerLeft();
    void updateShape();
    void updateAccessKey();
    void playClickSound();

    xpbutton::Look m_look;
    QImage m_normalPicture;
    QImage m_hoverPicture;
    QSize m_nativePictureSize{32, 32};
    int m_pictureSize = 1;
    QString m_url;
    QString m_soundClick = QStringLiteral(".\\resources\\click.wav");
    bool m_default = false;

    bool m_pressed = false;
    bool m_hover = false;
    bool m_hasFocus = false;
    bool m_keyLatch = false;
    bool m_trackingPointer = false;   // hover came from the pointer
    bool m_pressDraggedOut = false;   // show released while a press is dragged outside
    Qt::KeyboardModifiers m_pressModifiers;
    int m_accessKeyId = 0;
    QSoundEffect *m_clickSound = nullptr;
};
