#include "core/glossy/candybutton.h"
#include "core/ui/elidedbox.h"
#include "core/ui/elidedlabel.h"
#include "core/ui/figurelabel.h"
#include "core/ui/screenfit.h"
#include "platform/turkishtext.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTextLayout>
#include <QtTest>

namespace {

const QString kEllipsis = QStringLiteral("…");

int widthOf(const QWidget *control, const QString &text)
{
    return control->fontMetrics().size(0, text).width();
}

}  // namespace

// The controls that show data: a long name ends with "…" in the place the
// layout gives it and never widens the window; a figure is shown whole.
class tst_datacontrols : public QObject {
    Q_OBJECT

private slots:
    void labelEndsANameAndKeepsItsFigure_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("end");  // the program's words after the name; none: all is data
        QTest::addColumn<QString>("shown");  // "…" where the label is to elide
        QTest::addColumn<int>("width");
        const QString name = QString(50, QLatin1Char('W'));
        const QString table = name + QStringLiteral("\n12  Dakika\n") + name + QStringLiteral("\n99999999,99 TL");
        const QString tableShown =
            kEllipsis + QStringLiteral("\n12  Dakika\n") + kEllipsis + QStringLiteral("\n99999999,99 TL");
        const QString stock = QStringLiteral(" Kalan Stok 9999,999");
        QTest::newRow("short name, whole") << QStringLiteral("EKMEK") << QString() << QStringLiteral("EKMEK") << 250;
        QTest::newRow("long name") << name << QString() << kEllipsis << 250;
        QTest::newRow("long name, stock kept") << name << stock << kEllipsis + stock << 250;
        QTest::newRow("a table: names end, the total whole") << table << QString() << tableShown << 250;
        // Narrower than the total: it takes a smaller type.
        QTest::newRow("a narrow table: the total smaller") << table << QString() << tableShown << 100;
    }

    void labelEndsANameAndKeepsItsFigure()
    {
        QFETCH(QString, text);
        QFETCH(QString, end);
        QFETCH(QString, shown);
        QFETCH(int, width);
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        auto *label = new ElidedLabel(&window);
        row->addWidget(label);
        const int asked = window.minimumSizeHint().width();
        if (end.isEmpty())
            label->setText(text);
        else
            label->setNameAndEnd(text, end);
        QCOMPARE(window.minimumSizeHint().width(), asked);
        window.resize(width, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QStringList wanted = shown.split(QLatin1Char('\n'));
        const QStringList lines = label->shownText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), wanted.size());
        for (qsizetype line = 0; line < lines.size(); ++line) {
            if (wanted.at(line).startsWith(kEllipsis))
                QVERIFY2(lines.at(line).contains(kEllipsis) && lines.at(line).endsWith(wanted.at(line).mid(1))
                             && lines.at(line).contains(QStringLiteral("WW")),
                         qPrintable(lines.at(line)));
            else
                QCOMPARE(lines.at(line), wanted.at(line));
        }
        QVERIFY(label->shownFits());
    }

    // Beside a long end a name still shows about a dozen letters: the line
    // takes a smaller type for them, down to the least a cashier reads;
    // where even that leaves less, the label tells it does not fit.
    void nameKeepsAReadableShareBesideItsEnd_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("fits");
        QTest::newRow("room for a dozen letters in a smaller type") << 230 << true;
        QTest::newRow("no room for them in the least type") << 120 << false;
    }

    void nameKeepsAReadableShareBesideItsEnd()
    {
        QFETCH(int, width);
        QFETCH(bool, fits);
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        auto *label = new ElidedLabel(&window);
        row->addWidget(label);
        const QString end = QStringLiteral(" Kalan Stok -9.999.999,999");
        label->setNameAndEnd(QString(100, QLatin1Char('M')), end);
        window.resize(width, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString shown = label->shownText();
        QCOMPARE(label->shownFits(), fits);
        if (fits)
            QVERIFY2(shown.endsWith(end) && shown.count(QLatin1Char('M')) >= 12, qPrintable(shown));
    }

    // A name that holds an unclosed right-to-left mark turns none of the
    // program's words after it: the stock reads as it is.
    void aNameTurnsNoWordAfterIt()
    {
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        auto *label = new ElidedLabel(&window);
        row->addWidget(label);
        const QString turning = QStringLiteral("ÇAY ") + QChar(0x202E) + QStringLiteral("KUTU");
        label->setNameAndEnd(turning, QStringLiteral(" Kalan Stok 100"));
        window.resize(600, 40);
        QTextLayout layout(label->shownText(), label->font());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        QVERIFY(line.isValid());
        // The end's digits stand left to right at the line's end.
        const QString shown = label->shownText();
        const qsizetype one = shown.lastIndexOf(QStringLiteral("100"));
        QVERIFY(one > 0);
        QVERIFY2(line.cursorToX(int(one)) < line.cursorToX(int(one) + 1)
                     && line.cursorToX(int(one) + 1) < line.cursorToX(int(one) + 2),
                 "the figure after the name reads backwards");
    }

    // A name cut to its room keeps no mark open: its "…" stands after it,
    // whichever data control shows it.
    void aCutNameLeavesNoDirectionOpen()
    {
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        auto *label = new ElidedLabel(&window);
        ElidedBox *box = ElidedBox::shown(QStringLiteral("kutu"), &window);
        row->addWidget(label, 1);
        row->addWidget(box, 1);
        const QString name = QChar(0x202E) + QString(60, QLatin1Char('W'));
        label->setText(name);
        box->setText(name);
        window.resize(400, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const QString &shown : {label->shownText(), box->shownText()}) {
            QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
            QCOMPARE(trtext::withoutOpenDirections(shown), shown);
        }
        // Joined with the program's words, the name keeps its own mark, closed.
        label->setNameAndEnd(name, QStringLiteral(" Kalan Stok 7"));
        QVERIFY(label->shownText().endsWith(QStringLiteral(" Kalan Stok 7")));
        QCOMPARE(trtext::withoutOpenDirections(label->shownText()), label->shownText());
    }

    // A figure never ends with "…": it takes a smaller type, even below the
    // readable least, which the label then tells; the labels of one strip
    // share the smallest type.
    void figuresShrinkNeverCut()
    {
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        auto *total = new FigureLabel(QStringLiteral("0,00"), 8, QStringLiteral("99.999.999,99"), &window);
        auto *discount = new FigureLabel(QStringLiteral("0,00"), 8, QStringLiteral("99.999.999,99"), &window);
        QFont type = total->font();
        type.setPointSize(13);
        total->setFont(type);
        discount->setFont(type);
        FigureLabel::shareType({total, discount});
        row->addWidget(total);
        row->addWidget(discount);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int width = total->width();
        for (const QString &figure : {QStringLiteral("12.345,67"), QStringLiteral("109.989.999,89"),
                                      QStringLiteral("10.109.989.989,89")}) {
            total->setText(figure);
            QCOMPARE(total->width(), width);
            QCOMPARE(total->shownText(), figure);
        }
        // Read at a glance up to what its room was kept for.
        total->setText(QStringLiteral("99.999.999,99"));
        QVERIFY(total->shownFits());
        QVERIFY(discount->shownFits());
        // Past it, whole but smaller than is read at a glance: told.
        total->setText(QStringLiteral("10.109.989.989.989.989,89"));
        QCOMPARE(total->shownText(), QStringLiteral("10.109.989.989.989.989,89"));
        QVERIFY(!total->shownFits());
        QCOMPARE(total->width(), width);
    }

    // A read-only box of a figure shows it whole in a smaller type.
    void boxShrinksAFigure()
    {
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        ElidedBox *box = ElidedBox::shown(QStringLiteral("bakiye"), &window);
        row->addWidget(box);
        window.resize(110, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        box->setText(QStringLiteral("99.999.999,99"));
        QCOMPARE(box->shownText(), QStringLiteral("99.999.999,99"));
        QVERIFY(box->shownFits());
    }

    // A read-only box of a name shows its start and "…"; the text stays
    // whole, and a box typed into shows what is typed.
    void boxEndsAName()
    {
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        auto *box = new ElidedBox(&window);
        box->setReadOnly(true);
        row->addWidget(box);
        window.resize(150, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString name = QStringLiteral("ŞEHİT ÖĞRETMEN ÇİĞDEM GÜLÜŞ SOKAK NO 999 DAİRE 99");
        box->setText(name);
        QCOMPARE(box->text(), name);
        QVERIFY2(box->shownText().startsWith(QStringLiteral("ŞEHİT")) && box->shownText().endsWith(kEllipsis),
                 qPrintable(box->shownText()));
        QVERIFY(widthOf(box, box->shownText()) < box->width());
        box->setReadOnly(false);
        QCOMPARE(box->shownText(), name);
    }

    // A key's caption wider than the key ends with "…" inside it; one that
    // fits is whole.
    // A long text the program sets into a box (a record loaded into a form)
    // shows its start, set before the box is shown or after; what the user
    // types, and a box being typed in, keep their cursor.
    void aSetTextShowsItsStart()
    {
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        auto *loaded = new QLineEdit(&window);
        auto *typed = new QLineEdit(&window);
        row->addWidget(loaded);
        row->addWidget(typed);
        window.resize(300, 40);
        const QString name = QString(60, QLatin1Char('W'));
        loaded->setText(name);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(loaded->cursorPosition(), 0);
        typed->setText(name);
        QCOMPARE(typed->cursorPosition(), 0);
        // A short text keeps the cursor at its end, where typing goes on.
        typed->setText(QStringLiteral("12"));
        QCOMPARE(typed->cursorPosition(), 2);
        // A screen's capitals for what is typed are the typing's own.
        loaded->clear();
        connect(loaded, &QLineEdit::textEdited, loaded, [loaded](const QString &text) {
            const int cursor = loaded->cursorPosition();
            loaded->setText(text.toUpper());
            loaded->setCursorPosition(cursor);
        });
        const QString words = QStringLiteral("seker kuru ").repeated(6);
        QTest::keyClicks(loaded, words);
        QCOMPARE(loaded->text(), words.toUpper());

        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        typed->setFocus();
        typed->clear();
        QTest::keyClicks(typed, name);
        QCOMPARE(typed->cursorPosition(), name.size());
        // Set while it is being typed in: where typing goes on.
        typed->setText(name + name);
        QCOMPARE(typed->cursorPosition(), 2 * name.size());
    }

    // A long choice picked in a choice that can be typed in shows its start,
    // though the box has the focus and the choice is selected whole.
    void aPickedChoiceShowsItsStart()
    {
        QWidget window;
        auto *choice = new QComboBox(&window);
        choice->setEditable(true);
        choice->setGeometry(10, 10, 150, 30);
        const QString longest = QStringLiteral("ŞAHİNOĞLU ") + QString(50, QLatin1Char('W'));
        choice->addItems({QStringLiteral("A"), longest});
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        choice->setFocus();
        choice->setCurrentIndex(1);
        QVERIFY(QTest::qWaitFor([choice] { return choice->lineEdit()->cursorPosition() == 0; }));
        QCOMPARE(choice->lineEdit()->text(), longest);
    }

    void keyCaptionEndsInsideTheKey_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("elided");
        QTest::newRow("fits") << QStringLiteral("ÇAY") << false;
        QTest::newRow("40 letters") << QString(40, QLatin1Char('W')) << true;
        QTest::newRow("two lines, one long") << QStringLiteral("MASA\n") + QString(40, QLatin1Char('W')) << true;
        // More lines than the key is tall for: the last one shown ends.
        QTest::newRow("a word a line") << QStringLiteral("ŞEHİT\nÖĞRETMEN\nÇİĞDEM\nGÜLÜŞ\nSOKAK\nNO 999") << true;
    }

    void keyCaptionEndsInsideTheKey()
    {
        QFETCH(QString, caption);
        QFETCH(bool, elided);
        CandyButton key(caption);
        key.resize(90, 50);
        QCOMPARE(key.text(), caption);
        QCOMPARE(key.shownCaption().contains(kEllipsis), elided);
        for (const QString &line : key.shownCaption().split(QLatin1Char('\n')))
            QVERIFY2(widthOf(&key, line) <= key.width(), qPrintable(line));
        QVERIFY(key.fontMetrics().size(0, key.shownCaption()).height() <= key.height());
    }

    // A total on a key too narrow for it even in the readable least type
    // shrinks on: never "20.183.938.489…".
    void aFigureKeyShrinksNeverCut()
    {
        CandyButton key(QStringLiteral("0,00"));
        screenfit::keepCaptionFitted(&key, 14);
        screenfit::keepCaptionWithinRoom(&key);
        key.resize(70, 40);
        const QString total = QStringLiteral("20.183.938.489,40");
        key.setText(total);
        screenfit::fitCaption(&key);
        QCOMPARE(key.shownCaption(), total);
        QVERIFY2(widthOf(&key, total) <= key.width(), qPrintable(QString::number(key.font().pointSizeF())));
        // A name on a key ends with "…" in the readable type all the same.
        CandyButton name(QString(40, QLatin1Char('W')));
        screenfit::keepCaptionFitted(&name, 14);
        name.resize(70, 40);
        screenfit::fitCaption(&name);
        QVERIFY(name.shownCaption().endsWith(kEllipsis));
        QCOMPARE(name.font().pointSize(), screenfit::kSmallestReadablePoints);
    }

    // A held sale's key names its holder: a right-to-left mark the name
    // leaves open must not turn the key's own words and total around.
    void aNameOnAKeyTurnsNoOtherLine()
    {
        const QString caption = QStringLiteral("27 Tarih :17.12.2026 14:00:00\n--> ") + QChar(0x202E)
                                + QStringLiteral("AYŞE\nToplam : 49.999.999,95");
        CandyButton key(caption);
        key.resize(300, 90);
        QCOMPARE(key.text(), caption);
        QVERIFY(!key.shownCaption().contains(QChar(0x202E)));
        QVERIFY(key.shownCaption().endsWith(QStringLiteral("\nToplam : 49.999.999,95")));
        // A name the program isolated keeps its mark: it is closed.
        const QString isolated = QChar(0x2068) + (QChar(0x202E) + QStringLiteral("AYŞE")) + QChar(0x2069);
        CandyButton closed(isolated + QStringLiteral("\nToplam"));
        closed.resize(300, 90);
        QVERIFY(closed.shownCaption().startsWith(isolated));
    }

    // Keys that share a row do so equally, whatever their captions, and the
    // row asks for no room for a long one.
    void keysShareTheirRowEqually()
    {
        QWidget window;
        auto *grid = new QGridLayout(&window);
        grid->setSpacing(0);
        grid->setContentsMargins(0, 0, 0, 0);
        const QStringList captions{QStringLiteral("A"), QString(40, QLatin1Char('W')), QStringLiteral("ÇAY"),
                                   QString(40, QLatin1Char('W'))};
        QList<CandyButton *> keys;
        for (const QString &caption : captions) {
            keys << new CandyButton(caption, &window);
            keys.last()->setMinimumSize(1, 40);
            grid->addWidget(keys.last(), 0, int(keys.size()) - 1);
        }
        screenfit::shareEqually(grid);
        QVERIFY(window.minimumSizeHint().width() < 100);
        window.resize(400, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const CandyButton *key : std::as_const(keys))
            QCOMPARE(key->width(), 100);
    }

    // A choice's drop-down with choices far longer than its box is as wide
    // as the box or a bounded width, within its window, and every long
    // choice shows its start and ends with "…": two choices that differ only
    // past the room show the same row.
    void dropDownIsBoundedAndShowsEachChoicesStart_data()
    {
        QTest::addColumn<int>("left");
        QTest::newRow("box on the left") << 100;
        QTest::newRow("box at the window's right edge") << 840;
    }

    void dropDownIsBoundedAndShowsEachChoicesStart()
    {
        QFETCH(int, left);
        QWidget window;
        window.setGeometry(50, 50, 1000, 300);
        auto *choice = new QComboBox(&window);
        choice->setGeometry(left, 20, 150, 30);
        const QString start = QString(60, QChar(0x015E));  // 60 × "Ş"
        choice->addItems({QStringLiteral("ÇAY"), start + QStringLiteral("AAAA"), start + QStringLiteral("WWWW"),
                          QString(200, QLatin1Char('W'))});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        choice->showPopup();
        QWidget *dropDown = choice->view()->window();
        QVERIFY(QTest::qWaitFor([dropDown] { return dropDown->isVisible(); }));
        QCoreApplication::processEvents();
        const int windowRight = window.mapToGlobal(QPoint(window.width(), 0)).x();
        QVERIFY2(dropDown->geometry().right() < windowRight,
                 qPrintable(QStringLiteral("%1 past %2").arg(dropDown->geometry().right()).arg(windowRight)));
        QVERIFY(dropDown->width() >= choice->width());
        QVERIFY2(dropDown->width() <= window.width() / 2, qPrintable(QString::number(dropDown->width())));
        QAbstractItemView *rows = choice->view();
        const QImage drawn = rows->viewport()->grab().toImage();
        const auto row = [&](int at) {
            const QRect cell = rows->visualRect(rows->model()->index(at, 0));
            return drawn.copy(0, cell.y(), drawn.width(), cell.height());
        };
        QCOMPARE(row(1), row(2));
        QVERIFY(row(1) != row(3));
        choice->hidePopup();
    }

    // A closed choice shows a long choice's start with "…" before its arrow,
    // a short one whole, the box never wider for either.
    void closedChoiceShowsItsStart()
    {
        QWidget window;
        auto *choice = new QComboBox(&window);
        choice->setGeometry(10, 10, 150, 30);
        const QString longest = QString(50, QChar(0x015E));  // 50 × "Ş"
        choice->addItems({QStringLiteral("ÇAY"), longest});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        choice->grab();
        QCOMPARE(choice->property("shownText").toString(), QStringLiteral("ÇAY"));
        choice->setCurrentIndex(1);
        choice->grab();
        const QString shown = choice->property("shownText").toString();
        QVERIFY2(shown.endsWith(kEllipsis) && shown.size() > 2 && longest.startsWith(shown.chopped(1)), qPrintable(shown));
        QVERIFY(widthOf(choice, shown) < choice->width());
    }
};

QTEST_MAIN(tst_datacontrols)
#include "tst_datacontrols.moc"
