/*
 * Makes the labels, entry boxes, keypads and floating frames of the sales screen in one look, with
 * a few helpers for events, sound and typing. Widgets are created under the parent given and
 * returned as plain pointers, so Qt frees them with that parent. Type sizes pass through
 * screenfit, which is why callers write unscaled points. A floating frame is first set up hidden,
 * then filled on the grid it gets back, and later brought up by showFrameAt.
 */
#include "checkout/ui/touchparts.h"

#include "core/glossy/candybutton.h"
#include "core/olecolor.h"
#include "core/ui/elidedbox.h"
#include "core/ui/elidedlabel.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "platform/shopfiles.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSoundEffect>
#include <QUrl>

namespace checkout::ui {

namespace {

class EventHook : public QObject {
public:
    EventHook(QWidget *watched, std::function<void()> onPress, std::function<bool(QKeyEvent *)> onKey)
        : QObject(watched)
        , m_onPress(std::move(onPress))
        , m_onKey(std::move(onKey))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A mouse press is only reported and still reaches the widget, whereas a key for which the
        // handler returns true stops here and the widget does not see it.
        if (event->type() == QEvent::MouseButtonPress && m_onPress)
            m_onPress();
        if (event->type() == QEvent::KeyPress && m_onKey && m_onKey(static_cast<QKeyEvent *>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onPress;
    std::function<bool(QKeyEvent *)> m_onKey;
};

constexpr int kBoxPoints = 15;
constexpr int kTitlePoints = 14;
constexpr int kChoiceStyle = 4;  // glossy, rounded
// A glossy style: the light one draws no colours of its own.
constexpr int kColouredStyle = 2;
// In the 0x00BBGGRR order this is 0x009600FE: red 254 lies in the lowest byte, blue 150 in the
// highest of the three.
const olecolor::Colour kStaffColour = olecolor::Rgb(254, 0, 150);

void setFrameBoxFont(QLineEdit *box)
{
    QFont font = box->font();
    font.setPointSize(screenfit::scaled(kBoxPoints));
    font.setBold(true);
    box->setFont(font);
}

}  // namespace

void hookEvents(QWidget *watched, std::function<void()> onPress, std::function<bool(QKeyEvent *)> onKey)
{
    // The watched widget is the hook's parent and deletes it. Each call adds another hook; Qt asks
    // the one installed last first, and a key it swallows does not reach the earlier ones.
    new EventHook(watched, std::move(onPress), std::move(onKey));
}

void setBoldPointSize(QWidget *widget, int points)
{
    // A button's caption takes a smaller type where it would not fit.
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        screenfit::keepCaptionFitted(button, points);
        return;
    }
    QFont font = widget->font();
    font.setPointSize(screenfit::scaled(points));
    font.setBold(true);
    widget->setFont(font);
}

void showChosen(CandyButton *button, bool chosen)
{
    const candy::Colour blue = olecolor::Rgb(24, 114, 180);
    const candy::Colour face = chosen ? candy::White : blue;
    button->setStyle(kChoiceStyle);
    button->setColorButtonUp(face);
    button->setColorButtonHover(face);
    // The pressed face is set as well, so a touch does not bring up another face colour; paintFace
    // leaves the pressed colour as it is.
    button->setColorButtonDown(face);
    button->setColorBright(chosen ? candy::White : olecolor::Rgb(70, 150, 210));
    button->setForeColor(chosen ? blue : candy::White);
}

void paintStaffButton(CandyButton *button, bool chosen)
{
    paintFace(button, chosen ? candy::White : kStaffColour, chosen ? kStaffColour : candy::White);
}

void paintFace(CandyButton *button, quint32 face, quint32 caption)
{
    button->setStyle(kColouredStyle);
    button->setColorButtonUp(face);
    button->setColorButtonHover(face);
    button->setForeColor(caption);
}

QLabel *namedLabel(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    // Names typed by people (customers, callers) are never read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

ElidedLabel *dataLabel(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new ElidedLabel(text, parent);
    label->setObjectName(name);
    return label;
}

void playSound(const QString &fileName, QObject *owner)
{
    const platform::shopfiles::Checked sound = platform::shopfiles::programFileToRead(fileName);
    if (!sound || !QFileInfo::exists(sound.path().path()))
        return;
    auto *effect = new QSoundEffect(owner);
    // playingChanged also fires when the sound starts, hence the isPlaying test: without it the
    // effect would be deleted as it begins. If the owner goes first, it takes the effect with it.
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying())
            effect->deleteLater();
    });
    effect->setSource(sound.path().localUrl());
    effect->play();
}

