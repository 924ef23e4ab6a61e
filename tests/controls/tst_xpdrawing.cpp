/*
 * Checks colour arithmetic and button painting without opening a window. paint() draws a button
 * into an image and at() reads single pixels back as Colour values. Many expected pixels are
 * computed with Shift() from the lightened face colour, so the gradient and disabled-face tests
 * rest on the table that pins Shift() down with plain numbers. The remaining tests call the rule
 * functions directly, for corner shape, access keys, openable addresses and picture sizes.
 */
#include "core/controls/xpbuttonpainter.h"
#include "core/controls/xpbuttonrules.h"
#include "core/olecolor.h"

#include <QPainter>
#include <QtTest>

using namespace olecolor;

namespace {

// The colours the screens give their XP buttons.
xpbutton::Look screenLook()
{
    xpbutton::Look look;
    look.buttonStyle = xpbutton::Xp;
    look.backColor = 16761087;  // RGB(255,192,255)
    // Red is in the lowest byte and blue in the third: 16711680 is 0xFF0000, which here means
    // blue.
    look.foreColor = 16711680;  // RGB(0,0,255)
    return look;
}

QImage paint(const xpbutton::Look &look, const xpbutton::State &state, QSize size = QSize(60, 20))
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. Without the fill, spots the painter leaves alone would
    // be random and comparing whole images would be unreliable.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    xpbutton::Paint(painter, size, look, state, QPalette());
    return image;
}

Colour at(const QImage &image, int x, int y)
{
    return FromQColor(image.pixelColor(x, y));
}

}  // namespace

class tst_xpdrawing : public QObject {
    Q_OBJECT

private slots:
    void shiftMovesBlueInProportion_data();
    void shiftMovesBlueInProportion();
    void systemColoursComeFromThePalette_data();
    void systemColoursComeFromThePalette();
    void gradientRowsRoundHalfToEven();
    void disabledXpFaceIgnoresTheFlags();
    void liftedPictureLeavesAGreyShadow();
    void maskColourBlackIsTransparent();
    void xpShapeCutsThreePixelsPerCorner();
    void accessKey_data();
    void accessKey();
    void onlyWebAndMailAddressesOpen_data();
    void onlyWebAndMailAddressesOpen();
    void pictureSizes();
};

void tst_xpdrawing::shiftMovesBlueInProportion_data()
{
    QTest::addColumn<Colour>("colour");
    QTest::addColumn<int>("amount");
    QTest::addColumn<Colour>("expected");
    // Green goes from 192 to 240, while red and blue are already at 255 and stay capped there.
    QTest::newRow("lighten, capped") << Rgb(255, 192, 255) << 48 << Rgb(255, 240, 255);
    // Red and green lose the full 24, but blue loses only 12 and ends at 88, since its step
    // depends on its own value.
    QTest::newRow("darken, blue truncates to zero") << Rgb(100, 100, 100) << -24 << Rgb(76, 76, 88);
    QTest::newRow("never below zero") << Rgb(10, 5, 0) << -40 << Rgb(0, 0, 0);
}

void tst_xpdrawing::shiftMovesBlueInProportion()
{
    QFETCH(Colour, colour);
    QFETCH(int, amount);
    QFETCH(Colour, expected);
    QCOMPARE(Shift(colour, amount), expected);
}

void tst_xpdrawing::systemColoursComeFromThePalette_data()
{
    QTest::addColumn<Colour>("stored");
    QTest::addColumn<Colour>("expected");
    QTest::newRow("plain stays") << Colour(0x123456) << Colour(0x123456);
    QTest::newRow("button face") << SysButtonFace << Rgb(10, 20, 30);
    QTest::newRow("3-D highlight") << Sys3DHighlight << Rgb(250, 251, 252);
    QTest::newRow("dark shadow") << Sys3DDarkShadow << Rgb(1, 2, 3);
    // The low bits hold 0x0F and lead to the button face colour, although the top byte is 0x01 and
    // not 0x80 as in the next row.
    QTest::newRow("number in the low 24 bits") << Colour(0x0100000F) << Rgb(10, 20, 30);
    QTest::newRow("unknown number is black") << Colour(0x80000063) << Colour(0);
}

