/*
 * Tests the report engine from template text to finished pages: parsing, filling with data,
 * layout, rendering, export and printing. Each test loads a template into a `report::Report`,
 * hands it data sets, calls `prepare()`, and then checks the text, the page elements or the error
 * that results. The tests of the shipped templates fill each one with the longest values its
 * fields may hold, then measure on their own where the ink falls and compare that with the boxes.
 * Tests that load a template by name first point the process-wide program folder at a temporary
 * folder. The printing tests need the test CUPS queues and compare the job files present before
 * and after a print.
 */
#include "platform/programfolder.h"
#include "platform/report/barcodesymbol.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/report/plaintext.h"
#include "platform/report/report.h"
#include "platform/report/richtext.h"
#include "platform/report/templatestore.h"
#include "platform/report/ui/systemprinter.h"
#include "report/printedjobs.h"
#include "support/testsupport.h"

#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Each row lists its values in the order of `columns`; a field is found by its column's position.
report::DataTable table(const QStringList &columns, const QList<QVariantList> &rows)
{
    return report::DataTable{columns, rows};
}

// A small A4 list: title, page header with page numbers, one row per item,
// a summary with the total.
const char *const kList = R"(
page size=a4 margin=10
font size=10
band title height=10
  text x=0 y=0 w=190 h=8 size=14 bold "[firma.adi]"
end
band pageheader height=6
  text x=0 y=0 w=100 h=5 "ÜRÜN"
  text x=150 y=0 w=40 h=5 align=right "Sayfa [page]/[pages]"
end
band detail source=kalem orderby=sira height=6
  text x=0 y=0 w=20 h=5 "[row]."
  text x=20 y=0 w=100 h=5 "[kalem.urun]"
  text x=150 y=0 w=40 h=5 align=right "[kalem.tutar|#,##0.00]"
end
band summary height=8
  text x=0 y=0 w=100 h=6 "[count(kalem)] kalem, [[toplam]"
  text x=150 y=0 w=40 h=6 align=right bold "[sum(kalem.tutar)|#,##0.00]"
end
)";

// The longest values a shop reaches, for every field a template reads.
const QString kProductName = QStringLiteral("ÇİÇEKLİ FINDIK KREMALI ÇİKOLATA KAPLI BİSKÜVİ PAKETİ 1000 GR");
// A party's name or address as long as the schema allows: a customer's first
// and last name of 50 each, an address of 100.
const QString kPartyName = QStringLiteral("W").repeated(50) + QLatin1Char(' ')
                           + QStringLiteral("ĞÜŞİÖÇ").repeated(9).left(50);
// The text form, for amount fields that a template prints without a number format. Fields with a
// format get the number kLongestFormatted instead.
const QString kLongestAmount = QStringLiteral("9.999.999,99");
// The longest amount a formatted field prints: a total of eleven digits.
constexpr double kLongestFormatted = 99999999999.99;

// Fields that hold figures as text, as the print jobs hand them over.
QVariant figureField(const QString &field)
{
    // The lookup goes by the bare field name, so a field called `tarih` gets the same value in
    // whichever table it stands.
    static const QHash<QString, QVariant> figures{
        {QStringLiteral("tarih"), QStringLiteral("31.12.2026 23:59")},
        {QStringLiteral("saat"), QStringLiteral("23:59:59")},
        {QStringLiteral("aciklama"), QStringLiteral("31.12.2026")},
        {QStringLiteral("birim"), QStringLiteral("31.12.2026")},
        {QStringLiteral("donem"), QStringLiteral("01.01.2026 - 31.12.2026")},
        {QStringLiteral("fisno"), QStringLiteral("9999999")},
        {QStringLiteral("faturano"), QStringLiteral("GIB2026000000001")},
        {QStringLiteral("masa"), QStringLiteral("9999")},
        {QStringLiteral("kdv"), QStringLiteral("20")},
        {QStringLiteral("adet"), QStringLiteral("999,999")},
        {QStringLiteral("telefon"), QStringLiteral("0 (555) 555 55 55")},
        {QStringLiteral("tel1"), QStringLiteral("0 (555) 555 55 55")},
        {QStringLiteral("barkod"), QStringLiteral("8690000000012")},
    };
    // These are handed over as ready text, so the template prints them as they are.
    static const QStringList amounts{QStringLiteral("toplam"),    QStringLiteral("birimfiyat"), QStringLiteral("kdvharic"),
                                     QStringLiteral("eskiborcu"), QStringLiteral("sonborcu"),   QStringLiteral("tutar"),
                                     QStringLiteral("geneltoplam")};
    if (amounts.contains(field))
        return kLongestAmount;
    // A name in neither list gives an invalid QVariant. longestData() relies on that to tell a
    // figure from a name and falls back to a long name.
    return figures.value(field);
}

// Every data set the template reads, one row of the longest values and one
// whose figures are nought (a sum shows the longest amount, not more).
report::DataSets longestData(const report::Template &layout)
{
    // The format and the barcode type belong to the item that shows a field, not to the field
    // itself. The template is therefore walked once to collect them before any value is chosen.
    QHash<QString, QString> formats;  // table.field -> its number format
    QHash<QString, QString> barcodes;  // table.field -> its digits
    for (const report::Band &band : layout.bands) {
        for (const report::Item &item : band.items) {
            for (const report::Piece &piece : item.content) {
                const QString key = piece.table + QLatin1Char('.') + piece.field;
                // The digits must carry a right check digit, or no bars are drawn and the test
                // would measure nothing. For 1234567 the weighted sum is 3+2+9+4+15+6+21 = 60, so
                // the eighth digit is 0.
                if (item.kind == report::ItemKind::Barcode)
                    barcodes[key] = item.symbology == report::Symbology::Ean8 ? QStringLiteral("12345670")
                                                                               : QStringLiteral("8690000000012");
                else if (!piece.format.isEmpty())
                    formats[key] = piece.format;
            }
        }
    }
    report::DataSets data;
    // Maps each table name to the set of fields the template reads from it, so the data has
    // exactly the columns needed and prepare() finds no field missing.
    const auto references = layout.references();
    for (auto it = references.cbegin(); it != references.cend(); ++it) {
        report::DataTable table;
        // The set's order is taken over once here. Both rows are then filled by walking this same
        // list, which keeps values and columns in step.
        table.columns = it.value().values();
        QVariantList longest;
        QVariantList nought;
        for (const QString &field : std::as_const(table.columns)) {
            const QString key = it.key() + QLatin1Char('.') + field;
            QVariant value;
            // The order of the choices matters: a barcode field must stay a valid code even if it
            // is also printed with a format, and a format outranks the field's name. With
            // `#,##0.00` the field gets 99999999999.99; a format without a comma gets 999.999.
            if (barcodes.contains(key))
                value = barcodes.value(key);
            else if (formats.contains(key))
                value = formats.value(key).contains(QLatin1Char(',')) ? kLongestFormatted : 999.999;
            else if (const QVariant figure = figureField(field); figure.isValid())
                value = figure;
            else
                value = field == QLatin1String("urun") ? kProductName : kPartyName;
            longest.append(value);
            // Formatted fields are nought in the second row, so sum() gives 99999999999.99 + 0 and
            // stays at the longest amount. Names, codes and plain text are repeated, so both rows
            // are equally hard to lay out.
            nought.append(formats.contains(key) ? QVariant(0) : value);
        }
        table.rows = {longest, nought};
        data.insert(it.key(), table);
    }
    return data;
}

