#include "core/glossy/candybutton.h"
#include "core/ui/elidedbox.h"
#include "core/ui/elidedlabel.h"
#include "core/ui/screenfit.h"

#include <QGridLayout>
#include <QHBoxLayout>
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
        QTest::addColumn<int>("wholeEnd");
        QTest::addColumn<QString>("shown");  // "…" where the label is to elide
        QTest::addColumn<int>("width");
        const QString name = QString(50, QLatin1Char('W'));
        const QString table = name + QStringLiteral("\n12  Dakika\n") + name + QStringLiteral("\n99999999,99 TL");
        const QString tableShown =
            kEllipsis + QStringLiteral("\n12  Dakika\n") + kEllipsis + QStringLiteral("\n99999999,99 TL");
        QTest::newRow("short name, whole") << QStringLiteral("EKMEK") << 0 << QStringLiteral("EKMEK") << 250;
        QTest::newRow("long name") << name << 0 << kEllipsis << 250;
        QTest::newRow("long name, stock kept") << name + QStringLiteral(" Kalan Stok 9999,999") << 20
                                               << kEllipsis + QStringLiteral(" Kalan Stok 9999,999") << 250;
        QTest::newRow("a table: names end, the total whole") << table << 0 << tableShown << 250;
        // Narrower than the total: it takes a smaller type.
        QTest::newRow("a narrow table: the total smaller") << table << 0 << tableShown << 100;
    }

    void labelEndsANameAndKeepsItsFigure()
    {
        QFETCH(QString, text);
        QFETCH(int, wholeEnd);
        QFETCH(QString, shown);
        QFETCH(int, width);
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        auto *label = new ElidedLabel(&window);
        row->addWidget(label);
        const int asked = window.minimumSizeHint().width();
        label->setTextKeepingEnd(text, wholeEnd);
        QCOMPARE(window.minimumSizeHint().width(), asked);
        window.resize(width, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(label->text(), text);
        const QStringList wanted = shown.split(QLatin1Char('\n'));
        const QStringList lines = label->shownText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), wanted.size());
        for (qsizetype line = 0; line < lines.size(); ++line) {
            if (wanted.at(line).startsWith(kEllipsis))
                QVERIFY2(lines.at(line).contains(kEllipsis) && lines.at(line).endsWith(wanted.at(line).mid(1)),
                         qPrintable(lines.at(line)));
            else
                QCOMPARE(lines.at(line), wanted.at(line));
        }
        QVERIFY(label->shownFits());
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
    void keyCaptionEndsInsideTheKey_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("elided");
        QTest::newRow("fits") << QStringLiteral("ÇAY") << false;
        QTest::newRow("40 letters") << QString(40, QLatin1Char('W')) << true;
        QTest::newRow("two lines, one long") << QStringLiteral("MASA\n") + QString(40, QLatin1Char('W')) << true;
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
};

QTEST_MAIN(tst_datacontrols)
#include "tst_datacontrols.moc"
