/*
 * Turns RTF text into a Document and a Document into positioned page elements, with helpers that
 * fill a template beforehand. Parser walks the input once and keeps the formatting in a State that
 * it pushes at each "{" and takes back at each "}", while text gathers in one current paragraph
 * outside that stack. Layouter cuts the paragraphs into tokens, gathers these into lines and
 * stores the lines as text elements on the newest page. fillBlocks() works on the RTF source, so
 * it has to run before parse().
 */
#include "platform/report/richtext.h"

#include "platform/report/layout.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace report::richtext {

namespace {

constexpr double kTwipsPerMm = 1440.0 / 25.4;
constexpr double kPointMm = 25.4 / 72.0;
constexpr double kDefaultTabMm = 720 / kTwipsPerMm;
constexpr double kLineSpacing = 1.25;
// Printers hint glyphs a little wider than the measuring device.
constexpr double kWidthSlack = 1.05;

double mmOfTwips(int twips)
{
    return twips / kTwipsPerMm;
}

// Groups whose content is no text of the document.
const QSet<QString> &skippedDestinations()
{
    // controlWord() looks here first, and a match silences the rest of the group. A field's
    // instruction is listed but its result is not, so the text a field shows stays.
    static const QSet<QString> names{
        QStringLiteral("fonttbl"),     QStringLiteral("colortbl"),     QStringLiteral("stylesheet"),
        QStringLiteral("info"),        QStringLiteral("pict"),         QStringLiteral("object"),
        QStringLiteral("header"),      QStringLiteral("headerl"),      QStringLiteral("headerr"),
        QStringLiteral("headerf"),     QStringLiteral("footer"),       QStringLiteral("footerl"),
        QStringLiteral("footerr"),     QStringLiteral("footerf"),      QStringLiteral("listtable"),
        QStringLiteral("listoverridetable"), QStringLiteral("rsidtbl"), QStringLiteral("generator"),
        QStringLiteral("xmlnstbl"),    QStringLiteral("themedata"),    QStringLiteral("colorschememapping"),
        QStringLiteral("latentstyles"), QStringLiteral("datastore"),   QStringLiteral("fldinst"),
        QStringLiteral("filetbl"),     QStringLiteral("revtbl"),       QStringLiteral("pgdsctbl"),
    };
    return names;
}

const QHash<QString, QChar> &namedCharacters()
{
    static const QHash<QString, QChar> characters{
        {QStringLiteral("emdash"), QChar(0x2014)},    {QStringLiteral("endash"), QChar(0x2013)},
        {QStringLiteral("bullet"), QChar(0x2022)},    {QStringLiteral("lquote"), QChar(0x2018)},
        {QStringLiteral("rquote"), QChar(0x2019)},    {QStringLiteral("ldblquote"), QChar(0x201C)},
        {QStringLiteral("rdblquote"), QChar(0x201D)},
    };
    return characters;
}

// What a group carries and restores when it closes.
struct State {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hidden = false;  // \v and \del
    double size = 12;
    int unicodeSkip = 1;  // \uc
    bool skip = false;    // inside a destination that is no text
    Qt::Alignment align = Qt::AlignLeft;
    double indent = 0;
    double spaceAfter = 0;
    QList<double> tabStops;

    void resetCharacter()
    {
        bold = italic = underline = hidden = false;
        size = 12;
    }
    void resetParagraph()
    {
        align = Qt::AlignLeft;
        indent = spaceAfter = 0;
        tabStops.clear();
    }
};

// run() tells braces, control words and characters apart; the other methods change m_state or add
// to m_paragraph. The parser only refers to the text, which must outlive it, and serves for one
// run(), as nothing is reset.
class Parser {
public:
    explicit Parser(const QString &text) : m_in(text) {}