// A shipped template laid out over the longest values; false with the
// job's reason.
bool prepareWithLongestValues(report::Report &job, const QString &name)
{
    // The reason for a failure stays in the job, where the caller reads it with errorString().
    if (!job.loadFromFile(name))
        return false;
    // The data is derived from the loaded template, so this can't come before loadFromFile().
    const report::DataSets data = longestData(job.layoutTemplate());
    for (auto it = data.cbegin(); it != data.cend(); ++it)
        job.setDataSet(it.key(), it.value());
    // A fixed clock makes every run lay out the same text, and this moment has two digits in each
    // of its day, month, hour, minute and second.
    job.setNow(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    return job.prepare();
}

// Height of a line of text in millimetres, measured at the engine's
// resolution.
double lineHeightOf(const report::Font &font)
{
    // Ten dots to the millimetre are 10000 dots to the metre, or 254 dpi.
    constexpr int kDotsPerMm = 10;
    // QFontMetricsF takes its resolution from the device it is given. Nothing is drawn on this
    // image, so one pixel is enough, and it is built on the first call and kept.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(kDotsPerMm * 1000);
        image.setDotsPerMeterY(kDotsPerMm * 1000);
        return image;
    }();
    // The metrics are in dots, so a height of 42 dots comes back as 4.2 mm.
    return QFontMetricsF(report::toQFont(font), &device).height() / kDotsPerMm;
}

// Where a laid-out text puts its ink: its lines (broken where the layout
// broke them) measured by the engine, placed in its box as the painter
// places them.
QRectF inkOf(const report::Element &element)
{
    // The layout marks its own line breaks with U+2028 inside the element's text, so splitting
    // there gives the lines as they will be drawn.
    const QStringList lines = element.text.split(QChar::LineSeparator);
    double width = 0;
    for (QString line : lines) {
        // Blanks left at the end of a broken line put no ink on the paper. Counted, they would
        // make a line look wider than its box.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        // The widest line sets the width of the whole block.
        width = qMax(width, report::textWidth(element.font, line));
    }
    const QSizeF size(width, lines.size() * lineHeightOf(element.font));
    // Left is the default. A right-aligned text 12 mm wide in a box that ends at x=50 starts at
    // 38; a centred one has its spare width split on both sides.
    double x = element.rect.left();
    if (element.align & Qt::AlignRight)
        x = element.rect.right() - size.width();
    else if (element.align & Qt::AlignHCenter)
        x = element.rect.center().x() - size.width() / 2;
    // A wrapping text hangs from the top of its box, any other is centred in the height. The test
    // that draws at several resolutions counts on the same rule when it enlarges the boxes.
    const double y = element.wrap ? element.rect.top() : element.rect.center().y() - size.height() / 2;
    return QRectF(QPointF(x, y), size);
}

// What on a laid-out page lies outside its place: a text wider or taller
// than its box, a box off the page, two texts' ink over each other, a
// text's ink across a ruled line.
QStringList misplacedOn(const report::Page &page)
{
    // In millimetres. It lets rounding pass: boxes and paper are grown by it, while ink is shrunk
    // by it before it is compared with its neighbours.
    constexpr double kTolerance = 0.05;
    QStringList found;
    const QRectF paper = QRectF(QPointF(0, 0), page.size).adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance);
    QList<std::pair<QString, QRectF>> inks;
    QList<QLineF> rules;
    for (const report::Element &element : page.elements) {
        // Two opposite corners are enough for an upright rectangle. This check is made for
        // elements of every kind, before the texts are picked out below.
        if (!paper.contains(element.rect.topLeft()) || !paper.contains(element.rect.bottomRight()))
            found << QStringLiteral("off the page: \"%1\"").arg(element.text);
        // Rules are gathered first and compared after the loop, since a rule may come later in the
        // page than the text it crosses.
        if (element.kind == report::Element::Kind::Line)
            rules << element.line;
        if (element.kind != report::Element::Kind::Text || element.text.isEmpty())
            continue;
        // Only texts with something in them go on from here; an empty one has no ink that could
        // touch anything.
        const QRectF ink = inkOf(element);
        if (!element.rect.adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance).contains(ink))
            found << QStringLiteral("\"%1\" at %2 pt needs %3 x %4 mm, its box is %5 x %6 mm")
                         .arg(element.text)
                         .arg(element.font.size)
                         .arg(ink.width(), 0, 'f', 1)
                         .arg(ink.height(), 0, 'f', 1)
                         .arg(element.rect.width(), 0, 'f', 1)
                         .arg(element.rect.height(), 0, 'f', 1);
        inks.append({element.text, ink});
    }
    // Starting the inner loop at i + 1 compares each pair once and never a text with itself.
    for (qsizetype i = 0; i < inks.size(); ++i) {
        // The shrunk ink lets neighbours touch: two lines of text whose edges overlap by 0.03 mm
        // are not reported, while an overlap of 0.2 mm is.
        const QRectF inner = inks[i].second.adjusted(kTolerance, kTolerance, -kTolerance, -kTolerance);
        for (qsizetype j = i + 1; j < inks.size(); ++j) {
            if (inner.intersects(inks[j].second))
                found << QStringLiteral("\"%1\" over \"%2\"").arg(inks[i].first, inks[j].first);
        }
        for (const QLineF &rule : std::as_const(rules)) {
            // A level or upright rule makes a rectangle with no height or no width, and
            // QRectF::intersects() is false for such a rectangle. The added 0.001 mm gives it an
            // area, and normalized() handles a rule drawn from right to left or upwards.
            if (inner.intersects(QRectF(rule.p1(), rule.p2()).normalized().adjusted(0, 0, 0.001, 0.001)))
                found << QStringLiteral("\"%1\" across a line").arg(inks[i].first);
        }
    }
    return found;
}

// These names supply the rows for three tests: that each template parses, that the longest values
// fit, and that the text is drawn whole at each resolution. A template added here is covered by
// all three.
const QStringList kShippedTemplates{"fis.fr3", "fiscari.fr3", "fatura.fr3", "bekletme.fr3", "siparis.fr3", "adisyon.fr3",
                                    "barkod.fr3", "barkodetiketi.fr3", "rafetiketi.fr3", "rafetiketifis.fr3",
                                    "rafetiketifis1.fr3", "miniafis.fr3", "terazi1.fr3", "musteri.fr3", "toptanci.fr3",
                                    "musterihareketleri.fr3", "toptancihareketleri.fr3", "tahsilat_makbuzu.fr3",
                                    "mutfak1.fr3", "mutfak2.fr3", "mutfak3.fr3", "mutfak4.fr3", "mutfak5.fr3",
                                    "kasa.fr3", "siparis-satis.fr3"};

}  // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase() before the
// rest. A slot that has a companion ending in `_data` runs once for each row the companion adds.
class tst_reportengine : public QObject {
    Q_OBJECT

private:
    // Gives a job loaded with kList and its two data sets, not yet prepared, so a test can still
    // change it. It stands outside the slots, so Qt Test does not run it as a test.
    report::Report listReport(const QList<QVariantList> &rows)
    {
        report::Report job;
        // QVERIFY returns from its function without a value and so can't be used here. A list that
        // doesn't parse would make the callers' results meaningless, so the run is stopped.
        if (!job.loadFromText(QString::fromUtf8(kList), QStringLiteral("liste.fr3")))
            qFatal("%s", qPrintable(job.errorString()));
        // The column is ADI while the template reads `firma.adi`: field names are matched without
        // regard to case.
        job.setDataSet(QStringLiteral("firma"), table({QStringLiteral("ADI")}, {{QStringLiteral("ÇİÇEK ŞÜKRÜ GIDA")}}));
        job.setDataSet(QStringLiteral("kalem"), table({QStringLiteral("sira"), QStringLiteral("urun"), QStringLiteral("tutar")}, rows));
        return job;
    }

private slots:
    // Printing goes to the print system, as the program installs it.
    void initTestCase() { report::installPrinter(std::make_unique<report::ui::SystemPrinter>()); }

