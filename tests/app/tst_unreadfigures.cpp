// A figure the program could not read is never shown as a figure. Every
// screen of the program is opened on an ordinary shop day, once as the
// database answers, once while another till or program keeps it from
// answering (the file's write lock held by another program past the wait,
// the rows held by another till's long write past the statement's time, the
// server's connection dropped), and once read again on the day while it
// does not: what it shows then differs from what it shows on the day only
// by figures left empty or "…", and where it left any out it says why in
// Turkish, with its print, export, mail and SMS keys off; read again once
// the database answers, it shows the day's figures again.
#include "checkout/checkoutfixture.h"
#include "accounts/ui/musterduzenle.h"
#include "accounts/ui/musterihareketler2.h"
#include "checkout/ui/satis.h"
#include "core/currentuser.h"
#include "core/db/connection.h"
#include "core/db/enginehandles.h"
#include "core/db/schema.h"
#include "core/readfailure.h"
#include "core/settingsstore.h"
#include "core/ui/screens.h"
#include "core/ui/readstate.h"
#include "support/everyscreen.h"
#include "platform/turkishtext.h"
#include "support/shopday.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"
#include "support/testsupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <cstdio>
#include <memory>

// Each program of this source tries one way the database fails to answer
// (its number, as breakageOf takes it): the three together would take longer
// than one test program may.
#ifndef DALVEX_UNREAD_BREAKAGE
#define DALVEX_UNREAD_BREAKAGE 0
#endif

namespace {

constexpr int kBreakage = DALVEX_UNREAD_BREAKAGE;

using Texts = QMap<QString, QString>;

// The phrase of each failure's sentence, as the user reads it.
const QString kBusyWords = QStringLiteral("başka bir kasa bu kayıtlarda");
const QString kFileWords = QStringLiteral("başka bir kasa ya da program");
const QString kServerWords = QStringLiteral("sunucusuna ulaşılamıyor");

// The statement's time and the file's wait, short: the same failures
// sooner.
constexpr int kShortWaitMs = 250;

// What keeps the database from the till while it lives.
class Breakage {
public:
    virtual ~Breakage() = default;
    virtual bool start(QString *error) = 0;
    virtual void stop() = 0;
    // Words of the sentence the failure is said with.
    virtual QString words() const = 0;
};

// What the program FileHeld starts is told, and what it answers.
const QByteArray kReady = "HAZIR";
const QByteArray kHold = "tut";
const QByteArray kHeld = "TUTULDU";
const QByteArray kLetGo = "birak";
const QByteArray kLetGone = "BIRAKILDI";

// Another program (a till's long write, a tool) holds the SQLite file's
// write lock past the till's wait. Reads go on beside it (the file keeps a
// write-ahead log); what reads under the write lock (a balance kept up to
// date, a day's receipts repaired) waits for it and fails. One program
// holds and lets go as it is told, however often.
class FileHeld : public Breakage {
public:
    ~FileHeld() override
    {
        if (m_holder)
            testsupport::kill(*m_holder, connection::Db());
    }

    bool start(QString *error) override
    {
        if (!m_holder)
            m_holder = testsupport::startAnotherProgram(connection::Db(), {}, kReady);
        if (!m_holder || tell(kHold) != kHeld) {
            *error = QStringLiteral("no program holds the file");
            return false;
        }
        return true;
    }
    void stop() override
    {
        if (m_holder)
            tell(kLetGo);
    }
    QString words() const override { return kFileWords; }

private:
    QByteArray tell(const QByteArray &word)
    {
        m_holder->write(word + '\n');
        m_holder->waitForBytesWritten();
        while (!m_holder->canReadLine() && m_holder->waitForReadyRead(30000)) {
        }
        return m_holder->readLine().trimmed();
    }

    std::unique_ptr<QProcess> m_holder;
};

// In the program FileHeld starts: the write lock held and let go as told.
int holdTheFile()
{
    platform::ScopedConnection connection = testsupport::openAnotherProgramsDatabase();
    if (!connection.isOpen())
        return 2;
    QSqlQuery query(connection.database());
    const auto say = [](const QByteArray &word) {
        std::fputs((word + '\n').constData(), stdout);
        std::fflush(stdout);
    };
    say(kReady);
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
        if (QByteArray(line).trimmed() == kHold)
            say(query.exec(QStringLiteral("BEGIN IMMEDIATE")) ? kHeld : query.lastError().text().toUtf8());
        else
            say(query.exec(QStringLiteral("ROLLBACK")) ? kLetGone : query.lastError().text().toUtf8());
    }
    return 0;
}

