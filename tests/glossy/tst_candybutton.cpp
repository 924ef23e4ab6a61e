/*
 * Drives a CandyButton with simulated touches, keys and property changes, and checks the signals
 * it sends, the drawing state it reports and the pixels it paints. init() builds a fresh window
 * for every test, makeButton() puts a button of known size and place into it, and cleanup()
 * deletes the window together with its buttons. The interaction tests move a simulated pointer
 * with hover() and leave(), whose points fit that placing. The painting tests grab buttons as
 * images and compare them, using showState() where a state is needed without a pointer. One test
 * lays styles, colour schemes and states out on a sheet and saves it as a screenshot.
 */
#include "core/glossy/candybutton.h"
#include "support/screensupport.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

// A small picture for the buttons that show one.
QImage basketPicture()
{
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size starts with undefined pixels, so it must be cleared before
    // painting. Without this the corners around the basket would hold random data, and two calls
    // would not give equal pictures.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 2));
    painter.setBrush(QColor(255, 200, 40));
    painter.drawRoundedRect(QRectF(3, 9, 18, 12), 3, 3);
    // Angles are in sixteenths of a degree, counter-clockwise from three o'clock, so 0 to 180 * 16
    // is the upper half of the ellipse: the handle.
    painter.drawArc(QRectF(7, 2, 10, 14), 0, 180 * 16);
    return image;
}

// Puts a button into a drawing state without a real pointer or focus.
void showState(CandyButton *button, int state)
{
    // The middle lies inside the button whatever its size, for example (64, 50) for 128×100, so
    // the events below count as being over it.
    const QPointF middle(button->width() / 2.0, button->height() / 2.0);
    switch (state) {
    case candy::StateHover: {
        QHoverEvent move(QEvent::HoverMove, middle, button->mapToGlobal(middle), QPointF(-1, -1));
        // sendEvent() delivers at once and does not take ownership, so the event may live on the
        // stack and the new state is in place when showState() returns.
        QCoreApplication::sendEvent(button, &move);
        break;
    }
    case candy::StatePressed: {
        // No release follows, so the button is still pressed when the caller grabs or saves it.
        QMouseEvent press(QEvent::MouseButtonPress, middle, button->mapToGlobal(middle),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &press);
        break;
    }
    case candy::StateFocused: {
        // The event is sent without moving the real focus, which only one widget can have at a
        // time. That is how several buttons on the sheet can look focused together.
        QFocusEvent focus(QEvent::FocusIn);
        QCoreApplication::sendEvent(button, &focus);
        break;
    }
    case candy::StateChecked:
        // Checked is a property and not the result of an event, so it is set directly.
        button->setChecked(true);
        break;
    default:
        break;
    }
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, with init() before and cleanup()
// after each test and each data row. A slot ending in _data is not a test: it fills the table for
// the test of the same name.
class tst_candybutton : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void touchGivesOneClick();
    void disabledIgnoresPressesButStillHovers();
    void enterKeyPressesWithoutClick();
    void pressDraggedOutGivesNoClick();
    void enteringWithTheButtonHeldStartsNoHover();
    void checkedHoldsItsLookAndClicksKeepIt();
    void quickDoubleTapIsTwoClicks();
    void keypadReadsThePressedCaption();
    void propertiesRepaintAndKeepTheirRules();
    void styleBuildsTheShape();
    void sheetOfStylesSchemesAndStates();
    void keptFaceFollowsEveryChange_data();
    void keptFaceFollowsEveryChange();
    void captionStaysWithinItsKey();
    void aLineStandsWhereItStandsWhateverTheOthers();

private:
    CandyButton *makeButton(const QString &caption = QStringLiteral("KAYDET"));
    void hover(CandyButton *button);
    void leave();

    // Owns the buttons made by makeButton() as their parent. It lives for one test or data row
    // only, so no button pointer may be kept beyond that.
    QWidget *m_window = nullptr;
};

