/*
 * Checks the drawing and state rules of the candy button by painting into memory images and
 * comparing pixels, and by calling the colour, shape and placement functions directly. The drawing
 * tests fill in a Look, pass it through paint or paintRounded to Paint, and read the result back
 * with at or paintedArea. The colour, radius, gloss and placement tests compare computed values
 * with worked numbers and need no image. The interaction test replays named input steps on one
 * Interaction and compares the state number after each step. Tests with several cases take them
 * from a table filled by the matching _data slot.
 */
#include "core/glossy/candycolours.h"
#include "core/glossy/candyinteraction.h"
#include "core/glossy/candypainter.h"
#include "core/glossy/candyshape.h"

#include <QPainter>
#include <QtTest>

using namespace candy;

namespace {

Colour rgb(int red, int green, int blue)
{
    return olecolor::Rgb(red, green, blue);
}

// Renders one button into an image of exactly its own size, so that pixel coordinates in the tests
// are button coordinates.
QImage paint(const Look &look, int state, QSize size, const Surroundings &around)
{
    QImage image(size, QImage::Format_ARGB32);
    // A QImage built from a size holds undefined pixels. Clearing it to alpha 0 lets a test tell
    // untouched pixels from painted ones, which paintedArea and the alpha check in
    // lightAndFlatStyles depend on.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Paint(painter, size, look, state, around, QPalette());
    return image;
}

// A rounded style painted the way the button paints it, with its radius.
QImage paintRounded(const Look &look, int state, QSize size)
{
    // Styles without a rounded shape have no radius, and value_or turns that into 0. The invalid
    // QColor means that no back colour is given.
    return paint(look, state, size, {ShapeRadius(look.style, size).value_or(0), QColor()});
}

Colour at(const QImage &image, int x, int y)
{
    return olecolor::FromQColor(image.pixelColor(x, y));
}

// Bounding box of the pixels that were painted at all.
QRect paintedArea(const QImage &image)
{
    // A default QRect is null, and uniting it with a pixel yields just that pixel, so the first
    // hit starts the box. If nothing was painted the result stays null and isEmpty() is true.
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                area |= QRect(x, y, 1, 1);
    return area;
}

}  // namespace

// QtTest runs the private slots in the order of declaration and calls a slot with the suffix _data
// first to fill the table for its partner. The class has no fields, so each test builds its own
// objects and no state passes between them.
class tst_candyrules : public QObject {
    Q_OBJECT

private slots:
    void schemesLoadPresetsAndHandColoursLeaveThem();
    void blendClampsAndWritesThePercentageBack_data();
    void blendClampsAndWritesThePercentageBack();
    void mixRoundsHalfToEven();
    void cornerRadiusByStyle_data();
    void cornerRadiusByStyle();
    void roundShapeCutsTheCorners();
    void style3GlossAndGlow_data();
    void style3GlossAndGlow();
    void placementOfPictureAndCaption();
    void statesFollowTheInput_data();
    void statesFollowTheInput();
    void borderBrightness_data();
    void borderBrightness();
    void glossyFaceIsLitAtTheTopAndGlowsInTheMiddle();
    void disabledGlossyLooksTheSameInEveryState();
    void lightAndFlatStyles();
    void pressedCaptionMovesOnePixel();
    void iconHighLiteIsASilhouette();
};

void tst_candyrules::schemesLoadPresetsAndHandColoursLeaveThem()
{
    Colours colours;
    // The steps share one Colours object on purpose, because each check depends on what the step
    // before left behind.
    ChooseScheme(colours, 3);
    QCOMPARE(colours, (Colours{rgb(0, 0, 128), rgb(0, 0, 160), rgb(0, 0, 240), rgb(0, 0, 255), 3}));
    SetColour(colours, &Colours::bright, rgb(1, 2, 3));
    // Setting one colour by hand drops the scheme number to 0, since the set no longer matches a
    // preset.
    QCOMPARE(colours.scheme, 0);
    QCOMPARE(colours.bright, rgb(1, 2, 3));

    ChooseScheme(colours, 1);
    // The decimal values carry red in the lowest byte: 16772528 is 0xFFEDB0, so its red is 0xB0 =
    // 176.
    QCOMPARE(colours, (Colours{13657888, 15309136, 10512144, 16772528, 1}));
    ChooseScheme(colours, 6);
    QCOMPARE(colours, (Colours{rgb(128, 128, 0), rgb(160, 160, 0), rgb(192, 192, 0),
                               rgb(255, 255, 0), 6}));

    // Numbers without a preset are only stored.
    ChooseScheme(colours, 9);
    // The four colours are still those of scheme 6 and only the number has changed to 9. The check
    // works only because scheme 6 was chosen directly before.
    QCOMPARE(colours, (Colours{rgb(128, 128, 0), rgb(160, 160, 0), rgb(192, 192, 0),
                               rgb(255, 255, 0), 9}));

    // The limits are -100 and 100, and a value between them passes unchanged.
    QCOMPARE(ClampBorderBrightness(250), 100);
    QCOMPARE(ClampBorderBrightness(-250), -100);
    QCOMPARE(ClampBorderBrightness(-40), -40);
}

