#include "platform/turkishlocale.h"

#include <QCoreApplication>

// Every test program runs in Turkish as the program does, whatever the
// machine's locale: set up as soon as the test's application object exists.
static void startInTurkish()
{
    platform::useTurkish();
}
Q_COREAPP_STARTUP_FUNCTION(startInTurkish)