    // Tab stops come in any order and are kept ascending; a document with
    // thousands of them keeps as many as a paragraph may have.
    void tabStopsAreOrderedAndBounded()
    {
        // Builds 8000 stops in falling order, from \tx80000 down to \tx10, so the parser has both
        // to sort and to limit them.
        QString many;
        for (int stop = 8000; stop > 0; --stop)
            many += QStringLiteral("\\tx%1").arg(stop * 10);
        QString error;
        // The first paragraph gives its stops out of order. \pard then resets the paragraph's
        // settings, so the second paragraph does not inherit those three.
        const auto document =
            report::richtext::parse(QStringLiteral("{\\rtf1\\ansi\\tx2835\\tx567\\tx1134 A\\par\\pard%1 B\\par}").arg(many),
                                    &error);
        QVERIFY2(document, qPrintable(error));
        QCOMPARE(document->paragraphs.size(), 2);
        const QList<double> &three = document->paragraphs[0].tabStops;
        QCOMPARE(three.size(), 3);
        // RTF measures in twips, 1440 to the inch: 567 are 10.001 mm, 1134 are 20.003 mm and 2835
        // are 50.006 mm, hence the tolerance.
        QVERIFY(qAbs(three[0] - 10) < 0.1 && qAbs(three[1] - 20) < 0.1 && qAbs(three[2] - 50) < 0.1);
        const QList<double> &kept = document->paragraphs[1].tabStops;
        QCOMPARE(kept.size(), report::richtext::kMostTabStops);
        QVERIFY(std::is_sorted(kept.cbegin(), kept.cend()));
    }

    void parseErrorsSayWhereAndWhat_data()
    {
        // `expected` is a part of the message, not the whole of it; the test checks the file name
        // in front separately.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unknown command") << "page size=a4\nsayfa x=1" << "Satır 2: bilinmeyen komut 'sayfa'";
        QTest::newRow("unknown item") << "band summary height=5\n  txt x=0 \"a\"\nend" << "Satır 2: bilinmeyen öğe 'txt'";
        QTest::newRow("missing measure") << "band summary\n text x=0 y=0 w=10 \"a\"\nend" << "Satır 2: 'text' için 'h' değeri eksik";
        // Measures in a template take a decimal point. The comma is refused rather than read as 1
        // or 15.
        QTest::newRow("not a number") << "band summary\n text x=0 y=0 w=1,5 h=4 \"a\"\nend" << "Satır 2: 'w' için sayı bekleniyordu";
        QTest::newRow("unknown attribute") << "band summary\n line x1=0 y1=0 x2=5 y2=0 colour=red\nend" << "Satır 2: 'line' için bilinmeyen özellik 'colour'";
        QTest::newRow("bad choice") << "band summary\n text x=0 y=0 w=5 h=4 align=middle \"a\"\nend" << "geçerli olanlar: center, left, right";
        QTest::newRow("unclosed quote") << "band summary\n text x=0 y=0 w=5 h=4 \"abc\nend" << "Satır 2: kapanmayan tırnak";
        QTest::newRow("unclosed band") << "page size=a4\n\nband detail source=fis\n" << "Satır 3: bant 'end' ile kapanmadan";
        QTest::newRow("detail without data") << "band detail height=4\nend" << "Satır 1: detail bandı için source";
        QTest::newRow("bad field") << "band summary\n text x=0 y=0 w=5 h=4 \"[fis]\"\nend" << "Satır 2: geçersiz alan [fis]";
        QTest::newRow("unclosed field") << "band summary\n text x=0 y=0 w=5 h=4 \"[fis.toplam\"\nend" << "Satır 2: kapanmayan alan";
        // A source can be read from the database as a table of that name, so anything but a plain
        // name is turned down while parsing, before a query is made.
        QTest::newRow("table name as SQL") << "band detail source=\"fis; drop\"\nend" << "bir tablo ya da alan adı olmalı";
        QTest::newRow("condition not a field") << "band summary\n text x=0 y=0 w=5 h=4 when=fis \"a\"\nend"
                                               << "Satır 2: 'when' bir alan olmalı (tablo.alan): fis";
    }

