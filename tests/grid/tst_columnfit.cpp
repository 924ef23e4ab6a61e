#include "core/grid/columnfit.h"

#include <QtTest>

#include <numeric>

using grid::ColumnRoom;

Q_DECLARE_METATYPE(QList<ColumnRoom>)

namespace {

ColumnRoom figure(int chosen, int least)
{
    return {.chosen = chosen, .least = least, .wanted = least};
}

ColumnRoom name(int chosen, int least, int wanted)
{
    return {.chosen = chosen, .least = least, .wanted = wanted, .name = true};
}

ColumnRoom filling(int chosen, int least)
{
    return {.chosen = chosen, .least = least, .wanted = least, .name = true, .fills = true};
}

ColumnRoom wrapping(ColumnRoom column, int leastWrapped)
{
    column.leastWrapped = leastWrapped;
    return column;
}

ColumnRoom readable(ColumnRoom column, int share)
{
    column.readable = share;
    return column;
}

}  // namespace

// How a list's columns share its view: figures whole, names narrower where
// the figures need the room but never below a readable share, never a list
// wider than its view while it can be helped.
class tst_columnfit : public QObject {
    Q_OBJECT

private slots:
    void sharesTheView_data()
    {
        QTest::addColumn<QList<ColumnRoom>>("columns");
        QTest::addColumn<int>("room");
        QTest::addColumn<QList<int>>("widths");

        // Code, name, price: the short name keeps its width.
        QTest::newRow("room to spare, a short name")
            << QList<ColumnRoom>{figure(120, 110), name(200, 80, 150), figure(90, 70)} << 600
            << QList<int>{120, 200, 90};
        QTest::newRow("room to spare, a longer name widens to its text")
            << QList<ColumnRoom>{figure(120, 110), name(200, 80, 300), figure(90, 70)} << 600
            << QList<int>{120, 300, 90};
        // A name of 50 letters: as wide as the view leaves it, the price in view.
        QTest::newRow("a long name ends inside the view")
            << QList<ColumnRoom>{figure(120, 110), name(200, 80, 900), figure(90, 70)} << 600
            << QList<int>{120, 390, 90};
        // Figures of 12 digits need more than they were given: the name gives
        // up its room down to its caption.
        QTest::newRow("wide figures narrow the name")
            << QList<ColumnRoom>{figure(120, 110), name(200, 80, 900), figure(90, 300)} << 600
            << QList<int>{120, 180, 300};
        QTest::newRow("down to its caption")
            << QList<ColumnRoom>{figure(120, 110), name(200, 80, 900), figure(90, 400)} << 600
            << QList<int>{120, 80, 400};
        // Then the figures give up the room they were given beyond their
        // need.
        QTest::newRow("figures down to their need")
            << QList<ColumnRoom>{figure(120, 110), name(200, 80, 900), figure(90, 410)} << 600
            << QList<int>{110, 80, 410};
        // The captions alone are wider than the view: they go on two lines,
        // the names' first, and every figure stays in view.
        QTest::newRow("the names' captions on two lines")
            << QList<ColumnRoom>{figure(120, 110), wrapping(name(200, 80, 900), 50), figure(90, 440)} << 600
            << QList<int>{110, 50, 440};
        QTest::newRow("room left goes to the names")
            << QList<ColumnRoom>{figure(120, 110), wrapping(name(200, 80, 900), 50), figure(90, 430)} << 600
            << QList<int>{110, 60, 430};
        QTest::newRow("the figures' captions too")
            << QList<ColumnRoom>{wrapping(figure(120, 110), 70), wrapping(name(200, 80, 900), 50), figure(90, 460)}
            << 600 << QList<int>{70, 70, 460};
        // Even that does not fit: the list scrolls, every column at its
        // least, so that what figures can show stay in view.
        QTest::newRow("too wide for any view")
            << QList<ColumnRoom>{figure(120, 110), name(200, 80, 900), figure(90, 500)} << 600
            << QList<int>{110, 80, 500};
        QTest::newRow("too wide for any view, captions on two lines")
            << QList<ColumnRoom>{wrapping(figure(120, 110), 70), wrapping(name(200, 80, 120), 50), figure(90, 500)}
            << 600 << QList<int>{70, 50, 500};
        // A name keeps its readable share however wide the figures: the list
        // scrolls first, the figures at its end going out of view.
        QTest::newRow("a name keeps a readable share")
            << QList<ColumnRoom>{figure(120, 110), readable(name(200, 80, 900), 130), figure(90, 400)} << 600
            << QList<int>{110, 130, 400};
        QTest::newRow("a readable share before the captions wrap, then the list scrolls")
            << QList<ColumnRoom>{wrapping(figure(120, 110), 70), readable(wrapping(name(200, 80, 900), 50), 130),
                                 figure(90, 460)}
            << 600 << QList<int>{70, 130, 460};
        QTest::newRow("every name its share, the rest out of view")
            << QList<ColumnRoom>{readable(name(100, 40, 900), 130), readable(name(100, 40, 900), 130),
                                 figure(100, 100), readable(name(100, 40, 900), 130), figure(100, 100)}
            << 400 << QList<int>{130, 130, 100, 130, 100};
        // A readable share larger than the width chosen widens the name.
        QTest::newRow("a readable share wider than chosen")
            << QList<ColumnRoom>{figure(120, 110), readable(name(60, 40, 900), 130), figure(90, 70)} << 600
            << QList<int>{120, 390, 90};
        // Two names share the room left, the shorter whole.
        QTest::newRow("two names share the room")
            << QList<ColumnRoom>{name(100, 60, 140), figure(100, 100), name(100, 60, 900)} << 600
            << QList<int>{140, 100, 360};
        QTest::newRow("two long names share it alike")
            << QList<ColumnRoom>{name(100, 60, 900), figure(100, 100), name(100, 60, 900)} << 600
            << QList<int>{250, 100, 250};
        // The filling name takes whatever the others leave, however short.
        QTest::newRow("the filling name takes the rest")
            << QList<ColumnRoom>{figure(120, 110), filling(150, 80), figure(90, 70)} << 600
            << QList<int>{120, 390, 90};
        QTest::newRow("the filling name gives way to wide figures")
            << QList<ColumnRoom>{figure(120, 110), filling(150, 80), figure(90, 350)} << 600
            << QList<int>{120, 130, 350};
    }

    void sharesTheView()
    {
        QFETCH(QList<ColumnRoom>, columns);
        QFETCH(int, room);
        QFETCH(QList<int>, widths);
        const QList<int> fitted = grid::fittedWidths(columns, room);
        QCOMPARE(fitted, widths);
        // Every figure and caption whole, on two lines where it wraps; every
        // name its readable share.
        for (int column = 0; column < columns.size(); ++column) {
            const ColumnRoom &each = columns.at(column);
            QVERIFY(fitted.at(column) >= (each.leastWrapped > 0 ? each.leastWrapped : each.least));
            QVERIFY(fitted.at(column) >= each.readable);
        }
    }
};

QTEST_APPLESS_MAIN(tst_columnfit)
#include "tst_columnfit.moc"