    std::optional<Document> run(QString *error)
    {
        if (!m_in.trimmed().startsWith(QLatin1String("{\\rtf"))) {
            *error = QStringLiteral("Belge zengin metin (RTF) biçiminde değil.");
            return std::nullopt;
        }
        while (m_pos < m_in.size()) {
            const QChar c = m_in[m_pos];
            if (c == QLatin1Char('{')) {
                // The whole state is copied, so a group starts with the outer formatting and its
                // changes end with it: in "{\b Ad} Soyad" only "Ad" is bold.
                m_stack.append(m_state);
                ++m_pos;
            } else if (c == QLatin1Char('}')) {
                if (m_stack.isEmpty()) {
                    *error = QStringLiteral("RTF belgesinde fazladan kapanan grup var.");
                    return std::nullopt;
                }
                m_state = m_stack.takeLast();
                ++m_pos;
            } else if (c == QLatin1Char('\\')) {
                control();
            } else {
                ++m_pos;
                if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
                    character(c);
            }
        }
        if (!m_stack.isEmpty()) {
            *error = QStringLiteral("RTF belgesinin grupları kapanmıyor.");
            return std::nullopt;
        }
        // Text after the last \par still needs its paragraph. Without the test, a document that
        // ends in \par would gain an empty one.
        if (!m_paragraph.runs.isEmpty())
            endParagraph();
        return m_document;
    }

private:
    void character(QChar c)
    {
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        append(QString(c));
    }

    void append(const QString &text)
    {
        if (m_state.skip || m_state.hidden || text.isEmpty())
            return;
        QList<Run> &runs = m_paragraph.runs;
        if (!runs.isEmpty()) {
            Run &last = runs.last();
            if (last.bold == m_state.bold && last.italic == m_state.italic && last.underline == m_state.underline
                && last.size == m_state.size) {
                last.text += text;
                return;
            }
        }
        runs.append({text, m_state.bold, m_state.italic, m_state.underline, m_state.size});
    }

    // Paragraph formatting is taken from the state at the end, so a \qc still in force at the \par
    // centres the whole paragraph. Only skip stops this method: a \par in hidden text still ends a
    // paragraph, which fillBlocks() allows for.
    void endParagraph()
    {
        if (m_state.skip)
            return;
        m_paragraph.align = m_state.align;
        m_paragraph.indent = m_state.indent;
        m_paragraph.spaceAfter = m_state.spaceAfter;
        m_paragraph.tabStops = m_state.tabStops;
        // An empty paragraph keeps the height of the type it was written in.
        if (m_paragraph.runs.isEmpty())
            m_paragraph.runs.append({QString(), m_state.bold, m_state.italic, m_state.underline, m_state.size});
        m_document.paragraphs.append(m_paragraph);
        m_paragraph = Paragraph();
    }

    // Splits a control word into letters, an optional signed number and one blank that merely ends
    // the word: "\fs24 Ad" gives "fs" and 24, and the text goes on at "Ad". A second blank would
    // be text.
    void control()
    {
        ++m_pos;  // the backslash
        if (m_pos >= m_in.size())
            return;
        const QChar c = m_in[m_pos];
        if (!c.isLetter() || c.unicode() > 0x7f) {
            symbol(c);
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_in.size() && m_in[m_pos].unicode() < 0x80 && m_in[m_pos].isLetter())
            ++m_pos;
        const QString word = m_in.mid(start, m_pos - start);
        std::optional<int> parameter;
        const qsizetype digitsStart = m_pos;
        if (m_pos < m_in.size() && m_in[m_pos] == QLatin1Char('-'))
            ++m_pos;
        while (m_pos < m_in.size() && m_in[m_pos].isDigit())
            ++m_pos;
        if (m_pos > digitsStart)
            parameter = m_in.mid(digitsStart, m_pos - digitsStart).toInt();
        if (m_pos < m_in.size() && m_in[m_pos] == QLatin1Char(' '))
            ++m_pos;
        controlWord(word, parameter);
    }

