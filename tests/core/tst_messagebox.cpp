// The program's one message box keeps its width whatever a message names,
// and no code of the program shows a message any other way.
#include "core/ui/msgbox.h"

#include "support/screensupport.h"
#include "support/sourcescan.h"

#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

namespace {

const QString kDeepPath = QStringLiteral("/home/kasa/ŞUBE_MERKEZ_DEPO_TERAZİ_DOSYALARI_2024").repeated(4)
                          + QStringLiteral("/DALVEXPOS.db");
const QString kLongRecord = QStringLiteral("ĞÜŞİÖÇ").repeated(17).left(100);

struct Shown {
    QRect geometry;
    QString text;
    QString detail;
    bool selectable = false;
    QStringList unfitted;
};

// The box as the user sees it, measured while it is up.
Shown shownBox(const QString &text, const QString &detail, const QString &title = QStringLiteral("Dikkat"))
{
    Shown shown;
    QTimer::singleShot(0, [&] {
        QVERIFY(QTest::qWaitFor([] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); }));
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // As the user sees it once every request to lay it out is done.
        QTest::qWait(50);
        shown.geometry = box->geometry();
        shown.text = testsupport::withoutBreaks(box->text());
        shown.detail = testsupport::withoutBreaks(box->informativeText());
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        shown.selectable = label && label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
        shown.unfitted = testsupport::unfittedControls(box, QGuiApplication::primaryScreen()->availableGeometry().size());
        box->done(QMessageBox::No);
    });
    msgbox::ask(nullptr, QMessageBox::Warning, title, text, detail, QMessageBox::No);
    return shown;
}

// The ways a QMessageBox is shown or made other than through the one box.
QStringList otherBoxes(const QString &path, const QString &source)
{
    static const QRegularExpression other(
        QStringLiteral(R"(QMessageBox::(warning|information|critical|question|about|aboutQt)\s*\()"
                       R"(|\bnew\s+QMessageBox\b|\bQMessageBox\s+\w+\s*[({;]|\bQMessageBox\s*[({]|public\s+QMessageBox\b)"));
    QStringList found;
    const QStringList lines = source.split(QLatin1Char('\n'));
    for (qsizetype line = 0; line < lines.size(); ++line) {
        if (other.match(lines.at(line)).hasMatch())
            found << QStringLiteral("%1:%2: %3").arg(path).arg(line + 1).arg(lines.at(line).trimmed());
    }
    return found;
}

}  // namespace

class tst_messagebox : public QObject {
    Q_OBJECT

private slots:
    // Every message of the program and its tools goes through the one box.
    void noOtherMessageBox()
    {
        const QStringList found = testsupport::foundInSources(
            QStringLiteral(DALVEX_SOURCE_DIR), [](const QString &path, const QString &text) {
                return path.startsWith(QLatin1String("src/core/ui/msgbox.")) ? QStringList() : otherBoxes(path, text);
            });
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The check itself finds each way.
    void otherBoxesAreFound_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("found");
        QTest::newRow("static") << "QMessageBox::warning(this, t, x);" << true;
        QTest::newRow("static spaced") << "QMessageBox::critical (nullptr, t, x);" << true;
        QTest::newRow("on the stack") << "QMessageBox box(QMessageBox::Warning, t, x);" << true;
        QTest::newRow("default made") << "QMessageBox box;" << true;
        QTest::newRow("on the heap") << "auto *box = new QMessageBox(this);" << true;
        QTest::newRow("a temporary") << "QMessageBox(QMessageBox::Warning, t, x).exec();" << true;
        QTest::newRow("a subclass") << "class Mine : public QMessageBox {" << true;
        QTest::newRow("an icon") << "msgbox::show(this, QMessageBox::Warning, t, x);" << false;
        QTest::newRow("a button") << "if (answer == QMessageBox::Yes)" << false;
        QTest::newRow("the one box") << "msgbox::Box box(QMessageBox::Warning, t, x, QMessageBox::Ok, this);" << false;
    }

    void otherBoxesAreFound()
    {
        QFETCH(QString, line);
        QFETCH(bool, found);
        QCOMPARE(!otherBoxes(QStringLiteral("a.cpp"), line).isEmpty(), found);
    }