void tst_xpdrawing::systemColoursComeFromThePalette()
{
    QFETCH(Colour, stored);
    QFETCH(Colour, expected);
    QPalette palette;
    // Each role gets its own colour, so a number mapped to the wrong role cannot pass by chance.
    palette.setColor(QPalette::Button, QColor(10, 20, 30));
    palette.setColor(QPalette::Light, QColor(250, 251, 252));
    palette.setColor(QPalette::Shadow, QColor(1, 2, 3));
    QCOMPARE(Translate(stored, palette), expected);
}

void tst_xpdrawing::gradientRowsRoundHalfToEven()
{
    // Row 10 of 20: -25 * 10 / 20 = -12.5 goes to -12, not -13.
    const QImage image = paint(screenLook(), {});
    const Colour q = Shift(Rgb(255, 192, 255), 48);
    QCOMPARE(q, Rgb(255, 240, 255));
    QCOMPARE(at(image, 30, 10), Shift(q, -12));
    // Row 5 gives -25 * 5 / 20 = -6.25, which is no tie and rounds to -6 either way; row 10 is the
    // one that tells the rounding rules apart.
    QCOMPARE(at(image, 30, 5), Shift(q, -6));
}

void tst_xpdrawing::disabledXpFaceIgnoresTheFlags()
{
    xpbutton::State state;
    state.enabled = false;
    const QImage plain = paint(screenLook(), state);
    // All flags are set at once and the whole image must stay identical, so a focus frame or hover
    // edge anywhere would show up.
    state.pressed = state.hover = state.hasFocus = true;
    QCOMPARE(paint(screenLook(), state), plain);
    const Colour q = Rgb(255, 240, 255);
    // Three pixels separate the parts of the disabled button: the face is 24 darker than q, the
    // left edge 84, and the corner pixel at (1,1), which XpShape() keeps, 72.
    QCOMPARE(at(plain, 30, 10), Shift(q, -24));
    QCOMPARE(at(plain, 0, 10), Shift(q, -84));
    QCOMPARE(at(plain, 1, 1), Shift(q, -72));
}

void tst_xpdrawing::liftedPictureLeavesAGreyShadow()
{
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    xpbutton::Look look;
    look.buttonStyle = xpbutton::FlatHover;
    // With no caption the picture is centred alone, at (40 - 8) / 2 = 16 in both directions.
    look.caption.clear();
    look.picture = red;
    look.pictureWidth = 8;
    look.pictureHeight = 8;
    xpbutton::State state;
    state.hover = true;
    // 40 x 40: the content is (4,4)-(36,36), so the picture sits at (16,16).
    const QImage image = paint(look, state, QSize(40, 40));
    // Hovering lifts the picture three pixels up and left, from 16 to 13, so it covers 13 to 20.
    // Pixel (23,23) is the last one of its resting place, 16 + 7, where only the shadow is left;
    // (12,12) lies just outside the lifted picture.
    QCOMPARE(at(image, 13, 13), Rgb(255, 0, 0));
    QCOMPARE(at(image, 20, 20), Rgb(255, 0, 0));
    QCOMPARE(at(image, 23, 23), Rgb(146, 146, 146));
    QCOMPARE(at(image, 12, 12) == Rgb(255, 0, 0), false);

    state.hover = false;
    const QImage resting = paint(look, state, QSize(40, 40));
    // Without hover the picture fills 16 to 23 again, so the corner that was grey is red.
    QCOMPARE(at(resting, 16, 16), Rgb(255, 0, 0));
    QCOMPARE(at(resting, 23, 23), Rgb(255, 0, 0));
}

void tst_xpdrawing::maskColourBlackIsTransparent()
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 0));
    // One green pixel in a black picture: it lands at (16,16) and must be drawn, while the black
    // at (20,20) must let backColor through. The look's mask colour is left at its default.
    picture.setPixelColor(0, 0, QColor(0, 200, 0));
    xpbutton::Look look;
    look.buttonStyle = xpbutton::Borderless;
    look.caption.clear();
    look.backColor = Rgb(200, 200, 200);
    look.picture = picture;
    look.pictureWidth = 8;
    look.pictureHeight = 8;
    const QImage image = paint(look, {}, QSize(40, 40));
    QCOMPARE(at(image, 16, 16), Rgb(0, 200, 0));
    QCOMPARE(at(image, 20, 20), Rgb(200, 200, 200));
}