    void symbol(QChar c)
    {
        ++m_pos;
        switch (c.unicode()) {
        case '\\':
        case '{':
        case '}':
            character(c);
            break;
        case '\'': {
            const bool ok = m_pos + 2 <= m_in.size();
            const int byte = ok ? m_in.mid(m_pos, 2).toInt(nullptr, 16) : 0;
            m_pos = qMin(m_pos + 2, m_in.size());
            if (m_pendingSkip > 0) {
                --m_pendingSkip;
                break;
            }
            const QByteArray bytes(1, char(byte));
            append(m_codePage.decode(bytes));
            break;
        }
        case '~':
            character(QLatin1Char(' '));
            break;
        case '_':
            character(QLatin1Char('-'));
            break;
        case '*':
            m_state.skip = true;
            break;
        case '\r':
        case '\n':
            endParagraph();
            break;
        default:
            break;  // optional hyphens and the like
        }
    }

    void controlWord(const QString &word, std::optional<int> parameter)
    {
        const int value = parameter.value_or(0);
        // "\b" has no number and turns bold on, "\b0" turns it off; value alone would read both as
        // 0.
        const bool on = !parameter || value != 0;
        if (skippedDestinations().contains(word)) {
            m_state.skip = true;
        } else if (word == QLatin1String("par") || word == QLatin1String("line")) {
            endParagraph();
        } else if (word == QLatin1String("page")) {
            // The break belongs to the paragraph that comes next. Text before \page is closed
            // first, or it would move to the new page too; with no text yet, closing would add an
            // empty line.
            if (!m_paragraph.runs.isEmpty())
                endParagraph();
            m_paragraph.pageBreakBefore = true;
        } else if (word == QLatin1String("tab")) {
            append(QStringLiteral("\t"));
        } else if (word == QLatin1String("b")) {
            m_state.bold = on;
        } else if (word == QLatin1String("i")) {
            m_state.italic = on;
        } else if (word == QLatin1String("ul")) {
            m_state.underline = on;
        } else if (word == QLatin1String("ulnone")) {
            m_state.underline = false;
        } else if (word == QLatin1String("v") || word == QLatin1String("del")) {
            m_state.hidden = on;
        } else if (word == QLatin1String("fs")) {
            // \fs counts half points, so \fs24 is 12 pt; a zero, negative or missing number keeps
            // the size.
            if (value > 0)
                m_state.size = value / 2.0;
        } else if (word == QLatin1String("plain")) {
            m_state.resetCharacter();
        } else if (word == QLatin1String("pard")) {
            m_state.resetParagraph();
        } else if (word == QLatin1String("ql") || word == QLatin1String("qj")) {
            m_state.align = Qt::AlignLeft;
        } else if (word == QLatin1String("qc")) {
            m_state.align = Qt::AlignHCenter;
        } else if (word == QLatin1String("qr")) {
            m_state.align = Qt::AlignRight;
        } else if (word == QLatin1String("li")) {
            m_state.indent = mmOfTwips(value);
        } else if (word == QLatin1String("sa")) {
            m_state.spaceAfter = mmOfTwips(value);
        } else if (word == QLatin1String("tx")) {
            // Kept in order as they come; as many as a word processor
            // allows, so that no template makes the screen wait.
            if (m_state.tabStops.size() < kMostTabStops) {
                const double stop = mmOfTwips(value);
                // The upper bound keeps the list ascending, which nextTabStop() needs because it
                // returns the first stop past x: 30 added to 20 and 50 gives 20, 30, 50.
                m_state.tabStops.insert(std::upper_bound(m_state.tabStops.begin(), m_state.tabStops.end(), stop), stop);
            }
        } else if (word == QLatin1String("uc")) {
            m_state.unicodeSkip = qMax(0, value);
        } else if (word == QLatin1String("u")) {
            append(QString(QChar(char16_t(value < 0 ? value + 65536 : value))));
            m_pendingSkip = m_state.unicodeSkip;
        } else if (word == QLatin1String("ansicpg")) {
            QStringDecoder decoder(QStringLiteral("windows-%1").arg(value).toLatin1());
            if (decoder.isValid())
                m_codePage = std::move(decoder);
        } else if (namedCharacters().contains(word)) {
            append(QString(namedCharacters().value(word)));
        } else {
            page(word, value);
        }
    }

