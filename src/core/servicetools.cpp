/*
 * Writes product, customer and supplier lists to spreadsheet files, copies pictures and a video
 * into the program's media folder, and keeps printer names and the customer screen's mode in the
 * settings file. A list export goes from a fixed layout through one SELECT to a table in memory,
 * and only then to a file. The functions that write files or printer names answer with a
 * core::Result, carrying the file's path where there is one, so a screen can show the message as
 * it is.
 */
#include "core/servicetools.h"

#include "core/ayarmodul.h"
#include "core/backup.h"
#include "core/db/database.h"
#include "core/settingskeys.h"
#include "platform/money.h"
#include "platform/programfolder.h"
#include "platform/shopfiles.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace servicetools {

namespace {

// Used both for the folder on disk and for the relative name uploadMedia() declares as the
// program's own file; the two have to agree.
const QString kMediaFolder = QStringLiteral("slayt");
constexpr int kSlides = 10;

// One column of a list: its heading, the field it shows and how.
enum class Cell { Plain, Amount, FullName };
// One heading does not always mean one SQL column: a FullName entry names two, separated by a
// comma, and listTable() reads two values for it.
struct Column {
    QString header;
    QString field;  // as written in SQL
    Cell cell = Cell::Plain;
};

// The order of `columns` sets the headings, the SELECT and the cells alike, so an entry can be
// moved without touching other code. The table needs a `no` column, because listTable() sorts by
// it.
struct ListLayout {
    QString title;
    QString table;
    QString fileName;
    QList<Column> columns;
};

// Each layout is built on its first use and lives until the program ends, so the returned
// reference can be kept.
const ListLayout &layoutOf(ListKind kind)
{
    static const ListLayout products{
        QStringLiteral("VUDUZAVORA ZODAZE VOZODIRE ÜRÜN LİSTESİ"),
        QStringLiteral("urunler"),
        QStringLiteral("ÜRÜN LİSTESİ.xls"),
        {{QStringLiteral("BARKODU"), QStringLiteral("barkod")},
         {QStringLiteral("ÜRÜN ADI"), QStringLiteral("urun")},
         {QStringLiteral("GELİŞ FİYATI"), QStringLiteral("gelis"), Cell::Amount},
         {QStringLiteral("SATIŞ FİYATI"), QStringLiteral("satis"), Cell::Amount},
         {QStringLiteral("MEVCUT STOK"), QStringLiteral("stok")},
         {QStringLiteral("ÜRÜN GRUBU"), QStringLiteral("grub")},
         {QStringLiteral("KDV"), QStringLiteral("kdv")}}};
    static const ListLayout customers{
        QStringLiteral("VUDUZAVORA ZODAZE VOZODIRE MÜŞTERİ LİSTESİ"),
        QStringLiteral("musteriler"),
        QStringLiteral("MÜŞTERİ LİSTESİ.xls"),
        {{QStringLiteral("NO"), QStringLiteral("no")},
         {QStringLiteral("MÜŞTERİ ADI"), QStringLiteral("ad, soyad"), Cell::FullName},
         {QStringLiteral("ADRESİ"), QStringLiteral("adres")},
         {QStringLiteral("TELEFONU"), QStringLiteral("telefon")},
         {QStringLiteral("KAYITTAKİ BORCU"), QStringLiteral("ilkborcu"), Cell::Amount},
         {QStringLiteral("TOPLAM BORCU"), QStringLiteral("toplamborcu"), Cell::Amount},
         {QStringLiteral("TÜM ALDIKLARI"), QStringLiteral("tumaldiklari"), Cell::Amount},
         {QStringLiteral("TÜM ÖDEMELERİ"), QStringLiteral("tumodemeleri"), Cell::Amount}}};
    // Fields go into the SELECT exactly as they stand, so a name that needs SQL quotes, like
    // "ödemelerin", carries them in its own text.
    static const ListLayout suppliers{
        QStringLiteral("VUDUZAVORA ZODAZE VOZODIRE TOPTANCI LİSTESİ"),
        QStringLiteral("toptanci"),
        QStringLiteral("TOPTANCI LİSTESİ.xls"),
        {{QStringLiteral("NO"), QStringLiteral("no")},
         {QStringLiteral("FİRMA"), QStringLiteral("firma")},
         {QStringLiteral("YETKİLİ"), QStringLiteral("yetkili")},
         {QStringLiteral("TELEFON"), QStringLiteral("tel1")},
         {QStringLiteral("E-MAİL"), QStringLiteral("mail")},
         {QStringLiteral("ALDIKLARIN"), QStringLiteral("aldiklarin"), Cell::Amount},
         {QStringLiteral("ÖDEMELERİN"), QStringLiteral("\"ödemelerin\""), Cell::Amount},
         {QStringLiteral("BORCUN"), QStringLiteral("borcun"), Cell::Amount}}};
    switch (kind) {
    case ListKind::Products: return products;
    case ListKind::Customers: return customers;
    case ListKind::Suppliers: return suppliers;
    }
    return products;
}

// "#,##0.00 TL" as text; an empty field stays empty.
QVariant amountText(const QVariant &stored)
{
    // Gives a text cell with nothing in it, not "0.00 TL": a missing amount stays distinct from
    // zero.
    if (stored.isNull())
        return QString();
    return Money::fromStored(stored.toDouble()).text() + QStringLiteral(" TL");
}

QVariant plainCell(const QVariant &stored)
{
    // Qt can deliver a database NULL as a variant that is null but still has the column's type. It
    // is replaced by an invalid variant, which carries no type.
    if (stored.isNull())
        return {};
    return stored;
}

QString mediaFolder()
{
    return platform::programFolder().filePath(kMediaFolder);
}

// Turns the spreadsheet writer's answer into the screen's. The path is passed on after a failure
// too, so having a path does not mean the file was written; ask the result.
WrittenFile written(const spreadsheet::WriteResult &result, const QString &lead)
{
    if (!result.ok)
        return {core::Result::failedAs(lead + QLatin1Char('\n') + result.error), result.path};
    return {core::Result::done(), result.path};
}

const QString kListNotWritten = QStringLiteral("Liste yazılamadı:");
const QString kDeliveryListNotWritten = QStringLiteral("Getir listesi yazılamadı:");

}  // namespace

