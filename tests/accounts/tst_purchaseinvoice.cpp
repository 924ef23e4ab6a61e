/*
 * Exercises the invoice entry in memory, with no database: number handling, line arithmetic,
 * scanned codes, cursor movement, sheet import and the printed text. Most tests build a Shelf,
 * hand its lookup to an InvoiceEntry, append products, write texts into the entry's grid and
 * compare the cells and totals after a recalculation. The entry calls back into the Shelf for each
 * code, so the Shelf is declared first and outlives it. Cells are compared as exact
 * Turkish-formatted text, which makes rounding and the number of decimals part of what is checked.
 */
#include "accounts/invoicefiles.h"
#include "accounts/purchaseinvoice.h"

#include <QtTest>

using namespace accounts::purchases;
namespace col = accounts::purchases::column;

namespace {

// The cost includes VAT: 11800 kuruş at 18 % is 118,00, which an invoice excluding VAT shows as
// 100,0000. The number comes from the code by toLongLong(), so "0123" becomes product 123 while
// its barcode keeps the zero. Stock is in thousandths, so the default 5000 means 5 pieces.
products::Product product(const QString &code, const QString &name, qint64 costKurus, double vat,
                          qint64 priceKurus = 0, qint64 stockThousandths = 5000)
{
    products::Product made;
    made.no = code.toLongLong();
    made.barkod = code;
    made.urun = name;
    made.grub = QStringLiteral("GIDA");
    made.gelis = Money::fromKurus(costKurus);
    made.kdv = vat;
    made.satis = Money::fromKurus(priceKurus);
    made.stok = Quantity::fromThousandths(stockThousandths);
    return made;
}

// The shop's products, looked up as the database would.
class Shelf {
public:
    Shelf()
    {
        add(product("118", "ELMA", 11800, 18, 15000));
        add(product("108", "ARMUT", 10000, 8, 12000));
        add(product("0123", "TERAZİ PEYNİR", 25000, 1, 30000));
        add(product("1234", "KISA KOD", 500, 0));
    }
    // Keyed by barcode: adding a second product with the same one replaces the first.
    void add(const products::Product &made) { m_products.insert(made.barkod, made); }
    // The returned function holds a pointer to this Shelf, so it must not be called after the
    // Shelf is gone. A code that is not on the shelf gives nullopt, as an unknown product would.
    ProductLookup lookup()
    {
        return [this](const QString &code) -> std::optional<products::Product> {
            lookups << code;
            const auto found = m_products.constFind(code);
            return found == m_products.cend() ? std::nullopt : std::optional<products::Product>(*found);
        };
    }
    // Codes in the order they were asked for, found or not. It shows which code the entry really
    // looked up after cutting a scale label.
    QStringList lookups;

private:
    QMap<QString, products::Product> m_products;
};

// For texts known to parse only: the optional is dereferenced unchecked, so refused texts go to
// Figure::parse() directly.
Figure figure(const QString &text)
{
    return *Figure::parse(text);
}

// One line with its four typed cells.
struct LineCase {
    // All four are kept as typed text, so that a case can hold an empty cell or one that is no
    // number.
    QString quantity;
    QString price;
    QString discount;
    QString vat;
};

}  // namespace

// Lets QTest carry a LineCase through a data column, which stores its values as QVariant. The
// macro has to stand at global scope, after the anonymous namespace is closed.
Q_DECLARE_METATYPE(LineCase)

