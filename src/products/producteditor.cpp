#include "products/producteditor.h"

#include "core/db/database.h"
#include "core/db/writebatch.h"
#include "core/picturefile.h"
#include "core/weighing.h"
#include "platform/programfolder.h"
#include "platform/shopfiles.h"
#include "platform/turkishtext.h"
#include "products/editoraids.h"
#include "products/ports.h"
#include "products/productpictures.h"
#include "products/quickkeys.h"
#include "products/writerules.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace products::editor {

namespace {

const QString kZero = QStringLiteral("0");
const QString kDefaultShelfLife = QStringLiteral("1");

enum class Kind { Normal, Sample };

SaveAnswer refused(std::optional<Box> box, const QString &message)
{
    return {core::Result::refused(message), box};
}

bool isEmpty(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The checks of a save, in their order, with the defaults they give the
// boxes on the way; empty when the save may go on.
std::optional<SaveAnswer> prepare(Form &form, Kind kind)
{
    if (isEmpty(form.barkod))
        return refused(Box::Barcode, QStringLiteral("Barkod alanı boş bırakmayın"));
    // An empty shelf life or unit price takes its default; a typed one is
    // read with the other figures below.
    if (kind == Kind::Normal) {
        if (isEmpty(form.numara))
            form.numara = kDefaultShelfLife;
        if (isEmpty(form.birim2))
            form.birim2 = form.satisf;
    }
    if (isEmpty(form.urun))
        return refused(Box::Name, QStringLiteral("Ürün alanı boş bırakmayın"));
    if (isEmpty(form.satisf))
        return refused(Box::Price, QStringLiteral("Fiyat alanı boş bırakmayın"));
    for (QString *price : {&form.satis2, &form.satis3, &form.satis4}) {
        if (isEmpty(*price))
            *price = form.satisf;
    }
    for (QString *figure : {&form.gelis, &form.gelis2, &form.Puan, &form.stok, &form.kritikstok}) {
        if (isEmpty(*figure))
            *figure = kZero;
    }
    if (!trtext::parseNumber(form.tekgram))
        form.tekgram = kZero;
    // A figure that cannot be read would be stored as nothing: a product
    // sold at 0 or without stock. Each is refused with why; only the stock
    // may stand below zero (more was sold than was counted in).
    using Figure = typedfigure::Kind;
    using typedfigure::Sign;
    const struct {
        const QString *text;
        Box box;
        const char *caption;
        Figure kind;
        Sign sign;
    } figures[] = {{&form.satisf, Box::Price, "Fiyat", Figure::Money, Sign::NotBelowZero},
                   {&form.gelis, Box::Cost, "Alış fiyatı", Figure::Money, Sign::NotBelowZero},
                   {&form.gelis2, Box::CostWithoutVat, "KDV hariç alış fiyatı", Figure::Money, Sign::NotBelowZero},
                   {&form.satis2, Box::CardPrice, "POS fiyatı", Figure::Money, Sign::NotBelowZero},
                   {&form.satis3, Box::SecondPrice, "2. fiyat", Figure::Money, Sign::NotBelowZero},
                   {&form.satis4, Box::FourthPrice, "4. fiyat", Figure::Money, Sign::NotBelowZero},
                   {&form.stok, Box::Stock, "Stok miktarı", Figure::Quantity, Sign::MayBeBelowZero},
                   {&form.kritikstok, Box::CriticalStock, "Kritik stok", Figure::Quantity, Sign::NotBelowZero},
                   {&form.kdv, Box::Vat, "KDV", Figure::Percent, Sign::NotBelowZero},
                   {&form.Puan, Box::Points, "Puan", Figure::Quantity, Sign::NotBelowZero}};
    for (const auto &figure : figures) {
        const QString why =
            typedfigure::refusal(figure.kind, *figure.text, notANumber(QString::fromUtf8(figure.caption)), figure.sign);
        if (!why.isEmpty())
            return refused(figure.box, why);
    }
    if (kind == Kind::Normal) {
        const QString why = typedfigure::refusal(Figure::Count, form.numara, notANumber(QStringLiteral("Raf ömrü")),
                                                 Sign::NotBelowZero);
        if (!why.isEmpty())
            return refused(Box::ShelfLife, why);
        const QString unitPriceWhy = typedfigure::refusal(Figure::Money, form.birim2, notANumber(QStringLiteral("Birim fiyat")),
                                                          Sign::NotBelowZero);
        if (!unitPriceWhy.isEmpty())
            return refused(Box::UnitPrice, unitPriceWhy);
    }
    // A sample is whole pieces of some weight, or the till would count by
    // a piece of no or negative weight.
    if (kind == Kind::Sample) {
        const std::optional<Quantity> count = Quantity::parse(form.adet);
        if (!count || !count->isWhole() || *count < Quantity::units(1))
            return refused(Box::SampleCount, kSampleCountRefused);
        const std::optional<weighing::PieceWeight> piece = weighing::PieceWeight::parse(form.tekgram);
        if (!piece || piece->milligrams() <= 0)
            return refused(std::nullopt, kSampleWeightRefused);
    }
    return std::nullopt;
}

// The figures were checked before; a unit price that is no amount (it is
// only taken over from the price when it is no number at all) leaves its
// column out: unset on a new row, unchanged on a stored one.
void putMoney(db::Fields &fields, const QString &column, const QString &text)
{
    if (const std::optional<Money> amount = Money::parse(text))
        fields.append({column, amount->toDouble()});
}

void putQuantity(db::Fields &fields, const QString &column, const QString &text)
{
    if (const std::optional<Quantity> quantity = Quantity::parse(text))
        fields.append({column, quantity->toDouble()});
}

void putPercent(db::Fields &fields, const QString &column, const QString &text)
{
    if (const std::optional<Quantity> percent = typedfigure::percent(text))
        fields.append({column, percent->toDouble()});
}

// The price boxes, each with the price it showed when the row was loaded.
QList<pricechange::Box> priceBoxes(const Form &form)
{
    using pricechange::Price;
    const struct {
        Price which;
        const QString &text;
    } boxes[] = {{Price::Cost, form.gelis},
                 {Price::Sale, form.satisf},
                 {Price::Card, form.satis2},
                 {Price::Third, form.satis3},
                 {Price::Fourth, form.satis4}};
    QList<pricechange::Box> made;
    for (const auto &[which, text] : boxes)
        made << pricechange::Box::of(which, Money::parse(text), form.loadedPrices);
    return made;
}

// A new product's prices.
db::Fields priceFields(const Form &form)
{
    db::Fields fields;
    putMoney(fields, QStringLiteral("gelis"), form.gelis);
    putMoney(fields, QStringLiteral("satis"), form.satisf);
    putMoney(fields, QStringLiteral("satis2"), form.satis2);
    putMoney(fields, QStringLiteral("satis3"), form.satis3);
    putMoney(fields, QStringLiteral("satis4"), form.satis4);
    return fields;
}

// Every column both saves write, but the stock and the prices.
db::Fields commonFields(const Form &form, const QString &name, const QString &resimyolu)
{
    db::Fields fields{{QStringLiteral("urun"), trtext::cutToLength(name, kNameLength)},
                      {QStringLiteral("grub"), form.grubum},
                      {QStringLiteral("a"), form.a},
                      {QStringLiteral("sontarih"), db::toDb(form.sontarih)},
                      {QStringLiteral("aciklama"), form.aciklama},
                      {QStringLiteral("resimyolu"), resimyolu}};
    putPercent(fields, QStringLiteral("kdv"), form.kdv);
    putQuantity(fields, QStringLiteral("kalankar"), form.Puan);
    putQuantity(fields, QStringLiteral("kritikstok"), form.kritikstok);
    return fields;
}

db::Fields normalFields(const Form &form)
{
    db::Fields fields{{QStringLiteral("hazirlanisi"), form.hazirlanis},
                      {QStringLiteral("cesit"), form.cesit},
                      {QStringLiteral("numara"), form.numara},
                      {QStringLiteral("ulke"), form.ulke}};
    putMoney(fields, QStringLiteral("birim"), form.birim2);
    return fields;
}

db::Fields sampleFields(const Form &form)
{
    return {{QStringLiteral("tedarikcino"), form.tekgram.trimmed()}, {QStringLiteral("tedarikci"), form.adet.trimmed()}};
}

// A new row holds the stock in both stock columns.
db::Fields stockFields(const Form &form)
{
    db::Fields fields;
    putQuantity(fields, QStringLiteral("stok"), form.stok);
    putQuantity(fields, QStringLiteral("STOK2"), form.stok);
    return fields;
}

// The rewrite of the stored row.
db::Bound rowUpdate(qint64 no, const Form &form, db::Fields fields)
{
    const std::optional<Quantity> typed = Quantity::parse(form.stok);
    QStringList assignments;
    QVariantList values;
    if (typed && form.loadedStock) {
        // The change typed, not the figure: a sale posted meanwhile stays.
        const double change = (*typed - *form.loadedStock).toDouble();
        assignments << QStringLiteral("stok = COALESCE(stok, 0) + ?") << QStringLiteral("STOK2 = COALESCE(STOK2, 0) + ?");
        values << change << change;
    } else {
        fields.append(stockFields(form));
    }
    for (const auto &[column, value] : std::as_const(fields)) {
        assignments << column + QStringLiteral(" = ?");
        values << value;
    }
    values << no;
    return {QStringLiteral("UPDATE urunler SET ") + assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE no = ?"),
            values};
}

// The opening stock of a new product, as a purchase line without a
// supplier. A product added without stock gets none.
std::optional<db::Bound> openingStock(const Form &form, const QString &code, const QString &name)
{
    const std::optional<Quantity> stock = Quantity::parse(form.stok);
    if (!stock || stock->isZero())
        return std::nullopt;
    db::Fields fields{{QStringLiteral("tarih"), db::toDb(QDate::currentDate())},
                      {QStringLiteral("adet"), stock->toDouble()},
                      {QStringLiteral("gelenstok"), stock->toDouble()},
                      {QStringLiteral("barkod"), code},
                      {QStringLiteral("urun"), trtext::cutToLength(name, kNameLength)},
                      {QStringLiteral("toptanciadi"), QString()},
                      {QStringLiteral("toptancikodu"), QString()},
                      {QStringLiteral("grub"), form.grubum}};
    if (const std::optional<Money> cost = Money::parse(form.gelis)) {
        fields.append({QStringLiteral("fiyat"), cost->toDouble()});
        fields.append({QStringLiteral("alisfiyati"), cost->toDouble()});
        fields.append({QStringLiteral("toplam"), (*stock * *cost).toDouble()});
    }
    return db::rowInsert(QStringLiteral("alislar"), fields);
}

// The chosen picture is read and its place checked before the commit, and
// written only after it, so a failed save leaves the stored picture as it
// was. It replaces an older picture of the code only where the program put
// that one there.
class PictureCopy {
public:
    PictureCopy(const Form &form, const QString &code)
    {
        using namespace platform::shopfiles;
        if (form.yol1.isEmpty() || form.yol1 == kNoPicture)
            return;
        if (!pictures::isSafeCode(code)) {
            m_problem = pictures::kUnsafeCodeMessage;
            return;
        }
        const QString name = pictures::fileNameFor(code);
        const QString destination = QDir(pictures::folder()).filePath(name);
        const Checked source = toRead(form.yol1);
        if (!source) {
            m_problem = source.refusal() + kSavedWithout;
            return;
        }
        // The code's own picture chosen again: nothing to copy.
        if (source.path().path() == resolved(destination)) {
            m_resimyolu = name;
            return;
        }
        const Checked target = toWrite(destination, Place::ownFile(pictures::kFolderName + QLatin1Char('/') + name));
        if (!target) {
            m_problem = target.refusal() + kSavedWithout;
            return;
        }
        QString error;
        std::optional<QByteArray> bytes = readFile(source.path(), picturefile::kLargestPicture, &error);
        if (!bytes) {
            m_problem = QStringLiteral("Ürün resmi kopyalanamadı:\n%1").arg(error) + kSavedWithout;
            return;
        }
        m_bytes = std::move(*bytes);
        m_target = target.path();
        m_resimyolu = name;
    }

    // What the row's resimyolu holds.
    QString resimyolu() const { return m_resimyolu; }
    QString problem() const { return m_problem; }

    // After the commit: the copy is written.
    void putInPlace()
    {
        using namespace platform::shopfiles;
        if (!m_target)
            return;
        QString error = makeFolderFor(*m_target);
        if (error.isEmpty())
            error = writeFile(*m_target, m_bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!error.isEmpty())
            m_problem = QStringLiteral("Ürün resmi kopyalanamadı:\n%1").arg(error);
        m_target.reset();
    }

private:
    inline static const QString kSavedWithout = QStringLiteral("\nÜrün resimsiz kaydedildi.");
    QString m_resimyolu = kNoPicture;
    QString m_problem;
    std::optional<platform::shopfiles::CheckedPath> m_target;
    QByteArray m_bytes;
};

SaveAnswer failed(const QString &reason)
{
    return {core::Result::failed(reason, kNotSaved)};
}

SaveAnswer failed(const db::WriteBatch &batch)
{
    return failed(batch.error().text());
}

// The code is read with the product's own, and checked where it is new to
// the product: with the table held by a new product from the start, by an
// edit that gives a new code once the code is found free; so two tills
// never both give a code away.
const QString kCodeHeldRead = QStringLiteral("SELECT no FROM urunler WHERE barkod = ? AND no <> ?");

SaveAnswer write(QSqlDatabase database, Form &form, Kind kind)
{
    if (!mayChangeProducts())
        return refused(std::nullopt, kNoProductPermission);
    if (const std::optional<SaveAnswer> refusal = prepare(form, kind))
        return *refusal;

    const QString code = form.barkod.trimmed();
    const bool adding = form.mode == kModeAdd;
    const db::Dialect dialect = db::Dialect::of(database);
    const QString codeHeld = dialect.firstByKey(kCodeHeldRead, QStringLiteral("no"));
    const qint64 except = adding ? 0 : form.no;
    // On the server: the reads of the code in one round trip, the writes
    // with the commit in the next (one more for a new code of a stored
    // product, read again under the table's lock).
    db::WriteBatch batch(database, adding ? QStringLiteral("urunler") : QString());
    QList<QVariantList> stored;
    QList<QVariantList> held;
    // An edit writes the row it loaded, by its key: another product with the
    // same code stays as it is.
    if (!adding && !batch.read(QStringLiteral("SELECT barkod FROM urunler WHERE no = ?"), {form.no}, &stored))
        return failed(batch);
    if (!batch.read(codeHeld, {code, except}, &held) || !batch.flush())
        return failed(batch);
    if (!adding && stored.isEmpty())
        return {.result = core::Result::done(), .gone = true};
    const bool newCode = adding || stored.first().value(0).toString().trimmed() != code;
    if (newCode && held.isEmpty() && !adding) {
        if (!batch.lock(QStringLiteral("urunler")) || !batch.read(codeHeld, {code, except}, &held) || !batch.flush())
            return failed(batch);
    }
    if (newCode && !held.isEmpty())
        return refused(Box::Barcode, kCodeHeld);
    // Only a new product added by "KAYDET" is named in capitals.
    if (adding && kind == Kind::Normal)
        form.urun = trtext::upperProductName(form.urun);

    PictureCopy picture(form, code);
    db::Fields fields = commonFields(form, form.urun, picture.resimyolu());
    fields.append(kind == Kind::Normal ? normalFields(form) : sampleFields(form));
    fields.prepend({QStringLiteral("barkod"), code});
    std::optional<pricechange::Settling> prices;
    if (adding) {
        fields.append(priceFields(form));
        fields.append(stockFields(form));
        fields.append({QStringLiteral("kayittarih"), db::toDb(QDate::currentDate())});
        const std::optional<db::Bound> stock = openingStock(form, code, form.urun);
        if (!batch.add(db::rowInsert(QStringLiteral("urunler"), fields)) || (stock && !batch.add(*stock)))
            return failed(batch);
    } else {
        prices.emplace(batch, form.no, priceBoxes(form), form.loadedPrices);
        if (!prices->write() || !batch.add(rowUpdate(form.no, form, fields)))
            return failed(batch);
    }
    if (!batch.commit())
        return failed(batch);
    // Removed between the reads and the writes: nothing was written.
    const pricechange::Settled settled = prices ? prices->settled() : pricechange::Settled{};
    if (!settled.found)
        return {.result = core::Result::done(), .gone = true};
    picture.putInPlace();

    if (kind == Kind::Normal) {
        if (soldFromLabelScale(form.a))
            devices().writeScaleFiles();
        orders().reloadQuickKeyPictures();
    }
    return {.result = core::Result::done(adding ? kAdded : kEdited),
            .savedCode = code,
            .pictureProblem = picture.problem(),
            .moved = pricechange::notice(settled.moved)};
}

}  // namespace

const QStringList &kitchenRoutings()
{
    static const QStringList routings{QStringLiteral("HAZIR ÜRÜN"), QStringLiteral("MUTFAK 1"), QStringLiteral("MUTFAK 2"),
                                      QStringLiteral("MUTFAK 3"),   QStringLiteral("MUTFAK 4"), QStringLiteral("MUTFAK 5")};
    return routings;
}

void clear(Form &form, const QDate &today)
{
    for (QString *box : {&form.numara, &form.birim2, &form.barkod, &form.urun, &form.gelis, &form.stok, &form.satisf,
                         &form.satis2, &form.satis3, &form.satis4, &form.aciklama, &form.kritikstok, &form.cesit})
        box->clear();
    form.ulke = kDefaultCountry;
    form.hazirlanis = kitchenRoutings().first();
    form.sontarih = today.addDays(365);
    form.adet = kDefaultSampleCount;
    form.tekgram = aids::kNoWeight;
    form.Puan = kZero;
    form.yol1 = kNoPicture;
    form.no = 0;
    form.loadedStock.reset();
    form.loadedPrices = {};
}

Form fromProduct(const Product &product)
{
    Form form;
    form.mode = kModeEdit;
    form.no = product.no;
    form.loadedStock = product.stok;
    form.loadedPrices = pricechange::Shown::of(product);
    form.barkod = product.barkod;
    form.urun = product.urun;
    form.grubum = product.grub;
    form.gelis = product.gelis.plainText();
    form.stok = product.stok.text();
    form.a = product.a;
    form.satisf = product.satis.plainText();
    form.satis2 = product.satis2.plainText();
    form.satis3 = product.satis3.plainText();
    form.satis4 = product.satis4.plainText();
    form.kdv = trtext::formatNumber(product.kdv, QStringLiteral("0.##"));
    if (product.sontarih.isValid())
        form.sontarih = product.sontarih;
    form.Puan = product.kalankar ? trtext::formatNumber(*product.kalankar, QStringLiteral("0.###")) : QString();
    const QString picture = pictures::storedPath(product.resimyolu);
    form.yol1 = picture.isEmpty() ? kNoPicture : picture;
    form.aciklama = product.aciklama;
    form.tekgram = product.tedarikcino;
    form.adet = product.tedarikci;
    form.kritikstok = product.kritikstok.text();
    form.hazirlanis = product.hazirlanisi;
    form.cesit = product.cesit;
    form.ulke = product.ulke;
    form.birim2 = product.birim.plainText();
    form.numara = product.numara;
    form.gelis2 = aids::costWithoutVat(form.gelis, form.kdv);
    return form;
}

SaveAnswer save(QSqlDatabase database, Form &form)
{
    return write(database, form, Kind::Normal);
}

SaveAnswer saveSample(QSqlDatabase database, Form &form)
{
    return write(database, form, Kind::Sample);
}

DeleteAnswer remove(QSqlDatabase database, qint64 no)
{
    const DeleteAnswer gone{.result = core::Result::done(), .gone = true};
    if (!mayChangeProducts())
        return {core::Result::refused(kNoProductPermission)};
    const std::optional<Product> product = findByNo(database, no);
    if (!product)
        return gone;
    db::Transaction transaction(database);
    if (!transaction.isActive())
        return {core::Result::failed(transaction.error(), kNotSaved)};
    QSqlQuery query(database);
    QString error;
    if (!db::exec(query, QStringLiteral("DELETE FROM urunler WHERE no = ?"), {no}, &error))
        return {core::Result::failed(error, kNotSaved)};
    // Another till deleted it first.
    if (query.numRowsAffected() == 0)
        return gone;
    if (!quickkeys::clearKeysOf(database, product->barkod, &error) || !transaction.commit(&error))
        return {core::Result::failed(error, kNotSaved)};
    return {core::Result::done(kDeleted), product->barkod};
}

bool hasProductNamed(const QSqlDatabase &database, const QString &name)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    const QString sql = db::Dialect::of(database).firstByKey(QStringLiteral("SELECT no FROM urunler WHERE urun = ?"),
                                                             QStringLiteral("no"));
    return db::exec(query, sql, {name.trimmed()}) && query.next();
}

}  // namespace products::editor