    void page(const QString &word, int value)
    {
        if (value <= 0)
            return;
        if (word == QLatin1String("paperw"))
            m_document.page.setWidth(mmOfTwips(value));
        else if (word == QLatin1String("paperh"))
            m_document.page.setHeight(mmOfTwips(value));
        else if (word == QLatin1String("margl"))
            m_document.margins.setLeft(mmOfTwips(value));
        else if (word == QLatin1String("margr"))
            m_document.margins.setRight(mmOfTwips(value));
        else if (word == QLatin1String("margt"))
            m_document.margins.setTop(mmOfTwips(value));
        else if (word == QLatin1String("margb"))
            m_document.margins.setBottom(mmOfTwips(value));
    }

    const QString &m_in;
    qsizetype m_pos = 0;
    State m_state;
    QList<State> m_stack;
    int m_pendingSkip = 0;
    QStringDecoder m_codePage{"windows-1252"};
    Paragraph m_paragraph;
    Document m_document;
};

// A word, a run of blanks or a tab, in the type of its run.
struct Token {
    QString text;
    const Run *run = nullptr;
    bool tab = false;
    bool blank = false;
};

// Cuts each run at tabs and wherever blanks and other characters meet: "Ad  Soyad\t5" becomes
// "Ad", two blanks, "Soyad", a tab and "5". A token never spans two runs, so it has one type, and
// an empty run gives none. Tokens point into the paragraph, which must stay unchanged while they
// are used.
QList<Token> tokensOf(const Paragraph &paragraph)
{
    QList<Token> tokens;
    for (const Run &run : paragraph.runs) {
        QString current;
        bool blank = false;
        const auto flush = [&] {
            if (!current.isEmpty())
                tokens.append({current, &run, false, blank});
            current.clear();
        };
        for (const QChar c : run.text) {
            if (c == QLatin1Char('\t')) {
                flush();
                tokens.append({QString(), &run, true, false});
                continue;
            }
            const bool isBlank = c == QLatin1Char(' ');
            if (!current.isEmpty() && isBlank != blank)
                flush();
            blank = isBlank;
            current += c;
        }
        flush();
    }
    return tokens;
}

Font fontOf(const Run &run, const QString &family)
{
    Font font;
    font.family = family;
    font.size = run.size;
    font.bold = run.bold;
    font.italic = run.italic;
    return font;
}

// The tolerances keep rounding from leaving a tab at the stop it has already reached. On the
// default grid, x = 12.699 gives floor(0.9999 + 0.01) + 1 = 2, hence 25.4 mm and not 12.7.
double nextTabStop(const Paragraph &paragraph, double x)
{
    for (const double stop : paragraph.tabStops) {
        if (stop > x + 0.01)
            return stop;
    }
    return (std::floor(x / kDefaultTabMm + 0.01) + 1) * kDefaultTabMm;
}

// m_y is where the next line starts; m_width and m_bottom bound the lines. Positions within a line
// count from the left margin, which flushLine() adds. The constructor opens the first page, so
// pages.last() exists before any paragraph comes, and an empty document gives one page.
class Layouter {
public:
    explicit Layouter(const Document &document) : m_document(document)
    {
        m_width = document.page.width() - document.margins.left() - document.margins.right();
        m_bottom = document.page.height() - document.margins.bottom();
        newPage();
    }

