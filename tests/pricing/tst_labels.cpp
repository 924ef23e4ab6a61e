/*
 * Checks what shop labels carry, from the shaping of single values to the page a template draws
 * and the printer it goes to. The first tests call the label builders and read the resulting
 * db::Fields back by column name. Later ones put such fields into a LabelJob, write it to a print
 * database, let the template lay it out and inspect the texts and bars on the page. The queue
 * tests hand jobs to the one shared printing::labelQueue(), and so must wait for its finished
 * signal before they look at any result. One sample product with differing prices feeds many of
 * the tests, so that a value landing in the wrong column shows.
 */
#include "core/db/connection.h"
#include "platform/report/report.h"
#include "platform/report/ui/systemprinter.h"
#include "pricing/labels.h"
#include "pricingfixture.h"
#include "printing/printjob.h"
#include "products/owncodes.h"
#include "products/productrecord.h"
#include "productsfixture.h"
#include "report/printedjobs.h"
#include "support/screensupport.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include "labelfixture.h"
#include "platform/report/layout.h"

using namespace pricingfixture;
namespace labels = pricing::labels;

namespace {

// Looks a column up by a linear search and returns the first match, so a column given twice would
// show only its first value.
QVariant field(const db::Fields &fields, const QString &column)
{
    for (const auto &[name, value] : fields)
        if (name == column)
            return value;
    // A marker instead of an empty QVariant: a column that is absent must not compare equal to one
    // that is present but empty. Tests expect "<yok>" where a label is meant to lack the column.
    return QStringLiteral("<yok>");
}

// The sample product. Its cost and four sale prices all differ (180,00, 240,50, 250,00, 230,00 and
// 220,00), which lets a test tell from the figure alone which price reached a column. Changing one
// of them means changing the expected texts below, the weighed total 360,75 among them.
products::Product product(const QString &country = QStringLiteral("Türkiye"))
{
    products::Product made;
    made.barkod = QStringLiteral("1234");
    // 54 characters, longer than both the 50 a normal label takes and the 30 of the mini poster,
    // so the name is cut on each of them.
    made.urun = QStringLiteral("KAŞAR PEYNİRİ TAM YAĞLI ÇOK UZUN BİR ADI OLAN ÜRÜN XYZ");
    made.grub = QStringLiteral("ŞARKÜTERİ");
    made.gelis = Money::fromKurus(18000);
    made.satis = Money::fromKurus(24050);
    made.satis2 = Money::fromKurus(25000);
    made.satis3 = Money::fromKurus(23000);
    made.satis4 = Money::fromKurus(22000);
    // Equal to satis on purpose of the checks: a label showing 240,50 cannot tell which of the two
    // it was taken from.
    made.birim = Money::fromKurus(24050);
    made.kalankar = 3;
    made.numara = QStringLiteral("10");
    // The outer spaces matter: the barcode row of productScreenLabels expects this text with its
    // spaces kept.
    made.aciklama = QStringLiteral(" Tam yağlı ");
    made.ulke = country;
    made.sontarih = QDate(2026, 5, 1);
    return made;
}

}  // namespace

// The products folder is a private base, so its helpers are usable in the tests without becoming
// slots that Qt Test would run.
class tst_labels : public QObject, private productsfixture::ProductsFolder {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each data row, not once per function, so a row cannot
    // lean on what an earlier row left in the products folder.
    void init() { QVERIFY(setUpProducts()); }
    void cleanup() { tearDownProducts(); }

