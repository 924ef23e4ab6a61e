#pragma once

#include "core/database.h"

#include <QSqlDatabase>
#include <QString>

#include <array>

// The one shared connection to the main database and the program-wide values
// through which screens hand state to each other.
namespace connection {

// The shared connection; invalid or closed until OpenDatabase succeeded.
QSqlDatabase Db();
bool IsOpen();

// Opens the shared connection from the settings file: veritabani = 2 opens
// PostgreSQL, any other number the SQLite file at `ip`, empty or non-numeric
// opens nothing. Failures leave the connection closed; LastOpenError() says why.
void OpenDatabase();
void CloseDatabase();
// Whether the settings choose the server engine (veritabani = 2).
bool ServerEngineChosen();
// Probes the open connection and reopens it only when the probe fails.
bool EnsureOpen();
QString LastOpenError();

// The platform's number formatting: two decimals, grouping, leading minus.
QString FormatAmount(double value);

// SQL date-literal delimiter of the open engine: "#" embedded, "'" server.
extern QString DateDelimiter;

// Signed-in user.
extern std::array<bool, 10> Yetki;  // Yetki[0] is permission 1
extern QString CurrentUserName;
extern int IsManager;
extern int NoSaleRole;
extern QString TareReset;
extern QString KeepSlideshow;

// Order in progress.
extern QString ActiveTable;
extern QString ActiveTableName;
extern int TableLoaded;
extern int OrderLoaded;
extern QString ActiveOrder;
extern QString SaleKind;

// Customer picker's choices.
extern int BuyBackMode;
extern int CustomerPaysNow;
extern QString PriceGroup;

// Values kept by the sales screen.
extern int CourierCount;
extern QString FirstCourier;
extern int WaiterCount;
extern QString FirstWaiter;
extern QString FeedHost;
extern QString FeedPort;
extern QString FeedState;
extern QString FeedLine;
extern QString PickedBarcode;
extern QString ReceiptFooter;
extern QString MealCardName;
extern int SalesScreenActivations;

}  // namespace connection
