#pragma once

#include "core/result.h"
#include "platform/spreadsheet/spreadsheet.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

// The shop owner's service page: which template each designer button opens,
// the kitchen printers, the customer screen's media in the folder `slayt`,
// and the product, customer and supplier lists written as spreadsheets.
namespace servicetools {

// --- Templates ---------------------------------------------------------------

struct TemplateButton {
    QString name;      // the button's object name
    QString caption;
    QString fileName;  // the template it opens
};

// The designer buttons, in the order the screen shows them.
const QList<TemplateButton> &templateButtons();

inline constexpr int kKitchens = 5;

// The template of kitchen `position` (0 for "MUTFAK 1" … 4); empty for any
// other position, which opens the designer on an empty template.
QString kitchenTemplate(int position);

// --- Kitchen printers ----------------------------------------------------------

// The printer names of MUTFAK1 … MUTFAK5, in order; a missing key is empty.
QStringList kitchenPrinters();

// Writes the five names under MUTFAK1 … MUTFAK5; failed with the keys
// whose name did not reach the settings file.
core::Result saveKitchenPrinters(const QStringList &names);

// --- Customer screen media -------------------------------------------------------

inline const QString kPictures = QStringLiteral("RESİM");
inline const QString kVideo = QStringLiteral("VİDEO");

// The customer screen's mode as stored; empty unless "RESİM" or "VİDEO".
QString customerScreenMode();
// Stores "RESİM" or "VİDEO" at once; any other text is not stored.
void setCustomerScreenMode(const QString &mode);

// Where an uploaded file goes, inside the folder `slayt`.
enum class MediaKind { Slide, Video, SalesScreenPicture };
struct MediaTarget {
    MediaKind kind;
    int slide = 0;  // 1 … 10 for a slide
};
// "1.jpg" … "10.jpg", "a.mp4" or "0.jpg"; empty for a slide out of range.
QString mediaFileName(const MediaTarget &target);

// A file the service page wrote, and where.
struct WrittenFile {
    core::Result result;
    QString path;  // empty when nothing was written
};

// Copies the chosen file byte for byte to the target in `slayt`, made when
// missing, over an older one only where an upload put it there (a slide the
// owner placed by hand is the shop's, and is refused). An empty choice (the
// dialog cancelled) is done with nothing written; a slide out of range is
// refused; a failed copy, or one that `stopped` ends halfway, leaves the
// older file as it was and no part of the new one.
WrittenFile uploadMedia(const QString &chosenFile, const MediaTarget &target,
                        const std::function<bool()> &stopped = {});

// --- Lists as spreadsheets --------------------------------------------------------

enum class ListKind { Products, Customers, Suppliers };

// Row 1 the title, row 2 the column headers, then one row per record in the
// table's order; amounts as text "1.234,50 TL".
spreadsheet::Table listTable(ListKind kind, QSqlDatabase database, QString *error);

// "ÜRÜN LİSTESİ.xls" …: the file an export writes on the Desktop.
QString listFileName(ListKind kind);

// Where a download page for a spreadsheet viewer is, for a machine without one.
inline const QString kSpreadsheetViewerPage = QStringLiteral("https://www.libreoffice.org/download/");

// Said when an empty list writes no file.
inline const QString kNoRows = QStringLiteral("KAYIT YOK");

// Writes the list into `folder`; an empty table writes nothing and is
// refused with kNoRows.
WrittenFile exportList(ListKind kind, QSqlDatabase database, const QString &folder);

// The delivery platform's price list: columns `barkod` and `satis` of every
// product, written as "getir.xls" into `folder`, replacing an older file.
WrittenFile exportDeliveryPrices(QSqlDatabase database, const QString &folder);

}  // namespace servicetools
