/*
 * Builds the product lists that label scales and a register import, and writes each as a workbook.
 * writeSheet() reads the products in the order orderOf() names, passes them to sheetTable(), and
 * saves the result under the sheet's title. sheetTable() chooses one of three layouts: the
 * nine-column CAS table, the LP2 table, or one text line per product for the register. Nothing
 * here sorts, so row numbers follow the order in which the products were read.
 */
#include "devices/scalesheets.h"

#include "devices/scalefields.h"
#include "devices/scalefiles.h"
#include "platform/turkishtext.h"

#include <QDir>

namespace devices::scale {

namespace {

using namespace scalefields;

// The first six characters of the kuruş text, as the sheet's number.
QVariant unitPrice(const ScaleProduct &product)
{
    // A text that does not parse gives 0, so the price cell holds a number in every row.
    return trtext::parseNumber(firstOf(kurusText(product.priceMilli), 6)).value_or(0);
}

// The title is also the file name in writeSheet(), so changing a text here renames the workbook.
// Hugin leaves the switch and takes the return below it.
QString sheetTitle(Sheet sheet)
{
    switch (sheet) {
    case Sheet::CasProduce:
        return QStringLiteral("CAS MANAV");
    case Sheet::CasButcher:
        return QStringLiteral("CAS KASAP");
    case Sheet::CasLp2:
        return QStringLiteral("CAS LP2");
    case Sheet::Hugin:
        break;
    }
    return QStringLiteral("HUGİN");
}

spreadsheet::Table casSheet(Sheet sheet, const QList<ScaleProduct> &products)
{
    // Any sheet other than CasProduce takes the '2' here; sheetTable() sends only the two
    // nine-column CAS sheets this way.
    const QChar first = sheet == Sheet::CasProduce ? QLatin1Char('1') : QLatin1Char('2');
    spreadsheet::Table table;
    table.title = sheetTitle(sheet);
    table.header = {QStringLiteral("PLUNo"),     QStringLiteral("ItemCode"), QStringLiteral("Name1"),
                    QStringLiteral("Name2"),     QStringLiteral("UPrice"),   QStringLiteral("ValidDate"),
                    QStringLiteral("Tare"),      QStringLiteral("GCode"),    QStringLiteral("MessageNo")};
    table.columnWidths = {7, 15, 15, 15, 15, 15, 15, 15, 15};
    for (const ScaleProduct &product : products) {
        if (!product.isWeighed() || !product.barkod.startsWith(first))
            continue;
        // Counts the rows already kept, so skipped products leave no gap: if the first and third
        // products match, they get 1 and 2.
        const int number = int(table.rows.size()) + 1;
        // The nine cells stand in the order of the nine header names. The empty cell holds the
        // place of Name2; without it the price would slide from the fifth column to the fourth.
        table.rows << spreadsheet::Row{number,
                                       cleaned(firstOf(product.barkod, 5)),
                                       cleaned(firstOf(product.urun, 26)),
                                       QVariant(),
                                       unitPrice(product),
                                       0,
                                       0,
                                       27,
                                       0};
    }
    return table;
}

spreadsheet::Table casLp2Sheet(const QList<ScaleProduct> &products, const QDate &today)
{
    spreadsheet::Table table;
    table.title = sheetTitle(Sheet::CasLp2);
    table.header = {QStringLiteral("Dept"),         QStringLiteral("PluNo"),          QStringLiteral("PLUtype"),
                    QStringLiteral("ItemCode"),     QStringLiteral("commodityname1"), QStringLiteral("commodityname2"),
                    QStringLiteral("commodityname3"), QStringLiteral("Label"),        QStringLiteral("SellDate"),
                    QStringLiteral("SellTime"),     QStringLiteral("CookDate"),       QStringLiteral("ProducedDate"),
                    QStringLiteral("Count"),        QStringLiteral("UnitPrice"),      QStringLiteral("Weight"),
                    QStringLiteral("SaleAmount"),   QStringLiteral("SalePrice"),      QStringLiteral("Tax"),
                    QStringLiteral("MessageNo"),    QStringLiteral("Origin"),         QStringLiteral("WeightUnit"),
                    QStringLiteral("gGroup"),       QStringLiteral("barCodeType"),    QStringLiteral("barCodeStr"),
                    QStringLiteral("Ingredient"),   QStringLiteral("QTitle"),         QStringLiteral("DisPeriod"),
                    QStringLiteral("DisContent")};
    for (const ScaleProduct &product : products) {
        if (!product.isWeighed())
            continue;
        const int number = int(table.rows.size()) + 1;
        // Days from today to the expiry date: 10 for a date ten days ahead, 0 for today, -1 for
        // yesterday. A product without a valid date gets an empty cell, which stays distinct from
        // 0.
        const QVariant sellDate =
            product.sontarih.isValid() ? QVariant(qint64(today.daysTo(product.sontarih))) : QVariant();
        // These 14 cells fill columns 1 to 14, Dept to UnitPrice. The loops below add 15 to 23,
        // the empty barCodeStr is 24, and 25 to 28 end the row, matching the 28 header names. A
        // column added here shifts the bounds of both loops.
        spreadsheet::Row row{1, number, 0, cleaned(firstOf(product.barkod, 4)), cleaned(firstOf(product.urun, 26)),
                             QVariant(), QVariant(), 1, sellDate, 0, 0, 0, 0, unitPrice(product)};
        for (int column = 15; column <= 23; ++column)
            row << 0;
        row << QVariant();  // barCodeStr
        for (int column = 25; column <= 28; ++column)
            row << 0;
        table.rows << row;
    }
    return table;
}

// The register's department of a VAT rate.
QString huginDepartment(double rate)
{
    // The rates are compared exactly: 0, 1 and 18 have departments of their own, and every other
    // rate, such as 8 or 20, falls to "3".
    if (rate == 0)
        return QStringLiteral("1");
    if (rate == 1)
        return QStringLiteral("2");
    if (rate == 18)
        return QStringLiteral("4");
    return QStringLiteral("3");
}

}  // namespace

Order orderOf(Sheet sheet)
{
    return sheet == Sheet::Hugin ? Order::AsEntered : Order::ByCode;
}

QString huginLine(const ScaleProduct &product)
{
    // The line is comma-separated: a comma of the code or name would shift its fields.
    const QString separators = QStringLiteral(",");
    // The cut comes before the cleaning, so the limits of 14 and 18 count characters of the raw
    // code and name. The two commas at the end of the line leave two empty fields after the price.
    return cleaned(firstOf(product.barkod, 14), separators) + QLatin1Char(',')
           + cleaned(firstOf(product.urun, 18), separators)
           + QStringLiteral(",Y,Y,N,N,N,N,N,N,N,N,N,N,Y,N,N,N,N,N,Y,Y,Y,Y,Y,N,N,N,Y,N,N,N,0,0,")
           + huginDepartment(product.kdv) + QLatin1Char(',') + wholeKurus(product.priceMilli) + QStringLiteral(",,");
}

spreadsheet::Table sheetTable(Sheet sheet, const QList<ScaleProduct> &products, const QDate &today)
{
    if (sheet == Sheet::CasLp2)
        return casLp2Sheet(products, today);
    if (sheet != Sheet::Hugin)
        return casSheet(sheet, products);
    // The register's table has no header and no column widths: each row is a single cell that
    // holds the whole comma-separated line.
    spreadsheet::Table table;
    table.title = sheetTitle(sheet);
    for (const ScaleProduct &product : products)
        table.rows << spreadsheet::Row{huginLine(product)};
    return table;
}

SheetWritten writeSheet(const QSqlDatabase &database, Sheet sheet, const QString &folder, const QDate &today)
{
    SheetWritten written;
    QString error;
    const std::optional<QList<ScaleProduct>> products = readProducts(database, orderOf(sheet), {}, &error);
    // No list means the read failed and is reported with the database's error; an empty list is a
    // refusal. Both return before the write, so no workbook is made and the path stays empty.
    if (!products) {
        written.result = core::Result::failed(error, kSheetNotWritten);
        return written;
    }
    if (products->isEmpty()) {
        written.result = core::Result::refused(kNoRows);
        return written;
    }
    const spreadsheet::WriteResult result = spreadsheet::writeTable(
        QDir(folder).filePath(sheetTitle(sheet) + QStringLiteral(".xlsx")), sheetTable(sheet, *products, today));
    // The path is copied whether or not the write succeeded, so a caller has to look at the result
    // before using it.
    written.path = result.path;
    written.result =
        result.ok ? core::Result::done() : core::Result::failedAs(kSheetNotWritten + QLatin1Char('\n') + result.error);
    return written;
}

}  // namespace devices::scale
