#pragma once

#include "platform/report/prepared.h"

#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

// Our rich-text box: reads documents in the Rich Text Format that templates
// such as "toptanci.rtf" are written in, and lays them out into pages that
// print and preview like every report. It knows the paragraph and character
// formatting such a template uses (paragraphs and line breaks, tabs and tab
// stops, indents, alignment, bold, italic, underline, font sizes, hidden and
// deleted text, page size and margins, Unicode and code-page characters)
// and passes over the rest (font, colour and style tables, pictures,
// fields' instructions, document information).
namespace report::richtext {

struct Run {
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double size = 12;  // points
};

// Tab stops a paragraph keeps; further \tx are left out.
inline constexpr qsizetype kMostTabStops = 64;

struct Paragraph {
    QList<Run> runs;
    Qt::Alignment align = Qt::AlignLeft;
    double indent = 0;          // millimetres from the left margin
    double spaceAfter = 0;      // millimetres
    QList<double> tabStops;     // millimetres from the left margin, ascending; kMostTabStops at most
    bool pageBreakBefore = false;
};

struct Document {
    QList<Paragraph> paragraphs;
    QSizeF page{210, 297};                   // millimetres
    QMarginsF margins{31.75, 25.4, 31.75, 25.4};
    QString fontFamily = QStringLiteral("DejaVu Sans");

    // The text without formatting, paragraphs on lines of their own.
    QString plainText() const;
};

// The text as it stands in a document: "\", "{" and "}" escaped, tabs and
// line ends as their control words, and every character outside ASCII as a
// Unicode escape, so that nothing in it can start a control word or group.
QString escaped(const QString &text);

// A value as it is filled into a template: escaped, and its colons written
// as character codes, so that no value can form a placeholder.
QString valueText(const QString &value);

// A template whose record block (the placeholders in their order, each of
// the last ones right after a "\par ") is filled once per record, as the
// list reports fill theirs: each record replaces the first occurrence of
// every placeholder by its value (document text, see valueText), the last
// value followed by two paragraph ends and a fresh block for the next
// record. The block left over is then deleted (the first placeholder and
// "\par " + each later one become "\del ") and every total placeholder
// takes the total.
struct BlockFill {
    QStringList placeholders;   // "::no::", "::ad::" …
    QList<QStringList> records; // one value per placeholder
    QString totalPlaceholder;   // "::toplam::"
    QString total;
};
QString fillBlocks(const QString &templateText, const BlockFill &fill);

// Reads the document; nothing, with a Turkish reason, when the text is no
// Rich Text Format document or its groups do not close.
std::optional<Document> parse(const QString &rtf, QString *error);

// Plain text as a document of one font: each line a paragraph, tabs kept.
Document fromPlainText(const QString &text, double size = 10);

// The pages of the document; tabs go to the paragraph's stops, then to one
// every 12,7 mm, and lines wrap at the right margin.
PreparedReport layOut(const Document &document);

}  // namespace report::richtext