    PreparedReport run()
    {
        for (const Paragraph &paragraph : m_document.paragraphs) {
            // A page without elements is used as it is, so a break at the very start of the
            // document leaves no blank page.
            if (paragraph.pageBreakBefore && !m_report.pages.last().elements.isEmpty())
                newPage();
            layOutParagraph(paragraph);
            m_y += paragraph.spaceAfter;
        }
        return m_report;
    }

private:
    struct Placed {
        double x = 0;
        double width = 0;
        Token token;
    };

    void newPage()
    {
        m_report.pages.append(Page{m_document.page, {}});
        m_y = m_document.margins.top();
    }

    // Places tokens from left to right and starts a new line before a word that no longer fits.
    // The paragraph needs at least one run; endParagraph() and fromPlainText() see to that by
    // storing an empty run for an empty line.
    void layOutParagraph(const Paragraph &paragraph)
    {
        QList<Placed> line;
        double x = paragraph.indent;
        bool wrapped = false;
        const Run &firstRun = paragraph.runs.first();
        for (const Token &token : tokensOf(paragraph)) {
            if (token.tab) {
                // A tab places nothing; the gap it leaves in x makes flushLine() start a new
                // element after it.
                x = nextTabStop(paragraph, x);
                continue;
            }
            const double width = textWidth(fontOf(*token.run, m_document.fontFamily), token.text);
            // Blanks never cause a wrap, and a word wider than the line stays when no other word
            // is there, as wrapping would not help it. At a width of 146.5 mm, a word of 20 mm at
            // x = 130 wraps if another word precedes it.
            if (!token.blank && x + width > m_width && hasWord(line)) {
                flushLine(paragraph, line, firstRun);
                x = paragraph.indent;
                wrapped = true;
            }
            if (token.blank && line.isEmpty() && wrapped)
                continue;  // blanks at the start of a wrapped line
            line.append({x, width, token});
            x += width;
        }
        flushLine(paragraph, line, firstRun);
    }

    static bool hasWord(const QList<Placed> &line)
    {
        return std::any_of(line.begin(), line.end(), [](const Placed &placed) { return !placed.token.blank; });
    }

    void flushLine(const Paragraph &paragraph, QList<Placed> &line, const Run &firstRun)
    {
        double height = firstRun.size * kPointMm * kLineSpacing;
        double right = 0;
        for (const Placed &placed : line) {
            height = qMax(height, placed.token.run->size * kPointMm * kLineSpacing);
            // Trailing blanks do not count towards the right edge, or centred and right-aligned
            // text would sit too far left.
            if (!placed.token.blank)
                right = placed.x + placed.width;
        }
        // Decided before the rectangles are made, as they take m_y. A line taller than the page
        // stays at the top margin, since a new page would offer no more room.
        if (m_y + height > m_bottom && m_y > m_document.margins.top())
            newPage();
        // right includes the indent, because x started there. Centring 20 mm of text at width 100
        // and indent 10 gives right = 30 and an offset of (100 - 30 - 10) / 2 = 30, so the text
        // runs from 40 to 60.
        double offset = 0;
        if (paragraph.align & Qt::AlignHCenter)
            offset = (m_width - right - paragraph.indent) / 2;
        else if (paragraph.align & Qt::AlignRight)
            offset = m_width - right;
        // Neighbouring pieces of one type make one element.
        Element element;
        const auto store = [&] {
            if (element.text.trimmed().isEmpty())
                return;
            element.rect.setWidth(element.rect.width() * kWidthSlack);
            m_report.pages.last().elements.append(element);
        };
        const Run *previousRun = nullptr;
        double end = -1;
        for (const Placed &placed : line) {
            const bool joins = previousRun && placed.token.run->bold == previousRun->bold
                               && placed.token.run->italic == previousRun->italic
                               && placed.token.run->size == previousRun->size && qAbs(placed.x - end) < 0.01;
            if (!joins) {
                store();
                element = Element();
                element.kind = Element::Kind::Text;
                element.font = fontOf(*placed.token.run, m_document.fontFamily);
                element.align = Qt::AlignLeft;
                element.rect = QRectF(m_document.margins.left() + offset + placed.x, m_y, 0, height);
            }
            element.text += placed.token.text;
            element.rect.setWidth(placed.x + placed.width + m_document.margins.left() + offset - element.rect.left());
            previousRun = placed.token.run;
            end = placed.x + placed.width;
        }
        store();
        m_y += height;
        line.clear();
    }

