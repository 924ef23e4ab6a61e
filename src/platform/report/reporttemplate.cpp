/*
 * Turns the text of a report template into a Template, line by line. parse() hands each line to
 * tokenize(), which splits it into a Statement, and a Reader then takes out the attributes the
 * statement knows and refuses the rest in finish(). Outside a band the lines set the page and the
 * font or open a band; inside one each line is an item until `end`. Errors travel as ParseError up
 * to parseTemplate(), which turns them into a message with the line number. Template::references()
 * afterwards tells which tables and fields the bands need.
 */
#include "platform/report/reporttemplate.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace report {

namespace {

// One statement of a line: its keyword, key=value attributes, bare flags and
// at most one quoted text.
struct Statement {
    QString keyword;
    QHash<QString, QString> attributes;
    QSet<QString> flags;
    // Optional, so that a missing text can be told from an empty one.
    std::optional<QString> text;
    // Counted from 1, for error messages.
    int line = 0;
};

// Thrown from any depth of the parsing and caught in parseTemplate(), so callers outside never see
// it.
class ParseError {
public:
    ParseError(int line, QString message) : line(line), message(std::move(message)) {}
    int line;
    QString message;
};

// Expects *pos on the opening quote and leaves it just past the closing one. When the quote is
// never closed it throws and *pos stays as it was.
QString readQuoted(const QString &text, int *pos, int line)
{
    QString value;
    for (int i = *pos + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            value += text[++i];
        } else if (c == QLatin1Char('"')) {
            *pos = i + 1;
            return value;
        } else {
            value += c;
        }
    }
    throw ParseError(line, QStringLiteral("kapanmayan tırnak"));
}

// Splits a line such as `text x=2 bold "Toplam"` into the keyword text, the attribute x with the
// value 2, the flag bold and the text Toplam. Keyword, attribute names and flags are lowered;
// values and text keep their case.
Statement tokenize(const QString &text, int line)
{
    Statement statement;
    statement.line = line;
    int pos = 0;
    const auto skipBlanks = [&] {
        while (pos < text.size() && text[pos].isSpace())
            ++pos;
    };
    const auto readWord = [&] {
        // Stops at a blank, an equals sign or a quote, so it may return an empty word without
        // moving.
        const int start = pos;
        while (pos < text.size() && !text[pos].isSpace() && text[pos] != QLatin1Char('=')
               && text[pos] != QLatin1Char('"'))
            ++pos;
        return text.mid(start, pos - start);
    };
    skipBlanks();
    // A line that begins with a quote or an equals sign gets an empty keyword, which the caller
    // refuses as unknown.
    statement.keyword = readWord().toLower();
    for (skipBlanks(); pos < text.size(); skipBlanks()) {
        if (text[pos] == QLatin1Char('"')) {
            if (statement.text)
                throw ParseError(line, QStringLiteral("bir satırda tek metin olabilir"));
            statement.text = readQuoted(text, &pos, line);
            continue;
        }
        const QString key = readWord().toLower();
        // Blanks and quotes are dealt with above, so the word is empty only on a stray equals
        // sign. In `x =2` the x has already become a flag, and the sign then ends up here.
        if (key.isEmpty())
            throw ParseError(line, QStringLiteral("beklenmeyen karakter '%1'").arg(text[pos]));
        if (pos < text.size() && text[pos] == QLatin1Char('=')) {
            ++pos;
            // The value must follow the sign directly and needs quotes when it holds blanks, as in
            // family="DejaVu Sans". Of a repeated attribute the last value stays.
            statement.attributes.insert(key, pos < text.size() && text[pos] == QLatin1Char('"')
                                                 ? readQuoted(text, &pos, line)
                                                 : readWord());
        } else {
            statement.flags.insert(key);
        }
    }
    return statement;
}

// Reads attributes and refuses any the statement does not know.
class Reader {
public:
    explicit Reader(const Statement &statement) : m_statement(statement) {}

    // Does not mark the key as used; unless text(), number() or choice() asks for it too, finish()
    // refuses it.
    bool has(const QString &key) const { return m_statement.attributes.contains(key); }

