#pragma once

#include "core/result.h"
#include "devices/scaleproducts.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The product files of the label scales: text files in the Turkish code
// page, lines ended by CR LF, each file the text of its lines followed by
// one more CR LF. Only weighed products are written; which units count and
// in which order the products come is fixed per format.
namespace devices::scale {

enum class Format {
    CasLp1,        // CAS.PLU: tab-separated, every product read, weighed ones written
    CasLp16,       // CASlp16.PLU: tab-separated
    Aclas,         // TERAZI.txt of the Aclas screen
    AclasProducts, // TERAZI.txt of the product screen: weighed and by-weight-or-piece products
    Rls1000,       // PLU LİSTE.txp of the product screen
    Rlse1000,      // PLU LİSTE.txp of the design screen
    Mettler,       // a.plu
    Digi,          // PLUDAT
    Ndp,           // plu.txt of the NDP scale program
};

// The order of the products each format is built from.
Order orderOf(Format format);

// Whether a product is written at all.
bool takes(Format format, const ScaleProduct &product);

// The whole file for the products read (in the format's order): the lines
// of the products it takes, then CR LF. `weighedFlag` is the weighed-barcode
// flag code that CAS.PLU carries (settings key TERAZİ).
QString fileText(Format format, const QList<ScaleProduct> &products, const QString &weighedFlag = {});

// The label-scale files' own folder in the program folder: the drive C: of
// the Windows folders the screens show ("C:\\aktar" is its "aktar"). A file
// is made there or in a folder outside the program folder, never elsewhere
// in it, and written over only where a scale screen wrote it.
inline const QString kScaleFolder = QStringLiteral("terazi");
// Where a folder typed on a scale screen lies.
QString folderOf(const QString &typed);

// The path of a file named `name` in `folder`; empty when the name is no
// plain file name (a folder part, "." or "..").
QString filePath(const QString &folder, const QString &name);

// Writes the text in the Turkish code page, replacing the file only once
// the new one is complete; a missing folder is made. False with a Turkish
// reason.
bool writeFile(const QString &path, const QString &text, QString *error);

// One file made from the product master, as the scale screens make it:
// done with the message that says where, refused (kNoRows) without a
// product to write, or failed with the lead, then why.
inline const QString kListNotWritten = QStringLiteral("Ürün listesi yazılamadı:");
inline const QString kScaleFileNotWritten = QStringLiteral("Terazi dosyası yazılamadı:");
inline const QString kNoRows = QStringLiteral("KAYIT YOK");
struct Prepared {
    core::Result result = core::Result::failedAs(kListNotWritten);
    QList<ScaleProduct> products;  // every product read
    QString text;
    QString path;
};
Prepared prepare(const QSqlDatabase &database, Format format, const QString &folder, const QString &name,
                 const QString &weighedFlag = {}, const QString &failureLead = kListNotWritten);

// The product screen's files, in C:\aktar: "TERAZİYE AKTAR" writes
// TERAZI.txt and then PLU LİSTE.txp of the products sold by weight or by
// weight or piece; nothing (refused) when there is none.
inline const QString kProductScreenFolder = QStringLiteral("C:\\aktar");
inline const QString kAclasFileName = QStringLiteral("TERAZI.txt");
inline const QString kRlsFileName = QStringLiteral("PLU LİSTE.txp");
inline const QString kCasLp16FileName = QStringLiteral("CASlp16.PLU");
Prepared writeProductScreenFiles(const QSqlDatabase &database);

// What the message after a written file says.
QString preparedMessage(const QString &path);

}  // namespace devices::scale
