/*
 * Drives the customer picker without a window and compares what it did with what was expected. A
 * test builds a picker for a mode, ticks choices and calls choose or close; the picker's calls on
 * the sale land in FakeSale, and its questions and messages land in Cashier. Both keep their
 * entries in order, so one list comparison checks content, sequence and the absence of extra
 * calls. The installed sale target and the settings store are shared state, so init and cleanup
 * set them up and take them down around every run. The last test works on the customer list
 * instead, filled from a temporary SQLite file.
 */
#include "accounts/customerpicker.h"
#include "core/settingsstore.h"
#include "core/db/schema.h"
#include "support/testsupport.h"

#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

using accounts::BuyBack;
using accounts::picker::After;
using accounts::picker::CustomerPicker;
namespace mode = accounts::picker::mode;

// What the picker did to the sale.
struct FakeSale : accounts::picker::SaleTarget {
    // Set by the test before choosing; true turns the TOPLU question into the one about taking a
    // return.
    bool refund = false;
    QStringList calls;
    // Copies taken at the moment of attaching, so they keep their values when the picker later
    // resets its own choices.
    QList<accounts::PickerChoices> choices;

    bool refundsToAccount() const override { return refund; }
    void attachCustomer(const accounts::Customer &customer, const accounts::PickerChoices &chosen,
                        bool cardAsPhone) override
    {
        // Customer 7 gives "attach 7", or "attach 7 card" when the card number is to serve as the
        // telephone.
        calls << QStringLiteral("attach %1%2").arg(customer.no).arg(cardAsPhone ? " card" : "");
        choices << chosen;
    }
    void startAccountPosting() override { calls << "post"; }
    void putBackWalkIn() override { calls << "walk-in"; }
    void dropChoices() override { calls << "drop"; }
};

// Asks and tells as a cashier would, and keeps what was put to them.
struct Cashier {
    bool answer = true;
    QStringList said;  // "?title|text" for questions, "title|text" for messages

    // Both lambdas capture this, so the Cashier must outlive the returned dialogs. The leading "?"
    // keeps a question apart from a message with the same words, so swapping one for the other
    // fails a test.
    accounts::picker::Dialogs dialogs()
    {
        return {[this](const accounts::picker::Message &question) {
                    said << "?" + question.title + "|" + question.text;
                    return answer;
                },
                [this](const accounts::picker::Message &message) { said << message.title + "|" + message.text; }};
    }
};

// The number 7 comes back in the expected "attach 7" and "3:7". The default limit of 500 is the
// base of the credit rows: with an allowance of 100 the second threshold is 600.
accounts::Customer customer(double balance, double limit = 500)
{
    accounts::Customer result;
    result.no = 7;
    result.firstName = QStringLiteral("AYŞE");
    result.surname = QStringLiteral("YILMAZ");
    result.balance = Money::fromStored(balance);
    result.limit = Money::fromStored(limit);
    result.cardNumber = QStringLiteral("K-77");
    return result;
}

const QString kOver = QStringLiteral("DİKKAT|MÜŞTERİ LİMİTİNİ AŞMIŞ .MÜŞTERİYİ UYARIN.");
const QString kRefused = QStringLiteral("DİKKAT|MÜŞTERİ LİMİTİNİ VE EK LİMİTİ AŞTI SATIŞ YAPILAMAZ");

}  // namespace

class tst_customerpicker : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TempProgramFolder> m_folder;
    // Borrowed: init hands ownership to installSaleTarget, so this must not be deleted here or
    // used once cleanup has installed nullptr.
    FakeSale *m_sale = nullptr;