class tst_purchaseinvoice : public QObject {
    Q_OBJECT

private slots:
    void figures()
    {
        // A dot groups thousands and a comma starts the decimals; text() writes four decimals.
        // That is why "12.5" is refused below rather than read as twelve and a half.
        QCOMPARE(figure("1.234,5").text(), QStringLiteral("1.234,5000"));
        // A half in the fifth decimal rounds away from zero, on both sides: 0,00005 becomes 0,0001
        // and -0,00005 becomes -0,0001.
        QCOMPARE(figure("0,00005").text(), QStringLiteral("0,0001"));
        QCOMPARE(figure("-0,00005").text(), QStringLiteral("-0,0001"));
        QCOMPARE(figure("118").plainText(), QStringLiteral("118"));
        QCOMPARE(figure("12,50").plainText(), QStringLiteral("12,5"));
        QVERIFY(!Figure::parse("12.5"));
        QVERIFY(!Figure::parse("abc"));
        QVERIFY(!Figure::parse(""));
        // Going to kuruş drops two decimals with the same rounding: 106,2050 is 10620,5 kuruş and
        // gives 10621, while -0,0050 is half a kuruş and gives -1.
        QCOMPARE(figure("106,2050").toMoney(), Money::fromKurus(10621));
        QCOMPARE(figure("-0,0050").toMoney(), Money::fromKurus(-1));
        QCOMPARE(figure("1,0005").toQuantity(), Quantity::fromThousandths(1001));
        // 100 / 1,08 = 92,592592…; 1/3 exactly rounded once.
        QCOMPARE(figure("100").withoutVat(figure("8"))->text(), QStringLiteral("92,5926"));
        // ratio() takes the factors above and below the line as two lists, the second of which may
        // be left out. A divisor of zero gives no figure instead of a failure, so callers have to
        // test the result before using it.
        QCOMPARE(Figure::ratio({figure("1")}, {figure("3")})->text(), QStringLiteral("0,3333"));
        QCOMPARE(Figure::ratio({figure("2")}, {figure("3")})->text(), QStringLiteral("0,6667"));
        QVERIFY(!Figure::ratio({figure("1")}, {Figure()}));
        // Too large to hold: no figure, never a wrapped one.
        QVERIFY(!Figure::ratio({figure("99999999999"), figure("99999999999")}));
    }

    // Each line's discount, net, VAT, total and net cost, and the totals,
    // on four-decimal values.
    void lineArithmetic_data()
    {
        // The basis travels as an int, so the enum needs no metatype declaration; lineArithmetic()
        // casts it back.
        QTest::addColumn<int>("basis");
        QTest::addColumn<LineCase>("line");
        QTest::addColumn<QStringList>("cells");  // İsk toplam., NET FİYAT, kdvtutarı, TOPLAM, NET ALIŞ
        const int excl = int(PriceBasis::ExcludesVat);
        const int incl = int(PriceBasis::IncludesVat);
        // 2 × 100 = 200; 10 % of it is 20, leaving 180 net. 18 % VAT adds 32,4 for a total of
        // 212,4, and divided by the quantity 2 that is a net cost of 106,2.
        QTest::newRow("excluding VAT, 10 % off")
            << excl << LineCase{"2", "100,0000", "10", "18"}
            << QStringList{"20,0000", "180,0000", "32,4000", "212,4000", "106,2000"};
        // 2 × 118 = 236, less 23,6 is 212,4. The price already holds the VAT, so the VAT cell
        // stays empty, not zero, and the total equals the net.
        QTest::newRow("including VAT: no VAT added")
            << incl << LineCase{"2", "118", "10", "18"}
            << QStringList{"23,6000", "212,4000", "", "212,4000", "106,2000"};
        QTest::newRow("no discount") << excl << LineCase{"3", "1,5", "0", "8"}
                                     << QStringList{"0,0000", "4,5000", "0,3600", "4,8600", "1,6200"};
        // 3 × 0,3333 = 0,9999, and 12,5 % of that is 0,1249875, rounded to 0,1250. The net is
        // 0,9999 - 0,1250 = 0,8749; its VAT 0,157482 becomes 0,1575, and the total 1,0324 over 3
        // gives 0,3441. Each step works on the rounded value of the one before, so the shown cells
        // add up.
        QTest::newRow("rounded once per step")
            << excl << LineCase{"3", "0,3333", "12,5", "18"}
            << QStringList{"0,1250", "0,8749", "0,1575", "1,0324", "0,3441"};
        // 1,255 × 19,99 = 25,08745 with a discount of 0,7526. The net is what remains after that
        // rounded discount, 24,3349; taking 97 % in one step would give 24,3348.
        QTest::newRow("weighed quantity") << excl << LineCase{"1,255", "19,99", "3", "1"}
                                          << QStringList{"0,7526", "24,3349", "0,2433", "24,5782", "19,5842"};
        // Zero is a valid quantity, so the amounts are 0,0000. Only the net cost stays empty,
        // because it would divide by the quantity.
        QTest::newRow("quantity 0: no net cost")
            << excl << LineCase{"0", "10", "0", "18"} << QStringList{"0,0000", "0,0000", "0,0000", "0,0000", ""};
        // An empty quantity is not zero: the line has no results at all, and its five cells are
        // blank. A discount that is no number, in the next case, does the same.
        QTest::newRow("no quantity: nothing") << excl << LineCase{"", "10", "0", "18"}
                                              << QStringList{"", "", "", "", ""};
        QTest::newRow("discount no number") << excl << LineCase{"1", "10", "x", "18"}
                                            << QStringList{"", "", "", "", ""};
    }