const QList<TemplateButton> &templateButtons()
{
    static const QList<TemplateButton> all{
        {QStringLiteral("vkCommand9"), QStringLiteral("PEREKENDE FİŞİ"), QStringLiteral("fis.fr3")},
        {QStringLiteral("vkCommand15"), QStringLiteral("CARİ FİŞİ"), QStringLiteral("fiscari.fr3")},
        {QStringLiteral("vkCommand2"), QStringLiteral("SATIŞ FATURASI"), QStringLiteral("fatura.fr3")},
        {QStringLiteral("vkCommand16"), QStringLiteral("MİNİ AFİŞ"), QStringLiteral("miniafis.fr3")},
        {QStringLiteral("vkCommand17"), QStringLiteral("RAFETİKETİ FİŞ"), QStringLiteral("rafetiketifis.fr3")},
        {QStringLiteral("vkCommand18"), QStringLiteral("RAFETİKETİ BARKOD"), QStringLiteral("rafetiketi.fr3")},
        {QStringLiteral("vkCommand19"), QStringLiteral("BARKOD"), QStringLiteral("barkod.fr3")},
        {QStringLiteral("vkCommand20"), QStringLiteral("TERAZİ LİSTE"), QStringLiteral("terazi1.fr3")},
        {QStringLiteral("vkCommand21"), QStringLiteral("ADİSYON"), QStringLiteral("adisyon.fr3")},
        {QStringLiteral("vkCommand22"), QStringLiteral("PAKET"), QStringLiteral("siparis.fr3")},
        {QStringLiteral("vkCommand23"), QStringLiteral("BEKLET FİŞİ"), QStringLiteral("bekletme.fr3")},
        {QStringLiteral("vkCommand25"), QStringLiteral("SİPARİŞ OLUŞTURMA"), QStringLiteral("siparis-satis.fr3")},
        {QStringLiteral("vkCommand26"), QStringLiteral("MÜŞTERİ LİSTE"), QStringLiteral("musteri.fr3")},
        {QStringLiteral("vkCommand27"), QStringLiteral("FİRMA LİSTE"), QStringLiteral("toptanci.fr3")},
        {QStringLiteral("vkCommand32"), QStringLiteral("TAHSİLAT TASARIMI"), QStringLiteral("tahsilat_makbuzu.fr3")}};
    return all;
}