    const Document &m_document;
    PreparedReport m_report;
    double m_width = 0;
    double m_bottom = 0;
    double m_y = 0;
};

}  // namespace

QString Document::plainText() const
{
    QStringList lines;
    for (const Paragraph &paragraph : paragraphs) {
        QString line;
        for (const Run &run : paragraph.runs)
            line += run.text;
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

QString escaped(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
        case '{':
        case '}':
            result += QLatin1Char('\\');
            result += c;
            break;
        case '\t':
            // The blank ends the control word and control() swallows it; without it, a tab before
            // "b" would read as the unknown word "tabb".
            result += QLatin1String("\\tab ");
            break;
        case '\n':
            result += QLatin1String("\\par ");
            break;
        case '\r':
            break;
        default:
            if (c.unicode() < 0x80)
                result += c;
            else
                result += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
        }
    }
    return result;
}

QString valueText(const QString &value)
{
    // Escaping comes first, or the backslash of \'3a would itself be escaped. "12:30" becomes
    // "12\'3a30", which symbol() turns back into a colon.
    return escaped(value).replace(QLatin1Char(':'), QLatin1String("\\'3a"));
}

// Plain string replacement on the RTF source. With placeholders A and B, the first record turns
// "A\par B" into "a1\par b1\par \par A\par B", and the next record fills the new block because the
// earlier placeholders are used up. A record with too few values fills the rest with empty text.
QString fillBlocks(const QString &templateText, const BlockFill &fill)
{
    const QString par = QStringLiteral("\\par ");
    const QString deleted = QStringLiteral("\\del ");
    const auto replaceFirst = [](QString &text, const QString &placeholder, const QString &value) {
        const qsizetype at = text.indexOf(placeholder);
        if (at >= 0)
            text.replace(at, placeholder.size(), value);
    };
    QString freshBlock = par + par;
    for (qsizetype i = 0; i < fill.placeholders.size(); ++i)
        freshBlock += (i > 0 ? par : QString()) + fill.placeholders.at(i);
    QString text = templateText;
    for (const QStringList &record : fill.records) {
        for (qsizetype i = 0; i < fill.placeholders.size(); ++i) {
            const bool last = i + 1 == fill.placeholders.size();
            replaceFirst(text, fill.placeholders.at(i), record.value(i) + (last ? freshBlock : QString()));
        }
    }
    // The \par goes together with its placeholder because a hidden \par would still end a
    // paragraph and leave empty lines. \del stays in force until its group closes or a word such
    // as \plain or \del0 ends it. With no records, this removes the template's own block.
    for (qsizetype i = 0; i < fill.placeholders.size(); ++i)
        text.replace(i == 0 ? fill.placeholders.at(i) : par + fill.placeholders.at(i), deleted);
    text.replace(fill.totalPlaceholder, fill.total);
    return text;
}

std::optional<Document> parse(const QString &rtf, QString *error)
{
    QString ignored;
    // Parser writes its reason without a null test, so ignored takes it when the caller passes no
    // error.
    return Parser(rtf).run(error ? error : &ignored);
}

Document fromPlainText(const QString &text, double size)
{
    Document document;
    QString lines = text;
    lines.remove(QLatin1Char('\r'));
    for (const QString &line : lines.split(QLatin1Char('\n'))) {
        Paragraph paragraph;
        paragraph.runs.append({line, false, false, false, size});
        document.paragraphs.append(paragraph);
    }
    return document;
}

PreparedReport layOut(const Document &document)
{
    return Layouter(document).run();
}

}  // namespace report::richtext