    // The rows cover the thousands point, which must be dropped, and the two digits after the
    // comma read as a number: "12,05" gives 5, not 50. A price without a comma has 0 kuruş.
    void priceSplit_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qint64>("lira");
        QTest::addColumn<int>("kurus");
        QTest::newRow("thousands") << "1.250,50" << qint64(1250) << 50;
        QTest::newRow("five kuruş") << "12,05" << qint64(12) << 5;
        QTest::newRow("under a lira") << "0,99" << qint64(0) << 99;
        QTest::newRow("no comma") << "7" << qint64(7) << 0;
    }
    void priceSplit()
    {
        QFETCH(QString, shown);
        QFETCH(qint64, lira);
        QFETCH(int, kurus);
        const labels::Split split = labels::splitPrice(shown);
        QCOMPARE(split.lira, lira);
        QCOMPARE(split.kurus, kurus);
    }

    // "270", the four-digit code, the grams as five digits, the check digit.
    void weighedCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("kilograms");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("message");
        // The code is built as 270 + 1234 + 01500, and the check digit follows the EAN-13 rule:
        // the odd places add up to 9, the even ones to 16, and 9 + 3 × 16 = 57 needs 3 to reach
        // 60.
        QTest::newRow("1,5 kg") << "1234" << "1,5" << "2701234015003" << "";
        QTest::newRow("0,25 kg") << "1234" << "0,25" << "2701234002508" << "";
        // 0,0024 kg is 2,4 g and is coded as 00002, so the weight is rounded to whole grams before
        // it is written as digits.
        QTest::newRow("grams rounded") << "1234" << "0,0024" << "2701234000023" << "";
        // The heaviest weight accepted. Together with the next row it fixes the bound: 59999 g
        // passes and 60000 g does not.
        QTest::newRow("59,999 kg") << "1234" << "59,999" << "2701234599992" << "";
        QTest::newRow("60 kg refused") << "1234" << "60" << "" << products::kWeightTooLarge;
        // Its grams, 123456, would take six digits where the code has room for five.
        QTest::newRow("123,456 kg refused") << "1234" << "123,456" << "" << products::kWeightTooLarge;
        // 59999,5 g is under the bound as typed but becomes 60000 g once rounded, so the bound has
        // to be checked on the rounded grams.
        QTest::newRow("rounds up to 60 kg") << "1234" << "59,9995" << "" << products::kWeightTooLarge;
        QTest::newRow("no number") << "1234" << "abc" << "" << products::kWeightUnreadable;
        QTest::newRow("no weight") << "1234" << "" << "" << products::kWeightUnreadable;
        QTest::newRow("below zero") << "1234" << "-1" << "" << products::kNoWeight;
        // A label of nothing would carry a code the till refuses.
        QTest::newRow("empty scale") << "1234" << "0,000" << "" << products::kNoWeight;
        // 0,4 g rounds to 0 g and is then refused like an empty scale: this check, too, comes
        // after the rounding.
        QTest::newRow("less than a gram") << "1234" << "0,0004" << "" << products::kNoWeight;
        // 270, a five-digit code and five digits of grams make 13 digits before the check digit,
        // one more than the twelve it is computed from.
        QTest::newRow("five-digit code") << "12345" << "1" << "" << products::kTwelveDigitsNeeded;
    }
    void weighedCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, kilograms);
        QFETCH(QString, barcode);
        QFETCH(QString, message);
        QString said;
        // A refusal comes back as an empty optional, turned here into an empty text, so one table
        // can hold both outcomes: either the barcode or the message is filled, never both.
        QCOMPARE(products::weighedLabelCode(code, kilograms, &said).value_or(QString()), barcode);
        QCOMPARE(said, message);
    }

    // "TERAZİ BARKOD YAZDIR" codes the live scale's weight: one more than a
    // till scale weighs is told as too heavy, never as unreadable.
    void weighedCodesOfTheLiveScale_data()
    {
        using State = weighing::ScaleWeight::State;
        QTest::addColumn<int>("state");
        QTest::addColumn<qint64>("grams");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("message");
        QTest::newRow("1,5 kg") << int(State::Weight) << qint64(1500) << "2701234015003" << "";
        // The weight is 0 in this row and the next, yet neither may answer kNoWeight. The state
        // has to be looked at before the grams; only a state of Weight makes the 0 mean an empty
        // scale.
        QTest::newRow("over the bound") << int(State::OverRange) << qint64(0) << "" << products::kWeightTooLarge;
        QTest::newRow("no frame") << int(State::Unreadable) << qint64(0) << "" << products::kWeightUnreadable;
        QTest::newRow("empty scale") << int(State::Weight) << qint64(0) << "" << products::kNoWeight;
    }
    void weighedCodesOfTheLiveScale()
    {
        QFETCH(int, state);
        QFETCH(qint64, grams);
        QFETCH(QString, barcode);
        QFETCH(QString, message);
        // The quantity is kept in thousandths of a kilogram, so a number of grams goes in as it
        // is: 1500 is 1,5 kg.
        const weighing::ScaleWeight weight{weighing::ScaleWeight::State(state), Quantity::fromThousandths(grams)};
        QString said;
        QCOMPARE(products::weighedLabelCode("1234", weight, &said).value_or(QString()), barcode);
        QCOMPARE(said, message);
    }

    // What the list screens hand their template: the new price to show, the
    // old price beside it on the bulk price screen, and its split.
    void listScreenLabels_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QStringList>("values");  // satis toplam kdv kdvdahil kdvharic
        // The old price is 1.250,50 and the new one 1.300,25. This screen keeps the old price in
        // toplam and kdv and splits it into 1250 and 50, while the other two screens fill all of
        // these from the new price.
        QTest::newRow("bulk price") << int(labels::ListScreen::BulkPrice)
                                    << QStringList{"1.300,25", "1.250,50", "1.250,50", "1250", "50"};
        QTest::newRow("simple editor") << int(labels::ListScreen::SimpleEditor)
                                       << QStringList{"1.300,25", "1.300,25", "1.300,25", "1300", "25"};
        QTest::newRow("bulk labels") << int(labels::ListScreen::BulkLabels)
                                     << QStringList{"1.300,25", "1.300,25", "1.300,25", "1300", "25"};
    }
    void listScreenLabels()
    {
        QFETCH(int, screen);
        QFETCH(QStringList, values);
        // The prices go in as old, then new; swapped, the bulk price row would show the old price
        // as the sale price. The name is 60 letters long so that the cut to 50 can be checked
        // below.
        const db::Fields label = labels::listLabel(labels::ListScreen(screen), "869", QString(60, QLatin1Char('A')),
                                                   Money::fromKurus(125050), Money::fromKurus(130025), "DÜKKAN");
        QStringList shown;
        // The order of these columns is the order of the expected values in the data table; the
        // two lists must be changed together.
        for (const QString column : {"satis", "toplam", "kdv", "kdvdahil", "kdvharic"})
            shown << field(label, column).toString();
        QCOMPARE(shown, values);
        QCOMPARE(field(label, "urun").toString().size(), 50);
        QCOMPARE(field(label, "adet").toString(), QStringLiteral("1"));
        QCOMPARE(field(label, "birim").toString(), QStringLiteral("DÜKKAN"));
    }

    // A count of 3 gives three separate records rather than one record with a quantity, and the
    // last copy is examined to show that it is filled like a full label. A count of 0 gives an
    // empty list.
    void quickLabelsAreCopies()
    {
        // Each amount is different (12,50, 11,00, 5,00 and 9,00), so the checks below show that
        // kdv takes the second amount and kdvdahil the last.
        labels::QuickLabelRow row{"869", "ELMA", "3", Money::fromKurus(1250), Money::fromKurus(1100),
                                  Money::fromKurus(500), "Türkiye", Money::fromKurus(900)};
        const QList<db::Fields> three = labels::quickLabels(row, "DÜKKAN");
        QCOMPARE(three.size(), 3);
        QCOMPARE(field(three[2], "kdv").toString(), QStringLiteral("11,00"));
        QCOMPARE(field(three[2], "kdvdahil").toString(), QStringLiteral("9,00"));
        // This road gives no kdvharic column at all, which is why the marker for an absent column
        // is expected and not an empty text.
        QCOMPARE(field(three[2], "kdvharic").toString(), QStringLiteral("<yok>"));
        row.count = "0";
        QVERIFY(labels::quickLabels(row, "DÜKKAN").isEmpty());

    }

    // The quick price change screen labels the rows whose price changed, at
    // the new sale price, else at the current one.
    void quickPriceLabels_data()
    {
        QTest::addColumn<QString>("newCost");
        QTest::addColumn<QString>("newSale");
        QTest::addColumn<QString>("price");  // on the label; empty: no label
        QTest::addColumn<QString>("split");  // kdvdahil kdvharic
        QTest::newRow("nothing changed") << "" << "" << "" << "";
        // Without a new cost the split is 0 and 0: it is taken from the cost, not from the sale
        // price that the label shows.
        QTest::newRow("new sale price only") << "" << "5,00" << "5,00" << "0 0";
        // A changed cost alone is enough for a label. The price then falls back to the current
        // 12,00, while the split shows the new cost, 1.250,50 as 1250 and 50.
        QTest::newRow("new cost only") << "1.250,50" << "" << "12,00" << "1250 50";
        QTest::newRow("both") << "1.250,50" << "1.400,00" << "1.400,00" << "1250 50";
    }
    void quickPriceLabels()
    {
        QFETCH(QString, newCost);
        QFETCH(QString, newSale);
        QFETCH(QString, price);
        QFETCH(QString, split);
        const std::optional<db::Fields> label = labels::quickPriceLabel("869", "ELMA", newCost, newSale, "12,00", "DÜKKAN");
        // An empty expected price stands for no label. Such a row ends here, because the optional
        // has no value to read below.
        QCOMPARE(label.has_value(), !price.isEmpty());
        if (!label)
            return;
        QCOMPARE(field(*label, "satis").toString(), price);
        QCOMPARE(field(*label, "adet").toString(), QStringLiteral("0"));
        QCOMPARE(field(*label, "kdv").toString(), QStringLiteral("18"));
        QCOMPARE(field(*label, "kdvdahil").toString() + " " + field(*label, "kdvharic").toString(), split);
    }

    // The product screen's labels: which values go where, and which template
    // and printer each takes.
    void productScreenLabels_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QStringList>("values");  // adet birim kdvdahil ulke beden
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("printer");
        using products::ListLabel;
        // Here adet carries the cost, kdvdahil the fourth sale price and beden the product's
        // group: the column names do not tell what a label stores in them, so a template has to be
        // read along with this table.
        QTest::newRow("receipt shelf") << int(ListLabel::ShelfOnReceiptPrinter) << "Türkiye"
                                       << QStringList{"180,00", "DÜKKAN", "220,00", "Türkiye", "ŞARKÜTERİ"}
                                       << "rafetiketifis.fr3" << "fis";
        // Only the country differs from the row above, and that alone moves the job to the
        // template rafetiketifis1.fr3.
        QTest::newRow("receipt shelf, imported") << int(ListLabel::ShelfOnReceiptPrinter) << "Fransa"
                                                 << QStringList{"180,00", "DÜKKAN", "220,00", "Fransa", "ŞARKÜTERİ"}
                                                 << "rafetiketifis1.fr3" << "fis";
        QTest::newRow("label shelf") << int(ListLabel::ShelfOnLabelPrinter) << "Türkiye"
                                     << QStringList{"180,00", "DÜKKAN", "220,00", "Türkiye", "ŞARKÜTERİ"}
                                     << "rafetiketi.fr3" << "barkod";
        // On the barcode label the same columns mean other things: adet and kdvdahil hold
        // kalankar, birim holds numara and ulke holds the product's description.
        QTest::newRow("barcode") << int(ListLabel::Barcode) << "Türkiye"
                                 << QStringList{"3", "10", "3", " Tam yağlı ", "ŞARKÜTERİ"} << "barkodetiketi.fr3"
                                 << "barkod";
        // The mini poster has no beden column, and its adet is a fixed-looking "0" that does not
        // come from kalankar, which is 3.
        QTest::newRow("mini poster") << int(ListLabel::MiniPoster) << "Türkiye"
                                     << QStringList{"0", "10", "3", "Türkiye", "<yok>"} << "miniafis.fr3" << "fis";
    }
    void productScreenLabels()
    {
        QFETCH(int, kind);
        QFETCH(QString, country);
        QFETCH(QStringList, values);
        QFETCH(QString, templateName);
        QFETCH(QString, printer);
        const db::Fields label = labels::productLabel(products::ListLabel(kind), product(country), "DÜKKAN");
        QStringList shown;
        for (const QString column : {"adet", "birim", "kdvdahil", "ulke", "beden"})
            shown << field(label, column).toString();
        QCOMPARE(shown, values);
        QCOMPARE(field(label, "satis").toString(), QStringLiteral("240,50"));
        // The column aciklama holds the product's sontarih as a day, not its aciklama, for each
        // kind in this table.
        QCOMPARE(field(label, "aciklama").toString(), QStringLiteral("01.05.2026"));
        QCOMPARE(field(label, "urun").toString().size(),
                 kind == int(products::ListLabel::MiniPoster) ? 30 : 50);
        // The template, queue and dialog come from the kind and the country alone; the label's
        // values play no part, so the job is asked for separately from the fields.
        const printing::LabelJob job = labels::productJob(products::ListLabel(kind), country);
        QCOMPARE(job.templateName, templateName);
        QCOMPARE(job.queue, printer);
        // The mini poster goes through the print dialog, titled with the button's purpose.
        QCOMPARE(job.askForPrinter, kind == int(products::ListLabel::MiniPoster));
        // The title is what a person reads, so it must not be the template's file name.
        QVERIFY(!job.title.isEmpty() && !job.title.endsWith(".fr3"));
    }

    // A second job given while the first one waits is printed after it,
    // each with its own rows: none lost, none printed twice.
    // Every road that fills a label: a name past the label's room is cut
    // there and ends with the mark; one that fits stays whole.
    void longNamesEndWithAMark_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("room");
        // These names are also the keys that the lambda in the test compares with. A name matching
        // none of them falls through to its last case, the weighed editor, so a new road needs
        // both a row here and a branch there.
        for (const char *road : {"list screen", "quick labels", "quick price", "product shelf", "weighed product",
                                 "price change", "saved shelf", "weighed editor"})
            QTest::newRow(road) << road << 50;
        QTest::newRow("product mini poster") << "product mini poster" << 30;
        QTest::newRow("price change mini poster") << "price change mini poster" << 30;
    }
    void longNamesEndWithAMark()
    {
        QFETCH(QString, road);
        QFETCH(int, room);
        // Builds a label by the chosen road with only the name varying. Each branch returns
        // db::Fields; the two roads that may give no label fall back to empty fields, for which
        // the lookup answers "<yok>" and the comparison fails instead of reading a missing label.
        const auto labelOf = [&](const QString &name) {
            products::Product made = product();
            made.urun = name;
            if (road == "list screen")
                return labels::listLabel(labels::ListScreen::BulkLabels, "8690000000012", name, {}, {}, "D");
            if (road == "quick labels")
                return labels::quickLabels({"8690000000012", name, "1", Money::fromKurus(100), {}, {}, {}, {}}, "D").value(0);
            if (road == "quick price")
                return labels::quickPriceLabel("8690000000012", name, "1", "2", "1", "D").value_or(db::Fields{});
            if (road == "product shelf")
                return labels::productLabel(products::ListLabel::ShelfOnLabelPrinter, made, "D");
            if (road == "product mini poster")
                return labels::productLabel(products::ListLabel::MiniPoster, made, "D");
            if (road == "weighed product")
                return labels::weighedProductLabel(made, "2701234015003", "1,5", QDate(2026, 5, 1));
            if (road == "price change")
                return labels::priceChangeLabel(products::PriceChangeLabel::ShelfOnLabelPrinter, made, "D");
            if (road == "price change mini poster")
                return labels::priceChangeLabel(products::PriceChangeLabel::MiniPoster, made, "D");
            if (road == "saved shelf")
                return labels::savedShelfLabel(made, "D");
            products::EditorLabelValues editor;
            editor.urun = name;
            return labels::weighedEditorLabel(editor, "2701234015003", "1,5");
        };
        const QString longName = QStringLiteral("ÇİÇEKLİ FINDIK KREMALI ÇİKOLATA KAPLI BİSKÜVİ PAKETİ 1000 GR");
        const QString printed = field(labelOf(longName), "urun").toString();
        // The mark counts as part of the room. With 50 places, 49 characters of the name are kept
        // and the label ends in "PAK…"; with 30 places, 29 are kept and it ends in "ÇİKOLA…".
        QCOMPARE(printed, longName.left(room - 1) + QChar(0x2026));
        // A name of exactly the room's length is the edge case: it must stay whole, with no
        // character given up for the mark.
        const QString fitting = longName.left(room);
        QCOMPARE(field(labelOf(fitting), "urun").toString(), fitting);
    }

    // Follows one queue through six jobs: two given together, a cancelled dialog, an unreachable
    // print server, a missing printer and a job without labels. The spy collects all of them, so
    // each step waits for the next total and reads the entry one below it. In an entry, 0 is the
    // job's number, 1 the outcome and 2 the message.
    void aSecondJobIsQueued()
    {
        InstalledRecorder recorder;
        // The answer, "barkod", differs from the printer the dialog offers, "fis". The printer
        // recorded for the second job therefore proves that the answer was used and not the offer.
        recorder->dialogAnswer = std::optional<QString>(QStringLiteral("barkod"));
        printing::LabelQueue &queue = printing::labelQueue();
        QSignalSpy finished(&queue, &printing::LabelQueue::finished);
        printing::LabelJob first = labels::kindJob(labels::Kind::Barcode);
        first.labels = {labels::listLabel(labels::ListScreen::BulkLabels, "8690000000012", "BİRİNCİ", {}, {}, "D"),
                        labels::listLabel(labels::ListScreen::BulkLabels, "8690000000029", "İKİNCİ", {}, {}, "D")};
        first.footer = labels::footer("D");
        printing::LabelJob second = labels::kindJob(labels::Kind::MiniPoster);
        second.labels = {labels::listLabel(labels::ListScreen::BulkLabels, "8690000000036", "ÜÇÜNCÜ", {}, {}, "D")};
        second.footer = labels::footer("D");
        second.askForPrinter = true;
        // The first job is added with 300 and the second with 0, so the second would overtake if
        // the queue went by these numbers alone. The order of the finished signals below shows
        // that it keeps the order of adding.
        const int one = queue.add(first, 300);
        const int two = queue.add(second, 0);
        QCOMPARE(queue.waiting(), 2);
        QTRY_COMPARE(finished.size(), 2);
        QCOMPARE(finished.at(0).at(0).toInt(), one);
        QCOMPARE(finished.at(1).at(0).toInt(), two);
        QCOMPARE(recorder->jobs.size(), 2);
        QCOMPARE(recorder->jobs[0].title, QStringLiteral("barkodetiketi.fr3"));
        QCOMPARE(recorder->jobs[0].printer, QStringLiteral("barkod"));
        // Two labels make two pages, and the other job makes one: had the rows of the two jobs
        // mixed in the print database, these counts would differ.
        QCOMPARE(recorder->jobs[0].pages, 2);
        QCOMPARE(recorder->jobs[1].title, QStringLiteral("MİNİ AFİŞ YAZDIR"));
        QCOMPARE(recorder->jobs[1].printer, QStringLiteral("barkod"));  // the dialog's answer
        QCOMPARE(recorder->jobs[1].pages, 1);
        // Only the second job asked, and its dialog offered the kind's printer first.
        QCOMPARE(recorder->dialogs.size(), 1);
        QCOMPARE(recorder->dialogs[0].offered, QStringLiteral("fis"));

        // A cancelled dialog prints nothing and has nothing to say.
        recorder->dialogAnswer = std::optional<QString>();
        queue.add(second, 0);
        // The dialog was opened for this job, which brings the recorded dialogs to two. The checks
        // after it still expect two, which is how they show that no further dialog appeared.
        QTRY_COMPARE(finished.size(), 3);
        QCOMPARE(finished.at(2).at(1).value<report::PrintOutcome>(), report::PrintOutcome::Cancelled);
        QCOMPARE(finished.at(2).at(2).toString(), QString());

        // Without a printer to choose, no dialog: the job says why.
        recorder->serverDown = true;
        queue.add(second, 0);
        QTRY_COMPARE(finished.size(), 4);
        QCOMPARE(finished.at(3).at(1).value<report::PrintOutcome>(), report::PrintOutcome::PrinterMissing);
        QCOMPARE(finished.at(3).at(2).toString(), report::why::serverUnreachable());
        QCOMPARE(recorder->dialogs.size(), 2);

        // Neither the kind's printer nor a default: no dialog on another
        // printer, the job says what is missing.
        recorder->serverDown = false;
        // The server answers again but the mini poster's own printer is gone. The expected message
        // names that printer, unlike the one for an unreachable server above.
        recorder->queues.removeAll(report::kReceiptQueue);
        queue.add(second, 0);
        QTRY_COMPARE(finished.size(), 5);
        QCOMPARE(finished.at(4).at(1).value<report::PrintOutcome>(), report::PrintOutcome::PrinterMissing);
        QCOMPARE(finished.at(4).at(2).toString(), report::why::noQueueNorDefault(report::kReceiptQueue));
        QCOMPARE(recorder->dialogs.size(), 2);
        // Put back before the last step, so that the message expected there can come only from the
        // job having no label.
        recorder->queues.append(report::kReceiptQueue);

        // A job of no label prints nothing and says so.
        printing::LabelJob none = first;
        // The copy keeps the template, queue and footer of a job that printed before; only the
        // labels are missing.
        none.labels.clear();
        queue.add(none, 0);
        QTRY_COMPARE(finished.size(), 6);
        QCOMPARE(finished.at(5).at(2).toString(), QStringLiteral("yazdırılacak etiket yok."));
        QCOMPARE(recorder->jobs.size(), 2);
    }

    // The label reaches the print system's queue "barkod".
    void aLabelJobReachesTheQueueBarkod()
    {
        // Needs a running print service, so it comes before the system printer is installed and
        // before anything is sent.
        DALVEX_REQUIRE_SERVICE(printedjobs::available(), QStringLiteral("CUPS (CUPS_SERVER, DALVEX_TEST_PRINT_DIR)"));
        report::installPrinter(std::make_unique<report::ui::SystemPrinter>());
        QSignalSpy finished(&printing::labelQueue(), &printing::LabelQueue::finished);
        // The jobs already known are noted before the label is added; waitForNew needs them to
        // tell this job from those of earlier runs.
        const QStringList before = printedjobs::all();
        printing::LabelJob job = labels::productJob(products::ListLabel::Barcode, "Türkiye");
        job.labels = {labels::productLabel(products::ListLabel::Barcode, product(), "DÜKKAN")};
        job.footer = labels::footer("DÜKKAN");
        printing::labelQueue().add(job, 0);
        QTRY_COMPARE(finished.size(), 1);
        // Takes the system printer away again before the outcome is compared, so that a failed
        // comparison, which leaves the function at once, does not leave it installed for the tests
        // that follow.
        report::installPrinter(nullptr);
        QCOMPARE(finished.at(0).at(1).value<report::PrintOutcome>(), report::PrintOutcome::Printed);
        // A Printed outcome alone says only what the program believes; this looks for the job on
        // the print system's side.
        QVERIFY2(!printedjobs::waitForNew(QStringLiteral("barkod"), before).isEmpty(), "no label on the queue barkod");
    }

    // A weighed pack's label shows its weight, the price of a kilogram and
    // what the pack costs, whichever button composed it, and the code's
    // digits under its bars.
    void weighedLabelsShowTheirFigures_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("bestBefore");
        QTest::newRow("ÖZEL BARKOD, typed weight") << "list" << "SKT: 18.03.2026";
        QTest::newRow("TERAZİ BARKOD YAZDIR, scale weight") << "editor" << "SKT: 01.05.2026";
    }
    void weighedLabelsShowTheirFigures()
    {
        QFETCH(QString, source);
        QFETCH(QString, bestBefore);
        QString message;
        const QString code = *products::weighedLabelCode("1234", "1,5", &message);
        printing::LabelJob job = labels::productJob(products::ListLabel::WeighedBarcode, "Türkiye");
        if (source == "list") {
            // The weight is typed with spaces around it and must appear on the label as "1,5". The
            // date given is 08.03.2026 and the label is expected to say 18.03.2026, ten days
            // later, matching the product's numara of 10.
            job.labels = {labels::weighedProductLabel(product(), code, " 1,5 ", QDate(2026, 3, 8))};
        } else {
            // The editor hands over its prices as the texts on its screen and its date as it
            // stands: 01.05.2026 is shown with no days added to it.
            const products::EditorLabelValues editor{"1234", product().urun, "240,50", "230,00", "220,00",
                                                     "240,50", "Türkiye", QDate(2026, 5, 1)};
            job.labels = {labels::weighedEditorLabel(editor, code, "1,5")};
        }
        job.footer = labels::footer("DALVEX MARKET");
        const QStringList texts = renderedTexts(job);
        // 360,75 is the pack's cost, 1,5 kg × 240,50. The list's contains compares whole texts, so
        // "1,5" has to stand on the label as a text of its own and cannot be found inside a longer
        // one.
        for (const QString shown : {"1,5", "240,50", "360,75 TL", "2701234015003", "DALVEX MARKET"})
            QVERIFY2(texts.contains(shown), qPrintable(shown + " not on the label: " + texts.join(" | ")));
        QVERIFY2(texts.contains(bestBefore), qPrintable(texts.join(" | ")));
        // A lone "1" would be a piece count in place of the weight, and 250,00 or 230,00 TL
        // another of the product's prices in place of the one per kilogram.
        QVERIFY2(!texts.contains("1") && !texts.contains("250,00") && !texts.contains("230,00 TL"),
                 qPrintable(texts.join(" | ")));
    }

    // A plain barcode label shows the product's name, its price and its
    // code with the digits under the bars, from every screen that prints
    // one; none of the other figures the rows carry stands on it as a
    // quantity, unit price or total.
    void plainBarcodeLabelsShowTheirFigures_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("pages");
        QTest::newRow("BARKOD YAZDIR, product list") << "list" << 1;
        QTest::newRow("FİYAT DEĞİŞTİR BARKOD YAZDIR") << "price change" << 1;
        QTest::newRow("HIZLI ETİKET, three copies") << "quick" << 3;
        QTest::newRow("SERİ ETİKET YAZDIR") << "bulk labels" << 1;
        QTest::newRow("KAMPANYA, old price beside") << "bulk price" << 1;
        QTest::newRow("HIZLI FİYAT DEĞİŞTİR") << "quick price" << 1;
    }
    void plainBarcodeLabelsShowTheirFigures()
    {
        QFETCH(QString, source);
        QFETCH(int, pages);
        products::Product made = product();
        made.barkod = QStringLiteral("8690000000012");
        const QString business = QStringLiteral("DALVEX MARKET");
        // The job for the screens that have no job builder of their own in this test; the product
        // list and the price change replace it with theirs. All must arrive at the same template
        // and queue, which is checked once for all of them further down.
        printing::LabelJob job = labels::kindJob(labels::Kind::Barcode);
        if (source == "list") {
            job = labels::productJob(products::ListLabel::Barcode, made.ulke);
            job.labels = {labels::productLabel(products::ListLabel::Barcode, made, business)};
        } else if (source == "price change") {
            job = labels::priceChangeJob(products::PriceChangeLabel::Barcode, made.ulke);
            job.labels = {labels::priceChangeLabel(products::PriceChangeLabel::Barcode, made, business)};
        } else if (source == "quick") {
            // The count of 3 makes three labels and so three pages, which is why this source alone
            // expects more than one.
            job.labels = labels::quickLabels({made.barkod, made.urun, "3", made.satis, made.satis3, made.birim,
                                              made.ulke, made.gelis},
                                             business);
        } else if (source == "bulk labels" || source == "bulk price") {
            const auto screen = source == "bulk labels" ? labels::ListScreen::BulkLabels : labels::ListScreen::BulkPrice;
            // The old price is 250,00 and the new one 240,50. On the bulk price road the old one
            // is carried in the row, and the check below that 250,00 is nowhere on the label
            // covers it.
            job.labels = {labels::listLabel(screen, made.barkod, made.urun, made.satis2, made.satis, business)};
        } else {
            // The new cost 180,00 and the current price 230,00 go in along with the new sale price
            // 240,50; only the last may be printed. The optional is read directly because a new
            // sale price is given, which yields a label.
            job.labels = {*labels::quickPriceLabel(made.barkod, made.urun, "180,00", "240,50", "230,00", business)};
        }
        job.footer = labels::footer(business);
        QCOMPARE(job.templateName, labels::kBarcode);
        QCOMPARE(job.queue, report::kLabelQueue);

        // Starts at 0 and is left so when the page cannot be laid out, so the page count fails
        // first in that case.
        int printed = 0;
        const QStringList texts = renderedTexts(job, &printed);
        QCOMPARE(printed, pages);
        const QString all = texts.join(" | ");
        for (const QString shown : {"240,50 TL", "8690000000012", "DALVEX MARKET"})
            QVERIFY2(texts.contains(shown), qPrintable(shown + " not on the label: " + all));
        // Searched in the joined texts and by its beginning only, since the 54-character name is
        // cut before it reaches the label.
        QVERIFY2(all.contains("KAŞAR PEYNİRİ"), qPrintable(all));
        // The other prices and the words for quantity, total and date are looked for anywhere,
        // even inside a longer text. The short numbers below can be compared only as whole texts,
        // as "0" and "1" also occur in the barcode's digits.
        for (const QString other : {"230,00", "250,00", "220,00", "180,00", "Miktar", "Tutar", "SKT"})
            QVERIFY2(!all.contains(other), qPrintable(other + " on the label: " + all));
        for (const QString other : {"0", "1", "3", "18", "10"})
            QVERIFY2(!texts.contains(other), qPrintable(other + " on the label: " + all));
    }

    // One label of each kind as a PDF and a picture, to look at.
    // A long price takes a smaller type rather than reaching past its box,
    // and the shelf label's price box leaves the barcode its quiet zone.
    void longPricesFitTheirBoxes_data()
    {
        QTest::addColumn<int>("kind");
        using products::ListLabel;
        QTest::newRow("label shelf") << int(ListLabel::ShelfOnLabelPrinter);
        QTest::newRow("receipt shelf") << int(ListLabel::ShelfOnReceiptPrinter);
        QTest::newRow("barcode") << int(ListLabel::Barcode);
        QTest::newRow("mini poster") << int(ListLabel::MiniPoster);
    }
    void longPricesFitTheirBoxes()
    {
        QFETCH(int, kind);
        products::Product made = product();
        made.barkod = QStringLiteral("8690000000012");
        // 1234567 kuruş is 12.345,67, two digits longer in its lira part than the sample's 240,50
        // and with a thousands point added.
        made.satis = Money::fromKurus(1234567);
        printing::LabelJob job = labels::productJob(products::ListLabel(kind), made.ulke);
        job.labels = {labels::productLabel(products::ListLabel(kind), made, "DALVEX MARKET")};
        job.footer = labels::footer("DALVEX MARKET");
        QString error;
        const std::optional<report::Page> page = firstPage(job, nullptr, &error);
        QVERIFY2(page, qPrintable(error));
        // Points into the page's own list of elements, so it is valid only while the page above is
        // kept.
        const report::Element *price = nullptr;
        QList<QRectF> codes;
        for (const report::Element &element : page->elements) {
            // Matched by its beginning, because the text may go on after the figure, as with the "
            // TL" of other labels.
            if (element.kind == report::Element::Kind::Text && element.text.startsWith("12.345,67"))
                price = &element;
            if (element.kind == report::Element::Kind::Bars)
                codes << element.rect;
        }
        QVERIFY(price);
        QVERIFY2(report::textWidth(price->font, price->text) <= price->rect.width(),
                 qPrintable(QString::number(price->font.size)));
        // Beside a barcode, at least 1,5 mm of its quiet zone stays clear.
        constexpr double kQuietMm = 1.5;
        const QRectF box = price->rect;
        for (const QRectF &code : codes) {
            // The two share some height on the label. Only then is the gap between them measured:
            // a code above or below the price may overlap it sideways. A code that ends at 40 mm,
            // for example, needs a price box starting at 41,5 mm or later.
            const bool beside = code.top() < box.bottom() && box.top() < code.bottom();
            QVERIFY2(!beside || code.right() + kQuietMm <= box.left() || box.right() + kQuietMm <= code.left(),
                     "the price box comes up to the barcode");
        }
    }

    void everyKindAsAPicture_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        using products::ListLabel;
        QTest::newRow("receipt shelf") << "rafetiketifis" << int(ListLabel::ShelfOnReceiptPrinter);
        QTest::newRow("receipt shelf, imported") << "rafetiketifis1" << int(ListLabel::ShelfOnReceiptPrinter);
        QTest::newRow("label shelf") << "rafetiketi" << int(ListLabel::ShelfOnLabelPrinter);
        QTest::newRow("barcode") << "barkodetiketi" << int(ListLabel::Barcode);
        QTest::newRow("weighed") << "barkod-270" << int(ListLabel::WeighedBarcode);
        QTest::newRow("mini poster") << "miniafis" << int(ListLabel::MiniPoster);
    }
    // Takes the same way as printing, through the print database and the template, but ends in a
    // PDF and a PNG in the screenshot folder. Nothing checks how the picture looks; the test shows
    // only that the files can be made.
    void everyKindAsAPicture()
    {
        DALVEX_SCREENSHOT_TEST();
        QFETCH(QString, file);
        QFETCH(int, kind);
        // The two receipt shelf rows have the same kind, so the file name picks the country, and
        // the country in turn picks the template.
        products::Product made = product(file == "rafetiketifis1" ? "Fransa" : "Türkiye");
        // The sample's own code is the four digits 1234; a full 13-digit code makes the picture
        // show bars of the usual length.
        if (file == "barkodetiketi")
            made.barkod = QStringLiteral("8690000000012");
        printing::LabelJob job = labels::productJob(products::ListLabel(kind), made.ulke);
        if (kind == int(products::ListLabel::WeighedBarcode)) {
            QString message;
            // Weighed with today's date, so the best-before day in the picture changes from one
            // day to the next.
            job.labels = {labels::weighedProductLabel(made, *products::weighedLabelCode("1234", "1,5", &message), "1,5",
                                                      QDate::currentDate())};
        } else {
            job.labels = {labels::productLabel(products::ListLabel(kind), made, "DALVEX MARKET")};
        }
        job.footer = labels::footer("DALVEX MARKET");
        printing::PrintDatabase print;
        QString error;
        QVERIFY2(printing::writeLabelJob(print.database(), job, &error), qPrintable(error));
        report::Report label;
        label.setDatabase(print.database());
        QVERIFY(label.loadFromFile(job.templateName) && label.prepare());
        const QString pdf = QDir(testsupport::screenshotFolder()).filePath(file + ".pdf");
        QVERIFY2(label.exportPdf(platform::shopfiles::toWrite(pdf).path()), qPrintable(label.errorString()));
        QProcess render;
        // chopped(4) takes ".pdf" off the name. With -singlefile, pdftoppm adds only ".png" to
        // what it is given and no page number, which gives the name looked for at the end.
        render.start("pdftoppm", {"-png", "-r", "200", "-singlefile", pdf, pdf.chopped(4)});
        // A program that cannot be started also makes waitForFinished return false, so a machine
        // without the tool skips here after the PDF has been written.
        if (!render.waitForFinished(30000) || render.exitCode() != 0)
            QSKIP("pdftoppm is not installed");
        QVERIFY(QFile::exists(pdf.chopped(4) + ".png"));
    }