// Another till's long write holds every table of the server database.
class RowsHeld : public Breakage {
public:
    explicit RowsHeld(const testsupport::PgDatabase &pg) : m_holder(pg.connect(QStringLiteral("holder"))) {}

    bool start(QString *error) override
    {
        QSqlQuery query(m_holder.database());
        QStringList tables;
        if (query.exec(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = 'public'"))) {
            while (query.next())
                tables << QLatin1Char('"') + query.value(0).toString() + QLatin1Char('"');
        }
        if (tables.isEmpty() || !query.exec(QStringLiteral("BEGIN"))
            || !query.exec(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(tables.join(u',')))) {
            *error = QStringLiteral("the rows were not held: ") + query.lastError().text();
            return false;
        }
        return true;
    }
    void stop() override { QSqlQuery(m_holder.database()).exec(QStringLiteral("ROLLBACK")); }
    QString words() const override { return kBusyWords; }

private:
    platform::ScopedConnection m_holder;
};

// The server drops the till's connections and takes no new ones.
class ServerGone : public Breakage {
public:
    // Through the server's own database: a database takes no such change
    // from a connection to itself.
    explicit ServerGone(const testsupport::PgDatabase &pg)
        : m_name(pg.name()), m_till(pg.connect(QStringLiteral("till"))), m_admin(adminOf(m_till))
    {
    }

    bool start(QString *error) override
    {
        QSqlQuery query(m_admin.database());
        if (!query.exec(QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS false").arg(m_name))
            || !query.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '%1'")
                               .arg(m_name))) {
            *error = QStringLiteral("the connections were not dropped: ") + query.lastError().text();
            return false;
        }
        return true;
    }
    void stop() override
    {
        QSqlQuery(m_admin.database()).exec(QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS true").arg(m_name));
    }
    QString words() const override { return kServerWords; }

private:
    static platform::ScopedConnection adminOf(const platform::ScopedConnection &till)
    {
        platform::ScopedConnection admin = platform::ScopedConnection::cloneOf(till.name());
        admin.database().setDatabaseName(QStringLiteral("postgres"));
        admin.open();
        return admin;
    }

    QString m_name;
    platform::ScopedConnection m_till;
    platform::ScopedConnection m_admin;
};

// Screens whose figures are the lines their opener enters through a read (a
// scan, a product collected, the products prepared for a scale): a read that fails enters nothing, and what was
// never entered is no figure left out; reading again enters nothing until
// the line is entered again.
const QStringList kEnteredLines{QStringLiteral("satis"), QStringLiteral("satis (a return of the widest product)"),
                                QStringLiteral("satisodeme2"), QStringLiteral("Toplufiyat (AKTAR pressed)"),
                                QStringLiteral("alisyeni (lines)"), QStringLiteral("hizlietiket (scanned)"),
                                QStringLiteral("Toplufiyat (a product to change)"),
                                QStringLiteral("hizlifiyatdegis (new prices typed)"),
                                QStringLiteral("scale files (Mettler, prepared)")};
// Keys that print the lines collected on the screen, not the list read
// beside them: window, then key.
const QList<QPair<QString, QString>> kCollectedPrints{{QStringLiteral("toplum"), QStringLiteral("yazdir")},
                                                      {QStringLiteral("toplufiyat2"), QStringLiteral("yazdir")},
                                                      {QStringLiteral("Toplufiyat"), QStringLiteral("vkCommand1")}};

// Reports worked out by a key once their lists are read: where a list
// could not be read the key was off, and the user presses it once the list
// is read again.
const QMap<QString, QString> kWorkKeys{{QStringLiteral("kasaraporuyeni (worked out)"), QStringLiteral("RAPOR AL")},
                                       {QStringLiteral("raporgirrcik (worked out)"), QStringLiteral("HESAPLA")},
                                       {QStringLiteral("raporozel (worked out)"), QStringLiteral("HESAPLA")}};

bool hasDigit(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

// A clock on the screen shows the time of now, no figure read.
bool isClock(const QString &text)
{
    const QTime now = QTime::currentTime();
    for (int seconds = -5; seconds <= 5; ++seconds) {
        if (text.contains(trtext::formatTime(now.addSecs(seconds)).trimmed()))
            return true;
    }
    return false;
}

// Inside what says why the figures are not read.
bool inNotice(const QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (widget->objectName() == QLatin1String("okumadurumu"))
            return true;
    }
    return false;
}

// A box of a choice or of a date is the user's choice, no figure.
bool isChoice(const QWidget *widget)
{
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox *>(up) || qobject_cast<const QComboBox *>(up))
            return true;
    }
    return false;
}