    QString text(const QString &key, const QString &fallback = {})
    {
        // Marked even when the attribute is absent, which does no harm: finish() goes through the
        // attributes that were written.
        m_used.insert(key);
        return m_statement.attributes.value(key, fallback);
    }

    // Without a fallback the attribute is required. The fallback itself is returned unchecked.
    double number(const QString &key, std::optional<double> fallback = std::nullopt)
    {
        m_used.insert(key);
        if (!has(key)) {
            if (fallback)
                return *fallback;
            throw ParseError(m_statement.line,
                             QStringLiteral("'%1' için '%2' değeri eksik").arg(m_statement.keyword, key));
        }
        bool ok = false;
        const double value = m_statement.attributes.value(key).toDouble(&ok);
        if (!ok || value < 0)
            throw ParseError(m_statement.line, QStringLiteral("'%1' için sayı bekleniyordu (milimetre, nokta ile): %2")
                                                   .arg(key, m_statement.attributes.value(key)));
        return value;
    }

    // The written value is lowered before the lookup, so the keys of `choices` have to be lower
    // case.
    template <typename Value>
    Value choice(const QString &key, const QHash<QString, Value> &choices, Value fallback)
    {
        m_used.insert(key);
        if (!has(key))
            return fallback;
        const QString value = m_statement.attributes.value(key).toLower();
        if (!choices.contains(value)) {
            // A hash has no fixed order; sorting keeps the message the same from run to run.
            QStringList names = choices.keys();
            names.sort();
            throw ParseError(m_statement.line, QStringLiteral("'%1' için geçersiz değer '%2'; geçerli olanlar: %3")
                                                   .arg(key, value, names.join(QStringLiteral(", "))));
        }
        return choices.value(value);
    }

    bool flag(const QString &name)
    {
        m_usedFlags.insert(name);
        return m_statement.flags.contains(name);
    }

    // Has to come after the last read, because whatever was not asked for by then counts as
    // unknown. `bold` on a line item is refused this way, since that branch never asks for it.
    void finish() const
    {
        for (auto it = m_statement.attributes.cbegin(); it != m_statement.attributes.cend(); ++it) {
            if (!m_used.contains(it.key()))
                throw ParseError(m_statement.line,
                                 QStringLiteral("'%1' için bilinmeyen özellik '%2'").arg(m_statement.keyword, it.key()));
        }
        for (const QString &flag : m_statement.flags) {
            if (!m_usedFlags.contains(flag))
                throw ParseError(m_statement.line,
                                 QStringLiteral("'%1' için bilinmeyen sözcük '%2'").arg(m_statement.keyword, flag));
        }
    }

private:
    // Only a reference: the statement has to outlive the reader.
    const Statement &m_statement;
    QSet<QString> m_used;
    QSet<QString> m_usedFlags;
};

const QRegularExpression kIdentifier(QStringLiteral(R"(^[A-Za-z_]\w*$)"));

QString identifier(Reader &reader, const QString &key, int line)
{
    const QString value = reader.text(key);
    // An empty value passes, whether the attribute is absent or blank; the caller decides if it
    // may be missing, as readBandHeader() does for source.
    if (!value.isEmpty() && !kIdentifier.match(value).hasMatch())
        throw ParseError(line, QStringLiteral("'%1' bir tablo ya da alan adı olmalı: %2").arg(key, value));
    return value.toLower();
}

Font readFont(Reader &reader, const Font &base)
{
    Font font = base;
    font.family = reader.text(QStringLiteral("family"), base.family);
    font.size = reader.number(QStringLiteral("size"), base.size);
    // Flags can only switch on: once the base font is bold, no item under it can be made regular.
    // The same goes for italic.
    font.bold = reader.flag(QStringLiteral("bold")) || base.bold;
    font.italic = reader.flag(QStringLiteral("italic")) || base.italic;
    return font;
}

