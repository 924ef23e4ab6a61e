/*
 * Builds a touch keypad as a grid of buttons and works out what a pressed key makes of a text. The
 * first four rows come from one table shared by all pads, while the bottom row is added for each
 * pad, as it depends on ENTER. A button only hands its caption to the caller's handler; typed()
 * keeps no state, so the text stays with the caller.
 */
#include "core/ui/letterpad.h"

#include "core/glossy/candybutton.h"

#include <QGridLayout>
#include <QList>
#include <QPair>
#include <QWidget>

namespace letterpad {

namespace {

struct Key {
    int index;
    QString caption;
    int row;
    int column;
    int span = 1;
};

const QList<Key> &keys()
{
    static const QList<Key> all = [] {
        QList<Key> laidOut;
        const QList<QList<QPair<int, QString>>> rows{
            {{8, "1"}, {10, "2"}, {13, "3"}, {2, "4"}, {7, "5"}, {12, "6"}, {1, "7"}, {3, "8"}, {4, "9"},
             {11, "0"}, {6, "*"}, {5, "/"}},
            {{73, "Q"}, {72, "W"}, {71, "E"}, {70, "R"}, {69, "T"}, {68, "Y"}, {67, "U"}, {66, "I"}, {65, "O"},
             {64, "P"}, {43, "Ğ"}, {40, "Ü"}},
            {{63, "A"}, {45, "S"}, {46, "D"}, {47, "F"}, {48, "G"}, {49, "H"}, {50, "J"}, {59, "K"}, {60, "L"},
             {42, "Ş"}, {41, "İ"}, {14, ","}},
            {{51, "Z"}, {52, "X"}, {53, "C"}, {54, "V"}, {55, "B"}, {56, "N"}, {57, "M"}, {58, "Ö"}, {61, "Ç"},
             {62, "."}, {0, "@"}, {19, kBackspace}}};
        for (int row = 0; row < rows.size(); ++row) {
            for (int column = 0; column < rows[row].size(); ++column)
                laidOut.append({rows[row][column].first, rows[row][column].second, row, column});
        }
        return laidOut;
    }();
    return all;
}

}  // namespace

QWidget *build(QWidget *parent, bool withEnter, KeyHandler onKey)
{
    QList<Key> laidOut = keys();
    laidOut.append({18, kClear, 4, 0, 2});
    // The grid has twelve columns: "SİL" takes 0-1, the blank 2-8 and ENTER 9-11; without ENTER
    // the blank reaches from 2 to 11.
    laidOut.append({44, kSpace, 4, 2, withEnter ? 7 : 10});
    if (withEnter)
        laidOut.append({39, kEnter, 4, 9, 3});

    auto *pad = new QWidget(parent);
    auto *grid = new QGridLayout(pad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    for (const Key &key : laidOut) {
        auto *button = new CandyButton(key.caption, pad);
        button->setObjectName(QStringLiteral("vkCommand1"));
        button->setProperty("index", key.index);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(56, 52);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QFont font = button->font();
        font.setBold(true);
        font.setPointSize(14);
        button->setFont(font);
        grid->addWidget(button, key.row, key.column, 1, key.span);
        // The caption is copied, as `key` ends with the loop.
        QObject::connect(button, &CandyButton::clicked, pad, [onKey, caption = key.caption] { onKey(caption); });
    }
    return pad;
}

QString typed(const QString &text, const QString &caption)
{
    if (caption == kClear)
        return QString();
    // chopped() must not be asked for more than the text holds, so an empty text loses 0
    // characters.
    if (caption == kBackspace)
        return text.chopped(text.isEmpty() ? 0 : 1);
    if (caption == kSpace)
        return text + QLatin1Char(' ');
    // ENTER has no case here and would be added as a word, so the caller handles it first.
    return text + caption;
}

}  // namespace letterpad