void tst_candyrules::blendClampsAndWritesThePercentageBack_data()
{
    QTest::addColumn<Colour>("first");
    QTest::addColumn<Colour>("second");
    QTest::addColumn<int>("percentage");
    QTest::addColumn<Colour>("expected");
    QTest::addColumn<int>("writtenBack");
    // The last column holds the percentage after the call: 150 has to come back as 100, and -5 in
    // the next row as 0.
    QTest::newRow("above 100 gives the second") << rgb(10, 20, 30) << rgb(200, 100, 0) << 150
                                                << rgb(200, 100, 0) << 100;
    QTest::newRow("below 0 gives the first") << rgb(10, 20, 30) << rgb(200, 100, 0) << -5
                                             << rgb(10, 20, 30) << 0;
    // 10 + 6270 / 100, 20 + 2640 / 100, 30 - 990 / 100: each quotient truncated
    QTest::newRow("truncates towards zero") << rgb(10, 20, 30) << rgb(200, 100, 0) << 33
                                            << rgb(72, 46, 21) << 33;
    // The high bit marks a system colour index instead of a plain colour. The test palette
    // supplies (100, 120, 140) for it, and halfway to black that is (50, 60, 70).
    QTest::newRow("system colour translated first")
        << Colour(0x8000000F) << rgb(0, 0, 0) << 50 << rgb(50, 60, 70) << 50;
}

void tst_candyrules::blendClampsAndWritesThePercentageBack()
{
    QFETCH(Colour, first);
    QFETCH(Colour, second);
    QFETCH(int, percentage);
    QFETCH(Colour, expected);
    QFETCH(int, writtenBack);
    QPalette palette;
    // The button colour is set explicitly so that the system colour row doesn't depend on the
    // desktop's own palette.
    palette.setColor(QPalette::Active, QPalette::Button, QColor(100, 120, 140));
    QCOMPARE(BlendColors(first, second, percentage, palette), expected);
    // BlendColors changes the variable passed as percentage, so this check has to follow the call.
    QCOMPARE(percentage, writtenBack);
}

void tst_candyrules::mixRoundsHalfToEven()
{
    // The exact channels are 0.5, 1.5 and 2.5. Rounding to the even neighbour gives 0, 2 and 2,
    // where rounding halves up would give 1, 2 and 3.
    QCOMPARE(Mix(rgb(0, 0, 0), rgb(1, 3, 5), 0.5), rgb(0, 2, 2));
    // Beyond the end: the last bottom row of the pressed light face.
    QCOMPARE(Mix(rgb(226, 226, 218), rgb(242, 241, 238), 4.0 / 3), rgb(247, 246, 245));
}

void tst_candyrules::cornerRadiusByStyle_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("radius");
    QTest::newRow("7: keypad key") << 7 << QSize(128, 100) << 26;
    QTest::newRow("7: narrow") << 7 << QSize(40, 100) << 10;
    QTest::newRow("3: always 12") << 3 << QSize(80, 40) << 12;
    // 40 / 2 + 1 = 21. The width of 200 leaves plenty of room, so no limit applies here.
    QTest::newRow("2: half the height plus one") << 2 << QSize(200, 40) << 21;
    QTest::newRow("4: at most half the width") << 4 << QSize(30, 60) << 15;
    QTest::newRow("5: too narrow still 1") << 5 << QSize(1, 60) << 1;
    QTest::newRow("6: a third") << 6 << QSize(200, 60) << 20;
    // 2 / 3 truncates to 0, and the radius is raised to 1.
    QTest::newRow("6: flat still 1") << 6 << QSize(200, 2) << 1;
}

