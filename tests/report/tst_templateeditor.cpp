/*
 * Runs the template editor end to end against a temporary program folder holding a small SQLite
 * file. One test opens a template, checks the one-page preview and its fit in the window, then
 * types a broken template and a corrected one, waiting for the status text to follow each. It ends
 * by saving, reading the file back from disk, and trying a name that points outside the templates
 * folder.
 */
#include "platform/programfolder.h"
#include "platform/report/templatestore.h"
#include "platform/report/ui/reportpreview.h"
#include "platform/report/ui/templateeditor.h"

#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

class tst_templateeditor : public QObject {
    Q_OBJECT

private slots:
    void editsWithLivePreviewAndSavesIntoTheProgramFolder()
    {
        // Declared before the editor so that it is destroyed after it; the directory outlives
        // everything that uses its path.
        QTemporaryDir folder;
        platform::setProgramFolder(folder.path());
        {
            // What the last print job left in the scratch tables.
            const platform::ScopedConnection print =
                platform::ScopedConnection::sqliteFile(folder.filePath(QStringLiteral("ZELTO.ocx")));
            QVERIFY(print.isOpen());
            QSqlQuery query(print.database());
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE zgecicifisbilgileri (fisalti9 TEXT)")));
            QVERIFY(query.exec(QStringLiteral("INSERT INTO zgecicifisbilgileri VALUES ('DENEME MARKET')")));
        }

        report::ui::TemplateEditor editor;
        editor.openTemplate(QStringLiteral("fis.fr3"));
        QCOMPARE(editor.fileName(), QStringLiteral("fis.fr3"));
        QVERIFY2(editor.status().startsWith(QStringLiteral("Önizleme: 1 sayfa")), qPrintable(editor.status()));
        QCOMPARE(editor.preview()->pageCount(), 1);
        // On a 1024-wide display the 80 mm receipt is seen whole beside
        // its text.
        editor.resize(1024, 700);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // value(0) gives null on an empty list, so the next check stops the test before page is
        // dereferenced.
        const QWidget *page = editor.preview()->widget()->findChildren<QWidget *>().value(0);
        QVERIFY(page);
        QVERIFY2(editor.preview()->viewport()->width() >= page->width(),
                 qPrintable(QStringLiteral("%1 < %2").arg(editor.preview()->viewport()->width()).arg(page->width())));
        editor.hide();

        auto *text = editor.findChild<QPlainTextEdit *>(QStringLiteral("sablonmetni"));
        // The text element on the third line has x, y and w but no h, hence "Satır 3" and 'h' in
        // the expected status.
        text->setPlainText(QStringLiteral("page size=receipt58\nband title height=5\n text x=0 y=0 w=50 \"x\"\nend\n"));
        QTRY_VERIFY(editor.status().startsWith(QStringLiteral("fis.fr3, Satır 3: 'text' için 'h' değeri eksik")));

        text->setPlainText(QStringLiteral("page size=receipt58\nband title height=5\n"
                                          " text x=0 y=0 w=50 h=5 \"[zgecicifisbilgileri.fisalti9]\"\nend\n"));
        // The status last held the error, so this match cannot be left over from openTemplate.
        QTRY_VERIFY(editor.status().startsWith(QStringLiteral("Önizleme: 1 sayfa")));
        QVERIFY(editor.save());
        QFile saved(platform::programFolder().filePath(QStringLiteral("templates/fis.fr3")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("receipt58"));

        // Without a name there is nowhere to save.
        editor.openTemplate(QStringLiteral("../disari.fr3"));
        QVERIFY(!editor.save());
        // From templates/, "../disari.fr3" would land directly in the program folder, so that is
        // where a stray file is looked for.
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("disari.fr3"))));
    }
};

QTEST_MAIN(tst_templateeditor)
#include "tst_templateeditor.moc"