QLineEdit *frameBox(const QString &name, QWidget *parent, Qt::Alignment alignment)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAlignment(alignment);
    setFrameBoxFont(box);
    return box;
}

QLineEdit *shownFrameBox(const QString &name, QWidget *parent, Qt::Alignment alignment)
{
    ElidedBox *box = ElidedBox::shown(name, parent);
    box->setAlignment(alignment);
    setFrameBoxFont(box);
    return box;
}

FigureBox *numberBox(FigureBox::Kind kind, const QString &name, QWidget *parent, int length)
{
    auto *box = new FigureBox(kind, name, parent, length);
    box->listKeys(figurebox::kDigitsAndComma);
    setFrameBoxFont(box);
    return box;
}

QGridLayout *buildKeypad(const KeypadKeys &keys, const QString &name, QWidget *parent, QList<CandyButton *> &made,
                         const std::function<void(CandyButton *key)> &pressed)
{
    // Made without a parent, so the caller has to add it to a layout of its own.
    auto *keypad = new QGridLayout;
    for (int place = 0; place < keys.size(); ++place) {
        // Cells follow the place in the list, not the key's index: place 10 lands in row 3 (10 /
        // 3), column 1 (10 % 3), counted from zero. The keys share one name, and the index tells
        // them apart.
        CandyButton *key = namedwidgets::touchButton(name, keys[place].second, parent, kFrameKey, keys[place].first);
        made << key;
        keypad->addWidget(key, place / 3, place % 3);
        // Each connection keeps its own copy of `pressed`, so whatever that function captures by
        // reference must live as long as the keys.
        QObject::connect(key, &CandyButton::clicked, parent, [key, pressed] { pressed(key); });
    }
    return keypad;
}

QGridLayout *setUpFloatingFrame(QFrame *frame, const QString &name, const QString &title, int titleColumns)
{
    frame->setObjectName(name);
    frame->setProperty("class", QStringLiteral("floating"));
    // Hidden by an explicit call, because Qt shows a child that was not hidden together with its
    // parent.
    frame->hide();
    auto *grid = new QGridLayout(frame);
    // The title takes row 0, so the caller's own widgets start at row 1.
    grid->addWidget(frameTitle(title, frame), 0, 0, 1, titleColumns);
    return grid;
}

void showFrameAt(QFrame *frame, const QPoint &topLeft)
{
    // Sized to its present contents and placed before it is shown, so it does not jump; raised
    // last, or a sibling could cover it. `topLeft` is in the parent's coordinates.
    frame->adjustSize();
    frame->move(topLeft);
    frame->show();
    frame->raise();
}

namespace {

// A template so that each caller gets its own label type back: frameDataTitle returns an
// ElidedLabel without a cast.
template <typename Label>
Label *inTitleType(Label *title)
{
    QFont font = title->font();
    font.setPointSize(screenfit::scaled(kTitlePoints));
    font.setBold(true);
    title->setFont(font);
    return title;
}

}  // namespace

QLabel *frameTitle(const QString &caption, QWidget *parent)
{
    return inTitleType(new QLabel(caption, parent));
}

ElidedLabel *frameDataTitle(const QString &name, QWidget *parent)
{
    return inTitleType(dataLabel({}, name, parent));
}

void typeKeyInto(FigureBox *box, const QString &caption)
{
    // Focus comes first, so that digits typed on a keyboard afterwards go to the same box as the
    // touch keys.
    box->setFocus();
    box->typeKey(caption);
}

}  // namespace checkout::ui
