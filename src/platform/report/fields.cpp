/*
 * Turns the content of a report item into pieces and later fills those pieces with data.
 * parseContent checks only how a field is written; whether its data set and column exist shows
 * when expand looks them up in a scope. Both stop at the first failure, returning nothing and
 * writing the message to *error without a null check, so callers must pass a valid pointer. Sums
 * and formatted values read their numbers through numberOf, so texts that hold numbers count in
 * both.
 */
#include "platform/report/fields.h"

#include "platform/turkishtext.h"

#include <QRegularExpression>

namespace report {

// Gives the first match when two columns share a name, and -1 when there is none. Ignoring case
// matters because parseField lowers the field name while the columns keep their own spelling.
int DataTable::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

namespace {

const QRegularExpression kColumn(QStringLiteral(R"(^([A-Za-z_]\w*)\.([A-Za-z_]\w*)$)"));
// Blanks may stand inside the parentheses but not before them: "sum( a.b )" matches, "sum (a.b)"
// does not.
const QRegularExpression kSum(QStringLiteral(R"(^sum\(\s*([A-Za-z_]\w*)\.([A-Za-z_]\w*)\s*\)$)"),
                              QRegularExpression::CaseInsensitiveOption);
const QRegularExpression kCount(QStringLiteral(R"(^count\(\s*([A-Za-z_]\w*)\s*\)$)"),
                                QRegularExpression::CaseInsensitiveOption);

std::optional<Piece> parseField(const QString &inside, QString *error)
{
    Piece piece;
    QString name = inside;
    // The first bar ends the name, so a format may hold further bars. Only the name is trimmed;
    // blanks in the format stay.
    const int bar = inside.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
        name = inside.left(bar);
        piece.format = inside.mid(bar + 1);
    }
    name = name.trimmed();
    static const QHash<QString, Piece::Kind> words{{QStringLiteral("page"), Piece::Kind::Page},
                                                   {QStringLiteral("pages"), Piece::Kind::Pages},
                                                   {QStringLiteral("row"), Piece::Kind::Row},
                                                   {QStringLiteral("date"), Piece::Kind::Date},
                                                   {QStringLiteral("time"), Piece::Kind::Time}};
    // A format after one of these words is kept in the piece, but expandPiece does not use it.
    if (const auto word = words.constFind(name.toLower()); word != words.constEnd()) {
        piece.kind = *word;
        return piece;
    }
    if (const auto match = kColumn.match(name); match.hasMatch()) {
        piece.kind = Piece::Kind::Column;
        // Lowered because findTable looks the name up exactly and data sets are keyed in lower
        // case.
        piece.table = match.captured(1).toLower();
        piece.field = match.captured(2).toLower();
        return piece;
    }
    if (const auto match = kSum.match(name); match.hasMatch()) {
        piece.kind = Piece::Kind::Sum;
        piece.table = match.captured(1).toLower();
        piece.field = match.captured(2).toLower();
        return piece;
    }
    if (const auto match = kCount.match(name); match.hasMatch()) {
        piece.kind = Piece::Kind::Count;
        piece.table = match.captured(1).toLower();
        return piece;
    }
    *error = QStringLiteral("geçersiz alan [%1]; beklenen biçim [tablo.alan]").arg(inside);
    return std::nullopt;
}

}  // namespace

std::optional<double> numberOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toDouble();
    default:
        return trtext::parseNumber(value.toString());
    }
}

