#pragma once

#include "checkout/checkoutfixture.h"
#include "core/signin.h"
#include "support/everyscreen.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

class QAbstractButton;
class QWidget;

// What the programs that fit a family of screens to the display share: the
// shop of the longest data and the ordinary shop beside it, each filled once
// per program, and the checks run over every screen of the family: each
// window fits and holds its keys and plain controls against the ordinary
// shop, closes with Escape, and lets Escape close only an open drop-down.
// CTest runs each program once on each display size the screens must fit.
class ScreenFitFixture : public QObject, protected checkoutfixture::SalesFixture {
    Q_OBJECT
public:
    explicit ScreenFitFixture(const QList<everyscreen::Screen> &family);

protected:
    // The display the program runs on.
    static QSize displaySize();
    // Where each shown key of the window lies on the display.
    static QHash<const QAbstractButton *, QRect> keyPlaces(const QWidget *window);
    // The keys still shown that left their place or the window, by name and
    // caption. A key that a line's frame stands in for is not shown; where
    // it stood is the frame's.
    static QStringList movedKeys(const QHash<const QAbstractButton *, QRect> &before, const QWidget *window);

    // The shop of that folder open and its user signed in, in place of the
    // one open now.
    bool openShop(const QString &shop, const signin::User &user);
    QString longestShop() const { return m_shop.path(); }
    QString ordinaryShop() const { return m_ordinaryShop.path(); }

    // A window that opened over the shop of the longest data fits: `checked`
    // (the window, or a part of it that is the test's affair) within the
    // display, nothing cut; its picture saved under `picture`.
    void verifyFits(QWidget *window, QWidget *checked, const QString &picture);

    // Drops what the program keeps open over the shop, before the shop
    // closes.
    virtual void releaseWindows() {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // No window larger than the display or past its edge, no control past
    // its window's edge, no caption, number, grid header or cell cut; no
    // control drawn by a style sheet of its own; on the ordinary shop the
    // same window of the same size, every key where it stood, no plain
    // control showing data.
    void everyScreenFits_data();
    void everyScreenFits();

    // Every window as it shows nothing found (a shop with no records) fits;
    // every one that shows a list fits with each list of 500 rows of the
    // longest data too: the same size, every key where it stood on the
    // shop with nothing, no figure cut, every name showing its start.
    void everyListFitsEmptyAndFull_data();
    void everyListFitsEmptyAndFull();

    // Escape closes every window but the sales screen and the sign-in,
    // whichever control has the focus when the window opens: what is open
    // over it first.
    void everyScreenClosesWithEscape_data();
    void everyScreenClosesWithEscape();

    // Escape with a drop-down open closes the drop-down, not its window:
    // every choice list and calendar of every screen, opened one after the
    // other.
    void escapeClosesAnOpenDropDownOnly_data();
    void escapeClosesAnOpenDropDownOnly();

private:
    void addScreenRows();
    // Every key of the window that shows a part of it in place pressed in
    // turn, and pressed again: what does not fit while the part shows, the
    // window grown or a key moved. Empty when each holds.
    static QStringList partsShownInPlace(QWidget *window, const QSize &size);
    // The screen opened as it opens, then what the user does in it (its
    // state): the window grown or a key moved by that; empty when none.
    static QStringList keysMovedByState(const everyscreen::Screen &screen);

    const QList<everyscreen::Screen> m_family;
    QTemporaryDir m_shop;
    QTemporaryDir m_ordinaryShop;
    QTemporaryDir m_emptyShop;
    QTemporaryDir m_fullShop;
};
