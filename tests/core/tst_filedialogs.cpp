/*
 * Opens a QFileDialog that filedialogs::prepare has set up and checks what its detail list
 * displays. The data rows feed screenfit a pretended display size, a temporary folder supplies one
 * subfolder and one file, and the dialog must fit that display. Once the model has loaded, each
 * row is checked for its date format, the folder's kind and column widths. The pretended size is
 * shared state outside the class, so cleanup resets it after each data row.
 */
#include "core/ui/filedialogs.h"
#include "core/ui/screenfit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

// The file dialog every screen uses: Turkish kinds and dates, nothing cut.
class tst_filedialogs : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { screenfit::setAvailableSize({}); }

    void listShowsTurkishAndWholeColumns_data()
    {
        QTest::addColumn<QSize>("display");
        QTest::newRow("1024×768") << QSize(1024, 768);
        QTest::newRow("1366×768") << QSize(1366, 768);
    }

    void listShowsTurkishAndWholeColumns()
    {
        QFETCH(QSize, display);
        screenfit::setAvailableSize(display);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("resimler")));
        QFile file(folder.filePath(QStringLiteral("liste.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QFileDialog dialog(nullptr, QStringLiteral("Dosya seçin"), folder.path());
        filedialogs::prepare(dialog);
        // The lookups below depend on this: the tree view and the file model are children of Qt's
        // own dialog, and a native one would not have them.
        QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
        auto *files = dialog.findChild<QFileSystemModel *>();
        QVERIFY(files);
        // Loading is reported through the event loop, so the spy has to be in place before
        // anything below runs events.
        QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.width() <= display.width() && dialog.height() <= display.height());
        auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(view);
        // Two rows are the folder and the file made above; the model fills in the background,
        // hence the retry.
        QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 2);
        QTRY_VERIFY(!loaded.isEmpty());
        QCoreApplication::processEvents();

        QAbstractItemModel *shown = view->model();
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < shown->rowCount(root); ++row) {
            const QString name = shown->index(row, 0, root).data().toString();
            const QString date = shown->index(row, 3, root).data().toString();
            QVERIFY2(QDateTime::fromString(date, QStringLiteral("dd.MM.yyyy HH:mm")).isValid(), qPrintable(date));
            if (name == QStringLiteral("resimler"))
                QCOMPARE(shown->index(row, 2, root).data().toString(), QStringLiteral("Klasör"));
            // Every column as wide as what it shows.
            for (int column = 1; column < view->header()->count(); ++column) {
                // Column 0, the name, is left out of the width check; size, kind and date must
                // fit.
                const QString text = shown->index(row, column, root).data().toString();
                QVERIFY2(view->columnWidth(column) >= view->fontMetrics().horizontalAdvance(text),
                         qPrintable(QStringLiteral("%1 cut in column %2").arg(text).arg(column)));
            }
        }
    }
};

QTEST_MAIN(tst_filedialogs)
#include "tst_filedialogs.moc"