    void parseErrorsSayWhereAndWhat()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        report::Report job;
        QVERIFY(!job.loadFromText(text, QStringLiteral("bozuk.fr3")));
        // The message opens with the name given at loading, so a user with many templates knows
        // which one to correct.
        QVERIFY2(job.errorString().startsWith(QStringLiteral("bozuk.fr3, ")), qPrintable(job.errorString()));
        QVERIFY2(job.errorString().contains(expected), qPrintable(job.errorString()));
        // A job whose load failed has no usable template, and prepare() must say so too instead of
        // giving empty pages.
        QVERIFY(!job.prepare());
    }

    void fieldsFormatsAndRowsFill()
    {
        // The rows come in the order 3, 1, 2 and leave sorted by `sira`. The amounts mix numbers
        // with Turkish text: "0,5" is a half and "1.000" a thousand, so the total is 0.5 + 1234.5
        // + 1000 = 2235.
        report::Report job = listReport({{3, QStringLiteral("ÜÇÜNCÜ"), QStringLiteral("0,5")},
                                         {1, QStringLiteral("BİRİNCİ ığüşöç"), 1234.5},
                                         {2, QStringLiteral("İKİNCİ"), QStringLiteral("1.000")}});
        QVERIFY2(job.prepare(), qPrintable(job.errorString()));
        // text() puts each printed line on a line of its own, with two blanks between texts that
        // stand side by side. The doubled bracket in `[[toplam]` prints as a plain bracket and is
        // not read as a field.
        const QStringList lines = job.text().split(QLatin1Char('\n'));
        QCOMPARE(lines, (QStringList{QStringLiteral("ÇİÇEK ŞÜKRÜ GIDA"), QStringLiteral("ÜRÜN  Sayfa 1/1"),
                                     QStringLiteral("1.  BİRİNCİ ığüşöç  1.234,50"), QStringLiteral("2.  İKİNCİ  1.000,00"),
                                     QStringLiteral("3.  ÜÇÜNCÜ  0,50"), QStringLiteral("3 kalem, [toplam]  2.235,00")}));
    }

    void fieldOfMissingDataFailsPrepare()
    {
        report::Report job;
        QVERIFY(job.loadFromText(QStringLiteral("band summary\n text x=0 y=0 w=5 h=4 \"[fis.yok]\"\nend"),
                                 QStringLiteral("a.fr3")));
        // The data set exists but has a column of another name, so this reaches the check on the
        // field and not the one on a missing data set.
        job.setDataSet(QStringLiteral("fis"), table({QStringLiteral("var")}, {{1}}));
        QVERIFY(!job.prepare());
        // The message still names the template's line, though the fault shows up at filling and
        // not at parsing.
        QCOMPARE(job.errorString(), QStringLiteral("a.fr3, Satır 2: alan yok: fis.yok"));
        // Without prepared pages print() ends as Failed, even for a queue name that is otherwise
        // valid.
        QCOMPARE(job.print(QStringLiteral("fis")), report::PrintOutcome::Failed);
    }

    // A caption whose figure the job does not carry is left off with it.
    void aCaptionWithoutItsFigureIsLeftOff()
    {
        report::Report job;
        QVERIFY(job.loadFromText(QStringLiteral("band summary height=5\n"
                                                " text x=0 y=0 w=30 h=4 when=fis.odenen \"Ödenen\"\n"
                                                " text x=30 y=0 w=30 h=4 when=fis.odenen \"[fis.odenen|#,##0.00]\"\n"
                                                " text x=0 y=4 w=60 h=4 \"TOPLAM [fis.toplam|#,##0.00]\"\nend"),
                                 QStringLiteral("a.fr3")));
        const QStringList columns{QStringLiteral("odenen"), QStringLiteral("toplam")};
        // An empty value makes `when` false, so both the caption and the amount go, and the total
        // is the sole line left.
        job.setDataSet(QStringLiteral("fis"), table(columns, {{QString(), 20}}));
        QVERIFY2(job.prepare(), qPrintable(job.errorString()));
        QCOMPARE(job.text().trimmed(), QStringLiteral("TOPLAM 20,00"));
        // The same job is filled again: setDataSet() replaces the earlier rows, and prepare() lays
        // out anew with nothing left from the first pass.
        job.setDataSet(QStringLiteral("fis"), table(columns, {{QStringLiteral("1"), 20}}));
        QVERIFY2(job.prepare(), qPrintable(job.errorString()));
        QCOMPARE(job.text().trimmed(), QStringLiteral("Ödenen  1,00\nTOPLAM 20,00"));
    }

    void pagesBreakWithHeadersRepeated()
    {
        // The numbers 1 to 100 add up to 100 × 101 / 2 = 5050, the total expected on the last
        // page.
        QList<QVariantList> rows;
        for (int i = 1; i <= 100; ++i)
            rows.append({i, QStringLiteral("ÜRÜN %1").arg(i), i});
        report::Report job = listReport(rows);
        QVERIFY(job.prepare());
        const auto &pages = job.prepared().pages;
        // 297 - 20 margin = 277 mm: title 10 + header 6 leaves 43 rows on
        // page 1, header 6 leaves 45 on page 2, the rest and the summary on 3.
        QCOMPARE(pages.size(), 3);
        // Pages are parted in text() by a form feed on a line of its own.
        const QStringList texts = job.text().split(QStringLiteral("\n\f\n"));
        QVERIFY(texts[0].contains(QStringLiteral("43.  ÜRÜN 43")) && !texts[0].contains(QStringLiteral("44.")));
        // Page 2 already shows the total of 3, so the page count has to be filled in after the
        // whole report is laid out. Its first line is the page header, as the title is not
        // repeated.
        QVERIFY(texts[1].startsWith(QStringLiteral("ÜRÜN  Sayfa 2/3\n44.  ÜRÜN 44")));
        QVERIFY(texts[2].endsWith(QStringLiteral("100 kalem, [toplam]  5.050,00")));
        for (const report::Page &page : pages)
            QCOMPARE(page.size, QSizeF(210, 297));
    }

    void receiptRollGrowsWithItsRows()
    {
        // The page has a width from its size but no fixed height; the height follows from the
        // margins, rows and footer.
        const QString receipt = QStringLiteral("page size=receipt80 margin=2\n"
                                               "band detail source=fis height=5\n text x=0 y=0 w=76 h=5 wrap \"[fis.urun]\"\nend\n"
                                               "band pagefooter height=10\n text x=0 y=0 w=76 h=5 \"SON\"\nend\n");
        // Gives the height of the single page, or -1 when preparing fails or there is more than
        // one page. That matches no expected height, so the comparison outside the lambda fails.
        const auto heightFor = [&](const QList<QVariantList> &rows) {
            report::Report job;
            job.loadFromText(receipt, QStringLiteral("r.fr3"));
            job.setDataSet(QStringLiteral("fis"), table({QStringLiteral("urun")}, rows));
            if (!job.prepare())
                return -1.0;
            return job.prepared().pages.size() == 1 ? job.prepared().pages[0].size.height() : -1.0;
        };
        // Without rows there remain the top margin of 2, the footer of 10 and the bottom margin of
        // 2, 14 mm in all. Two rows of 5 mm make it 24.
        QCOMPARE(heightFor({}), 2.0 + 10 + 2);
        QCOMPARE(heightFor({{QStringLiteral("A")}, {QStringLiteral("B")}}), 2.0 + 10 + 10 + 2);
        // A wrapped long name makes its row taller.
        QVERIFY(heightFor({{QStringLiteral("ÇOK UZUN BİR ÜRÜN ADI ").repeated(4)}}) > 2.0 + 5 + 10 + 2 + 3);
    }

    // A plain text on 80 mm paper: a long line makes the type smaller, one
    // still too long goes on below; no character falls off the paper.
    void plainTextFitsItsPaper()
    {
        // Leading and doubled blanks are part of such texts, which are lined up with spaces.
        const QString period = QStringLiteral("     10.03.2026 ile  11.03.2026 TARİH ARASINDA ");
        const QString words = QStringLiteral("MÜŞTERİ   ÇOK UZUN BİR FİRMA ADI OLAN TEDARİKÇİ LİMİTED ŞİRKETİ    NAKİT   40");
        const QString unbroken(90, QLatin1Char('X'));
        // The three cases are a text that fits at full size, one that has to shrink, and one with
        // words to break at followed by a run of 90 letters with no place to break.
        for (const QString &text : {QStringLiteral("KISA\nSATIR"), period, words + QLatin1Char('\n') + unbroken}) {
            const report::PreparedReport prepared = report::plainTextReport(text);
            QString printed;
            for (const report::Element &element : prepared.pages.value(0).elements) {
                // 9 pt is the size to start from and 6.5 pt the smallest; a line too long even at
                // that goes on in a further element.
                QVERIFY(element.font.size >= 6.5 && element.font.size <= 9);
                // Metrics made without a device count in dots of the screen, so the width is
                // divided by the screen's dots per millimetre. The half millimetre allows for the
                // layout having been measured at another resolution.
                const QFontMetricsF metrics(report::toQFont(element.font));
                const double dotsPerMm = QGuiApplication::primaryScreen()->logicalDotsPerInchX() / 25.4;
                QVERIFY2(metrics.horizontalAdvance(element.text) / dotsPerMm <= element.rect.width() + 0.5,
                         qPrintable(element.text));
                QVERIFY(element.rect.right() <= prepared.pages.value(0).size.width());
                printed += element.text.trimmed();
            }
            // Breaking a line may drop blanks, so both sides are compared without them. What is
            // left shows that each character is printed once and in order. The copy is needed
            // because remove() changes the string in place.
            QString whole = text;
            QCOMPARE(printed.remove(QLatin1Char(' ')), whole.remove(QLatin1Char(' ')).remove(QLatin1Char('\n')));
        }
        QCOMPARE(report::plainTextReport(QStringLiteral("KISA")).pages.value(0).elements.value(0).font.size, 9.0);
        // One element means the line was made smaller and not broken in two.
        QVERIFY(report::plainTextReport(period).pages.value(0).elements.size() == 1);
    }

    void labelsOnePerPageAndSheetsInColumns()
    {
        report::Report labels;
        QVERIFY(labels.loadFromText(QStringLiteral("page width=50 height=30 margin=1 pagebreak\n"
                                                   "band detail source=e height=28\n text x=0 y=0 w=48 h=5 \"[e.urun]\"\nend"),
                                    QStringLiteral("e.fr3")));
        // Inside the margins the label has 30 - 2 = 28 mm, just the height of the band, so each
        // row fills a page.
        labels.setDataSet(QStringLiteral("e"), table({QStringLiteral("urun")}, {{"A"}, {"B"}, {"C"}}));
        QVERIFY(labels.prepare());
        QCOMPARE(labels.text(), QStringLiteral("A\n\f\nB\n\f\nC"));

        report::Report sheet;
        QVERIFY(sheet.loadFromText(QStringLiteral("page size=a4 margin=10\n"
                                                  "band detail source=e columns=3 height=30\n text x=0 y=0 w=60 h=5 \"[e.urun]\"\nend"),
                                   QStringLiteral("s.fr3")));
        sheet.setDataSet(QStringLiteral("e"), table({QStringLiteral("urun")}, {{"A"}, {"B"}, {"C"}, {"D"}}));
        QVERIFY(sheet.prepare());
        QCOMPARE(sheet.text(), QStringLiteral("A  B  C\nD"));
        // Three columns share the 190 mm between the margins, 63.33 mm each, so the second starts
        // at 73.33. The fourth row of data begins a new line, 30 mm below the first at y = 40.
        const auto &elements = sheet.prepared().pages[0].elements;
        QCOMPARE(elements[1].rect.topLeft(), QPointF(10 + 190.0 / 3, 10));
        QCOMPARE(elements[3].rect.topLeft(), QPointF(10, 40));
    }

    void barcodesEncodeOrDrawNothing_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("bars");
        // Each digit of an EAN is made of two bars, and the three guards add two each: an EAN-13
        // has 12 × 2 + 6 = 30, its first digit having no bars of its own, and an EAN-8 has 8 × 2 +
        // 6 = 22. 0 means the count is not compared.
        QTest::addColumn<int>("barCount");  // an EAN-13 has 30 bars, an EAN-8 22
        QTest::newRow("ean13 with check digit") << "ean13" << "8690504000013" << true << 30;
        // Twelve digits are taken as a code without its check digit, which the encoder works out
        // for the bars.
        QTest::newRow("ean13 body") << "ean13" << "270123401250" << true << 30;
        // The weighted sum of 869050400001 is 8+18+9+5+4+3 = 47, so the check digit is 3 and a
        // code that ends in 9 is refused.
        QTest::newRow("ean13 wrong check digit") << "ean13" << "8690504000019" << false << 0;
        QTest::newRow("ean13 too short") << "ean13" << "12345" << false << 0;
        QTest::newRow("ean8") << "ean8" << "1234567" << true << 22;
        QTest::newRow("ean8 with check digit") << "ean8" << "00000017" << true << 22;
        // The one digit that isn't nought has weight 3, so the check digit is 10 - 3 = 7: 00000017
        // is drawn and 00000018 is not.
        QTest::newRow("ean8 wrong check digit") << "ean8" << "00000018" << false << 0;
        // With `auto` the number of digits decides: eight give an EAN-8, as its 22 bars show.
        QTest::newRow("auto, eight digits") << "auto" << "96385074" << true << 22;
        QTest::newRow("code128") << "code128" << "ABC-123" << true << 0;
        QTest::newRow("empty") << "code128" << "" << false << 0;
    }

    void barcodesEncodeOrDrawNothing()
    {
        QFETCH(QString, type);
        QFETCH(QString, data);
        QFETCH(bool, bars);
        QFETCH(int, barCount);
        report::Report job;
        QVERIFY(job.loadFromText(QStringLiteral("page width=50 height=30 margin=0\nband summary\n"
                                                "barcode x=5 y=2 w=40 h=20 type=%1 \"[e.kod]\"\nend").arg(type),
                                 QStringLiteral("b.fr3")));
        job.setDataSet(QStringLiteral("e"), table({QStringLiteral("kod")}, {{data}}));
        // A code that can't be encoded must not stop the print, so prepare() succeeds in every row
        // of the data, the refused codes included.
        QVERIFY(job.prepare());
        const auto &elements = job.prepared().pages[0].elements;
        const auto found = std::find_if(elements.cbegin(), elements.cend(), [](const report::Element &element) {
            return element.kind == report::Element::Kind::Bars;
        });
        // For a refused code no element of bars exists at all, rather than one with an empty list.
        QCOMPARE(found != elements.cend(), bars);
        if (bars) {
            QVERIFY(found->bars.size() > 10);
            if (barCount > 0)
                QCOMPARE(found->bars.size(), barCount);
            // The box is 5, 2, 40, 20 as in the template, since the margin is 0. The bars must
            // keep inside it whatever their number.
            for (const QRectF &bar : found->bars)
                QVERIFY(QRectF(5, 2, 40, 20).adjusted(-0.01, -0.01, 0.01, 0.01).contains(bar));
        }
        QCOMPARE(job.text(), data);  // the digits under the bars
    }

    void tablesAndBoundQueriesFromTheDatabase()
    {
        QTemporaryDir dir;
        // A named connection leaves the default connection of the process alone.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("veri"));
        database.setDatabaseName(dir.filePath(QStringLiteral("v.db")));
        QVERIFY(database.open());
        QSqlQuery query(database);
        // The amounts are stored as Turkish text, and ",50" has no digit before the comma. The
        // format must still read them as 1234.5 and 0.5.
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE zgecicifisbas (no INTEGER PRIMARY KEY, urun TEXT, toplam TEXT)")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO zgecicifisbas (urun, toplam) VALUES ('ELMA', '1.234,50'), ('ARMUT', ',50')")));
        report::Report job;
        QVERIFY(job.loadFromText(QStringLiteral("band detail source=zgecicifisbas orderby=no\n"
                                                " text x=0 y=0 w=40 h=5 \"[zgecicifisbas.urun] [zgecicifisbas.toplam|#,##0.00]\"\nend\n"
                                                "band summary\n text x=0 y=0 w=40 h=5 \"[secilen.urun]\"\nend"),
                                 QStringLiteral("t.fr3")));
        job.setDatabase(database);
        // The first data set is found in the database by its name. `secilen` is neither a table
        // there nor handed over, so the whole job fails instead of printing a blank.
        QVERIFY2(!job.prepare(), "a data set neither in the database nor handed over");
        QCOMPARE(job.errorString(), QStringLiteral("veri kümesi yok: secilen"));
        QSqlQuery chosen(database);
        // The query is prepared and bound here but not executed; readQuery() runs it and returns
        // its columns and rows, or nothing along with an error.
        chosen.prepare(QStringLiteral("SELECT urun FROM zgecicifisbas WHERE toplam = ?"));
        chosen.addBindValue(QStringLiteral(",50"));
        QString error;
        const auto rows = report::readQuery(chosen, &error);
        QVERIFY2(rows, qPrintable(error));
        job.setDataSet(QStringLiteral("secilen"), *rows);
        QVERIFY2(job.prepare(), qPrintable(job.errorString()));
        // The first two lines come straight from the table in the order of `no`, the last from the
        // one row the bound query found.
        QCOMPARE(job.text(), QStringLiteral("ELMA 1.234,50\nARMUT 0,50\nARMUT"));
        // Qt keeps a named connection open after the local handle is gone. Closing it releases the
        // file before the temporary folder is removed.
        database.close();
    }

    void templatesAreLookedUpByPlainNameOnly()
    {
        QTemporaryDir folder;
        // This setting outlives the test while the temporary folder does not, so each test that
        // loads by name has to set its own.
        platform::setProgramFolder(folder.path());
        report::Report job;
        // Both kinds of slash, a drive letter, a bare `..` and an empty name are refused on any
        // system, even where a backslash would be an ordinary character in a file name.
        for (const QString &name : {QStringLiteral("../fis.fr3"), QStringLiteral("templates/fis.fr3"),
                                    QStringLiteral("..\\fis.fr3"), QStringLiteral("/etc/passwd"), QStringLiteral("c:fis.fr3"),
                                    QStringLiteral(".."), QString()}) {
            QVERIFY2(!job.loadFromFile(name), qPrintable(name));
            QVERIFY(job.errorString().startsWith(QStringLiteral("Şablon adı klasör içeremez")));
            // Saving follows the same rule as loading, so a template can't be written to a place
            // from which it couldn't be read.
            QVERIFY(!report::templates::toSave(name, std::nullopt));
        }
        // A plain name with no file behind it gets a message of its own, different from that for a
        // name with a folder in it.
        QVERIFY(!job.loadFromFile(QStringLiteral("yok.fr3")));
        QCOMPARE(job.errorString(), QStringLiteral("Şablon bulunamadı: yok.fr3"));
        QVERIFY(!job.prepare());

        // The shipped copy until the program folder has one of its own.
        QVERIFY(job.loadFromFile(QStringLiteral("fis.fr3")));
        QCOMPARE(job.layoutTemplate().page.width, 80.0);
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("templates")));
        QFile own(QDir(folder.path()).filePath(QStringLiteral("templates/fis.fr3")));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("page size=receipt58\n");
        own.close();
        // The same job reads the name again and now finds the folder's own file: the lookup is
        // made at each load, so a changed template counts without a restart. The width goes from
        // 80 to 58.
        QVERIFY(job.loadFromFile(QStringLiteral("fis.fr3")));
        QCOMPARE(job.layoutTemplate().page.width, 58.0);
    }

    void everyTemplateNameIsShippedAndParses_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : kShippedTemplates)
            QTest::newRow(qPrintable(name)) << name;
    }

    void everyTemplateNameIsShippedAndParses()
    {
        QFETCH(QString, name);
        // An empty program folder has no template of its own, so the shipped copy is the one
        // tested.
        QTemporaryDir empty;
        platform::setProgramFolder(empty.path());
        report::Report job;
        QVERIFY2(job.loadFromFile(name), qPrintable(job.errorString()));
        // Filled with empty data sets of the columns it reads, it lays out.
        const auto references = job.layoutTemplate().references();
        // The columns must be there even without rows, because a field missing from its data set
        // fails prepare().
        for (auto it = references.cbegin(); it != references.cend(); ++it)
            job.setDataSet(it.key(), report::DataTable{it.value().values(), {}});
        QVERIFY2(job.prepare(), qPrintable(job.errorString()));
        QVERIFY(!job.prepared().pages.isEmpty());
        // Its headings and fixed texts print whole ("MİKTAR", not "İKTAR").
        const double dotsPerMm = QGuiApplication::primaryScreen()->logicalDotsPerInchX() / 25.4;
        for (const report::Element &element : job.prepared().pages.first().elements) {
            // Wrapping texts are passed over, as they may break into lines and their full length
            // says nothing about the fit.
            if (element.kind != report::Element::Kind::Text || element.wrap)
                continue;
            const QFontMetricsF metrics(report::toQFont(element.font));
            QVERIFY2(metrics.horizontalAdvance(element.text) / dotsPerMm <= element.rect.width() + 0.5,
                     qPrintable(QStringLiteral("\"%1\" in %2 mm").arg(element.text).arg(element.rect.width())));
        }
    }

    // One rule for every text: smaller on one line while legible, else
    // wrapped with its box grown and what lies below taken down; a `fit`
    // box cuts a name with a mark, never a figure. A figure is never split
    // over lines: past the legible type it shrinks on.
    void aTextNeverLeavesItsBox_data()
    {
        // Each row sets the flags, box width and content of one 8 pt text. `smaller` tells whether
        // its type must shrink, and `cut` whether it must end in an ellipsis.
        QTest::addColumn<QString>("flags");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("smaller");
        QTest::addColumn<int>("lines");  // 0: more than one
        QTest::addColumn<bool>("cut");
        // The bar in front of the format also tells the test that the row holds a figure, so
        // content written without one is treated as a name.
        const QString amount = QStringLiteral("[e.v|#,##0.00]");
        const QString name = QStringLiteral("[e.v]");
        QTest::newRow("amount that fits") << "" << 30.0 << amount << "12345.67" << false << 1 << false;
        QTest::newRow("amount a little wide: smaller") << "" << 14.0 << amount << "12345.67" << true << 1 << false;
        QTest::newRow("amount past the floor: smaller still, one line") << "" << 8.0 << amount << "9999999.99" << true << 1 << false;
        QTest::newRow("fit amount past the floor: smaller still, one line") << "fit" << 8.0 << amount << "9999999.99" << true << 1 << false;
        QTest::newRow("wrap amount: never split") << "wrap" << 8.0 << amount << "9999999.99" << true << 1 << false;
        QTest::newRow("name past the floor: wraps at its type") << "" << 20.0 << name << kPartyName << false << 0 << false;
        QTest::newRow("wrap name") << "wrap" << 30.0 << name << kProductName << false << 0 << false;
        QTest::newRow("fit name: cut with a mark") << "fit" << 30.0 << name << kPartyName << true << 1 << true;
        QTest::newRow("wrap fit name: smaller on its lines") << "wrap fit" << 57.0 << name << kProductName << true << 2 << false;
        QTest::newRow("wrap fit name past the floor: cut") << "wrap fit" << 20.0 << name << kPartyName << true << 2 << true;
        // Letters of two units each: cut between two of them, never inside one.
        const QString emoji = QStringLiteral("🍕🍔🥩🧀 EMOJİLİ ÜRÜN ") + QString(QStringLiteral("🍕🍔🥩🧀")).repeated(10);
        // Two widths a millimetre apart move the place of the cut, so that a cut made by counting
        // code units would be likely to land inside a letter in one of them.
        for (const double narrow : {20.0, 21.0})
            QTest::newRow(qPrintable(QStringLiteral("emoji name cut at %1").arg(narrow)))
                << "wrap fit" << narrow << name << emoji << true << 2 << true;
    }

    void aTextNeverLeavesItsBox()
    {
        QFETCH(QString, flags);
        QFETCH(double, width);
        QFETCH(QString, content);
        QFETCH(QString, value);
        QFETCH(bool, smaller);
        QFETCH(int, lines);
        QFETCH(bool, cut);
        report::Report job;
        // Below the tested text stand a rule at 6 and a second text at 6.5. They show whether a
        // box that grows takes along what lies under it.
        QVERIFY(job.loadFromText(QStringLiteral("page size=receipt80 margin=3\nfont size=8\n"
                                                "band detail source=e height=6\n"
                                                " text x=0 y=0 w=%1 h=5.5 align=right %2 \"%3\"\n"
                                                " line x1=0 y1=6 x2=74 y2=6\n"
                                                " text x=40 y=6.5 w=30 h=4 \"ALTINDA\"\nend")
                                     .arg(width)
                                     .arg(flags, content),
                                 QStringLiteral("kutu.fr3")));
        const bool figure = content.contains(QLatin1Char('|'));
        job.setDataSet(QStringLiteral("e"), table({QStringLiteral("v")}, {{figure ? QVariant(value.toDouble()) : value}}));
        QVERIFY2(job.prepare(), qPrintable(job.errorString()));
        const report::Page &page = job.prepared().pages.value(0);
        QVERIFY2(misplacedOn(page).isEmpty(), qPrintable(misplacedOn(page).join(QLatin1Char('\n'))));
        // Elements keep the order of the template: 0 is the tested text, 1 the rule and 2 the text
        // below.
        const report::Element &text = page.elements.value(0);
        QCOMPARE(text.font.size < 8, smaller);
        // 6 pt is the floor for names. A figure may go under it, because it must neither be split
        // nor cut.
        QVERIFY2(text.font.size >= 6 || figure, qPrintable(QString::number(text.font.size)));
        const qsizetype drawn = text.text.split(QChar::LineSeparator).size();
        QVERIFY2(lines > 0 ? drawn == lines : drawn > 1, qPrintable(text.text));
        // U+2026, the ellipsis, is the mark of a cut.
        QCOMPARE(text.text.endsWith(QChar(0x2026)), cut);
        // A high surrogate without its low half would be half a letter. The check covers every
        // place in the text, so it holds at the line breaks as well as at the cut.
        for (qsizetype at = 0; at < text.text.size(); ++at)
            QVERIFY2(!text.text.at(at).isHighSurrogate()
                         || (at + 1 < text.text.size() && text.text.at(at + 1).isLowSurrogate()),
                     qPrintable(text.text));
        // What is not cut is printed whole.
        const QString whole = figure ? QLocale(QLocale::Turkish).toString(value.toDouble(), 'f', 2) : value;
        // text() gives a wrapped value back without the line breaks of the layout, so a name drawn
        // on several lines still equals the value handed over.
        if (!cut)
            QCOMPARE(job.text().split(QLatin1Char('\n')).value(0), whole);
        // The row's rule and the text under it go down with a grown text.
        const double grown = qMax(0.0, text.rect.height() - 5.5);
        // The 3 is the top margin. Were the box to grow from 5.5 to 12.5 mm, `grown` would be 7,
        // the rule would lie at 3 + 6 + 7 = 16 and the text under it at 16.5. A box that didn't
        // grow leaves both where the template put them.
        QCOMPARE(page.elements.value(1).line.y1(), 3 + 6 + grown);
        QCOMPARE(page.elements.value(2).rect.top(), 3 + 6.5 + grown);
    }

    void everyTemplateKeepsTheLongestValuesInTheirBoxes_data() { everyTemplateNameIsShippedAndParses_data(); }

    // Filled with the longest values a shop reaches (9.999.999,99 in every
    // amount, 13-digit barcodes, 60-character names), every text of every
    // shipped template stays in its box on its paper, clear of the other
    // texts and the ruled lines; no figure is cut, and a product's name
    // prints whole.
    void everyTemplateKeepsTheLongestValuesInTheirBoxes()
    {
        QFETCH(QString, name);
        QTemporaryDir empty;
        platform::setProgramFolder(empty.path());
        report::Report job;
        QVERIFY2(prepareWithLongestValues(job, name), qPrintable(job.errorString()));
        // Collected over all pages before the check, so a failing run lists everything misplaced
        // in the template at once.
        QStringList misplaced;
        for (const report::Page &page : job.prepared().pages)
            misplaced += misplacedOn(page);
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(QStringLiteral("\n"))));
        const QString printed = job.text();
        for (const report::Page &page : job.prepared().pages) {
            for (const report::Element &element : page.elements) {
                // A shortened name can still be recognised, but a shortened number reads as
                // another number, so a text with an ellipsis may hold no digit.
                const bool cut = element.text.contains(QChar(0x2026));
                QVERIFY2(!cut || !element.text.contains(QRegularExpression(QStringLiteral("\\d"))),
                         qPrintable(QStringLiteral("a figure cut short: ") + element.text));
            }
        }
        // Each amount printed stands whole on one line of its box.
        const QString amount = QLocale(QLocale::Turkish).toString(kLongestFormatted, 'f', 2);
        // Line breaks of the layout become newlines here, so an amount split over two lines is no
        // longer found by count(). text() has it without the break, and the two counts then
        // differ.
        QString drawn;
        for (const report::Page &page : job.prepared().pages) {
            for (const report::Element &element : page.elements)
                drawn += QString(element.text).replace(QChar::LineSeparator, QLatin1Char('\n')) + QLatin1Char('\n');
        }
        QCOMPARE(drawn.count(amount), printed.count(amount));
        const auto references = job.layoutTemplate().references();
        for (auto it = references.cbegin(); it != references.cend(); ++it) {
            // Templates that read no `urun` have no product name to print and are left out of this
            // check.
            if (it.value().contains(QStringLiteral("urun")))
                QVERIFY2(printed.contains(kProductName), qPrintable(printed));
        }
    }

    // The same pages on a screen, a receipt printer or paper of another
    // resolution: text measured at the layout's resolution comes out a little
    // taller or wider there, and every line of it is still drawn (the preview
    // had cut the last line of a business name wrapped in two).
    void everyTemplateDrawsItsTextWholeAtAnyResolution_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("dotsPerInch");
        // With 25 templates and six resolutions this gives 150 rows, from a coarse screen at 72
        // dpi through a receipt printer at 203 to paper at 300.
        for (const QString &name : kShippedTemplates)
            for (const int dots : {72, 96, 120, 144, 203, 300})
                QTest::addRow("%s at %d dpi", qPrintable(name), dots) << name << dots;
    }
    void everyTemplateDrawsItsTextWholeAtAnyResolution()
    {
        QFETCH(QString, name);
        QFETCH(int, dotsPerInch);
        QTemporaryDir empty;
        platform::setProgramFolder(empty.path());
        report::Report job;
        QVERIFY2(prepareWithLongestValues(job, name), qPrintable(job.errorString()));
        for (const report::Page &page : job.prepared().pages) {
            // Each text in a box far larger than it, kept where its alignment
            // puts it: nothing of it can be cut there.
            report::Page roomy = page;
            for (report::Element &element : roomy.elements) {
                if (element.kind != report::Element::Kind::Text)
                    continue;
                // Moving a box by an inch moves it by exactly 72, 96 or 203 dots, so the letters
                // fall on the same dots as before. Another distance could round differently and
                // make the pictures differ with nothing cut.
                constexpr double kRoom = 25.4;  // an inch: whole dots at every resolution
                // The side the text is aligned to stays put: a right-aligned box grows to the
                // left, a left-aligned one to the right, and a centred one by the same amount on
                // both sides, which keeps its middle.
                const double left = element.align & Qt::AlignRight ? kRoom : (element.align & Qt::AlignHCenter ? kRoom : 0);
                const double right = element.align & Qt::AlignRight ? 0 : kRoom;
                // A wrapping text hangs from the top edge, so that edge must not move. Any other
                // is centred in the height and needs equal room above and below.
                const double above = element.wrap ? 0 : kRoom;
                element.rect.adjust(-left, -above, right, kRoom);
            }
            // Drawn once first: glyphs new to the cache come out a shade otherwise.
            report::renderPage(page, dotsPerInch);
            // If a box cuts off part of its text at this resolution, the roomy page shows ink the
            // real one lacks, and the two images differ.
            QCOMPARE(report::renderPage(page, dotsPerInch), report::renderPage(roomy, dotsPerInch));
        }
    }

    // The receipt and the invoice with the longest values go through the
    // print system's queue as any print does; their pages are the paper to
    // look at (pdftoppm of the queue's job files).
    void longestReceiptAndInvoiceReachThePrinter()
    {
        DALVEX_REQUIRE_SERVICE(printedjobs::available(), QStringLiteral("CUPS (CUPS_SERVER, DALVEX_TEST_PRINT_DIR)"));
        QTemporaryDir empty;
        platform::setProgramFolder(empty.path());
        for (const QString &name : {QStringLiteral("fis.fr3"), QStringLiteral("fatura.fr3")}) {
            report::Report job;
            QVERIFY2(prepareWithLongestValues(job, name), qPrintable(job.errorString()));
            // Taken before the print, since a file that arrived earlier could not be told apart
            // from the new one afterwards.
            const QStringList before = printedjobs::all();
            // Printed says that the print system took the job. That it came out on the right queue
            // is shown by the file waited for next.
            QCOMPARE(job.print(report::kReceiptQueue), report::PrintOutcome::Printed);
            const QString printed = printedjobs::waitForNew(report::kReceiptQueue, before);
            QVERIFY2(!printed.isEmpty(), qPrintable(name + QStringLiteral(" did not reach the queue")));
            // The path goes to the test log, so that the page can be opened and looked at.
            qInfo("%s: %s", qPrintable(name), qPrintable(printed));
        }
    }

    // A picture (a chart) fills its landscape page within the margins, in
    // proportion, on paper, in the HTML and in the PDF alike.
    void pictureReportDrawsThePicture()
    {
        QImage chart(300, 150, QImage::Format_RGB32);
        chart.fill(Qt::red);
        // The picture is twice as wide as high. Within margins of 10 mm the page leaves 277 × 190,
        // so the width decides: 277 wide, 138.5 high, and the spare 51.5 mm is halved, which puts
        // its top at 35.75.
        const report::PreparedReport printed = report::pictureReport(chart);
        QCOMPARE(printed.pages.size(), 1);
        QCOMPARE(printed.pages[0].size, QSizeF(297, 210));
        QCOMPARE(printed.pages[0].elements.value(0).rect, QRectF(10, 10 + (190 - 138.5) / 2, 277, 138.5));
        // At 50 dpi the second pixel from the top lies about 1 mm down, well inside the white
        // margin, while the middle of the page lies in the picture.
        const QImage page = report::renderPage(printed.pages[0], 50);
        QCOMPARE(page.pixelColor(page.width() / 2, page.height() / 2), QColor(Qt::red));
        QCOMPARE(page.pixelColor(page.width() / 2, 2), QColor(Qt::white));
        // The picture is held in the HTML itself, so the page can be moved or sent as one file.
        QVERIFY(report::toHtml(printed, QStringLiteral("GRAFİK")).contains(QStringLiteral("href=\"data:image/png;base64,")));
        QTemporaryDir dir;
        QString error;
        QVERIFY2(report::writePdf(printed, platform::shopfiles::toWrite(dir.filePath(QStringLiteral("grafik.pdf"))).path(),
                                  QStringLiteral("GRAFİK"), &error),
                 qPrintable(error));
    }

    void exportsHtmlAndPdf()
    {
        // The name holds markup and an ampersand, which must come out as text and not change the
        // page.
        report::Report job = listReport({{1, QStringLiteral("<b>ŞEKER</b> & ÇAY"), 10}});
        QVERIFY(job.prepare());
        QTemporaryDir dir;
        const QString html = dir.filePath(QStringLiteral("liste.html"));
        QVERIFY(job.exportHtml(platform::shopfiles::toWrite(html).path()));
        QFile file(html);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString written = QString::fromUtf8(file.readAll());
        QVERIFY(written.contains(QStringLiteral("&lt;b&gt;ŞEKER&lt;/b&gt; &amp; ÇAY")));
        QVERIFY(written.contains(QStringLiteral("class=\"page\" style=\"width:210.00mm;height:297.00mm\"")));
        // The name's text has x = 20 and the margin adds 10, hence 30 mm. Down the page come the
        // margin of 10, the title of 10 and the page header of 6, hence 26 mm.
        QVERIFY(written.contains(QStringLiteral("left:30.00mm;top:26.00mm")));
        const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
        QVERIFY(job.exportPdf(platform::shopfiles::toWrite(pdf).path()));
        QFile pdfFile(pdf);
        QVERIFY(pdfFile.open(QIODevice::ReadOnly));
        QVERIFY(pdfFile.read(4) == "%PDF");
        // The folders in this path do not exist, so the export has to report failure rather than
        // claim a file was written.
        QVERIFY(!job.exportPdf(platform::shopfiles::toWrite(dir.filePath(QStringLiteral("yok/klasor/liste.pdf"))).path()));
    }

    void unknownPrinterPrintsNowhere()
    {
        DALVEX_REQUIRE_SERVICE(printedjobs::available(), QStringLiteral("CUPS (CUPS_SERVER, DALVEX_TEST_PRINT_DIR)"));
        report::Report job = listReport({{1, QStringLiteral("ÇAY"), 10}});
        QVERIFY(job.prepare());
        const QStringList before = printedjobs::all();
        // Queue names must match exactly: a letter too many, a leading blank, an unknown name and
        // an empty one each give PrinterMissing, with no falling back to some default printer.
        for (const QString &name : {QStringLiteral("fiss"), QStringLiteral(" fis"), QStringLiteral("mutfak9"), QString()})
            QCOMPARE(job.print(name), report::PrintOutcome::PrinterMissing);
        // One job on each queue after them: once both are there, a job sent
        // astray before them would be there too.
        QStringList expected = before;
        // Both waits use the same earlier list. That works because waitForNew() also looks at the
        // queue's name, so the job on `fis` isn't taken for the one on `barkod`.
        for (const QString &queue : {QStringLiteral("fis"), QStringLiteral("barkod")}) {
            QCOMPARE(job.print(queue), report::PrintOutcome::Printed);
            const QString printed = printedjobs::waitForNew(queue, before);
            QVERIFY2(!printed.isEmpty(), qPrintable(QStringLiteral("no job arrived on the queue ") + queue));
            expected.append(QFileInfo(printed).fileName());
        }
        // all() lists names in order, so the expected names are sorted before the two lists are
        // compared.
        expected.sort();
        // The whole folder is compared, so one extra file on any queue fails the test.
        QCOMPARE(printedjobs::all(), expected);
    }

    // A queue that refuses jobs is said, not taken for printed.
    void refusedJobIsSaid()
    {
        DALVEX_REQUIRE_SERVICE(printedjobs::available(), QStringLiteral("CUPS (CUPS_SERVER, DALVEX_TEST_PRINT_DIR)"));
        report::Report job = listReport({{1, QStringLiteral("ÇAY"), 10}});
        QVERIFY(job.prepare());
        // The queue exists but takes no jobs, so the outcome is Failed and not PrinterMissing.
        QCOMPARE(job.print(QStringLiteral("kapali")), report::PrintOutcome::Failed);
        // The message names both the queue and the print system's reason, so the user can tell a
        // closed queue from a wrong name.
        QCOMPARE(job.errorString(), report::why::refused(QStringLiteral("kapali"), QStringLiteral("yazıcı iş kabul etmiyor")));
    }

    void printsOnTheNamedQueue()
    {
        DALVEX_REQUIRE_SERVICE(printedjobs::available(), QStringLiteral("CUPS (CUPS_SERVER, DALVEX_TEST_PRINT_DIR)"));
        report::Report job = listReport({{1, QStringLiteral("ÇAY"), 10}});
        QVERIFY(job.prepare());
        // The earlier files are needed twice: to recognise the new job, and at the end to see that
        // nothing new stands on another queue.
        const QStringList before = printedjobs::all();
        QCOMPARE(job.print(QStringLiteral("barkod")), report::PrintOutcome::Printed);
        const QString printed = printedjobs::waitForNew(QStringLiteral("barkod"), before);
        QVERIFY2(!printed.isEmpty(), "no job arrived on the queue barkod");
        QFile file(printed);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The queue stores what it was sent, so the signature shows that the job went out as a
        // PDF.
        QVERIFY(file.read(4) == "%PDF");
        for (const QString &name : printedjobs::all())
            QVERIFY2(before.contains(name) || name.startsWith(QStringLiteral("barkod-")), qPrintable(name));
    }
};

// Supplies main() with the application object that fonts and screens need. As the class with
// Q_OBJECT stands in a source file, the output of moc has to be included after it.
QTEST_MAIN(tst_reportengine)
#include "tst_reportengine.moc"