void tst_candybutton::init()
{
    m_window = new QWidget;
    m_window->resize(400, 200);
    // Takes the first focus, so buttons start without it.
    new QLineEdit(m_window);
}

void tst_candybutton::cleanup()
{
    // Deleting the window also deletes its child buttons and line edit, so the tests never delete
    // a button themselves. cleanup() also runs after a failed check.
    delete m_window;
    m_window = nullptr;
}

CandyButton *tst_candybutton::makeButton(const QString &caption)
{
    auto *button = new CandyButton(caption, m_window);
    // The pointer tests rely on this rectangle. It covers x 100 to 227 and y 50 to 149 of the
    // 400×200 window, so hover()'s (60, 50) falls inside and leave()'s window point (10, 190)
    // outside. Move them together.
    button->setGeometry(100, 50, 128, 100);
    button->setStyle(7);
    // Showing the window also shows the children it has by then. A button made by a second call in
    // the same test joins a window that is already visible and stays hidden until its own show().
    m_window->show();
    // QVERIFY ends in a plain return, which a function returning a pointer cannot use, so a window
    // that does not appear gives only a warning here.
    if (!QTest::qWaitForWindowExposed(m_window))
        qWarning("window not exposed");
    return button;
}

void tst_candybutton::hover(CandyButton *button)
{
    // The point is in the button's own coordinates: (60, 50) is (160, 100) in the window.
    QTest::mouseMove(button, QPoint(60, 50));
}

void tst_candybutton::leave()
{
    // The point is in the window's coordinates, below the button, which ends at y 149.
    QTest::mouseMove(m_window, QPoint(10, 190));
}

void tst_candybutton::touchGivesOneClick()
{
    CandyButton *button = makeButton();
    QSignalSpy clicks(button, &CandyButton::Click);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QSignalSpy downs(button, &CandyButton::MouseDown);
    QSignalSpy ups(button, &CandyButton::MouseUp);
    QSignalSpy enters(button, &CandyButton::MouseEnter);

    hover(button);
    QCOMPARE(enters.count(), 1);
    QCOMPARE(button->drawingState(), candy::StateHover);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(60, 50));
    QCOMPARE(button->drawingState(), candy::StatePressed);
    // The press alone must not click; the click comes with the release.
    QCOMPARE(clicks.count(), 0);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(60, 50));
    // The button now has both the pointer and the focus, and the pointer wins: the focused look
    // appears only after leave().
    QCOMPARE(button->drawingState(), candy::StateHover);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(downs.count(), 1);
    QCOMPARE(ups.count(), 1);
    QCOMPARE(downs.first().at(0).value<Qt::MouseButton>(), Qt::LeftButton);

    // The press took the focus: leaving shows the focused look.
    leave();
    QCOMPARE(button->drawingState(), candy::StateFocused);
}

void tst_candybutton::disabledIgnoresPressesButStillHovers()
{
    CandyButton *button = makeButton();
    button->setEnabled(false);
    QSignalSpy clicks(button, &CandyButton::Click);
    QSignalSpy downs(button, &CandyButton::MouseDown);
    QSignalSpy enters(button, &CandyButton::MouseEnter);
    QSignalSpy leaves(button, &CandyButton::MouseLeave);

    hover(button);
    QCOMPARE(enters.count(), 1);
    QCOMPARE(button->drawingState(), candy::StateHover);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(60, 50));
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(downs.count(), 0);
    // The ignored click must leave the hover look as it was, with no pressed look left behind.
    QCOMPARE(button->drawingState(), candy::StateHover);
    leave();
    QCOMPARE(leaves.count(), 1);
    // Normal and not focused, unlike after a touch on an enabled button: the ignored press did not
    // take the focus either.
    QCOMPARE(button->drawingState(), candy::StateNormal);
}

