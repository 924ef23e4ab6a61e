#pragma once

#include "core/ui/screenfit.h"

#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QSet>

#include <functional>
#include <utility>

class QTableView;

namespace grid::ui {

class SmallerType;

// A list's header that tells what each caption needs, in the bold type the
// style sheet gives it with the section's padding, on one line and on two;
// a section narrower than its caption on one line shows it on two.
class FittedHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit FittedHeader(QWidget *parent);

    int neededWidth(int column) const;
    // On two lines broken at a blank; as on one where it has none.
    int wrappedWidth(int column) const;
    // After the sections were sized: the narrower ones wrap, and the header
    // is as tall as its captions.
    void wrapNarrowSections();
    // The points of the type the style draws the captions in, before any
    // smaller one was set.
    qreal ownCaptionPoints() const;
    // The captions drawn and measured `points` large; 0: in their own type.
    void setCaptionPoints(qreal points);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;
    void changeEvent(QEvent *event) override;

private:
    QString caption(int column) const;
    QSize captionSize(int column, const QString &text) const;

    QSet<int> m_wrapped;
    qreal m_captionPoints = 0;
    mutable qreal m_ownCaptionPoints = 0;
    // What the style answered for a caption in a type: a list refitted at
    // every change of its rows measures the same captions again and again.
    mutable QHash<QString, QSize> m_captionSizes;
};

// Shares a table view's width among its columns by the one rule of
// grid::fittedWidths, measured from what the view shows: each caption, on
// two lines where the room is short, and the cells of the rows in sight;
// every figure whole, a long name ending with "…" but showing a readable
// share. Where even that leaves the figures wider than the view, their type
// shrinks a point at a time, down to kSmallestFigurePoints, until they fit;
// then the captions' type, down to the same; only past that does the list
// scroll, its last columns out of view. The view
// takes a FittedHeader.
class ColumnFitter : public QObject {
    Q_OBJECT
public:
    // What the screen adds to a column: the width it gave it, a least of its
    // own (a footer, a whole date), whether its text may end with "…" and
    // whether it takes what the others leave.
    struct Given {
        int chosen = 0;
        int least = 0;
        bool name = false;
        bool fills = false;
    };
    using Giving = std::function<Given(int column)>;

    ColumnFitter(QTableView *view, Giving giving);

    // The smallest type a figure of a list takes: still read at a glance on
    // a till.
    static constexpr int kSmallestFigurePoints = screenfit::kSmallestReadablePoints;

    FittedHeader *header() const { return m_header; }
    // The type of the figure columns in points; the view's own while they
    // need no smaller.
    qreal figurePoints() const;
    // That type to the view's own: 1 while the figures need no smaller. A
    // screen draws and measures what it shows of a figure column around the
    // list (a footer, a whole date) this much smaller.
    qreal figureScale() const;
    // Sizes the shown columns afresh; before the view is shown, each as it
    // was given, but whole.
    void fit();
    // Fits again whenever the view's width or its rows change; called again
    // once the view shows other rows, follows those.
    void keepFitted();
    // Fills the view's rows cell by cell, fitting once when they are all in.
    void fill(const std::function<void()> &filling);

signals:
    // The figures' type changed: what is drawn around the list follows.
    void figureScaleChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Measured;
    struct CellsRoom;
    struct Known;
    std::pair<int, int> rowsInSight() const;
    bool showsFigures(int column, const Given &giving) const;
    Measured measure(const QList<int> &columns, Known &known) const;
    // The figure columns drawn and measured `points` large; 0: in the view's
    // own type.
    void setFigurePoints(const QList<int> &figures, qreal points);

    QTableView *m_view;
    QPointer<QWidget> m_viewport;
    FittedHeader *m_header;
    Giving m_giving;
    QHash<int, QPointer<SmallerType>> m_smaller;
    qreal m_points = 0;
    bool m_fitting = false;
    QList<QMetaObject::Connection> m_followed;
};

// The least width a name column of the view keeps: about a dozen letters
// of its type, less only where its names are shorter.
int readableNameWidth(const QTableView *view);

// A plain table view of data fitted by the rule: the `names` may end with
// "…", the other columns are figures shown whole, each as wide as its widest
// figure on any row, in sight or not; `fills`, where given, takes whatever
// the others leave.
ColumnFitter *keepColumnsFitted(QTableView *view, const QList<int> &names, int fills = -1);

}  // namespace grid::ui
