#include "support/screenfitfixture.h"

#include <QtTest>

// The main menu, the sign-in, users, settings, the devices' screens and the
// report designer on a display of each size they must fit.
class tst_screenfit_system : public ScreenFitFixture {
    Q_OBJECT

public:
    tst_screenfit_system()
        : ScreenFitFixture(everyscreen::systemScreens())
    {
    }
};

QTEST_MAIN(tst_screenfit_system)
#include "tst_screenfit_system.moc"
