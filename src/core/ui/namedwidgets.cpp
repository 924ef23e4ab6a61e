/*
 * Makes the named controls that screens are built from, so that buttons, touch keys and boxes
 * behave alike wherever they stand. Each function creates one widget under the given parent, sets
 * its object name and returns it; placeKeys() builds a whole grid through touchButton(), and
 * partKey() builds on button().
 */
#include "core/ui/namedwidgets.h"

#include "core/glossy/candybutton.h"
#include "core/ui/screenfit.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace namedwidgets {

QPushButton *button(const QString &objectName, const QString &caption, QWidget *parent)
{
    auto *created = new QPushButton(caption, parent);
    created->setObjectName(objectName);
    // In a dialog a push button is auto-default and Enter could press it; here Enter must not set
    // off a button by accident.
    created->setAutoDefault(false);
    return created;
}

// Makes a key that opens and closes `part`. The first opening moves the part to the key's window,
// which then owns it.
QPushButton *partKey(const QString &objectName, const QString &caption, QWidget *part, QWidget *parent)
{
    QPushButton *key = button(objectName, caption, parent);
    key->setProperty("showsPart", true);
    // A child widget paints no background of its own by default, and the controls beneath would
    // show through.
    part->setAutoFillBackground(true);
    if (auto *frame = qobject_cast<QFrame *>(part))
        frame->setFrameShape(QFrame::StyledPanel);
    part->hide();
    QObject::connect(key, &QPushButton::clicked, part, [key, part] {
        if (part->isVisible()) {
            part->hide();
            return;
        }
        // Over the window, under its key and within the window's width: no
        // layout makes room for it.
        QWidget *window = key->window();
        // setParent() also hides the widget and resets its position, so the move and show() must
        // come after it.
        if (part->parentWidget() != window)
            part->setParent(window);
        // The size must be settled before the clamp uses the width. In a window 800 wide, a part
        // of 300 under a key at 700 moves to 500; a part wider than the window starts at 0, the
        // inner max keeping the upper bound from falling below the lower.
        part->adjustSize();
        const QPoint below = key->mapTo(window, QPoint(0, key->height()));
        part->move(std::clamp(below.x(), 0, std::max(0, window->width() - part->width())), below.y());
        part->raise();
        part->show();
    });
    return key;
}

CandyButton *touchButton(const QString &objectName, const QString &caption, QWidget *parent, const KeyLook &look,
                         int index)
{
    auto *created = new CandyButton(caption, parent);
    created->setObjectName(objectName);
    // A negative index means the key carries none.
    if (index >= 0)
        created->setProperty("index", index);
    // A press leaves the focus where it was, so a box being typed into keeps it.
    created->setFocusPolicy(Qt::NoFocus);
    const auto sized = [&look](int size) { return look.scaled ? screenfit::scaled(size) : size; };
    // Sizes first: fitting the caption measures the button.
    if (look.least.width() > 0)
        created->setMinimumWidth(sized(look.least.width()));
    if (look.least.height() > 0)
        created->setMinimumHeight(sized(look.least.height()));
    if (look.growth)
        created->setSizePolicy(*look.growth);
    if (look.fitted) {
        // The points go in unscaled here, whatever `look.scaled` says; the branch below scales
        // them itself.
        screenfit::keepCaptionFitted(created, look.points > 0 ? look.points : created->font().pointSize());
    } else if (look.points > 0) {
        QFont font = created->font();
        font.setBold(true);
        font.setPointSize(sized(look.points));
        created->setFont(font);
    }
    return created;
}

void placeKeys(QWidget *parent, QGridLayout *grid, const KeyLook &look, const QList<GridKey> &keys)
{
    for (const GridKey &key : keys) {
        CandyButton *made = touchButton(key.objectName, key.caption, parent, look);
        // Lets a caller hold on to a key it needs later; null when it does not.
        if (key.kept)
            *key.kept = made;
        grid->addWidget(made, key.row, key.column, key.rowSpan, key.columnSpan);
        if (key.pressed)
            QObject::connect(made, &CandyButton::clicked, made, key.pressed);
    }
}

// The parent must not be null, since the icon comes from its style.
QToolButton *clearButton(const QString &objectName, QLineEdit *box, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(parent->style()->standardIcon(QStyle::SP_LineEditClearButton));
    button->setToolTip(QStringLiteral("Temizle"));
    button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button, &QToolButton::clicked, box, &QLineEdit::clear);
    return button;
}

QLineEdit *passwordBox(const QString &objectName, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(objectName);
    box->setEchoMode(QLineEdit::Password);
    box->setProperty("class", QStringLiteral("password"));
    return box;
}

QDateEdit *dateBox(const QString &objectName, QWidget *parent)
{
    // Starts at the day the box is built and does not move on by itself past midnight.
    auto *box = new QDateEdit(QDate::currentDate(), parent);
    box->setObjectName(objectName);
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return box;
}

}  // namespace namedwidgets