QString kitchenTemplate(int position)
{
    // Positions count from 0 and file names from 1: position 0 gives mutfak1.fr3. A position
    // outside the kitchens gives an empty name.
    if (position < 0 || position >= kKitchens)
        return {};
    return QStringLiteral("mutfak%1.fr3").arg(position + 1);
}

QStringList kitchenPrinters()
{
    // Entry 0 belongs to kitchen 1. saveKitchenPrinters() takes its names in the same order, so
    // this list can be edited and handed back.
    QStringList names;
    for (int kitchen = 1; kitchen <= kKitchens; ++kitchen)
        names << ayarmodul::ReadProgramSetting(settings::key::KitchenPrinter(kitchen));
    return names;
}

core::Result saveKitchenPrinters(const QStringList &names)
{
    QStringList failed;
    for (int kitchen = 1; kitchen <= kKitchens; ++kitchen) {
        // value() gives an empty string past the end of the list, so a list that is too short
        // clears the printers of the remaining kitchens.
        const QString name = names.value(kitchen - 1).trimmed();
        const QString key = settings::key::KitchenPrinter(kitchen);
        ayarmodul::WriteSetting(settings::section::Ayar, key, name, ayarmodul::SettingsFile());
        // Success is judged by reading the setting back and comparing it with the trimmed name. A
        // mismatch does not end the loop: the other kitchens are still written, and the message
        // names every key that failed.
        if (ayarmodul::ReadProgramSetting(key) != name)
            failed << key;
    }
    if (failed.isEmpty())
        return core::Result::done();
    return core::Result::failedAs(QStringLiteral("Mutfak yazıcıları ayar dosyasına yazılamadı (%1):\n%2")
                                      .arg(failed.join(QStringLiteral(", ")), ayarmodul::SettingsFile()));
}

QString customerScreenMode()
{
    const QString stored = ayarmodul::ReadProgramSetting(settings::key::CustomerScreenMedia);
    // Only the two known modes are let through; a setting that is absent or holds something else
    // reads as empty, meaning no mode chosen.
    return stored == kPictures || stored == kVideo ? stored : QString();
}

void setCustomerScreenMode(const QString &mode)
{
    // An unknown mode is dropped without a message, and the stored one stays.
    if (mode != kPictures && mode != kVideo)
        return;
    ayarmodul::WriteSetting(settings::section::Ayar, settings::key::CustomerScreenMedia, mode,
                            ayarmodul::SettingsFile());
}

// The target alone decides the file name; the chosen file's own name and extension play no part.
QString mediaFileName(const MediaTarget &target)
{
    switch (target.kind) {
    case MediaKind::Slide:
        // Slides run from 1 to kSlides, so slide 3 is 3.jpg. Number 0 has to be turned away, as
        // 0.jpg is the sales screen's picture.
        if (target.slide < 1 || target.slide > kSlides)
            return {};
        return QStringLiteral("%1.jpg").arg(target.slide);
    case MediaKind::Video:
        return QStringLiteral("a.mp4");
    case MediaKind::SalesScreenPicture:
        return QStringLiteral("0.jpg");
    }
    return {};
}

// All checks come before the disk is touched: first the target's name, then the source, then the
// destination. A refusal therefore leaves no folder or file behind, and only a copy that went
// through returns a path.
WrittenFile uploadMedia(const QString &chosenFile, const MediaTarget &target, const std::function<bool()> &stopped)
{
    using namespace platform::shopfiles;
    // No file chosen is not an error: the result is done, with an empty path to show that nothing
    // was copied.
    if (chosenFile.isEmpty())
        return {core::Result::done(), {}};
    const QString name = mediaFileName(target);
    if (name.isEmpty())
        return {core::Result::refused(QStringLiteral("Geçersiz slayt numarası.")), {}};
    const QString own = kMediaFolder + QLatin1Char('/') + name;
    const Checked source = toRead(chosenFile);
    if (!source)
        return {core::Result::refused(source.refusal()), {}};
    const Checked copy = toWrite(QDir(mediaFolder()).filePath(name), Place::ownFile(own));
    if (!copy)
        return {core::Result::refused(copy.refusal()), {}};
    // Both helpers answer with an error text, empty for success. The copy starts only when the
    // folder is there, and whichever of the two failed supplies the last line of the message.
    QString error = makeFolderFor(copy.path());
    if (error.isEmpty())
        error = copyFile(source.path(), copy.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner, stopped);
    if (!error.isEmpty())
        return {core::Result::failedAs(QStringLiteral("Dosya kopyalanamadı: %1\nHedef: %2\n%3")
                                           .arg(source.path().shown(), copy.path().shown(), error)),
                {}};
    return {core::Result::done(), copy.path().path()};
}