void tst_candyrules::cornerRadiusByStyle()
{
    QFETCH(int, style);
    QFETCH(QSize, size);
    QFETCH(int, radius);
    // Comparing with a filled optional also fails when the style reports no radius at all.
    QCOMPARE(ShapeRadius(style, size), std::optional<int>(radius));
}

void tst_candyrules::roundShapeCutsTheCorners()
{
    QVERIFY(!ShapeRadius(StyleLight, QSize(100, 40)));
    QVERIFY(!ShapeRadius(StyleFlat, QSize(100, 40)));

    // The corner arcs are centred 26 pixels in from the edges. From (26, 26), the point (5, 5) is
    // 21 x 1.414 = 29.7 away and falls outside, while (9, 9) is 17 x 1.414 = 24.0 away and falls
    // inside.
    const QRegion shape = RoundShape(QSize(128, 100), 26);
    QVERIFY(!shape.contains(QPoint(0, 0)));
    QVERIFY(!shape.contains(QPoint(5, 5)));      // outside the radius-26 circle
    QVERIFY(!shape.contains(QPoint(122, 94)));
    QVERIFY(shape.contains(QPoint(26, 1)));      // where the top edge starts
    QVERIFY(shape.contains(QPoint(9, 9)));
    QVERIFY(shape.contains(QPoint(64, 50)));
    QVERIFY(shape.contains(QPoint(127, 50)));
    // The first row and column are never part of the button.
    QVERIFY(!shape.contains(QPoint(0, 50)));
    QVERIFY(!shape.contains(QPoint(64, 0)));

    // Corners that overlap cut in a fixed order: a low button is lopsided.
    QVERIFY(InsideRoundRect(0, 0, 100, 20, 12, 7, 18));
    // Two corners of 12 need 24 pixels but the rectangle is only 20 high, so they overlap. The
    // point (7, 1) is 5 across and 11 up from (12, 12), a distance of 12.08 and just outside the
    // radius.
    QVERIFY(!InsideRoundRect(0, 0, 100, 20, 12, 7, 1));
}

void tst_candyrules::style3GlossAndGlow_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("glowHeight");
    QTest::newRow("40 high: 700 / 40 = 17") << 40 << 80;
    QTest::newRow("30 high: 700 / 30 = 23") << 30 << 77;
}

void tst_candyrules::style3GlossAndGlow()
{
    QFETCH(int, height);
    QFETCH(int, glowHeight);
    const std::optional<Gloss> gloss = GlossFor(3, 12, QSize(100, height));
    // QVERIFY leaves the test on failure, so the dereferences below never touch an empty optional.
    QVERIFY(gloss);
    // The QRect only bundles the four edges into one comparison. The right edge of 124 lies beyond
    // the 100 pixel width, so the right-hand corners of the gloss fall outside the button.
    QCOMPARE(QRect(QPoint(gloss->left, gloss->top), QPoint(gloss->right, gloss->bottom)),
             QRect(QPoint(4, 0), QPoint(124, 12)));
    QCOMPARE(gloss->corner, 10);
    QCOMPARE(gloss->glowHeight, glowHeight);
    QCOMPARE(gloss->glowCentre, QPoint(50, height));
    QVERIFY(!GlossFor(StylePearl, 12, QSize(100, height)));
}

void tst_candyrules::placementOfPictureAndCaption()
{
    const QSize button(100, 60);
    const QSize picture(16, 16);
    const QSize caption(40, 14);
    // Above: the pair is centred, the caption under the picture.
    Placement p = Place(0, button, picture, caption, 0);
    // Picture and caption are 16 + 14 = 30 high together, which leaves 15 above them. The picture
    // sits one pixel further right and down than its centred place, (42, 15), and the caption
    // starts at 15 + 16 = 31.
    QCOMPARE(p.picture, QPoint(43, 16));
    QCOMPARE(p.caption, QPoint(30, 31));
    p = Place(1, button, picture, caption, 0);
    // With the caption first, the picture follows at 15 + 14 + 1 = 30, and here its x stays at the
    // centred 42.
    QCOMPARE(p.picture, QPoint(42, 30));
    QCOMPARE(p.caption, QPoint(30, 15));
    // Beside: 8 pixels from the edge while no shape was built, else R.
    QCOMPARE(Place(2, button, picture, caption, 0).picture, QPoint(8, 23));
    QCOMPARE(Place(2, button, picture, caption, 15).picture, QPoint(15, 23));
    // Measured from the right edge: 100 - 16 - 8 = 76. The caption stays centred in the button at
    // (30, 23) even when the radius is 15.
    QCOMPARE(Place(3, button, picture, caption, 0).picture, QPoint(76, 23));
    QCOMPARE(Place(3, button, picture, caption, 15).caption, QPoint(30, 23));
    // An unknown layout number leaves the caption at the origin.
    QCOMPARE(Place(7, button, picture, caption, 15).caption, QPoint(0, 0));
}