// Each control by the same path on every opening of its window.
QString pathOf(const QWidget *widget, const QWidget *window)
{
    QStringList parts;
    for (const QWidget *at = widget; at && at != window; at = at->parentWidget()) {
        const QString name = at->objectName().isEmpty() ? QString::fromLatin1(at->metaObject()->className())
                                                        : at->objectName();
        int index = 0;
        if (const QWidget *parent = at->parentWidget()) {
            for (const QObject *sibling : parent->children()) {
                if (sibling == at)
                    break;
                const auto *other = qobject_cast<const QWidget *>(sibling);
                if (other && (other->objectName().isEmpty() ? QString::fromLatin1(other->metaObject()->className())
                                                            : other->objectName())
                                 == name)
                    ++index;
            }
        }
        parts.prepend(QStringLiteral("%1#%2").arg(name).arg(index));
    }
    return parts.join(u'/');
}

// What the user reads on the windows: every label, box and list cell in
// sight, a key's caption and a choice aside.
Texts shownTexts(const QList<QWidget *> &windows)
{
    Texts texts;
    for (QWidget *window : windows) {
        if (!window || !window->isVisible())
            continue;
        const QString prefix = window->objectName() + QLatin1Char(':');
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            if (!widget->isVisibleTo(window) || inNotice(widget) || isChoice(widget))
                continue;
            const QString path = prefix + pathOf(widget, window);
            if (const auto *label = qobject_cast<QLabel *>(widget))
                texts.insert(path, label->text());
            else if (const auto *box = qobject_cast<QLineEdit *>(widget))
                texts.insert(path, box->text());
            else if (const auto *list = qobject_cast<QAbstractItemView *>(widget);
                     list && list->model() && !qobject_cast<const QHeaderView *>(widget)) {
                const QAbstractItemModel *model = list->model();
                for (int row = 0; row < model->rowCount(); ++row) {
                    for (int column = 0; column < model->columnCount(); ++column)
                        texts.insert(path + QStringLiteral("[%1,%2]").arg(row).arg(column),
                                     model->index(row, column).data().toString());
                }
            }
        }
    }
    return texts;
}

// The figures among them: texts with a digit, clocks aside.
Texts figuresOf(const Texts &texts)
{
    Texts figures;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        if (hasDigit(it.value()) && !isClock(it.value()))
            figures.insert(it.key(), it.value());
    }
    return figures;
}

// Keys that send the figures somewhere: print, export, mail, SMS.
bool isOutput(const QAbstractButton *key)
{
    const QString caption = key->text().toUpper();
    static const QStringList words{QStringLiteral("YAZDIR"), QStringLiteral("EXCEL"), QStringLiteral("WORD"),
                                   QStringLiteral("MAİL"),   QStringLiteral("PDF"),   QStringLiteral("HTML"),
                                   QStringLiteral("AKTAR")};
    return caption.trimmed() == QLatin1String("SMS GÖNDER")
           || std::any_of(words.cbegin(), words.cend(), [&caption](const QString &word) { return caption.contains(word); });
}

QMap<QString, bool> outputKeys(const QList<QWidget *> &windows)
{
    QMap<QString, bool> keys;
    for (QWidget *window : windows) {
        if (!window || !window->isVisible())
            continue;
        for (QAbstractButton *key : window->findChildren<QAbstractButton *>()) {
            if (kCollectedPrints.contains({window->objectName(), key->objectName()}))
                continue;
            if (key->isVisibleTo(window) && !key->isCheckable() && isOutput(key))
                keys.insert(window->objectName() + QLatin1Char(':') + pathOf(key, window), key->isEnabled());
        }
    }
    return keys;
}

