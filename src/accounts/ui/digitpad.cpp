/*
 * Builds a grid of touch keys and turns each press into an edit of a line edit. The pad holds no
 * box of its own: it calls target at each press, so the card can switch boxes while the pad stays.
 */
#include "accounts/ui/digitpad.h"

#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"

#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace digitpad {

namespace {

const QString kClear = QStringLiteral("Sil");
const QString kRight = QStringLiteral("->");
const QString kLeft = QStringLiteral("<-");

}  // namespace

QWidget *make(QWidget *parent, std::function<QLineEdit *()> target)
{
    auto *pad = new QFrame(parent);
    pad->setObjectName(QStringLiteral("Picture1"));
    auto *grid = new QGridLayout(pad);
    const QList<QStringList> rows{{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}, {"0", "00", ","},
                                  {kLeft, kRight, kClear}};
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows[row].size(); ++column) {
            const QString caption = rows[row][column];
            QPushButton *key = namedwidgets::button(QStringLiteral("Label1"), caption, pad);
            // A key that took the focus would pull it away from the box being typed in.
            key->setFocusPolicy(Qt::NoFocus);
            key->setMinimumSize(screenfit::scaled(64), screenfit::scaled(52));
            QObject::connect(key, &QPushButton::clicked, pad, [target, caption] { press(target(), caption); });
            grid->addWidget(key, row, column);
        }
    }
    return pad;
}

void press(QLineEdit *box, const QString &key)
{
    if (!box)
        return;
    box->setFocus();
    // Keys are told apart by caption, so the three editing captions are shared constants. Any
    // other caption is inserted at the cursor, replacing a selection: "00" after "5" gives "500".
    if (key == kClear)
        box->clear();
    else if (key == kRight)
        box->cursorForward(false);
    else if (key == kLeft)
        box->cursorBackward(false);
    else
        box->insert(key);
}

}  // namespace digitpad
