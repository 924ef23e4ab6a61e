#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// Fields in the content of a text or barcode item: "[table.field]",
// "[table.field|format]", "[sum(table.field)|format]", "[count(table)]",
// "[page]", "[pages]", "[row]", "[date]", "[time]"; "[[" is a literal "[".
namespace report {

// Rows of one data set; column names are matched without regard to case.
struct DataTable {
    QStringList columns;
    QList<QVariantList> rows;

    int columnIndex(const QString &name) const;
};

// Data sets by lower-case name.
using DataSets = QHash<QString, DataTable>;

struct Piece {
    enum class Kind { Literal, Column, Sum, Count, Page, Pages, Row, Date, Time };
    Kind kind = Kind::Literal;
    QString text;    // literal text
    QString table;   // lower case
    QString field;   // lower case
    QString format;  // number pattern of trtext::formatNumber; empty: as stored
};

// Splits content into literal text and fields; a Turkish message on a
// malformed field.
std::optional<QList<Piece>> parseContent(const QString &content, QString *error);

// Where a field is read: the current row of the band's own data set, the
// first row of any other.
struct FieldScope {
    const DataSets *data = nullptr;
    QString table;  // lower case; empty outside detail bands
    int row = 0;       // index into the band's data set
    int sequence = 0;  // place of the row in print order; [row] is sequence + 1
    int page = 1;
    QDateTime now;
};

// Stands for the page count until the last page is known.
inline constexpr QChar kPagesMarker = QChar(0xE000);

// The content with its fields filled; a Turkish message for an unknown data
// set or field.
std::optional<QString> expand(const QList<Piece> &pieces, const FieldScope &scope, QString *error);

// A value read as a number: numbers as they are, texts in the Turkish form.
std::optional<double> numberOf(const QVariant &value);

// A value as printed: with a number format when one is given and the value
// reads as a number (numbers stored as Turkish text read too), else as stored.
QString formatValue(const QVariant &value, const QString &format);

}  // namespace report
