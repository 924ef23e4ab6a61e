#include "accounts/ui/musterihareketler2.h"
#include "accounts/ui/toptanciduzenle2.h"
#include "support/longestday.h"
#include "support/screenfitfixture.h"

#include <QPointer>
#include <QtTest>

// The screens of customers, suppliers and purchases on a display of each
// size they must fit.
class tst_screenfit_accounts : public ScreenFitFixture {
    Q_OBJECT

public:
    tst_screenfit_accounts()
        : ScreenFitFixture(everyscreen::accountScreens())
    {
    }

private slots:
    // The cards of the longest records: the customer's statement and the
    // supplier's card keep the name within its place and every figure and
    // key on the screen.
    void cardsOfTheLongestRecordsFit_data()
    {
        QTest::addColumn<bool>("customer");
        QTest::newRow("customer statement") << true;
        QTest::newRow("supplier card") << false;
    }

    void cardsOfTheLongestRecordsFit()
    {
        QFETCH(bool, customer);
        using namespace longestday;
        const QPointer<QWidget> shown =
            customer ? static_cast<QWidget *>(
                           &musterihareketler2::openFor(kCustomer, customerName(), QStringLiteral("99.999.999,99")))
                     : &toptanciduzenle2::openFor(kSupplier);
        const auto unload = qScopeGuard([&shown] { delete shown.data(); });
        verifyFits(shown, shown, QStringLiteral("longest %1").arg(QTest::currentDataTag()));
    }
};

QTEST_MAIN(tst_screenfit_accounts)
#include "tst_screenfit_accounts.moc"
