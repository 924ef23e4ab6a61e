#pragma once

#include <QString>
#include <QStringList>

// What a screen asks of the signed-in user before it opens. The permission
// belongs to the screen, not to the button that leads there: the main menu,
// the reports menu, the cash menu, the getting-started page and the sales
// screen's keys all ask this one table, so a new way into a screen obeys it
// too. Screens are named as their classes ("kasa2021"); a screen that opens
// in several guises with different rights has a name for each guise
// ("raporgrafik/kasaozet").
namespace screenrights {

// The table does not list the screen: it asks nothing.
inline constexpr int kNotGuarded = -1;
// Any signed-in user may open it.
inline constexpr int kSignedIn = 0;

// The flag (1…10) that the screen needs, kSignedIn or kNotGuarded.
int permissionOf(const QString &screen);

// Whether the signed-in user may open the screen: always for a screen the
// table does not list; otherwise only a signed-in user with its flag.
bool mayOpen(const QString &screen);

// "<caption> için yetkiniz yok." for a screen the user may not open.
QString refusal(const QString &screen);

// Every screen the table guards.
QStringList guardedScreens();

inline const QString kChartCashSummary = QStringLiteral("raporgrafik/kasaozet");
inline const QString kChartAnalysis = QStringLiteral("raporgrafik/analiz");

}  // namespace screenrights