    void lineArithmetic()
    {
        QFETCH(int, basis);
        QFETCH(LineCase, line);
        Shelf shelf;
        InvoiceEntry entry(shelf.lookup());
        entry.setBasis(PriceBasis(basis));
        // The product only provides a filled row 0. The four cells that the arithmetic reads are
        // overwritten below, so the product's own cost and VAT do not affect the result.
        QVERIFY(entry.appendProduct("118"));
        LineGrid &grid = entry.grid();
        grid.setCell(0, col::Quantity, line.quantity);
        grid.setCell(0, col::Price, line.price);
        grid.setCell(0, col::Discount, line.discount);
        grid.setCell(0, col::Vat, line.vat);
        // The result cells are read only after this call, once all four inputs are in place.
        entry.recalculate();
        QFETCH(QStringList, cells);
        QCOMPARE((QStringList{grid.cell(0, col::DiscountAmount), grid.cell(0, col::NetAmount),
                              grid.cell(0, col::VatAmount), grid.cell(0, col::Total), grid.cell(0, col::NetCost)}),
                 cells);
    }

    // Totals over several lines: the bottom discount is only shown.
    void invoiceTotals()
    {
        Shelf shelf;
        InvoiceEntry entry(shelf.lookup());
        // Both rows take price and VAT from the shelf; only quantities and one discount are typed
        // afterwards.
        for (const char *code : {"118", "108"})
            QVERIFY(entry.appendProduct(code));
        LineGrid &grid = entry.grid();
        grid.setCell(0, col::Quantity, "2");
        grid.setCell(0, col::Discount, "10");
        grid.setCell(1, col::Quantity, "3");
        const Totals &totals = entry.recalculate();
        // ELMA 2 × 100 −10 % +18 %; ARMUT 3 × 92,5926 +8 %.
        QCOMPARE(grid.cell(1, col::Price), QStringLiteral("92,5926"));
        // The subtotal is before discounts: 200 + 277,7778. VAT is 32,4 + 22,2222 = 54,6222, and
        // the grand total is 477,7778 - 20 + 54,6222 = 512,4.
        QCOMPARE(totals.subtotal.text(), QStringLiteral("477,7778"));
        QCOMPARE(totals.discounts.text(), QStringLiteral("20,0000"));
        QCOMPARE(totals.vat.text(), QStringLiteral("54,6222"));
        QCOMPARE(totals.grand.text(), QStringLiteral("512,4000"));
        // 10 % of the subtotal 477,7778, not of the amount after line discounts. An empty text
        // counts as 0 %, while a percentage outside 0 to 100 gives no figure.
        QCOMPARE(entry.bottomDiscount("10")->text(), QStringLiteral("47,7778"));
        QCOMPARE(entry.bottomDiscount("")->text(), QStringLiteral("0,0000"));
        QVERIFY(!entry.bottomDiscount("150"));
        QVERIFY(!entry.bottomDiscount("-1"));
        // Asking for the bottom discount has left the stored totals as they were.
        QCOMPARE(entry.totals().grand.text(), QStringLiteral("512,4000"));

        // Including VAT: the VAT total stays 0 whatever the lines.
        entry.setBasis(PriceBasis::IncludesVat);
        QCOMPARE(entry.recalculate().vat, Figure());
    }