void tst_candybutton::enterKeyPressesWithoutClick()
{
    CandyButton *button = makeButton();
    button->setFocus();
    QCOMPARE(button->drawingState(), candy::StateFocused);
    QSignalSpy clicks(button, &CandyButton::Click);
    QSignalSpy downs(button, &CandyButton::MouseDown);
    QSignalSpy ups(button, &CandyButton::MouseUp);

    QTest::keyPress(button, Qt::Key_Return);
    QCOMPARE(button->drawingState(), candy::StatePressed);
    QCOMPARE(downs.count(), 1);
    // The third argument of MouseDown is the position. A key has none, so (0, 0) is sent.
    QCOMPARE(downs.first().at(2).toPointF(), QPointF(0, 0));
    QTest::keyRelease(button, Qt::Key_Return);
    // The key release goes back to the focused look, since the pointer was never over the button.
    QCOMPARE(button->drawingState(), candy::StateFocused);
    QCOMPARE(ups.count(), 1);

    // Space means nothing to this button.
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(downs.count(), 1);
    QCOMPARE(clicks.count(), 0);
}

void tst_candybutton::pressDraggedOutGivesNoClick()
{
    CandyButton *button = makeButton();
    QSignalSpy clicks(button, &CandyButton::Click);
    QSignalSpy ups(button, &CandyButton::MouseUp);
    hover(button);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(60, 50));
    // x = -20 is left of the button while the mouse button is still held. The button keeps
    // receiving the pointer's events until the release, which is why MouseUp is still expected
    // below.
    QTest::mouseMove(button, QPoint(-20, 50));
    // During the drag outside the button looks normal, although the press gave it the focus. The
    // focused look returns only with the release.
    QCOMPARE(button->drawingState(), candy::StateNormal);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-20, 50));
    QCOMPARE(button->drawingState(), candy::StateFocused);
    QCOMPARE(ups.count(), 1);
    QCOMPARE(clicks.count(), 0);
}

void tst_candybutton::enteringWithTheButtonHeldStartsNoHover()
{
    CandyButton *button = makeButton();
    QSignalSpy enters(button, &CandyButton::MouseEnter);
    // The press starts on the bare window, so the pointer reaches the button with the mouse button
    // already down, like a finger sliding in from elsewhere.
    QTest::mousePress(m_window, Qt::LeftButton, {}, QPoint(10, 190));
    QTest::mouseMove(button, QPoint(60, 50));
    QCOMPARE(enters.count(), 0);
    QCOMPARE(button->drawingState(), candy::StateNormal);
    // Ends the press begun on the window, so that no mouse button is still held when the next test
    // starts.
    QTest::mouseRelease(m_window, Qt::LeftButton, {}, QPoint(10, 190));
}

void tst_candybutton::checkedHoldsItsLookAndClicksKeepIt()
{
    CandyButton *button = makeButton();
    QSignalSpy clicks(button, &CandyButton::Click);
    button->setChecked(true);
    QCOMPARE(button->drawingState(), candy::StateChecked);
    hover(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(60, 50));
    QCOMPARE(clicks.count(), 1);
    // An ordinary checkable button would switch off with this click. Here only setChecked()
    // changes the checked state; a click just reports itself.
    QVERIFY(button->isChecked());
    QCOMPARE(button->drawingState(), candy::StateChecked);
    leave();
    QCOMPARE(button->drawingState(), candy::StateChecked);
    hover(button);
    button->setChecked(false);
    // The pointer is still over the button, so taking the check away uncovers the hover look and
    // not the normal one.
    QCOMPARE(button->drawingState(), candy::StateHover);
}