// Fills a table in memory from the kind's layout. After a failed query it still returns a table
// holding the title and headings, so the caller has to look at `error`, which must not be null and
// should be empty beforehand.
spreadsheet::Table listTable(ListKind kind, QSqlDatabase database, QString *error)
{
    const ListLayout &layout = layoutOf(kind);
    QStringList fields;
    spreadsheet::Row headers;
    for (const Column &column : layout.columns) {
        fields << column.field;
        headers << column.header;
    }
    spreadsheet::Table table;
    // Sections count from 0, so this drops the first three words of the title and keeps the rest:
    // "ÜRÜN LİSTESİ" for the products. A layout title needs three words in front of the list's
    // name.
    table.title = layout.title.section(QLatin1Char(' '), 3);
    table.header = {layout.title};
    // The headings are row 0 of the data, since `header` is taken by the title line. exportList()
    // counts on this.
    table.rows << headers;

    QSqlQuery query(database);
    // Lets Qt drop rows already passed instead of caching the whole result; the loop below never
    // goes back.
    query.setForwardOnly(true);
    // The table and field names come from the fixed lists above.
    if (!db::exec(query, QStringLiteral("SELECT %1 FROM %2 ORDER BY no").arg(fields.join(QStringLiteral(", ")), layout.table))) {
        *error = QStringLiteral("Liste okunamadı: ") + query.lastError().text();
        return table;
    }
    while (query.next()) {
        spreadsheet::Row row;
        // Counts the query's values, which run ahead of the layout's columns after a FullName. For
        // customers, `no` is value 0, the name takes 1 and 2, and the address is value 3 although
        // it is the third column.
        int at = 0;
        for (const Column &column : layout.columns) {
            switch (column.cell) {
            case Cell::Plain:
                row << plainCell(query.value(at++));
                break;
            case Cell::Amount:
                row << amountText(query.value(at++));
                break;
            case Cell::FullName: {
                // Read in a statement of its own: two at++ in one expression would have no fixed
                // order, and first name and surname could change places.
                const QString name = query.value(at++).toString();
                row << name + QStringLiteral("  \t") + query.value(at++).toString();
                break;
            }
            }
        }
        table.rows << row;
    }
    return table;
}

QString listFileName(ListKind kind)
{
    return layoutOf(kind).fileName;
}

WrittenFile exportList(ListKind kind, QSqlDatabase database, const QString &folder)
{
    QString error;
    const spreadsheet::Table table = listTable(kind, database, &error);
    if (!error.isEmpty())
        return {core::Result::failed(error, kListNotWritten), {}};
    // One row is the headings alone. The user is told there is nothing to list, and no file is
    // written.
    if (table.rows.size() <= 1)
        return {core::Result::refused(kNoRows), {}};
    return written(spreadsheet::writeTable(QDir(folder).filePath(listFileName(kind)), table), kListNotWritten);
}

WrittenFile exportDeliveryPrices(QSqlDatabase database, const QString &folder)
{
    spreadsheet::Table table;
    table.title = QStringLiteral("getir");
    // The headings are the bare field names and stand in `header`, so `rows` holds products only,
    // unlike in listTable().
    table.header = {QStringLiteral("barkod"), QStringLiteral("satis")};
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query, QStringLiteral("SELECT barkod, satis FROM urunler ORDER BY no")))
        return {core::Result::failed(query.lastError().text(), kDeliveryListNotWritten + QStringLiteral(" ürünler okunamadı.")),
                {}};
    while (query.next()) {
        const QVariant price = query.value(1);
        // The price is handed over as a Money value, not as text with " TL" as in the other lists.
        // A product without a price keeps its row with an empty cell.
        table.rows << spreadsheet::Row{query.value(0).toString(),
                                       price.isNull() ? QVariant() : QVariant::fromValue(Money::fromStored(price.toDouble()))};
    }
    return written(spreadsheet::writeTable(QDir(folder).filePath(QStringLiteral("getir.xls")), table),
                   kDeliveryListNotWritten);
}

}  // namespace servicetools