    void entryCodes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");  // "-" for the scale flag
        // The three leading zeros and the last digit are dropped, leaving the four digits between
        // them.
        QTest::newRow("own short code") << "00012345" << "1234";
        // The four digits after the prefix 270 are the code; the rest of the label is ignored. One
        // character fewer, as in the next case, and the text is taken as an ordinary code.
        QTest::newRow("scale label 270") << "2700123012345" << "0123";
        QTest::newRow("12 characters from 270") << "270012301234" << "270012301234";
        QTest::newRow("280, any length") << "2801234" << "1234";
        QTest::newRow("281") << "28155556666" << "5555";
        QTest::newRow("290") << "2909876" << "9876";
        // A flag with nothing behind it gives no code at all. That differs from empty input, which
        // gives an empty code.
        QTest::newRow("flag 280 alone") << "280" << "-";
        QTest::newRow("flag 270 alone") << "270" << "-";
        QTest::newRow("plain") << "8690000000001" << "8690000000001";
        QTest::newRow("empty") << "" << "";
    }

    void entryCodes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        const std::optional<QString> entered = entryCode(typed);
        // "-" stands for nullopt, so that both outcomes fit in one text column.
        QCOMPARE(entered.value_or("-"), code);
    }

    // A scan fills the entry row and adds a new one, the cursor on the
    // quantity; Enter there returns it to the code of the entry row.
    void scanningAndEnter()
    {
        Shelf shelf;
        InvoiceEntry entry(shelf.lookup());
        LineGrid &grid = entry.grid();
        QCOMPARE(entry.enter("2700123012345").kind, EntryOutcome::Kind::Done);
        // One lookup only, and with the cut code: the full label is not tried first.
        QCOMPARE(shelf.lookups, QStringList({"0123"}));
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.current(), (Cell{0, col::Quantity}));
        QCOMPARE(grid.cell(0, col::Name), QStringLiteral("TERAZİ PEYNİR"));
        // The quantity is left empty for the user to type, which is why the cursor stands there.
        QCOMPARE(grid.cell(0, col::Quantity), QString());
        // 250 / 1,01 = 247,52475…, rounded to 247,5248.
        QCOMPARE(grid.cell(0, col::Price), QStringLiteral("247,5248"));
        QCOMPARE(grid.cell(0, col::FilledPrice), QStringLiteral("247,5248"));
        QCOMPARE(grid.cell(0, col::SalePrice), QStringLiteral("300"));
        QCOMPARE(grid.cell(0, col::StockNow), QStringLiteral("5"));
        QCOMPARE((QStringList{grid.cell(0, col::Discount), grid.cell(0, col::Discount2), grid.cell(0, col::ProductNo),
                              grid.cell(0, col::Group), grid.cell(0, col::Vat)}),
                 QStringList({"0", "0", "123", "GIDA", "1"}));

        // Typing and Enter are separate steps: the first stores the text in the cell, the second
        // acts on it and moves the cursor.
        entry.typeIntoCurrentCell("2");
        QCOMPARE(entry.enter("2").kind, EntryOutcome::Kind::Done);
        QCOMPARE(grid.current(), (Cell{1, col::Barcode}));
        // 2 × 247,5248 = 495,0496 plus 4,9505 VAT gives 500,0001. The last digit comes from the
        // unit price being rounded first, so it is not the round 500.
        QCOMPARE(grid.cell(0, col::Total), QStringLiteral("500,0001"));

        // The scale flag is refused, an unknown code reported.
        QCOMPARE(entry.enter("281").kind, EntryOutcome::Kind::ScaleFlag);
        // The blanks around the code are removed before it is looked up and reported. Neither
        // refusal adds a row, as the row count shows.
        const EntryOutcome unknown = entry.enter(" 999 ");
        QCOMPARE(unknown.kind, EntryOutcome::Kind::UnknownCode);
        QCOMPARE(unknown.code, QStringLiteral("999"));
        QCOMPARE(grid.rowCount(), 2);

        // Enter on the code of a filled line fills it again from its product.
        grid.setCurrent({0, col::Barcode});
        // Filling again starts the line over: the old quantity and total are cleared and the
        // invoice totals fall back to zero. No further row is added, since the entry row already
        // exists.
        entry.enter("118");
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.cell(0, col::Name), QStringLiteral("ELMA"));
        QCOMPARE(grid.cell(0, col::Quantity), QString());
        QCOMPARE(grid.cell(0, col::Total), QString());
        QCOMPARE(entry.totals().grand, Figure());
    }

    // A total typed into TOPLAM gives the unit price.
    void typingATotal_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("newQuantity");
        // 50 / 4 = 12,5. Without a quantity the line is taken as 1 piece, so the whole total
        // becomes the price.
        QTest::newRow("quantity 4") << "4" << "12,5000" << "4";
        QTest::newRow("no quantity") << "" << "50,0000" << "1";
    }

    void typingATotal()
    {
        Shelf shelf;
        InvoiceEntry entry(shelf.lookup());
        // With VAT included and no discount, the price is simply total over quantity, so no tax is
        // taken out of the typed 50.
        entry.setBasis(PriceBasis::IncludesVat);
        QVERIFY(entry.appendProduct("1234"));
        LineGrid &grid = entry.grid();
        QFETCH(QString, quantity);
        grid.setCell(0, col::Quantity, quantity);
        grid.setCurrent({0, col::Total});
        entry.typeIntoCurrentCell("50");
        entry.enter("50");
        QTEST(grid.cell(0, col::Price), "price");
        QTEST(grid.cell(0, col::Quantity), "newQuantity");
        QCOMPARE(grid.cell(0, col::Total), QStringLiteral("50,0000"));
        QCOMPARE(grid.current(), (Cell{1, col::Barcode}));
    }

    void rowDeletion()
    {
        Shelf shelf;
        InvoiceEntry entry(shelf.lookup());
        // With no product line at all there is nothing to delete, and the answer is ResetInvoice.
        // Once lines exist, the entry row answers Nothing instead.
        QCOMPARE(entry.deleteCurrentRow(), InvoiceEntry::Deletion::ResetInvoice);
        QVERIFY(entry.appendProduct("118"));
        QVERIFY(entry.appendProduct("108"));
        entry.grid().setCell(0, col::Quantity, "1");
        entry.grid().setCell(1, col::Quantity, "1");
        entry.recalculate();
        // The entry row has no product: it stays.
        QCOMPARE(entry.deleteCurrentRow(), InvoiceEntry::Deletion::Nothing);
        entry.grid().setCurrent({0, col::Quantity});
        QCOMPARE(entry.deleteCurrentRow(), InvoiceEntry::Deletion::Removed);
        QCOMPARE(entry.grid().rowCount(), 2);
        // ARMUT moves up into row 0 and the cursor goes to the code of the entry row, now row 1.
        QCOMPARE(entry.grid().cell(0, col::Name), QStringLiteral("ARMUT"));
        QCOMPARE(entry.grid().current(), (Cell{1, col::Barcode}));
        // The totals already leave out the deleted line: 92,5926 + 7,4074 VAT = 100. No
        // recalculate() is needed after the deletion.
        QCOMPARE(entry.totals().grand.text(), QStringLiteral("100,0000"));
        // The last line goes like any other.
        entry.grid().setCurrent({0, col::Barcode});
        QCOMPARE(entry.deleteCurrentRow(), InvoiceEntry::Deletion::Removed);
        QCOMPARE(entry.grid().lineCount(), 0);
    }

    // Lines handed over by another screen keep their quantities and prices;
    // a code that is no product adds no line.
    void incomingLines_data()
    {
        QTest::addColumn<int>("basis");
        QTest::addColumn<QStringList>("prices");
        // Incoming prices include VAT and are converted: 7,50 / 1,18 = 6,3559 and 100 / 1,08 =
        // 92,5926.
        QTest::newRow("excluding VAT") << int(PriceBasis::ExcludesVat) << QStringList{"6,3559", "92,5926"};
        // Nothing to convert, so the text is kept as it came: "7,50" is not rewritten as 7,5000.
        QTest::newRow("including VAT") << int(PriceBasis::IncludesVat) << QStringList{"7,50", "100"};
    }

    void incomingLines()
    {
        QFETCH(int, basis);
        Shelf shelf;
        InvoiceEntry entry(shelf.lookup());
        entry.setBasis(PriceBasis(basis));
        // Each entry is code, name, quantity and price. 777 is not on the shelf and is dropped, so
        // ARMUT lands in row 1, not row 2.
        entry.takeIncoming({{"118", "ELMA", "2", "7,50"}, {"777", "YOK", "5", "1"}, {"108", "ARMUT", "1,5", "100"}});
        const LineGrid &grid = entry.grid();
        QCOMPARE(grid.lineCount(), 2);
        QFETCH(QStringList, prices);
        QCOMPARE((QStringList{grid.cell(0, col::Quantity), grid.cell(1, col::Quantity)}), QStringList({"2", "1,5"}));
        QCOMPARE((QStringList{grid.cell(0, col::Price), grid.cell(1, col::Price)}), prices);
        QCOMPARE(grid.cell(0, col::Discount), QStringLiteral("0"));
        QCOMPARE(grid.current(), (Cell{2, col::Barcode}));
        // The lines arrive already calculated, with no recalculate() from the caller.
        QVERIFY(!grid.cell(1, col::Total).isEmpty());
    }

    void typingIntoCells()
    {
        Shelf shelf;
        InvoiceEntry entry(shelf.lookup());
        QVERIFY(entry.appendProduct("118"));
        QVERIFY(entry.appendProduct("108"));
        LineGrid &grid = entry.grid();
        // setCell() stores the text as given, so two cells now begin with a comma. Typing into
        // another cell repairs them one at a time, the quantity first and the sale price on the
        // next change.
        grid.setCell(0, col::SalePrice, ",75");
        grid.setCell(0, col::Quantity, ",5");
        grid.setCurrent({1, col::Quantity});
        QCOMPARE(entry.currentCellTakes(), InvoiceEntry::Typing::Figures);
        entry.typeIntoCurrentCell("3");
        // One earlier cell begun with a comma gets its 0 per change.
        QCOMPARE(grid.cell(0, col::Quantity), QStringLiteral("0,5"));
        QCOMPARE(grid.cell(0, col::SalePrice), QStringLiteral(",75"));
        entry.typeIntoCurrentCell("4");
        QCOMPARE(grid.cell(0, col::SalePrice), QStringLiteral("0,75"));
        // Typing replaces the cell's text; it does not append, so 3 followed by 4 is "4", not
        // "34".
        QCOMPARE(grid.cell(1, col::Quantity), QStringLiteral("4"));

        // The code of a filled line takes no typing; the entry row does.
        grid.setCurrent({0, col::Barcode});
        QCOMPARE(entry.currentCellTakes(), InvoiceEntry::Typing::Nothing);
        grid.moveToEntryRow();
        QCOMPARE(entry.currentCellTakes(), InvoiceEntry::Typing::Anything);
    }

    // A discount percent reads as a percentage from 0 to 100; only one out
    // of range is told as such (and falls back to 0 on the screen).
    void discountPercents()
    {
        // An empty text is a valid 0 %. Two decimals are the limit that the refused "12,505"
        // shows, although Quantity could hold three.
        QCOMPARE(discountPercent(""), std::optional(Quantity()));
        QCOMPARE(discountPercent("30"), std::optional(Quantity::units(30)));
        QCOMPARE(discountPercent("12,5"), std::optional(Quantity::fromThousandths(12500)));
        QCOMPARE(discountPercent("100"), std::optional(Quantity::units(100)));
        for (const char *refused : {"150", "1a", "12.5", "12,505"})
            QVERIFY2(!discountPercent(refused), refused);
        // "150" is a well-formed number outside the range, whereas "12.5" is no valid number. Both
        // are refused, but only the first counts as out of range.
        QVERIFY(discountOutOfRange("150"));
        QVERIFY(!discountOutOfRange("12.5"));
    }

    // A sheet's lines end at the first empty code; a quantity that is no
    // number counts 1.
    void sheetLinesEndAtAnEmptyCode()
    {
        spreadsheet::Sheet sheet;
        sheet.rows = {{QStringLiteral("BARKOD"), QStringLiteral("ADET")},
                      {QStringLiteral(" 118 "), 3.0},
                      {QStringLiteral("108"), 2.5},
                      {QVariant(), 9.0},
                      {QStringLiteral("1234"), 1.0}};
        const QList<SheetLine> lines = sheetLines(sheet);
        // The heading, 118 and 108. The row without a code ends the reading, so 1234 behind it is
        // not reached.
        QCOMPARE(lines.size(), 3);
        // The heading row is not skipped: it comes through as a line with quantity 1, because
        // "ADET" is no number. It drops out later, when appendImported() finds no such product.
        QCOMPARE(lines[0].code, QStringLiteral("BARKOD"));
        QCOMPARE(lines[0].quantity, QStringLiteral("1"));
        QCOMPARE(lines[1].code, QStringLiteral("118"));
        // Numeric cells become Turkish text that the grid can take: 3.0 is "3" and 2.5 is "2,5".
        QCOMPARE(lines[1].quantity, QStringLiteral("3"));
        QCOMPARE(lines[2].quantity, QStringLiteral("2,5"));

        Shelf shelf;
        InvoiceEntry entry(shelf.lookup());
        QVERIFY(!entry.appendImported(lines[0].code, lines[0].quantity));
        QVERIFY(entry.appendImported(lines[2].code, lines[2].quantity));
        QCOMPARE(entry.grid().cell(0, col::Quantity), QStringLiteral("2,5"));
        QCOMPARE(entry.grid().current(), (Cell{1, col::Barcode}));
    }

    // The printout lists the lines above the cursor's row.
    void printout()
    {
        Shelf shelf;
        InvoiceEntry entry(shelf.lookup());
        QVERIFY(entry.appendProduct("118"));
        QVERIFY(entry.appendProduct("0123"));
        entry.grid().setCell(0, col::Quantity, "2");
        entry.grid().setCell(1, col::Quantity, "1");
        entry.recalculate();
        // The full name is needed, since inside the class this slot hides the namespace's
        // function. After two appended products the cursor is on row 2, so both lines are printed.
        const QString text = accounts::purchases::printout(
            "DALVEX MARKET", QDateTime(QDate(2024, 3, 15), QTime(14, 37, 5)), "F-1", entry.grid(),
            entry.grid().current().row, entry.totals());
        // The subtotal is 200 + 247,5248, and the VAT is 36 + 2,4752 = 38,4752. Tabs, blanks and
        // line ends are compared exactly.
        QCOMPARE(text, QStringLiteral("\r\n\tDALVEX MARKET\r\n              Tarih 15.03.2024    Saat 14:37:05\r\n\r\n"
                                      "Fatura no\tF-1\r\n\r\n"
                                      "   ÜRÜN ADI\t                 ADET  FİYAT          TUTAR\r\n\r\n"
                                      "ELMA   \t2 X 100,0000 = 200,0000\r\n"
                                      "TERAZİ PEYNİR   \t\t\t1 X 247,5248 = 247,5248\r\n"
                                      "\r\n\r\nARA TOPLAM \t447,5248 T.L.\r\n"
                                      "\r\nKDV \t\t38,4752 T.L.\r\n"
                                      "\r\nİSKONTO \t\t0,0000 T.L.\r\n"
                                      "\r\nGENEL TOPLAM 486,0000 T.L.\r\n"));
        // The row bound is exclusive: 1 prints row 0 alone. The current time is harmless here, as
        // only the product names are checked.
        const QString first = accounts::purchases::printout("X", QDateTime::currentDateTime(), "F", entry.grid(), 1,
                                                            entry.totals());
        QVERIFY(first.contains("ELMA"));
        QVERIFY(!first.contains("PEYNİR"));
    }
};

// Runs without a GUI application. The .moc include below is needed because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(tst_purchaseinvoice)
#include "tst_purchaseinvoice.moc"