private:
    // The job's first page as its template lays it out, and how many pages
    // (labels) it makes; nothing, with the reason, when it cannot be laid out.
    static std::optional<report::Page> firstPage(const printing::LabelJob &job, int *pages, QString *error)
    {
        // A print database of this call's own, declared before the report that reads from it so
        // that it is destroyed after it. The page is returned by value and needs neither of them.
        printing::PrintDatabase print;
        if (!printing::writeLabelJob(print.database(), job, error))
            return std::nullopt;
        report::Report label;
        label.setDatabase(print.database());
        // The order is fixed: the report gets its database first, then the template, and prepare
        // fills the template with the job's rows. The error pointer is written without a check, so
        // a caller must pass one; pages may be null.
        if (!label.loadFromFile(job.templateName) || !label.prepare()) {
            *error = label.errorString();
            return std::nullopt;
        }
        if (pages)
            *pages = int(label.prepared().pages.size());
        // value(0) gives an empty page rather than reading past the end when the job made no
        // pages; a caller sees the difference only in the page count.
        return label.prepared().pages.value(0);
    }

    // The texts of the job's first page, and how many pages it makes.
    static QStringList renderedTexts(const printing::LabelJob &job, int *pages = nullptr)
    {
        // When the page cannot be laid out, the reason is returned as the only text. The caller's
        // search for a figure then fails, and the message it prints, made of the joined texts,
        // tells why.
        QString error;
        const std::optional<report::Page> page = firstPage(job, pages, &error);
        if (!page)
            return {error};
        QStringList texts;
        // Bars and other elements are left out, so the digits of a barcode are found only if the
        // template also draws them as a text.
        for (const report::Element &element : page->elements)
            if (element.kind == report::Element::Kind::Text)
                texts << element.text;
        return texts;
    }
};

QTEST_MAIN(tst_labels)
#include "tst_labels.moc"
