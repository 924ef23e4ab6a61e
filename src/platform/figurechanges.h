#pragma once

#include <QList>
#include <QString>

// What a question that overwrites stored figures shows under it, so that the
// person sees the figures before they are written.
struct FigureChange {
    QString label;
    QString before;
    QString after;
};

// One line "label: before → after" for each change; the first eight and a
// count of the rest when there are more.
QString figureChangeLines(const QList<FigureChange> &changes);