private slots:
    // Qt Test calls this before every test function and again before every data row, so each row
    // starts with empty logs.
    void init()
    {
        m_folder = std::make_unique<testsupport::TempProgramFolder>();
        QVERIFY2(m_folder->isValid(), qPrintable(m_folder->error()));
        settings::Store::instance().load();
        auto sale = std::make_unique<FakeSale>();
        // The raw pointer has to be taken before the move, which leaves sale null.
        m_sale = sale.get();
        accounts::picker::installSaleTarget(std::move(sale));
    }

    void cleanup()
    {
        accounts::picker::installSaleTarget(nullptr);
        // The handlers registered in otherModes hold a reference to a list local to that test.
        // Replacing them with empty ones keeps a dangling reference from staying registered.
        for (const QString &each : {mode::Split, mode::SplitPayment, mode::OrderCaller})
            accounts::picker::registerTarget(each, {});
        m_folder.reset();
    }

    void buyBackBoxesExcludeEachOther()
    {
        CustomerPicker picker;
        picker.tickBuyBack(BuyBack::OnAccount, true);
        QCOMPARE(picker.buyBackCaption(), QString("ÜRÜN ALIMI"));
        picker.tickBuyBack(BuyBack::ForCash, true);
        QCOMPARE(picker.choices().buyBack, BuyBack::ForCash);
        QCOMPARE(picker.buyBackCaption(), QString("NAKİT ÜRÜN ALIMI"));
        // Unticking counts only for the value currently held, so clearing OnAccount leaves ForCash
        // in place.
        picker.tickBuyBack(BuyBack::OnAccount, false);  // the box that is not ticked
        QCOMPARE(picker.choices().buyBack, BuyBack::ForCash);
        picker.tickBuyBack(BuyBack::ForCash, false);
        QCOMPARE(picker.choices().buyBack, BuyBack::None);
        QCOMPARE(picker.buyBackCaption(), QString());
    }

    // "SEÇ" for the sales screen: the question by SATIŞKAYDI, the fields,
    // the credit check on the cached balance, and the posting.
    void choosingForTheSale_data()
    {
        QTest::addColumn<QString>("booking");  // SATIŞKAYDI
        QTest::addColumn<bool>("refund");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("extra");  // musterilimiti
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QStringList>("calls");
        // After travels as an int, so the enum needs no metatype declaration for QFETCH.
        QTest::addColumn<int>("after");
        const QString ask = QStringLiteral("?CARİ HESAPLAR|AYŞE  YILMAZ");
        const int stays = int(After::StayOpen);
        const int closes = int(After::Close);
        const QStringList posted{"attach 7", "post"};
        QTest::newRow("TEK: no question") << "TEK" << false << true << 100.0 << "100" << QStringList{} << posted
                                          << closes;
        QTest::newRow("TOPLU: added to the account")
            << "TOPLU" << false << true << 100.0 << "100"
            << QStringList{ask + "  MÜŞTERİNİN HESABINA EKLENSİNMİ ??"} << posted << closes;
        QTest::newRow("TOPLU: a refund to the account")
            << "TOPLU" << true << true << 100.0 << "100" << QStringList{ask + "  MÜŞTERİDEN İADE ALINSINMI ??"}
            << posted << closes;
        // The answer comes before any call on the sale, so No leaves not even an attached
        // customer.
        QTest::newRow("TOPLU: No writes nothing")
            << "TOPLU" << false << false << 100.0 << "100"
            << QStringList{ask + "  MÜŞTERİNİN HESABINA EKLENSİNMİ ??"} << QStringList{} << stays;
        // The limit itself is still allowed: 500.00 against 500 brings no warning, while 500.01 in
        // the next row does.
        QTest::newRow("at the limit") << "TEK" << false << true << 500.0 << "100" << QStringList{} << posted << closes;
        QTest::newRow("above the limit: warned, posted")
            << "TEK" << false << true << 500.01 << "100" << QStringList{kOver} << posted << closes;
        // 600.00 equals 500 plus the allowance of 100, so the sale is warned about but still
        // posted.
        QTest::newRow("at the extra limit") << "TEK" << false << true << 600.0 << "100" << QStringList{kOver}
                                            << posted << closes;
        // Attaching happens before the credit check, which is why "attach 7" is logged although
        // "post" is not. The warning is shown first and the refusal follows it.
        QTest::newRow("above the extra limit: refused, the customer stays on the sale")
            << "TEK" << false << true << 600.01 << "100" << QStringList{kOver, kRefused} << QStringList{"attach 7"}
            << stays;
        // An empty allowance adds nothing, so both thresholds lie at 500 and 500.01 passes them
        // together.
        QTest::newRow("no extra limit") << "TEK" << false << true << 500.01 << "" << QStringList{kOver, kRefused}
                                        << QStringList{"attach 7"} << stays;
    }

    void choosingForTheSale()
    {
        QFETCH(QString, booking);
        QFETCH(bool, refund);
        QFETCH(bool, answer);
        QFETCH(double, balance);
        QFETCH(QString, extra);
        QFETCH(QStringList, said);
        QFETCH(QStringList, calls);
        QFETCH(int, after);
        // Both settings are written before the picker is built, so it does not matter whether they
        // are read at construction or in choose.
        QVERIFY(settings::Store::instance().setText(settings::key::AccountBookingMode, booking));
        QVERIFY(settings::Store::instance().setText(settings::key::CustomerCreditAllowance, extra));
        m_sale->refund = refund;

        CustomerPicker picker(mode::Sale);
        picker.tickBuyBack(BuyBack::OnAccount, true);
        picker.setPaysNow(true);
        Cashier cashier;
        cashier.answer = answer;
        const accounts::Customer chosen = customer(balance);
        QCOMPARE(int(picker.choose(&chosen, cashier.dialogs())), after);
        QCOMPARE(cashier.said, said);
        QCOMPARE(m_sale->calls, calls);
        // The row answered with No attaches nobody, and indexing its empty list would be out of
        // range.
        if (!m_sale->choices.isEmpty()) {
            QCOMPARE(m_sale->choices[0].buyBack, BuyBack::OnAccount);
            QVERIFY(m_sale->choices[0].paysNow);
        }
        // A posting takes the choices with it; a refusal leaves them for
        // the next customer.
        QCOMPARE(picker.choices().buyBack, calls.contains("post") ? BuyBack::None : BuyBack::OnAccount);
    }

    // A null customer is what choose gets when no row can be picked. The message has an empty
    // title, hence the entry starting with "|".
    void emptyListInTheSaleMode()
    {
        CustomerPicker picker(mode::Sale);
        Cashier cashier;
        QCOMPARE(picker.choose(nullptr, cashier.dialogs()), After::StayOpen);
        QCOMPARE(cashier.said, QStringList{"|Müşteri kayıtlı değil"});
        QVERIFY(m_sale->calls.isEmpty());
    }

    void otherModes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("saleCalls");
        QTest::addColumn<QStringList>("handed");  // mode:customer number
        QTest::addColumn<int>("after");
        QTest::newRow("2: attached with the card as telephone, no check, no posting")
            << "2" << QStringList{"attach 7 card"} << QStringList{} << int(After::Close);
        QTest::newRow("3: split payment") << "3" << QStringList{} << QStringList{"3:7"} << int(After::Close);
        QTest::newRow("8: split payment") << "8" << QStringList{} << QStringList{"8:7"} << int(After::Close);
        QTest::newRow("9: the caller, picker only hidden") << "9" << QStringList{} << QStringList{"9:7"}
                                                          << int(After::Hide);
        QTest::newRow("unknown mode: nothing") << "5" << QStringList{} << QStringList{} << int(After::StayOpen);
    }

    void otherModes()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, saleCalls);
        QFETCH(QStringList, handed);
        QFETCH(int, after);
        QStringList targets;
        // All three handlers are registered in every row, so a call to the wrong one shows up in
        // targets. The local string named mode does not hide the namespace here, because a name
        // before :: is looked up among namespaces and types only.
        for (const QString &each : {mode::Split, mode::SplitPayment, mode::OrderCaller})
            accounts::picker::registerTarget(each, [&targets, each](const accounts::Customer &chosen) {
                targets << each + ":" + chosen.code();
            });
        // Far above every limit: only the sale mode checks it.
        const accounts::Customer chosen = customer(10000);
        CustomerPicker picker(mode);
        Cashier cashier;
        QCOMPARE(int(picker.choose(&chosen, cashier.dialogs())), after);
        QVERIFY(cashier.said.isEmpty());
        QCOMPARE(m_sale->calls, saleCalls);
        QCOMPARE(targets, handed);
    }

    // "KAPAT" gives the sale its walk-in customer back in every mode; a
    // close without a choice drops the choices of the sale modes only.
    void closing_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("kapat");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("KAPAT in 1") << "1" << true << QStringList{"walk-in"};
        QTest::newRow("KAPAT in 9") << "9" << true << QStringList{"walk-in"};
        QTest::newRow("closed in 1") << "1" << false << QStringList{"drop"};
        QTest::newRow("closed in 8") << "8" << false << QStringList{};
    }

    void closing()
    {
        QFETCH(QString, mode);
        QFETCH(bool, kapat);
        QFETCH(QStringList, calls);
        CustomerPicker picker(mode);
        // Both choices are moved off their defaults first; otherwise the closing checks would pass
        // without any reset. The reset is expected in mode 8 too, where the sale gets no call.
        picker.tickBuyBack(BuyBack::ForCash, true);
        picker.setPaysNow(true);
        if (kapat)
            QCOMPARE(picker.close(), After::Close);
        else
            picker.closedWithoutChoice();
        QCOMPARE(m_sale->calls, calls);
        QCOMPARE(picker.choices().buyBack, BuyBack::None);
        QVERIFY(!picker.choices().paysNow);
    }

    void listSearchesIgnoreTurkishCase()
    {
        // Declared outside the inner block so that the list, the query and the connection are gone
        // before the folder is deleted.
        QTemporaryDir dir;
        {
            const platform::ScopedConnection file = platform::ScopedConnection::sqliteFile(dir.filePath("list.db"));
            QSqlDatabase db = file.database();
            QString error;
            QVERIFY2(db::schema::create(db, db::schema::Target::Main, &error), qPrintable(error));
            QSqlQuery query(db);
            for (const auto &[name, card] : {std::pair{"IŞIK", "K-1"}, std::pair{"işçi", "k-2"},
                                            std::pair{"İNCİ", "X'9"}, std::pair{"ALİ", ""}})
                QVERIFY(db::exec(query, "INSERT INTO musteriler (ad, soyad, kartno, toplamborcu, \"limit\")"
                                        " VALUES (?, 'Y', ?, 1234.5, 500)",
                                 {name, card}));

            accounts::picker::CustomerList list;
            QVERIFY(list.load(db));
            // Reads the list anew at each call, so it shows the rows left by the latest search.
            const auto names = [&list] {
                QStringList shown;
                for (int row = 0; row < list.count(); ++row)
                    shown << list.customer(row)->firstName;
                return shown;
            };
            // Before any search the rows stand in the order they were inserted, not
            // alphabetically.
            QCOMPARE(names(), (QStringList{"IŞIK", "işçi", "İNCİ", "ALİ"}));
            const QAbstractItemModel *shown = list.rows();
            QCOMPARE(shown->data(shown->index(0, accounts::picker::CustomerList::Balance)).toString(),
                     QString("1.234,50 TL"));
            QCOMPARE(shown->data(shown->index(0, accounts::picker::CustomerList::Limit)).toString(),
                     QString("500,00 TL"));
            QCOMPARE(shown->headerData(0, Qt::Horizontal).toString(), QString("            ADI"));

            list.searchByName("ış");
            QCOMPARE(names(), QStringList{"IŞIK"});
            list.searchByName("İŞ");
            QCOMPARE(names(), QStringList{"işçi"});
            // ALİ matches on its last letter, so the text may stand anywhere in the name. IŞIK has
            // only dotless letters and drops out.
            list.searchByName("i");
            QCOMPARE(names(), (QStringList{"işçi", "İNCİ", "ALİ"}));
            // The quotes are ordinary characters of the search text and no name contains them. On
            // the resulting empty list, customer(0) returns null.
            list.searchByName("' OR '1'='1");
            QCOMPARE(names(), QStringList{});
            QCOMPARE(list.customer(0), nullptr);
            // A card search replaces the previous name search instead of narrowing it: the list
            // was empty just before, and now two rows return.
            list.searchByCard("K-");
            QCOMPARE(names(), (QStringList{"IŞIK", "işçi"}));
            list.searchByCard("x'");
            QCOMPARE(names(), QStringList{"İNCİ"});
            // Empty text matches all four rows, including ALİ with its empty card, and the earlier
            // card search no longer applies.
            list.searchByName("");
            QCOMPARE(list.count(), 4);
        }
    }
};

// Runs on QCoreApplication, so no display is needed. The moc include below is required because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_customerpicker)
#include "tst_customerpicker.moc"