// The windows of the program in sight: the screen and those it opened.
QList<QWidget *> shownWindows()
{
    QList<QWidget *> windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !qobject_cast<QMessageBox *>(window))
            windows << window;
    }
    return windows;
}

// What the windows say of figures they could not read: the notices in
// sight (failed or still reading), and the reasons boxes carry for their
// touch.
struct Said {
    QStringList failures;
    bool reading = false;
};

Said saidOf(const QList<QWidget *> &windows)
{
    Said said;
    for (QWidget *window : windows) {
        for (const QFrame *notice : window->findChildren<QFrame *>(QStringLiteral("okumadurumu"))) {
            if (!notice->isVisibleTo(window))
                continue;
            if (notice->property("failed").toBool())
                said.failures << notice->findChild<QLabel *>()->text();
            else
                said.reading = true;
        }
        for (const QWidget *widget : window->findChildren<QWidget *>()) {
            if (widget->isVisibleTo(window) && widget->toolTip().contains(core::kReadAgain))
                said.failures << widget->toolTip();
        }
    }
    return said;
}

// Every list and every screen's figures have done reading (or failed).
bool settled(const QList<QWidget *> &windows)
{
    for (QWidget *window : windows) {
        if (!window)
            continue;
        if (!everyscreen::listsRead(window))
            return false;
        for (const readstate::ReadState *reads : window->findChildren<readstate::ReadState *>()) {
            if (reads->stage() == core::ReadStage::Reading)
                return false;
        }
    }
    return true;
}

// The keys shown after a failed read; hidden ones too, for a read made
// again from figures read (as a change of days, a save or a refresh does).
enum class KeysPressed { Shown, EvenHidden };

void pressReadAgain(const QList<QWidget *> &windows, KeysPressed pressed = KeysPressed::Shown)
{
    // A read may make a window's parts anew: a key gone is not pressed.
    QList<QPair<QPointer<QWidget>, QPointer<QAbstractButton>>> keys;
    for (QWidget *window : windows) {
        for (QAbstractButton *key : window->findChildren<QAbstractButton *>(QStringLiteral("tekraroku")))
            keys.append({window, key});
    }
    for (const auto &[window, key] : std::as_const(keys)) {
        if (window && key && (pressed == KeysPressed::EvenHidden || key->isVisibleTo(window)) && key->isEnabled())
            key->click();
    }
}

QString describe(const Texts &before, const Texts &after)
{
    QStringList lines;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value())
            lines << QStringLiteral("  %1: \"%2\" where the day shows \"%3\"").arg(it.key(), it.value(), before.value(it.key()));
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            lines << QStringLiteral("  %1: nothing where the day shows \"%2\"").arg(it.key(), it.value());
    }
    return lines.join(u'\n');
}

}  // namespace

class tst_unreadfigures : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

    std::unique_ptr<testsupport::PgDatabase> m_pg;

    // The shop's day on the engine, a manager with every permission signed
    // in; false with the reason.
    bool openShop(const QString &engine, QString *error)
    {
        if (!setUpSales()) {
            *error = setUpError();
            return false;
        }
        if (engine == QLatin1String("postgres")) {
            m_pg = std::make_unique<testsupport::PgDatabase>();
            if (!m_pg->isAvailable()) {
                *error = QStringLiteral("PostgreSQL: ") + m_pg->error();
                return false;
            }
            if (!db::schema::create(m_pg->connect().database(), db::schema::Target::Main, error))
                return false;
            testsupport::pointAtServer(folder(), *m_pg);
            connection::CloseDatabase();
            connection::OpenDatabase();
            settings::Store::instance().load();
        }
        testsupport::signInUser({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, signin::Role::Manager, QStringLiteral("MÜDÜR"));
        return connection::IsOpen() && shopday::fill(connection::Db(), error);
    }

    // The till gives up on a held database sooner.
    static void waitLess()
    {
        QSqlDatabase database = connection::Db();
        if (db::engineOf(database) == db::Engine::Postgres) {
            // The open connection now, and every one made like it.
            QSqlQuery(database).exec(QStringLiteral("SET statement_timeout = %1").arg(kShortWaitMs));
            database.setConnectOptions(connection::ServerConnectOptions(kShortWaitMs));
        } else {
            db::waitForWriteLockClosely(database, kShortWaitMs);
            database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kShortWaitMs));
        }
    }

    // What breaks the database: 0 the file held by another program, 1 the
    // rows held on the server past the statement's time, 2 the server's
    // connections dropped.
    std::unique_ptr<Breakage> breakageOf(int kind) const
    {
        if (kind == 0)
            return std::make_unique<FileHeld>();
        if (kind == 1)
            return std::make_unique<RowsHeld>(*m_pg);
        return std::make_unique<ServerGone>(*m_pg);
    }