void tst_xpdrawing::xpShapeCutsThreePixelsPerCorner()
{
    // In a 20 x 10 shape the last column is 19 and the last row 9, so (18,8) is to the bottom
    // right corner what (1,1) is to the top left: the diagonal neighbour that stays.
    const QRegion shape = xpbutton::XpShape(QSize(20, 10));
    // The message carries the pixel, because a failure reports the same source line for every
    // point in the list.
    for (const QPoint &cut : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(18, 0), QPoint(19, 1),
                              QPoint(0, 9), QPoint(0, 8), QPoint(19, 9), QPoint(19, 8)})
        QVERIFY2(!shape.contains(cut), qPrintable(QStringLiteral("%1,%2").arg(cut.x()).arg(cut.y())));
    for (const QPoint &kept : {QPoint(1, 1), QPoint(2, 0), QPoint(0, 2), QPoint(18, 8)})
        QVERIFY(shape.contains(kept));
}

void tst_xpdrawing::accessKey_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QChar>("key");
    // The key comes back in lower case, whatever the caption uses.
    QTest::newRow("leading") << QStringLiteral("&Rapor") << QChar(u'r');
    // A doubled ampersand is skipped as a pair and the search goes on behind it, so the key is c.
    QTest::newRow("after a literal ampersand") << QStringLiteral("A&&B &Cari") << QChar(u'c');
    QTest::newRow("only a literal ampersand") << QStringLiteral("A&&B") << QChar();
    QTest::newRow("ampersand alone") << QStringLiteral("&") << QChar();
    // Nothing follows the ampersand, so there is no key and the result is a null QChar.
    QTest::newRow("ampersand last") << QStringLiteral("AB&") << QChar();
    // Both characters of a pair must be passed over together; taking the second ampersand as a
    // marker would wrongly give b here.
    QTest::newRow("second pair") << QStringLiteral("A&&B&&C") << QChar();
    QTest::newRow("none") << QStringLiteral("YAZDIR") << QChar();
}

void tst_xpdrawing::accessKey()
{
    QFETCH(QString, caption);
    QFETCH(QChar, key);
    QCOMPARE(xpbutton::AccessKey(caption), key);
}

void tst_xpdrawing::onlyWebAndMailAddressesOpen_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << QStringLiteral("https://example.com/a") << true;
    QTest::newRow("http") << QStringLiteral("http://example.com") << true;
    QTest::newRow("mailto") << QStringLiteral("mailto:satis@example.com") << true;
    // The scheme is recognised in upper case too.
    QTest::newRow("MAILTO") << QStringLiteral("MAILTO:satis@example.com") << true;
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("command") << QStringLiteral("rm -rf ~") << false;
    // The drive letter and colon look like a one-letter scheme, so accepting just any scheme would
    // let this path through.
    QTest::newRow("program path") << QStringLiteral("C:\\Windows\\notepad.exe") << false;
    QTest::newRow("empty") << QString() << false;
}

void tst_xpdrawing::onlyWebAndMailAddressesOpen()
{
    QFETCH(QString, url);
    QFETCH(bool, opens);
    QCOMPARE(xpbutton::IsOpenableUrl(url), opens);
}

void tst_xpdrawing::pictureSizes()
{
    QCOMPARE(xpbutton::PictureSizeFor(0, QSize(48, 40)), std::optional<QSize>(QSize(16, 16)));
    QCOMPARE(xpbutton::PictureSizeFor(1, QSize(48, 40)), std::optional<QSize>(QSize(32, 32)));
    QCOMPARE(xpbutton::PictureSizeFor(2, QSize(48, 40)), std::optional<QSize>(QSize(48, 40)));
    // A default QSize is invalid, so choice 2 has no picture size to use and falls back to 32 x
    // 32.
    QCOMPARE(xpbutton::PictureSizeFor(2, QSize()), std::optional<QSize>(QSize(32, 32)));
    // An unknown choice gives no size at all, which callers must tell apart from a fallback size.
    QCOMPARE(xpbutton::PictureSizeFor(5, QSize(48, 40)), std::nullopt);
}

QTEST_MAIN(tst_xpdrawing)
#include "tst_xpdrawing.moc"
