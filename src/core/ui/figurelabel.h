#pragma once

#include "core/ui/elidedlabel.h"

#include <QList>
#include <QPointer>
#include <QSharedPointer>

// A label that shows a changing figure (a total, a balance, a count): in its
// own type while the figure fits, in a smaller one where it does not, never
// cut and never ended with "…"; its width is its own, whatever it shows, so
// no key beside it moves. The figures of one strip share one type: the
// smallest any of them needs.
class FigureLabel : public ElidedLabel {
    Q_OBJECT

public:
    // The total of eleven digits that a figure's room is kept for at least.
    static inline const QString kLongestTotal = QStringLiteral("99.999.999.999,99");
    // The balance of thirteen digits an account runs up to, owed either way.
    static inline const QString kLongestBalance = QStringLiteral("-9.999.999.999.999,99");

    // As wide as `characters` digits in its own type and as `longest` in the
    // smallest readable type, whatever it shows: a longer figure takes a
    // smaller type, never a wider window.
    FigureLabel(const QString &text, int characters, const QString &longest, QWidget *parent);

    // The labels draw their figures in one type, the smallest any needs.
    static void shareType(const QList<FigureLabel *> &strip);

protected:
    QFont figureFont() const override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    using Strip = QList<QPointer<FigureLabel>>;
    // The type its own figure needs in the room it has.
    QFont ownFigureFont() const;
    void applyRoom();

    int m_characters = 0;
    QString m_longest;
    QSharedPointer<Strip> m_strip;
    QFont m_drawn;
};