void tst_candybutton::quickDoubleTapIsTwoClicks()
{
    CandyButton *button = makeButton(QStringLiteral("1"));
    QSignalSpy clicks(button, &CandyButton::Click);
    QSignalSpy doubles(button, &CandyButton::DblClick);
    QSignalSpy downs(button, &CandyButton::MouseDown);
    // The platform's order: press, release, press, double click, release.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(60, 50));
    // This press and the double click after it are both part of the second tap. Only the release
    // that follows completes its click.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(60, 50));
    QTest::mouseDClick(button, Qt::LeftButton, {}, QPoint(60, 50));
    QCOMPARE(button->drawingState(), candy::StatePressed);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(60, 50));
    QCOMPARE(doubles.count(), 1);
    // One MouseDown for each of the two presses; the double click is reported by DblClick and adds
    // no third.
    QCOMPARE(downs.count(), 2);
    QCOMPARE(clicks.count(), 2);

    // The window system may also send the second tap as the double click
    // alone, without a press of its own: still a click.
    clicks.clear();
    testsupport::doubleTap(button);
    QCOMPARE(clicks.count(), 2);
}

void tst_candybutton::keypadReadsThePressedCaption()
{
    const QStringList captions{"7", "8", "SİL", "0", ",", "3", "2", "1", "6", "9", "5", "4"};
    QString typed;
    QList<CandyButton *> keys;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        auto *key = new CandyButton(m_window);
        key->setCaption(captions[i]);
        // Four keys to a row, each two pixels smaller than its 60×50 cell so that neighbours do
        // not touch. Key 7, for example, is in column 3 of row 1 and stands at (180, 50).
        key->setGeometry(int(i % 4) * 60, int(i / 4) * 50, 58, 48);
        // The caption is read at the moment of the click and not when connecting, so the text
        // typed is what the key shows then. The key is also the context object, so the connection
        // ends with it.
        connect(key, &CandyButton::Click, key, [key, &typed] { typed += key->Caption(); });
        keys.append(key);
    }
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // The indexes pick the captions "1", ",", "2", "3" and "SİL" from the list above, which is the
    // expected text in that order. "SİL" deletes nothing here: its caption is added like the
    // others.
    for (int index : {7, 4, 6, 5, 2})
        QTest::mouseClick(keys[index], Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(typed, QStringLiteral("1,23SİL"));
}

void tst_candybutton::propertiesRepaintAndKeepTheirRules()
{
    CandyButton *button = makeButton();
    QCOMPARE(button->CaptionHighLiteColor(), candy::DefaultHighLiteColour);
    QCOMPARE(button->IconHighLiteColor(), candy::DefaultHighLiteColour);
    QCOMPARE(button->ColorButtonUp(), candy::Colour(15309136));

    hover(button);
    button->setColorScheme(3);
    // Choosing a scheme drops the hover look even though the pointer has not moved off the button.
    QCOMPARE(button->drawingState(), candy::StateNormal);
    QCOMPARE(button->ColorButtonDown(), olecolor::Rgb(0, 0, 240));
    button->setColorBright(olecolor::Rgb(9, 9, 9));
    // Setting a single colour leaves the chosen scheme, so the scheme number falls from 3 to 0.
    QCOMPARE(button->ColorScheme(), 0);
    button->setBorderBrightness(250);
    // Values beyond the range are brought to its end and not refused: 250 becomes 100.
    QCOMPARE(button->BorderBrightness(), 100);

    button->setCaption(QStringLiteral("ÇIKIŞ"));
    QCOMPARE(button->text(), QStringLiteral("ÇIKIŞ"));
    QCOMPARE(button->Caption(), QStringLiteral("ÇIKIŞ"));

    // The percentage is passed by reference and corrected in place, so it has to be a variable.
    // 150 becomes 100, and at 100 the result is wholly the second colour.
    int percentage = 150;
    QCOMPARE(button->BlendColors(olecolor::Rgb(1, 2, 3), olecolor::Rgb(4, 5, 6), percentage),
             olecolor::Rgb(4, 5, 6));
    QCOMPARE(percentage, 100);
    int red = -1, green = -1, blue = -1;
    // Red is in the lowest byte, the reverse of the usual 0xRRGGBB: 0x00332211 gives red 0x11,
    // green 0x22 and blue 0x33.
    button->GetRGB(red, green, blue, 0x00332211);
    QCOMPARE(QList<int>({red, green, blue}), QList<int>({0x11, 0x22, 0x33}));
}