private slots:
    void cleanup()
    {
        tearDownSales();
        m_pg.reset();
    }

    // The sales screen's count of today's receipts, read as the day's first
    // sale begins: never a count it could not read, and a touch counts again.
    void salesScreenShowsNoCountItCouldNotRead_data()
    {
        QTest::addColumn<int>("kind");
        if (kBreakage == 0)
            QSKIP("the count is read on the server");
        QTest::newRow(kBreakage == 1 ? "rows held past the statement's time" : "connection dropped") << kBreakage;
    }

    void salesScreenShowsNoCountItCouldNotRead()
    {
        QFETCH(int, kind);
        testsupport::PgDatabase probe;
        DALVEX_REQUIRE_SERVICE(probe.isAvailable(), QStringLiteral("PostgreSQL"));
        QString error;
        QVERIFY2(openShop(QStringLiteral("postgres"), &error), qPrintable(error));
        waitLess();
        satis &sales = screens::get<satis>();
        sales.showSignedIn(signin::currentUser().user());
        auto *count = sales.findChild<QLineEdit *>(QStringLiteral("fisnogunluk"));
        QVERIFY(count);
        const QString day = count->text();
        QVERIFY2(hasDigit(day), qPrintable(day));

        const std::unique_ptr<Breakage> breakage = breakageOf(kind);
        QVERIFY2(breakage->start(&error), qPrintable(error));
        testsupport::MessageCatcher messages;
        // Counted as the day's first sale screen is shown.
        sales.session().CountTodaysReceipts();
        QCOMPARE(count->text(), QStringLiteral("Bugün … İşlem"));
        QVERIFY2(count->toolTip().contains(breakage->words()), qPrintable(count->toolTip()));
        // Touched while the database still does not answer, it says why.
        QTest::mouseClick(count, Qt::LeftButton);
        QCOMPARE(count->text(), QStringLiteral("Bugün … İşlem"));
        QVERIFY2(messages.lastText().contains(breakage->words()), qPrintable(messages.lastText()));

        breakage->stop();
        QTest::mouseClick(count, Qt::LeftButton);
        QCOMPARE(count->text(), day);
        QVERIFY(count->toolTip().isEmpty());
        testsupport::deleteWindows();
    }

    // A press that reads (a code typed on the sales screen, the account
    // card's report) while the database does not answer: a message says the
    // read failed and why, nothing is offered that a missing record would
    // offer, and "TEKRAR OKU" once it answers does what the press does.
    void aPressThatReadsSaysItCouldNotRead_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("kind");
        // A code read beside the file's write lock is read: no row for it.
        static const char *const kBreakages[] = {"sqlite, file held by another program", "postgres, rows held",
                                                 "postgres, connection dropped"};
        const QString engine = kBreakage == 0 ? QStringLiteral("sqlite") : QStringLiteral("postgres");
        for (const QString road : {QStringLiteral("code typed"), QStringLiteral("account report")}) {
            if (road != QLatin1String("code typed") || kBreakage != 0)
                QTest::addRow("%s, %s", qPrintable(road), kBreakages[kBreakage]) << road << engine << kBreakage;
        }
    }

    void aPressThatReadsSaysItCouldNotRead()
    {
        QFETCH(QString, road);
        QFETCH(QString, engine);
        QFETCH(int, kind);
        if (engine == QLatin1String("postgres")) {
            testsupport::PgDatabase probe;
            DALVEX_REQUIRE_SERVICE(probe.isAvailable(), QStringLiteral("PostgreSQL"));
        }
        QString error;
        QVERIFY2(openShop(engine, &error), qPrintable(error));
        waitLess();
        const std::unique_ptr<Breakage> breakage = breakageOf(kind);
        const bool typed = road == QLatin1String("code typed");
        satis *sales = nullptr;
        QWidget *card = nullptr;
        if (typed) {
            sales = &screens::get<satis>();
            sales->showSignedIn(signin::currentUser().user());
        } else {
            card = &musterduzenle::openFor(1);
        }

        QVERIFY2(breakage->start(&error), qPrintable(error));
        testsupport::MessageCatcher messages;
        // Answered once the database answers again.
        messages.queueAnswers({QMessageBox::Retry});
        messages.whileShown = [&](const testsupport::MessageCatcher::Message &) { breakage->stop(); };
        if (typed) {
            auto *code = sales->findChild<QLineEdit *>(QStringLiteral("barkod"));
            code->setText(QStringLiteral("8690000000017"));
            QTest::keyClick(code, Qt::Key_Return);
        } else {
            card->findChild<QAbstractButton *>(QStringLiteral("Command10"))->click();
        }
        QTRY_VERIFY(!messages.messages.isEmpty());
        const QString said = messages.messages.first().text;
        QVERIFY2(said.startsWith(typed ? core::kProductUnread : core::kFiguresUnread), qPrintable(said));
        QVERIFY2(said.contains(breakage->words()), qPrintable(said));
        if (typed) {
            // Read again, the product is sold; nothing offered to make it.
            QTRY_COMPARE(sales->session().lineCount(), 1);
            const auto *missing = sales->findChild<QWidget *>(QStringLiteral("urunbulunamadıframesi"));
            QVERIFY(missing && !missing->isVisible());
            for (const auto &message : std::as_const(messages.messages))
                QVERIFY2(!message.text.contains(QStringLiteral("BULUNAMADI")), qPrintable(message.text));
        } else {
            // Read again, the statement opens.
            const auto statementShown = [] {
                const QWidgetList windows = QApplication::topLevelWidgets();
                return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *window) {
                    return qobject_cast<const musterihareketler2 *>(window) && window->isVisible();
                });
            };
            QTRY_VERIFY(statementShown());
        }
        QCOMPARE(messages.messages.size(), 1);
        testsupport::deleteWindows();
    }

    void everyScreenShowsNoFigureItCouldNotRead_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("kind");
        if (kBreakage == 0)
            QTest::newRow("sqlite, file's write lock held by another program") << QStringLiteral("sqlite") << 0;
        else if (kBreakage == 1)
            QTest::newRow("postgres, rows held past the statement's time") << QStringLiteral("postgres") << 1;
        else
            QTest::newRow("postgres, connection dropped") << QStringLiteral("postgres") << 2;
    }

    void everyScreenShowsNoFigureItCouldNotRead()
    {
        QFETCH(QString, engine);
        QFETCH(int, kind);
        QString error;
        const bool server = engine == QLatin1String("postgres");
        if (server) {
            testsupport::PgDatabase probe;
            DALVEX_REQUIRE_SERVICE(probe.isAvailable(), QStringLiteral("PostgreSQL"));
        }
        QVERIFY2(openShop(engine, &error), qPrintable(error));
        waitLess();
        const std::unique_ptr<Breakage> breakage = breakageOf(kind);

        testsupport::MessageCatcher messages;
        QStringList faults;
        int figureScreens = 0;
        // Every read ends within the statement's time or the file's wait.
        const auto settle = [] { QTest::qWaitFor([] { return settled(shownWindows()); }, 20000); };
        // What the windows show while the database does not answer.
        const auto checkUnread = [&](const QString &road, const Texts &day, const QMap<QString, bool> &dayKeys) {
            const QList<QWidget *> windows = shownWindows();
            if (!settled(windows))
                faults << QStringLiteral("%1 is still reading past the statement's time").arg(road);
            const Texts unread = figuresOf(shownTexts(windows));
            // A figure not read is left out, never shown as another.
            Texts shownOther;
            for (auto it = unread.cbegin(); it != unread.cend(); ++it) {
                if (day.value(it.key()) != it.value())
                    shownOther.insert(it.key(), it.value());
            }
            if (!shownOther.isEmpty())
                faults << QStringLiteral("%1 shows figures it could not read:\n%2").arg(road, describe(day, shownOther));
            if (unread.size() == day.size() && shownOther.isEmpty())
                return;
            // It says why, and sends nothing anywhere.
            const Said said = saidOf(windows);
            const bool saysWhy = std::any_of(said.failures.cbegin(), said.failures.cend(),
                                             [&](const QString &text) { return text.contains(breakage->words()); });
            if (!saysWhy)
                faults << QStringLiteral("%1 leaves figures out without saying why (\"%2\"): %3")
                              .arg(road, breakage->words(), said.failures.join(QStringLiteral(" | ")));
            const QMap<QString, bool> keys = outputKeys(windows);
            for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
                if (it.value() && dayKeys.value(it.key()))
                    faults << QStringLiteral("%1: %2 is on over figures it could not read").arg(road, it.key());
            }
        };
        // Read again once the database answers: the day's figures.
        const auto checkReadAgain = [&](const QString &road, QWidget *window, const Texts &day,
                                        const QMap<QString, bool> &dayKeys) {
            pressReadAgain(shownWindows());
            settle();
            if (kWorkKeys.contains(road)) {
                for (QAbstractButton *key : window->findChildren<QAbstractButton *>()) {
                    if (key->text() == kWorkKeys.value(road) && key->isEnabled())
                        key->click();
                }
                settle();
            }
            const Texts again = figuresOf(shownTexts(shownWindows()));
            if (again != day)
                faults << QStringLiteral("%1 read again shows other figures than the day's:\n%2").arg(road, describe(day, again));
            const QMap<QString, bool> keys = outputKeys(shownWindows());
            for (auto it = dayKeys.cbegin(); it != dayKeys.cend(); ++it) {
                if (it.value() && !keys.value(it.key()))
                    faults << QStringLiteral("%1: %2 stays off after the figures were read again").arg(road, it.key());
            }
            // A till whose connection the server dropped opened it again.
            waitLess();
        };
        for (const everyscreen::Screen &screen : everyscreen::all()) {
            // The day as the screen shows it; then read again while the
            // database does not answer, its last figures in sight.
            Texts day;
            QMap<QString, bool> dayKeys;
            bool figures = false;
            everyscreen::whileOpen(screen, [&](QWidget *window) {
                if (!window)
                    return;
                settle();
                day = figuresOf(shownTexts(shownWindows()));
                dayKeys = outputKeys(shownWindows());
                figures = !day.isEmpty() && !kEnteredLines.contains(screen.name);
                if (!figures)
                    return;
                // A screen whose read again on the day shows more than it
                // opened with (a report worked out by that read) is tried
                // from what that read shows.
                pressReadAgain(shownWindows(), KeysPressed::EvenHidden);
                settle();
                if (figuresOf(shownTexts(shownWindows())) != day)
                    return;
                QVERIFY2(breakage->start(&error), qPrintable(error));
                pressReadAgain(shownWindows(), KeysPressed::EvenHidden);
                settle();
                checkUnread(screen.name + QStringLiteral(" (read again)"), day, dayKeys);
                breakage->stop();
                checkReadAgain(screen.name, window, day, dayKeys);
            });
            // Each opening starts from no window at all.
            testsupport::deleteWindows();
            if (!figures)
                continue;
            ++figureScreens;

            QVERIFY2(breakage->start(&error), qPrintable(error));
            bool healed = false;
            const auto heal = [&] {
                if (!healed)
                    breakage->stop();
                healed = true;
            };
            everyscreen::whileOpen(screen, [&](QWidget *window) {
                if (!window)
                    return;
                settle();
                checkUnread(screen.name, day, dayKeys);
                heal();
                checkReadAgain(screen.name, window, day, dayKeys);
            });
            heal();
            testsupport::deleteWindows();
            connection::EnsureOpen();
            waitLess();
        }
        QVERIFY2(figureScreens > 20, qPrintable(QStringLiteral("only %1 screens show figures").arg(figureScreens)));
        for (const QString &fault : std::as_const(faults))
            qInfo("%s", qUtf8Printable(fault));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, each above").arg(faults.size())));
    }
};

int main(int argc, char *argv[])
{
    if (testsupport::isAnotherProgram()) {
        QCoreApplication app(argc, argv);
        return holdTheFile();
    }
    QTEST_MAIN_SETUP()
    tst_unreadfigures test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_unreadfigures.moc"
