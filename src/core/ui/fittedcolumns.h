#pragma once

#include <QHeaderView>
#include <QSet>

#include <functional>

class QTableView;

namespace grid::ui {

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

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;

private:
    QString caption(int column) const;
    QSize captionSize(int column, const QString &text) const;

    QSet<int> m_wrapped;
};

// Shares a table view's width among its columns by the one rule of
// grid::fittedWidths, measured from what the view shows: each caption, on
// two lines where the room is short, and the cells of the rows in sight;
// every figure whole and in view, a long name ending with "…". The view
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

    FittedHeader *header() const { return m_header; }
    // Sizes the shown columns afresh; before the view is shown, each as it
    // was given, but whole.
    void fit();
    // Fits again whenever the view's width or its rows change.
    void keepFitted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView *m_view;
    FittedHeader *m_header;
    Giving m_giving;
    bool m_fitting = false;
};

// A plain table view of data fitted by the rule: the `names` may end with
// "…", the other columns are figures shown whole; `fills`, where given,
// takes whatever the others leave.
ColumnFitter *keepColumnsFitted(QTableView *view, const QList<int> &names, int fills = -1);

}  // namespace grid::ui