using ButtonChange = std::function<void(CandyButton *)>;
// Makes the function type known to QVariant, in which Qt Test keeps the table's values;
// addColumn() and QFETCH need it.
Q_DECLARE_METATYPE(ButtonChange)

void tst_candybutton::keptFaceFollowsEveryChange_data()
{
    // Each row is a change made to two separate buttons, so it must give the same result on both.
    // The font row can add 6 points to the current size because both buttons start from the same
    // font.
    QTest::addColumn<ButtonChange>("change");
    QTest::newRow("size") << ButtonChange([](CandyButton *b) { b->resize(150, 80); });
    QTest::newRow("style") << ButtonChange([](CandyButton *b) { b->setStyle(6); });
    QTest::newRow("hover state") << ButtonChange([](CandyButton *b) { showState(b, candy::StateHover); });
    QTest::newRow("pressed state") << ButtonChange([](CandyButton *b) { showState(b, candy::StatePressed); });
    QTest::newRow("caption") << ButtonChange([](CandyButton *b) { b->setCaption(QStringLiteral("SİL")); });
    QTest::newRow("colour") << ButtonChange([](CandyButton *b) { b->setColorButtonUp(olecolor::Rgb(200, 40, 40)); });
    QTest::newRow("disabled") << ButtonChange([](CandyButton *b) { b->setEnabled(false); });
    QTest::newRow("font") << ButtonChange([](CandyButton *b) {
        QFont font = b->font();
        font.setPointSize(font.pointSize() + 6);
        b->setFont(font);
    });
    QTest::newRow("picture") << ButtonChange([](CandyButton *b) { b->setPicture(basketPicture()); });
}

// A button that painted its face and then changed looks exactly like a new
// button made with the change: no kept face outlives what it was painted from.
void tst_candybutton::keptFaceFollowsEveryChange()
{
    QFETCH(ButtonChange, change);
    CandyButton *changed = makeButton();
    // This grab makes the button paint its old face first. Without it there would be no kept face
    // that could wrongly survive the change.
    const QImage before = changed->grab().toImage();
    change(changed);
    const QImage after = changed->grab().toImage();

    CandyButton *fresh = makeButton();
    // The window was already visible when this button was made, so it has to be shown itself to
    // match the first one.
    fresh->show();
    change(fresh);
    QCOMPARE(after, fresh->grab().toImage());
    // Guards the comparison above: a change that altered nothing visible would make the two
    // buttons equal without proving anything.
    QVERIFY(after != before);
}

void tst_candybutton::styleBuildsTheShape()
{
    CandyButton *button = makeButton();
    QCOMPARE(button->cornerRadius(), 26);
    // The corner pixel is cut away by the rounding while the middle, (64, 50) of 128×100, belongs
    // to the shape.
    QVERIFY(!button->mask().contains(QPoint(0, 0)));
    QVERIFY(button->mask().contains(QPoint(64, 50)));
    button->resize(128, 40);
    // The radius follows the size: with the same width, lowering the height from 100 to 40 takes
    // it from 26 to 11.
    QCOMPARE(button->cornerRadius(), 11);
    // The rectangular styles drop the shape but keep the radius for the picture.
    button->setStyle(candy::StyleLight);
    // An empty region means that no mask is set, so the whole rectangle is drawn and takes the
    // pointer.
    QVERIFY(button->mask().isEmpty());
    QCOMPARE(button->cornerRadius(), 11);
}