void tst_candyrules::statesFollowTheInput_data()
{
    // Steps: enter (hover move inside), heldEnter (hover move with the left
    // button held), edge (hover move on the first column), press, release,
    // dragOut (left-button move outside), leave, focusIn, focusOut, check,
    // uncheck. The expected state follows each step.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("states");
    // The numbers are 0 for normal, 1 for pressed, 2 for focused, 3 for hover and 4 for checked.
    // Pressing also takes the focus, which is why leaving ends in 2 and not in 0.
    QTest::newRow("touch") << QStringList{"enter", "press", "release", "leave"}
                           << QList<int>{3, 1, 3, 2};
    QTest::newRow("dragged out") << QStringList{"enter", "press", "dragOut", "release", "leave"}
                                 << QList<int>{3, 1, 0, 2, 2};
    QTest::newRow("entered with the button held")
        << QStringList{"heldEnter", "leave"} << QList<int>{0, 0};
    QTest::newRow("edge is not inside") << QStringList{"edge", "enter"} << QList<int>{0, 3};
    QTest::newRow("focus under the pointer keeps hover")
        << QStringList{"enter", "focusIn", "leave", "focusOut"} << QList<int>{3, 3, 2, 0};
    // The second enter happens while the button is checked and shows no change, yet it's
    // remembered: unchecking then gives 3 instead of 0.
    QTest::newRow("checked wins") << QStringList{"check", "enter", "press", "release", "leave",
                                                 "focusOut", "enter", "uncheck"}
                                  << QList<int>{4, 4, 4, 4, 4, 4, 4, 3};
    QTest::newRow("unchecked outside") << QStringList{"check", "uncheck"} << QList<int>{4, 0};
}

void tst_candyrules::statesFollowTheInput()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, states);
    const QSize size(80, 40);
    // One Interaction lives through the whole row, so every step builds on the earlier ones.
    Interaction in;
    bool checked = false;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const QString &step = steps[i];
        if (step == "enter")
            in.hoverMove(false, QPointF(10, 10), size);
        else if (step == "heldEnter")
            in.hoverMove(true, QPointF(10, 10), size);
        else if (step == "edge")
            in.hoverMove(false, QPointF(0, 10), size);
        else if (step == "press")
            in.press();
        else if (step == "release")
            in.release(checked);
        else if (step == "dragOut")
            in.move(true, QPointF(-3, 10), size);
        else if (step == "leave")
            in.leave(checked);
        else if (step == "focusIn")
            in.focusIn(checked);
        else if (step == "focusOut")
            in.focusOut(checked);
        else if (step == "check" || step == "uncheck")
            in.checkedChanged(checked = step == "check");
        // Both lists are read with the same index, so a row needs one expected state for each
        // step. The message names the step that failed.
        QVERIFY2(in.state(checked) == states[i], qPrintable(QStringLiteral("after ") + step));
    }
}

void tst_candyrules::borderBrightness_data()
{
    QTest::addColumn<int>("brightness");
    QTest::addColumn<Colour>("border");
    // Negative values darken towards black, 100 x 60 / 100 = 60. Positive values lighten towards
    // white, 100 + 155 x 40 / 100 = 162.
    QTest::newRow("darker") << -40 << rgb(60, 60, 60);
    QTest::newRow("lighter") << 40 << rgb(162, 162, 162);
    QTest::newRow("as the face") << 0 << rgb(100, 100, 100);
}

void tst_candyrules::borderBrightness()
{
    QFETCH(int, brightness);
    QFETCH(Colour, border);
    Look look;
    look.style = 7;
    look.colours.up = rgb(100, 100, 100);
    look.borderBrightness = brightness;
    const QImage image = paintRounded(look, StateNormal, QSize(128, 100));
    // Column 1 lies outside the inner shape: border on both sides.
    QCOMPARE(at(image, 1, 60), border);
    QCOMPARE(at(image, 127, 60), border);
}