    // The box is as wide with a long path or record as with a short word,
    // within the display, and shows and lets copy the whole text.
    void keepsItsWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("title");
        QTest::newRow("a path") << (QStringLiteral("Veritabanı dosyası bulunamadı: ") + kDeepPath) << QString()
                                << QStringLiteral("Dikkat");
        QTest::newRow("a record") << (kLongRecord + QStringLiteral(" silinsinmi?")) << QString()
                                  << QStringLiteral("Dikkat");
        QTest::newRow("a path in the detail") << QStringLiteral("Dosya yazılsın mı?") << kDeepPath
                                              << QStringLiteral("Dikkat");
        QTest::newRow("a record in the title") << QStringLiteral("Yazdırılamadı.") << QString() << kLongRecord;
    }

    void keepsItsWidth()
    {
        QFETCH(QString, text);
        QFETCH(QString, detail);
        QFETCH(QString, title);
        const QRect display = QGuiApplication::primaryScreen()->availableGeometry();
        const Shown plain = shownBox(QStringLiteral("Kayıt silinsinmi?"), QString());
        const Shown shown = shownBox(text, detail, title);
        QCOMPARE(shown.geometry.width(), plain.geometry.width());
        QCOMPARE(shown.geometry.width(), msgbox::Box::widthOn(display.width()));
        QVERIFY2(display.contains(shown.geometry), qPrintable(QStringLiteral("%1,%2 %3×%4")
                                                                  .arg(shown.geometry.x())
                                                                  .arg(shown.geometry.y())
                                                                  .arg(shown.geometry.width())
                                                                  .arg(shown.geometry.height())));
        QVERIFY2(shown.unfitted.isEmpty(), qPrintable(shown.unfitted.join(QLatin1Char('\n'))));
        QCOMPARE(shown.text, text);
        QCOMPARE(shown.detail, detail);
        QVERIFY(shown.selectable);
    }

    // A name that opens a right-to-left run and never closes it turns none
    // of the program's words after it, whether the message isolated the
    // name or not; a name the message isolated keeps its marks.
    void turnsNoWordOfTheProgram_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isolated");
        const QString turning = QStringLiteral("TERAZİ SAĞLAM ÜRÜN");
        QTest::newRow("override left open") << QChar(0x202E) + turning << false;
        QTest::newRow("override in an isolated name") << QChar(0x202E) + turning << true;
        QTest::newRow("override closed in the name") << QChar(0x202E) + turning + QChar(0x202C) << false;
    }

    void turnsNoWordOfTheProgram()
    {
        QFETCH(QString, name);
        QFETCH(bool, isolated);
        const QString named = isolated ? QChar(0x2068) + name + QChar(0x2069) : name;
        const QString words = QStringLiteral(" ÜRÜNÜ SİLİNSİN Mİ?");
        const Shown shown = shownBox(QStringLiteral("Kasa 12: ") + named + words, QString());
        QTextLayout layout(shown.text, QApplication::font());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const qsizetype start = shown.text.indexOf(QStringLiteral("SİLİNSİN"));
        QVERIFY2(start > 0, qPrintable(shown.text));
        for (qsizetype at = start; at < start + 7; ++at)
            QVERIFY2(line.cursorToX(int(at)) < line.cursorToX(int(at) + 1), "the program's words read backwards");
        // Word after word, left to right.
        const qsizetype product = shown.text.indexOf(QStringLiteral(" ÜRÜNÜ"));
        const qsizetype question = shown.text.indexOf(QStringLiteral("Mİ?"));
        QVERIFY2(line.cursorToX(int(product) + 1) < line.cursorToX(int(start))
                     && line.cursorToX(int(start)) < line.cursorToX(int(question)),
                 "the program's words stand in another order");
        const qsizetype twelve = shown.text.indexOf(QStringLiteral("12"));
        QVERIFY(line.cursorToX(int(twelve)) < line.cursorToX(int(twelve) + 1));
        if (isolated)
            QVERIFY(shown.text.contains(named));
    }

    // A word longer than a box holds keeps its start and its end, the box
    // within the display's height.
    void cutsAnEndlessWordInItsMiddle()
    {
        const QString endless = QStringLiteral("/DEPO").repeated(300) + QStringLiteral("/DALVEXPOS.db");
        const Shown shown = shownBox(endless, QString());
        QVERIFY(shown.text.startsWith(QStringLiteral("/DEPO/DEPO")));
        QVERIFY(shown.text.endsWith(QStringLiteral("/DALVEXPOS.db")));
        QVERIFY(shown.text.contains(QChar(0x2026)));
        QVERIFY(shown.text.size() < endless.size());
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(shown.geometry));
    }
};

QTEST_MAIN(tst_messagebox)
#include "tst_messagebox.moc"
