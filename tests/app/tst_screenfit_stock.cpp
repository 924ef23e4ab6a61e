#include "products/ui/kisiekle2.h"
#include "products/ui/urunlistesiyeni.h"
#include "support/screenfitfixture.h"

#include <QLineEdit>
#include <QPointer>
#include <QtTest>

// The screens of products, stock, counts, labels and prices on a display of
// each size they must fit.
class tst_screenfit_stock : public ScreenFitFixture {
    Q_OBJECT

public:
    tst_screenfit_stock()
        : ScreenFitFixture(everyscreen::stockScreens())
    {
    }

private slots:
    // The product editor's cost and price boxes, and the figures worked out
    // from them, show ten-digit amounts whole.
    void productEditorShowsTenDigitAmounts()
    {
        urunlistesiyeni::openFromMainMenu();
        const QPointer<QWidget> shown = &urunlistesiyeni::screen();
        const auto unload = qScopeGuard([&shown] { delete shown.data(); });
        QVERIFY(QTest::qWaitFor([&] { return everyscreen::listsRead(shown); }));
        kisiekle2 *editor = urunlistesiyeni::screen().editor();
        const auto box = [editor](const char *name) { return editor->findChild<QLineEdit *>(name); };
        box("gelis")->setText(QStringLiteral("12.345.678,90"));
        box("satisf")->setText(QStringLiteral("98.765.432,10"));
        box("birim2")->setText(QStringLiteral("1.222.344,06"));
        QCOMPARE(box("satis4")->text(), QStringLiteral("98.765.432,10"));
        verifyFits(shown, shown, QStringLiteral("kisiekle2 ten digits"));
    }
};

QTEST_MAIN(tst_screenfit_stock)
#include "tst_screenfit_stock.moc"