void tst_candyrules::glossyFaceIsLitAtTheTopAndGlowsInTheMiddle()
{
    Look look;
    look.style = 7;
    ChooseScheme(look.colours, 1);
    const QSize size(128, 100);
    const QImage image = paintRounded(look, StateNormal, size);
    const auto red = [&](int x, int y) { return olecolor::Split(at(image, x, y)).red; };
    // Row 2 of the gloss band is blend(white, face, 2 x 50 / 26) = 3 %.
    QCOMPARE(at(image, 64, 2), Blend(White, look.colours.up, 3));
    // The glow brightens from the face towards ColorBright (red 176) in the middle.
    QVERIFY(red(64, 50) > red(64, 90));
    QVERIFY(red(64, 50) > 160);
    // Pressed and hover faces take their own colours.
    const QImage hover = paintRounded(look, StateHover, size);
    // Row 97 is far below the gloss band, so the difference comes from the lower part of the face
    // and not from the highlight at the top.
    QVERIFY(at(hover, 64, 97) != at(image, 64, 97));
}

void tst_candyrules::disabledGlossyLooksTheSameInEveryState()
{
    Look look;
    look.style = 3;
    look.enabled = false;
    const QSize size(100, 40);
    const QImage normal = paintRounded(look, StateNormal, size);
    QCOMPARE(at(normal, 1, 20), DisabledFace);
    for (int state : {StatePressed, StateFocused, StateHover, StateChecked})
        QCOMPARE(paintRounded(look, state, size), normal);
    // The pearl style keeps its state colours.
    look.style = StylePearl;
    // The Look is still disabled here, so only the change of style can make the two states differ.
    QVERIFY(paintRounded(look, StateNormal, size) != paintRounded(look, StateHover, size));
}

void tst_candyrules::lightAndFlatStyles()
{
    const QSize size(80, 30);
    const Surroundings around{0, QColor(10, 20, 30)};
    // The style is left at its default, which is the light one, until StyleFlat is set below.
    Look look;
    look.enabled = false;
    // The light style shows its orange hover rim also when disabled.
    QCOMPARE(at(paint(look, StateHover, size, around), 5, 1), rgb(255, 240, 202));
    QCOMPARE(at(paint(look, StateFocused, size, around), 5, 1), rgb(206, 231, 255));
    QCOMPARE(at(paint(look, StateNormal, size, around), 0, 0), rgb(10, 20, 30));
    QCOMPARE(at(paint(look, StateNormal, size, around), 40, 0), rgb(0, 60, 116));

    look.style = StyleFlat;
    // The flat style shows the back colour through its middle when normal or focused. Only the
    // checked state of the three tried here fills it.
    QCOMPARE(at(paint(look, StateNormal, size, around), 40, 15), rgb(10, 20, 30));
    QCOMPARE(at(paint(look, StateFocused, size, around), 40, 15), rgb(10, 20, 30));
    const QImage checked = paint(look, StateChecked, size, around);
    QCOMPARE(at(checked, 40, 15), White);
    QCOMPARE(at(checked, 40, 0), rgb(122, 152, 175));
    // A screen without a back colour leaves the corners unpainted.
    QCOMPARE(qAlpha(paint(look, StateChecked, size, Surroundings{}).pixel(0, 0)), 0);
}

void tst_candyrules::pressedCaptionMovesOnePixel()
{
    Look look;
    look.style = 9;  // no face: only the caption is painted
    look.caption = QStringLiteral("SİL");
    const QSize size(80, 30);
    const QRect normal = paintedArea(paint(look, StateNormal, size, {}));
    // Reports a caption that painted nothing as such, before the comparison of positions could
    // fail in a less obvious way.
    QVERIFY(!normal.isEmpty());
    QCOMPARE(paintedArea(paint(look, StatePressed, size, {})), normal.translated(1, 1));
}

void tst_candyrules::iconHighLiteIsASilhouette()
{
    Look look;
    look.style = 9;
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(QColor(200, 0, 0));
    look.picture = picture;
    look.iconHighLite = true;
    const QSize size(40, 20);
    // The picture sits at (17, 7) above an empty caption.
    QCOMPARE(at(paint(look, StateNormal, size, {}), 20, 10), rgb(200, 0, 0));
    QCOMPARE(at(paint(look, StateHover, size, {}), 20, 10), DefaultHighLiteColour);
    look.iconHighLite = false;
    QCOMPARE(at(paint(look, StateHover, size, {}), 20, 10), rgb(200, 0, 0));
}

// Drawing text needs a GUI application object for its fonts, which this macro creates before
// running the tests.
QTEST_MAIN(tst_candyrules)
#include "tst_candyrules.moc"