// Starts from the values already in `page`, so a width or height that is not named keeps what it
// had. The margins do not: they are worked out anew from this statement.
void readPage(const Statement &statement, PageSetup *page)
{
    struct Size {
        double width;
        double height;
    };
    // Width and height in millimetres, upright. A height of 0 is the same as height=auto and marks
    // paper without a fixed length.
    static const QHash<QString, Size> sizes{{QStringLiteral("a4"), {210, 297}},
                                            {QStringLiteral("a5"), {148, 210}},
                                            {QStringLiteral("receipt80"), {80, 0}},
                                            {QStringLiteral("receipt58"), {58, 0}}};
    Reader reader(statement);
    const Size size = reader.choice(QStringLiteral("size"), sizes, Size{page->width, page->height});
    // The named size only supplies the fallbacks, so single sides can replace it: size=a4
    // width=100 gives 100 by 297.
    page->width = reader.number(QStringLiteral("width"), size.width);
    // Looked at as text first, because number() would refuse the word auto.
    page->height = reader.text(QStringLiteral("height")).toLower() == QLatin1String("auto")
                       ? 0
                       : reader.number(QStringLiteral("height"), size.height);
    static const QHash<QString, bool> orientations{{QStringLiteral("portrait"), false},
                                                   {QStringLiteral("landscape"), true}};
    // Landscape turns A4 into 297 by 210, and swaps a width and height given by hand too. Paper
    // without a fixed height is not turned. The choice is asked first so that the attribute counts
    // as used and is checked in either case.
    if (reader.choice(QStringLiteral("orientation"), orientations, false) && page->height > 0)
        std::swap(page->width, page->height);
    // Depends on the height settled above: 10 mm on a sheet, 2 mm on a roll. Each side may still
    // differ: margin=5 marginleft=12 leaves 12 on the left and 5 on the other three.
    const double margin = reader.number(QStringLiteral("margin"), page->height > 0 ? 10 : 2);
    page->marginLeft = reader.number(QStringLiteral("marginleft"), margin);
    page->marginTop = reader.number(QStringLiteral("margintop"), margin);
    page->marginRight = reader.number(QStringLiteral("marginright"), margin);
    page->marginBottom = reader.number(QStringLiteral("marginbottom"), margin);
    page->pagePerRow = reader.flag(QStringLiteral("pagebreak"));
    reader.finish();
    // Equality is refused as well: 80 mm of paper with 40 on both sides leaves no room to print.
    if (page->width <= page->marginLeft + page->marginRight)
        throw ParseError(statement.line, QStringLiteral("sayfa genişliği kenar boşluklarından küçük"));
}

QList<Piece> readContent(const Statement &statement)
{
    if (!statement.text)
        throw ParseError(statement.line, QStringLiteral("'%1' için tırnak içinde metin eksik").arg(statement.keyword));
    QString error;
    // parseContent() does not get the line, so its message is thrown again below with the line
    // number added.
    const auto pieces = parseContent(*statement.text, &error);
    if (!pieces)
        throw ParseError(statement.line, error);
    return *pieces;
}

// `when=table.field`: the one field whose value the item needs.
QList<Piece> readCondition(Reader &reader, int line)
{
    if (!reader.has(QStringLiteral("when")))
        return {};
    const QString field = reader.text(QStringLiteral("when"));
    QString error;
    // Wrapped in brackets, the value goes through the same parser as a field in a text:
    // when=satis.iskonto is read as [satis.iskonto].
    const auto pieces = parseContent(QLatin1Char('[') + field + QLatin1Char(']'), &error);
    // Exactly one column without a format is accepted, so a value that splits into several pieces
    // or carries a format is refused.
    if (!pieces || pieces->size() != 1 || pieces->first().kind != Piece::Kind::Column
        || !pieces->first().format.isEmpty())
        throw ParseError(line, QStringLiteral("'when' bir alan olmalı (tablo.alan): %1").arg(field));
    return *pieces;
}

// The four sides have no fallback, so an item without one of them is an error. C++ leaves the
// order of the arguments open; if several are missing, any of them may be the one named.
QRectF readRect(Reader &reader)
{
    return QRectF(reader.number(QStringLiteral("x")), reader.number(QStringLiteral("y")),
                  reader.number(QStringLiteral("w")), reader.number(QStringLiteral("h")));
}

