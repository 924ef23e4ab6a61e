#include "platform/report/barcodesymbol.h"

#include <zint.h>

#include <QRegularExpression>

#include <memory>

namespace report {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};

// EAN bodies with or without their check digit; the encoder checks a given one.
bool validEanLength(Symbology symbology, const QString &data)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    if (!digits.match(data).hasMatch())
        return false;
    const qsizetype length = data.size();
    return symbology == Symbology::Ean13 ? (length == 12 || length == 13) : (length == 7 || length == 8);
}

// The library's EAN type takes the length of the data as the kind: eight
// digits would be padded into an EAN-13. A given check digit goes to the
// type that checks it, so eight digits stay an EAN-8 and the bars hold
// exactly the digits printed under them.
int zintSymbology(Symbology symbology, const QString &data)
{
    if (symbology == Symbology::Code128)
        return BARCODE_CODE128;
    const bool checkDigitGiven = data.size() == (symbology == Symbology::Ean13 ? 13 : 8);
    return checkDigitGiven ? BARCODE_EANX_CHK : BARCODE_EANX;
}

Symbology chosenFor(const QString &data)
{
    if (validEanLength(Symbology::Ean13, data))
        return Symbology::Ean13;
    if (validEanLength(Symbology::Ean8, data))
        return Symbology::Ean8;
    return Symbology::Code128;
}

}  // namespace

std::optional<QList<QRectF>> barcodeBars(Symbology symbology, const QString &data, const QRectF &box,
                                         QString *error)
{
    if (data.isEmpty()) {
        *error = QStringLiteral("barkod boş");
        return std::nullopt;
    }
    if (symbology == Symbology::Auto) {
        // A code that looks like an EAN but is not one (a wrong check
        // digit) still gets bars.
        const Symbology chosen = chosenFor(data);
        if (const auto bars = barcodeBars(chosen, data, box, error); bars || chosen == Symbology::Code128)
            return bars;
        return barcodeBars(Symbology::Code128, data, box, error);
    }
    if (symbology != Symbology::Code128 && !validEanLength(symbology, data)) {
        *error = QStringLiteral("EAN barkodu için geçersiz veri: %1").arg(data);
        return std::nullopt;
    }
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    symbol->symbology = zintSymbology(symbology, data);
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    const QByteArray bytes = data.toUtf8();
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()),
                        static_cast<int>(bytes.size()))
            >= ZINT_ERROR
        || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR) {
        *error = QString::fromUtf8(symbol->errtxt);
        return std::nullopt;
    }
    const zint_vector *vector = symbol->vector;
    const double sx = box.width() / vector->width;
    const double sy = box.height() / vector->height;
    QList<QRectF> bars;
    for (const zint_vector_rect *rect = vector->rectangles; rect; rect = rect->next) {
        bars.append(QRectF(box.x() + rect->x * sx, box.y() + rect->y * sy, rect->width * sx, rect->height * sy));
    }
    return bars;
}

}  // namespace report
