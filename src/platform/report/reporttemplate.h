#pragma once

#include "platform/report/fields.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QSet>
#include <QString>

#include <optional>

// A report template of our own text format (templates/README.md): the page,
// the default font and the bands with their items, all measures in
// millimetres relative to the band.
namespace report {

struct Font {
    QString family = QStringLiteral("DejaVu Sans");
    double size = 9;  // points
    bool bold = false;
    bool italic = false;
};

enum class ItemKind { Text, Line, Rect, Barcode };

// Auto: EAN-13 for 12 or 13 digits, EAN-8 for 7 or 8, Code 128 for any
// other text (shop codes of other lengths).
enum class Symbology { Ean13, Ean8, Code128, Auto };

struct Item {
    ItemKind kind = ItemKind::Text;
    QRectF rect;              // text, rect, barcode
    QLineF line;              // line
    QList<Piece> content;     // text with fields, or the barcode's data
    Qt::Alignment align = Qt::AlignLeft;
    Font font;
    bool wrap = false;        // text: word wrap, the band grows to fit
    bool fit = false;         // text: one line, its type made smaller until it fits its box
    QList<Piece> when;        // text: drawn only while this one field holds a value
    double penWidth = 0.2;    // line and rect border; 0 draws no border
    QColor fill;              // rect: invalid means no fill
    Symbology symbology = Symbology::Ean13;
    bool humanReadable = true;  // barcode: the digits under the bars
    int sourceLine = 0;
};

enum class BandKind { Title, PageHeader, Detail, Summary, PageFooter };

struct Band {
    BandKind kind = BandKind::Detail;
    double height = 0;
    QString source;   // detail: the data set whose rows repeat the band
    QString orderBy;  // detail: column the rows are sorted by when read from a table
    int columns = 1;  // detail: rows placed side by side (label sheets)
    QList<Item> items;
    int sourceLine = 0;
};

struct PageSetup {
    double width = 210;
    double height = 297;  // 0: the page grows with its content (receipt rolls)
    double marginLeft = 10;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;
    bool pagePerRow = false;  // labels: every detail row starts a page
};

struct Template {
    PageSetup page;
    Font font;
    QList<Band> bands;

    // Every data set the template reads, with the fields it reads of each
    // (names in lower case).
    QMap<QString, QSet<QString>> references() const;
};

// Parses a template; on failure returns nothing and a Turkish message with
// the line number in *error.
std::optional<Template> parseTemplate(const QString &text, QString *error);

}  // namespace report
