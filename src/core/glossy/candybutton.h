#pragma once

#include "core/glossy/candycolours.h"
#include "core/glossy/candyinteraction.h"
#include "core/glossy/candypainter.h"

#include <QImage>
#include <QPointF>
#include <QPushButton>

// The glossy touch button of keypads and button arrays: eight styles (0 light
// face, 1 flat until touched, 2 to 5 and 7 glossy, 6 pearl), six colour
// schemes, a picture beside the caption and a held-down look (Checked) that
// only code switches. Hosts handle Click (or clicked) and read Caption.
// Enabled, Font and Checked are the widget's own isEnabled/setEnabled,
// font/setFont and isChecked/setChecked; clicking never changes Checked.
//
// A caption wider than its room ends with "…" (line by line) rather than
// running past both sides; a key whose caption is data (a product, a page, a
// person) sets the property "elidesData", which tells the screen-fit test
// that it may.
class CandyButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString shownText READ shownCaption)

public:
    explicit CandyButton(QWidget *parent = nullptr);
    explicit CandyButton(const QString &caption, QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString &caption);
    candy::Colour ForeColor() const { return m_look.foreColor; }
    void setForeColor(candy::Colour colour);
    int Style() const { return m_look.style; }
    void setStyle(int style);
    using QWidget::setStyle;
    // 1 to 6 load a preset; setting a colour by hand turns it back to 0.
    int ColorScheme() const { return m_look.colours.scheme; }
    void setColorScheme(int scheme);
    candy::Colour ColorButtonUp() const { return m_look.colours.up; }
    void setColorButtonUp(candy::Colour colour);
    candy::Colour ColorButtonHover() const { return m_look.colours.hover; }
    void setColorButtonHover(candy::Colour colour);
    candy::Colour ColorButtonDown() const { return m_look.colours.down; }
    void setColorButtonDown(candy::Colour colour);
    candy::Colour ColorBright() const { return m_look.colours.bright; }
    void setColorBright(candy::Colour colour);
    // -100 (darker than the face) to 100 (lighter).
    int BorderBrightness() const { return m_look.borderBrightness; }
    void setBorderBrightness(int brightness);
    QImage Picture() const { return m_look.picture; }
    void setPicture(const QImage &picture);
    // 0 above the caption, 1 below, 2 left, 3 right.
    int PictureAlignment() const { return m_look.pictureAlignment; }
    void setPictureAlignment(int alignment);
    // The highlights show under the pointer from the next repaint on.
    bool CaptionHighLite() const { return m_look.captionHighLite; }
    void setCaptionHighLite(bool on) { m_look.captionHighLite = on; }
    candy::Colour CaptionHighLiteColor() const { return m_look.captionHighLiteColor; }
    void setCaptionHighLiteColor(candy::Colour colour) { m_look.captionHighLiteColor = colour; }
    bool IconHighLite() const { return m_look.iconHighLite; }
    void setIconHighLite(bool on) { m_look.iconHighLite = on; }
    candy::Colour IconHighLiteColor() const { return m_look.iconHighLiteColor; }
    void setIconHighLiteColor(candy::Colour colour) { m_look.iconHighLiteColor = colour; }
    // A hand pointer over the button.
    bool DisplayHand() const { return m_displayHand; }
    void setDisplayHand(bool hand);

    // The percentage is clamped to 0..100 and written back.
    candy::Colour BlendColors(candy::Colour first, candy::Colour second, int &percentage) const;
    void GetRGB(int &red, int &green, int &blue, candy::Colour colour) const;

    // The width a caption has on a button of that size: the glossy face
    // keeps a margin at each side.
    static int captionRoom(QSize size);
    // The caption as it is drawn on the button as it is now.
    QString shownCaption() const;

    // The drawing state the next repaint paints (candy::State...).
    int drawingState() const { return m_interaction.state(isChecked()); }
    // Corner radius of the current shape; 0 until a rounded one was built.
    int cornerRadius() const { return m_radius; }

signals:
    void Click();
    void DblClick();
    void MouseEnter();
    void MouseLeave();
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF position);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPointF position);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF position);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool hitButton(const QPoint &position) const override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    void press(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF position);
    void release(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF position);
    void redraw(int state);
    void setColour(candy::Colour candy::Colours::*which, candy::Colour colour);
    void rebuildShape();

    candy::Look m_look;
    candy::Interaction m_interaction;
    int m_radius = 0;
    bool m_displayHand = false;
};