void tst_candybutton::sheetOfStylesSchemesAndStates()
{
    DALVEX_SCREENSHOT_TEST();
    const QStringList captions{"KAYDET", "SİL", "ÇIKIŞ", "ÜRÜN BUL", "KAPAT", "İPTAL",
                               "ÖDEME", "FİŞ", "7", "TAMAM", "ALIŞ"};
    const QStringList columns{"şema 1", "şema 2", "şema 3", "şema 4", "şema 5", "şema 6",
                              "üzerinde", "basılı", "odakta", "seçili", "kapalı"};
    // In the order of the column labels 6 to 9 above; the loop near the end picks from this list
    // by column - 6.
    const QList<int> states{candy::StateHover, candy::StatePressed, candy::StateFocused,
                            candy::StateChecked};
    QWidget sheet;
    sheet.setPalette(QPalette(QColor(236, 233, 216)));
    auto *grid = new QGridLayout(&sheet);
    grid->setSpacing(8);
    for (qsizetype c = 0; c < columns.size(); ++c)
        grid->addWidget(new QLabel(columns[c]), 0, int(c) + 1, Qt::AlignCenter);
    QFont font(QStringLiteral("DejaVu Sans"), 11, QFont::Bold);
    QList<CandyButton *> stated;
    for (int style = 0; style <= 7; ++style) {
        grid->addWidget(new QLabel(QStringLiteral("stil %1").arg(style)), style + 1, 0);
        for (qsizetype c = 0; c < columns.size(); ++c) {
            auto *button = new CandyButton(captions[c]);
            button->setFont(font);
            button->setFixedSize(118, 58);
            button->setStyle(style);
            // Columns 0 to 5 show schemes 1 to 6. The remaining columns show a state, or the
            // disabled look, and keep scheme 1 so that only that differs.
            button->setColorScheme(c < 6 ? int(c) + 1 : 1);
            // Light text on the darker schemes, dark text on the pale ones.
            const bool pale = c == 1 || c == 5;
            if (candy::IsGlossyStyle(style) || style == candy::StylePearl)
                button->setForeColor(pale ? olecolor::Rgb(20, 30, 70) : candy::White);
            if (c == 10)
                button->setEnabled(false);
            grid->addWidget(button, style + 1, int(c) + 1);
            // Buttons are added row by row, so a button's index modulo the number of columns gives
            // its column again later.
            stated.append(button);
        }
    }
    // A row of pictures, highlights and borders.
    const QImage picture = basketPicture();
    for (int alignment = 0; alignment < 4; ++alignment) {
        auto *button = new CandyButton(QStringLiteral("SEPET"));
        button->setFont(font);
        button->setFixedSize(118, 58);
        // Alignments 0 and 1 are shown in style 7 and alignments 2 and 3 in style 3. They go to
        // row 9, below the eight style rows 1 to 8.
        button->setStyle(alignment < 2 ? 7 : 3);
        button->setColorScheme(alignment + 1);
        button->setForeColor(candy::White);
        button->setPicture(picture);
        button->setPictureAlignment(alignment);
        grid->addWidget(button, 9, alignment + 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("resimli, kenar")), 9, 0);
    for (int brightness : {-60, 60}) {
        auto *button = new CandyButton(QStringLiteral("KENAR %1").arg(brightness));
        button->setFont(font);
        button->setFixedSize(118, 58);
        button->setStyle(7);
        button->setColorScheme(5);
        button->setForeColor(candy::White);
        button->setBorderBrightness(brightness);
        grid->addWidget(button, 9, brightness < 0 ? 5 : 6);
    }
    auto *lit = new CandyButton(QStringLiteral("SEPET"));
    lit->setFont(font);
    lit->setFixedSize(118, 58);
    lit->setStyle(3);
    lit->setColorScheme(3);
    lit->setForeColor(candy::White);
    lit->setPicture(picture);
    lit->setPictureAlignment(2);
    lit->setCaptionHighLite(true);
    lit->setIconHighLite(true);
    grid->addWidget(lit, 9, 7);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    for (qsizetype i = 0; i < stated.size(); ++i) {
        const qsizetype column = i % columns.size();
        // With 11 columns, index 17 is column 6 of the second row and gets states[0], hover.
        // Columns 0 to 5 stay normal, and column 10 is the disabled one.
        if (column >= 6 && column < 10)
            showState(stated[i], states[column - 6]);
    }
    // The highlights were switched on above; the button is put into hover for the screenshot.
    showState(lit, candy::StateHover);
    QVERIFY(testsupport::saveScreenshot(&sheet, QStringLiteral("candy")));
}