// Each branch asks for just the attributes and flags its kind knows; the shared finish() below
// then refuses the others. An attribute added to a kind therefore has to be read in its branch.
Item readItem(const Statement &statement, const Font &baseFont)
{
    Item item;
    item.sourceLine = statement.line;
    Reader reader(statement);
    if (statement.keyword == QLatin1String("text")) {
        static const QHash<QString, Qt::Alignment> aligns{{QStringLiteral("left"), Qt::AlignLeft},
                                                          {QStringLiteral("center"), Qt::AlignHCenter},
                                                          {QStringLiteral("right"), Qt::AlignRight}};
        item.kind = ItemKind::Text;
        item.rect = readRect(reader);
        item.align = reader.choice(QStringLiteral("align"), aligns, Qt::Alignment(Qt::AlignLeft));
        item.font = readFont(reader, baseFont);
        item.wrap = reader.flag(QStringLiteral("wrap"));
        item.fit = reader.flag(QStringLiteral("fit"));
        item.when = readCondition(reader, statement.line);
        item.content = readContent(statement);
    } else if (statement.keyword == QLatin1String("line")) {
        item.kind = ItemKind::Line;
        // Both ends are given as points, unlike a rectangle with its width and height.
        item.line = QLineF(reader.number(QStringLiteral("x1")), reader.number(QStringLiteral("y1")),
                           reader.number(QStringLiteral("x2")), reader.number(QStringLiteral("y2")));
        // Here `width` is the thickness of the pen, with 0.2 when it is not given.
        item.penWidth = reader.number(QStringLiteral("width"), 0.2);
    } else if (statement.keyword == QLatin1String("rect")) {
        item.kind = ItemKind::Rect;
        item.rect = readRect(reader);
        item.penWidth = reader.number(QStringLiteral("width"), 0.2);
        // Asked for only when written, as an empty colour name would fail the validity check;
        // without it the item keeps its default fill.
        if (reader.has(QStringLiteral("fill"))) {
            item.fill = QColor(reader.text(QStringLiteral("fill")));
            if (!item.fill.isValid())
                throw ParseError(statement.line, QStringLiteral("geçersiz renk: %1").arg(statement.attributes.value(QStringLiteral("fill"))));
        }
    } else if (statement.keyword == QLatin1String("barcode")) {
        static const QHash<QString, Symbology> types{{QStringLiteral("ean13"), Symbology::Ean13},
                                                     {QStringLiteral("ean8"), Symbology::Ean8},
                                                     {QStringLiteral("code128"), Symbology::Code128},
                                                     {QStringLiteral("auto"), Symbology::Auto}};
        static const QHash<QString, bool> yesNo{{QStringLiteral("yes"), true}, {QStringLiteral("no"), false}};
        item.kind = ItemKind::Barcode;
        item.rect = readRect(reader);
        // Without a type the code is taken as EAN-13; choosing by content has to be requested with
        // type=auto.
        item.symbology = reader.choice(QStringLiteral("type"), types, Symbology::Ean13);
        item.humanReadable = reader.choice(QStringLiteral("hrt"), yesNo, true);
        item.font = readFont(reader, baseFont);
        item.content = readContent(statement);
    } else {
        throw ParseError(statement.line, QStringLiteral("bilinmeyen öğe '%1'; bant içinde text, line, rect, barcode ya da end olabilir")
                                             .arg(statement.keyword));
    }
    reader.finish();
    // finish() looks at attributes and flags but not at the quoted text, so a line or rect that
    // carries one is refused here.
    if (statement.text && item.kind != ItemKind::Text && item.kind != ItemKind::Barcode)
        throw ParseError(statement.line, QStringLiteral("'%1' metin almaz").arg(statement.keyword));
    return item;
}

