#include "products/ui/productsahead.h"

#include "core/currentuser.h"
#include "core/db/connection.h"
#include "core/screenrights.h"
#include "products/productsearch.h"
#include "products/ui/manuelsat.h"
#include "products/ui/urunlistesiyeni.h"

#include <QCoreApplication>
#include <QTimer>

namespace products::ui {

void prepareAfterSignIn()
{
    ProductCatalogue::shared().reloadInBackground(connection::Db());
    // One after the other, each once the screen before it is up: a build
    // never holds the till while the cashier starts.
    constexpr int kPickerAfterSignInMs = 1500;
    QTimer::singleShot(kPickerAfterSignInMs, qApp, [] {
        if (signin::currentUser().isSignedIn())
            manuelsat::prepare();
    });
    constexpr int kProductListAfterSignInMs = 3000;
    QTimer::singleShot(kProductListAfterSignInMs, qApp, [] {
        if (signin::currentUser().isSignedIn() && screenrights::mayOpen(QStringLiteral("urunlistesiyeni")))
            urunlistesiyeni::prepare();
    });
}

}  // namespace products::ui
