#pragma once

#include "platform/money.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <utility>

// The columns of a list grid, as a screen declares them. See
// core/grid/ui/listgrid.h for how a screen puts a grid together.
namespace grid {

// How a column's values are held, shown, sorted and summed. Money and
// Quantity are exact (Money, Quantity of platform/money.h); Number is any
// other number; texts sort in Turkish alphabetical order.
enum class ValueKind { Text, Money, Quantity, Number, Date, DateTime };

// How the column's filter box matches its cells, letter case ignored the
// Turkish way (İ/i, I/ı). Every character typed is an ordinary letter.
enum class Match { Contains, Equals, BeginsWith, EndsWith };

// What the footer under the column shows, over the rows the filters leave.
enum class Footer { None, Sum, Count };

struct Column {
    Column(QString field, QString caption, ValueKind kind = ValueKind::Text, int width = 100)
        : field(std::move(field)), caption(std::move(caption)), kind(kind), width(width)
    {
    }
    // The rest of a declaration, chained:
    //   grid::Column("satis", "Satış fiyatı", grid::ValueKind::Money, 90)
    //       .formatted("#,##0.00").totalled(grid::Footer::Sum)
    Column formatted(QString pattern) &&
    {
        format = std::move(pattern);
        return std::move(*this);
    }
    Column matching(Match mode) &&
    {
        match = mode;
        return std::move(*this);
    }
    Column totalled(Footer kind) &&
    {
        footer = kind;
        return std::move(*this);
    }
    // The text a filter box holds becomes the text searched for through
    // `convert` (a code without its leading zeros, say); the box keeps what
    // was typed.
    Column filteredAs(std::function<QString(const QString &)> convert) &&
    {
        filterText = std::move(convert);
        return std::move(*this);
    }
    // Cells the rule picks by the text they show get its background colour.
    Column shaded(std::function<std::optional<QColor>(QStringView shown)> rule) &&
    {
        shade = std::move(rule);
        return std::move(*this);
    }
    // The cell can be typed over while the screen lets its grid be edited
    // (GridModel::setCellWriter). A Money or Quantity column is typed as its
    // figure, in the program's one figure box; `typedAs` names another
    // figure (a count, a percentage, an amount kept in a Number column).
    Column editedInPlace() &&
    {
        editable = true;
        return std::move(*this);
    }
    Column typedAs(typedfigure::Kind kind, typedfigure::Sign sign = typedfigure::Sign::NotBelowZero) &&
    {
        editable = true;
        typedFigure = kind;
        typedSign = sign;
        return std::move(*this);
    }
    // The figure typed into an editable cell, if the column holds one.
    std::optional<typedfigure::Kind> figureTyped() const
    {
        if (typedFigure)
            return typedFigure;
        if (kind == ValueKind::Money)
            return typedfigure::Kind::Money;
        if (kind == ValueKind::Quantity)
            return typedfigure::Kind::Quantity;
        return std::nullopt;
    }
    // A Text column's values without the spaces around them (a code or
    // name stored padded).
    Column trimmed() &&
    {
        trim = true;
        return std::move(*this);
    }
    // A Money column not read from the query: each row's value is the row's
    // Quantity column times its Money column, exact (GridModel multiplies
    // as the rows come in); missing when either is.
    Column times(QString quantityField, QString priceField) &&
    {
        factors = {std::move(quantityField), std::move(priceField)};
        return std::move(*this);
    }

    QString field;    // the query's column the values are read from
    QString caption;  // heading on screen, in print and in exports
    ValueKind kind = ValueKind::Text;
    // Number pattern of trtext::formatNumber ("#,##0.00") for the number
    // kinds; empty: Money as "1.234,50", Quantity as "1,5", Number as typed.
    QString format;
    Match match = Match::Contains;
    Footer footer = Footer::None;
    int width = 100;  // pixels, until the user resizes the column
    std::function<QString(const QString &)> filterText;  // empty: the text as typed
    bool editable = false;
    std::optional<typedfigure::Kind> typedFigure;  // none: as the kind says
    typedfigure::Sign typedSign = typedfigure::Sign::NotBelowZero;
    bool trim = false;
    std::function<std::optional<QColor>(QStringView shown)> shade;  // empty: no colour
    std::optional<std::pair<QString, QString>> factors;  // quantity and price fields; none: read
};

using Columns = QList<Column>;

inline bool isNumeric(ValueKind kind)
{
    return kind == ValueKind::Money || kind == ValueKind::Quantity || kind == ValueKind::Number;
}

}  // namespace grid