namespace {

// The pointer leads into the scope's own hash, so it holds only while that hash is left unchanged.
const DataTable *findTable(const FieldScope &scope, const QString &name, QString *error)
{
    const auto table = scope.data->constFind(name);
    if (table == scope.data->constEnd()) {
        *error = QStringLiteral("veri kümesi yok: %1").arg(name);
        return nullptr;
    }
    return &*table;
}

int findColumn(const DataTable &table, const Piece &piece, QString *error)
{
    const int column = table.columnIndex(piece.field);
    if (column < 0)
        *error = QStringLiteral("alan yok: %1.%2").arg(piece.table, piece.field);
    return column;
}

std::optional<QString> expandPiece(const Piece &piece, const FieldScope &scope, QString *error)
{
    switch (piece.kind) {
    case Piece::Kind::Literal:
        return piece.text;
    case Piece::Kind::Page:
        return QString::number(scope.page);
    case Piece::Kind::Pages:
        // The page count is not known while pages are being laid out; Layouter::run replaces the
        // marker once the last page is finished.
        return QString(kPagesMarker);
    case Piece::Kind::Row:
        // Counts in print order, not by place in the data set: row 7 printed first under an
        // ordering still shows 1.
        return QString::number(scope.sequence + 1);
    case Piece::Kind::Date:
        return trtext::formatDate(scope.now.date());
    case Piece::Kind::Time:
        return trtext::formatTime(scope.now.time());
    case Piece::Kind::Count: {
        const DataTable *table = findTable(scope, piece.table, error);
        if (!table)
            return std::nullopt;
        return formatValue(static_cast<int>(table->rows.size()), piece.format);
    }
    case Piece::Kind::Sum: {
        const DataTable *table = findTable(scope, piece.table, error);
        // A missing table leaves -1 here with findTable's message already set, so one test covers
        // both failures.
        const int column = table ? findColumn(*table, piece, error) : -1;
        if (column < 0)
            return std::nullopt;
        double sum = 0;
        // A value that does not read as a number adds 0 instead of failing the report.
        for (const QVariantList &row : table->rows)
            sum += numberOf(row.value(column)).value_or(0);
        // Doubles gather tiny errors (0.1 + 0.2 gives 0.30000000000000004), so the sum is rounded
        // before it is formatted.
        return formatValue(trtext::roundMoney(sum), piece.format);
    }
    case Piece::Kind::Column: {
        const DataTable *table = findTable(scope, piece.table, error);
        const int column = table ? findColumn(*table, piece, error) : -1;
        if (column < 0)
            return std::nullopt;
        const int row = piece.table == scope.table ? scope.row : 0;
        // A data set without this row, such as an empty one read from another band, prints nothing
        // and is no error.
        if (row >= table->rows.size())
            return QString();
        return formatValue(table->rows[row].value(column), piece.format);
    }
    }
    return QString();
}

}  // namespace

std::optional<QList<Piece>> parseContent(const QString &content, QString *error)
{
    QList<Piece> pieces;
    QString literal;
    // Plain characters gather in one literal until a field or the end of the content: "a[[b[t.x]c"
    // gives the literal "a[b", the column t.x and the literal "c".
    const auto flushLiteral = [&] {
        if (!literal.isEmpty())
            pieces.append(Piece{Piece::Kind::Literal, literal, {}, {}, {}});
        literal.clear();
    };
    for (int i = 0; i < content.size(); ++i) {
        if (content[i] != QLatin1Char('[')) {
            literal += content[i];
            continue;
        }
        // Tested before the search for a closing bracket, so "[[t.x]" prints as "[t.x]"; a "]"
        // outside a field is plain text.
        if (content.mid(i, 2) == QLatin1String("[[")) {
            literal += QLatin1Char('[');
            ++i;
            continue;
        }
        // The first "]" ends the field, so a format cannot contain one.
        const int close = content.indexOf(QLatin1Char(']'), i + 1);
        if (close < 0) {
            *error = QStringLiteral("kapanmayan alan: %1").arg(content.mid(i));
            return std::nullopt;
        }
        auto piece = parseField(content.mid(i + 1, close - i - 1), error);
        if (!piece)
            return std::nullopt;
        flushLiteral();
        pieces.append(*piece);
        // Moves to the closing bracket; the loop's own step then goes past it.
        i = close;
    }
    flushLiteral();
    return pieces;
}

std::optional<QString> expand(const QList<Piece> &pieces, const FieldScope &scope, QString *error)
{
    QString text;
    for (const Piece &piece : pieces) {
        const auto part = expandPiece(piece, scope, error);
        if (!part)
            return std::nullopt;
        text += *part;
    }
    return text;
}

QString formatValue(const QVariant &value, const QString &format)
{
    // Keeps a null value blank even when a format is given.
    if (value.isNull())
        return QString();
    const std::optional<double> number = numberOf(value);
    // Without a format a text stays as it was stored, even one that reads as a number: "1.50" is
    // not rewritten, while the double 1.5 goes through formatNumber.
    if (format.isEmpty()) {
        // A number that came as a number is written the Turkish way.
        if (number && value.typeId() != QMetaType::QString)
            return trtext::formatNumber(*number, QStringLiteral("0.##########"));
        return value.toString();
    }
    // A format on a text that is no number is ignored and the text printed as it is.
    return number ? trtext::formatNumber(*number, format) : value.toString();
}

}  // namespace report
