#include "core/grid/ui/listgrid.h"
#include "core/ui/screens.h"
#include "staff/ui/payrollpanel.h"
#include "staff/ui/personelistesi.h"
#include "support/screenfitfixture.h"

#include <QGroupBox>
#include <QPointer>
#include <QTableView>
#include <QtTest>

// The screens of the till's cash, the day-end, the reports and the staff on
// a display of each size they must fit.
class tst_screenfit_office : public ScreenFitFixture {
    Q_OBJECT

public:
    tst_screenfit_office()
        : ScreenFitFixture(everyscreen::officeScreens())
    {
    }

private slots:
    // The payroll panel of the staff member of the longest names, open beside
    // the staff list: the name within its place, every figure and key on the
    // screen, and the list beside it showing each name's start.
    void payrollPanelOfTheLongestNamesFits()
    {
        personelistesi::open();
        auto &list = screens::get<personelistesi>();
        const QPointer<QWidget> shown = &list;
        const auto unload = qScopeGuard([&shown] { delete shown.data(); });
        QVERIFY(QTest::qWaitFor([&] { return everyscreen::listsRead(shown); }));
        const QAbstractItemModel *rows = list.TDBGrid1->view()->model();
        for (int row = 0; row < rows->rowCount(); ++row) {
            list.TDBGrid1->setCurrentRow(row);
            list.openPanel();
            if (list.panel().islem->toolTip().size() > 50)
                break;
        }
        QVERIFY2(list.panel().islem->toolTip().size() > 50, "the longest staff member is not listed");
        verifyFits(shown, shown, QStringLiteral("longest payroll panel"));
    }
};

QTEST_MAIN(tst_screenfit_office)
#include "tst_screenfit_office.moc"
