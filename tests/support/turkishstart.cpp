#include "platform/turkishlocale.h"
#include "support/testsupport.h"

#include <QCoreApplication>

// Every test program runs in Turkish as the program does, whatever the
// machine's locale, and reads sheets with the build's reader: set up as soon
// as the test's application object exists.
static void startInTurkish()
{
    platform::useTurkish();
    testsupport::useTheBuildsReader();
}
Q_COREAPP_STARTUP_FUNCTION(startInTurkish)