Band readBandHeader(const Statement &statement)
{
    static const QHash<QString, BandKind> kinds{{QStringLiteral("title"), BandKind::Title},
                                                {QStringLiteral("pageheader"), BandKind::PageHeader},
                                                {QStringLiteral("detail"), BandKind::Detail},
                                                {QStringLiteral("summary"), BandKind::Summary},
                                                {QStringLiteral("pagefooter"), BandKind::PageFooter}};
    // The kind is written as a bare word, as in `band detail source=satis`, and has to be the only
    // one: `band detail bold` fails here too.
    if (statement.flags.size() != 1 || !kinds.contains(*statement.flags.cbegin()))
        throw ParseError(statement.line, QStringLiteral("bant türü eksik ya da geçersiz; title, pageheader, detail, "
                                                        "summary ya da pagefooter olmalı"));
    Band band;
    band.sourceLine = statement.line;
    band.kind = kinds.value(*statement.flags.cbegin());
    Reader reader(statement);
    // Asked for only to mark the word as used; finish() would refuse it otherwise.
    reader.flag(*statement.flags.cbegin());
    band.height = reader.number(QStringLiteral("height"), 0);
    // These attributes are read for a detail band alone, so source, orderby or columns on another
    // kind is reported as unknown by finish().
    if (band.kind == BandKind::Detail) {
        band.source = identifier(reader, QStringLiteral("source"), statement.line);
        band.orderBy = identifier(reader, QStringLiteral("orderby"), statement.line);
        // Rounded to a whole number of at least one: 2.4 gives 2 and 0 gives 1.
        band.columns = qMax(1, qRound(reader.number(QStringLiteral("columns"), 1)));
        if (band.source.isEmpty())
            throw ParseError(statement.line, QStringLiteral("detail bandı için source (veri kümesi) gerekli"));
    }
    reader.finish();
    return band;
}

// `open` holds the band being filled and decides how a line is read. Inside a band, page, font and
// band count as unknown items, so bands cannot be nested.
Template parse(const QString &text)
{
    Template result;
    std::optional<Band> open;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming also drops the carriage return that Windows line ends leave after the split.
        const QString line = lines[i].trimmed();
        // The sign starts a comment only at the beginning of a line; further on it is ordinary
        // text, which lets fill=#ff0000 work.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Skipped lines are counted too, so the number matches what an editor shows.
        const Statement statement = tokenize(line, i + 1);
        if (open) {
            if (statement.keyword == QLatin1String("end")) {
                result.bands.append(*open);
                open.reset();
            } else {
                // The item gets the font in force now; a font statement after this band does not
                // reach back to it.
                open->items.append(readItem(statement, result.font));
            }
        } else if (statement.keyword == QLatin1String("page")) {
            readPage(statement, &result.page);
        } else if (statement.keyword == QLatin1String("font")) {
            Reader reader(statement);
            // Builds on the font so far: `font size=9` followed by `font bold` gives bold type of
            // size 9.
            result.font = readFont(reader, result.font);
            reader.finish();
        } else if (statement.keyword == QLatin1String("band")) {
            open = readBandHeader(statement);
        } else {
            throw ParseError(statement.line, QStringLiteral("bilinmeyen komut '%1'; page, font ya da band olabilir")
                                                 .arg(statement.keyword));
        }
    }
    // Names the line where the band began, since the end of the file would not show which band
    // lacks its `end`.
    if (open)
        throw ParseError(open->sourceLine, QStringLiteral("bant 'end' ile kapanmadan dosya bitti"));
    return result;
}

}  // namespace

// Collects the table and field names the template uses. A detail band with source=satis and
// orderby=tarih that prints [satis.tutar] gives satis with the fields tarih and tutar.
// Report::loadTables() reads the tables from the keys.
QMap<QString, QSet<QString>> Template::references() const
{
    QMap<QString, QSet<QString>> tables;
    for (const Band &band : bands) {
        if (!band.source.isEmpty()) {
            // Indexing a QMap creates the entry, so the table is listed with an empty set even
            // when no field of it is named.
            tables[band.source];
            if (!band.orderBy.isEmpty())
                tables[band.source].insert(band.orderBy);
        }
        for (const Item &item : band.items) {
            // Conditions count as well: a field used only in `when` still needs its table.
            for (const Piece &piece : item.content + item.when) {
                if (piece.table.isEmpty())
                    continue;
                if (piece.field.isEmpty())
                    tables[piece.table];
                else
                    tables[piece.table].insert(piece.field);
            }
        }
    }
    return tables;
}

std::optional<Template> parseTemplate(const QString &text, QString *error)
{
    // Only ParseError is turned into a message, such as "Satır 4: kapanmayan tırnak"; `error` is
    // untouched on success. The failure's text is filled in last, so a "%1" inside it is not
    // replaced.
    try {
        return parse(text);
    } catch (const ParseError &failure) {
        *error = QStringLiteral("Satır %1: %2").arg(failure.line).arg(failure.message);
        return std::nullopt;
    }
}

}  // namespace report