// A caption of one word a line (a 40-letter product name wrapped for a
// quick key) takes no more lines than the key is tall for and no line wider
// than it: the last line shown holds the rest, ending with "…".
void tst_candybutton::captionStaysWithinItsKey()
{
    const QString caption = QStringLiteral("ÇOK\nUZUN\nBİR\nÜRÜN\nADI\nOLAN\nBU\nTAZE\nKAŞAR\nPEYNİRİ");
    CandyButton *key = makeButton(caption);
    // The key is made smaller after it got its caption, so the shown text has to fit the present
    // 90×60 and not the size the key was made with.
    key->setGeometry(100, 50, 90, 60);
    const QString shown = key->property("shownText").toString();
    const QFontMetrics metrics = key->fontMetrics();
    // Measures the block of lines as drawn, with line breaks counted and a "&" taken as a shortcut
    // mark and not as a character.
    const QSize needed = metrics.size(Qt::TextShowMnemonic, shown);
    QVERIFY2(needed.height() <= key->height() && needed.width() <= key->width(),
             qPrintable(QStringLiteral("%1 needs %2×%3").arg(shown).arg(needed.width()).arg(needed.height())));
    QVERIFY2(shown.startsWith(QStringLiteral("ÇOK")) && shown.endsWith(QStringLiteral("…")), qPrintable(shown));
    // A key tall enough shows every line as it was given.
    key->setGeometry(100, 0, 90, 200);
    QCOMPARE(key->property("shownText").toString(), caption);
}

// Keys listing records (held sales: number and date, a name, a total) keep
// each line in one place: a longer or shorter name on one key moves neither
// that key's other lines nor the same line on the next key.
void tst_candybutton::aLineStandsWhereItStandsWhateverTheOthers()
{
    const auto held = [this](const QString &name) {
        CandyButton *key = makeButton(QStringLiteral("27 Tarih :17.12.2026 14:00:00\n--> %1\nToplam : 9,95").arg(name));
        key->setGeometry(0, 0, 360, 120);
        // Grabbing paints only this key, even if it is hidden or lies under the others at the same
        // place, so the images can be compared.
        return key->grab().toImage();
    };
    const QImage shortName = held(QStringLiteral("ALİ"));
    // The rows of the key that differ from the short name's lie in one line's height.
    const auto changedRows = [&](const QImage &drawn) {
        QList<int> rows;
        for (int y = 0; y < drawn.height(); ++y) {
            // Compares one-pixel-high strips across the full width, so any difference in a row
            // counts, wherever it is.
            if (drawn.copy(0, y, drawn.width(), 1) != shortName.copy(0, y, shortName.width(), 1))
                rows << y;
        }
        return rows;
    };
    const int lineHeight = m_window->fontMetrics().lineSpacing();
    // The second name begins with U+202E, which makes the text after it run right to left. That
    // must not reach the total on the line below.
    for (const QString &name : {QStringLiteral("ALİ VELİ YILMAZOĞLU KASA"), QStringLiteral("\u202eALİ VELİ")}) {
        const QList<int> rows = changedRows(held(name));
        // With a line spacing of 16, changed rows 52 to 66 would pass and 52 to 85 would fail, as
        // another line had moved. No changed row at all fails too, since the name was then not
        // drawn; that test comes first because last() and first() need a filled list.
        QVERIFY2(!rows.isEmpty() && rows.last() - rows.first() < lineHeight,
                 qPrintable(QStringLiteral("%1: rows %2 to %3 changed").arg(name).arg(rows.value(0)).arg(rows.value(rows.size() - 1))));
    }
}

// Creates the QApplication that widgets need and runs the tests. The moc include after it is
// needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(tst_candybutton)
#include "tst_candybutton.moc"
