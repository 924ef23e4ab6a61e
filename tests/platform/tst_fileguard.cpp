// No path reaches a file without the gate: every call that opens, copies,
// writes, removes or plays a file by its path stands in the gate's file
// layer (platform/shopfiles), which takes nothing but a checked path, or in
// one of the few files below that open only the program's own files or the
// new file the gate made. A chooser is the one dialog wrapper, whose files
// come out checked. A new screen or road that hands a chooser's or a typed
// box's path to QFile, a picture, a PDF writer, a player or a copy fails here.
#include "support/sourcescan.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QtTest>

namespace {

// What may stand where, and why: source files relative to the source tree.
const QHash<QString, QString> &allowed()
{
    static const QHash<QString, QString> files{
        {"src/platform/shopfiles.cpp", "the gate and its file layer"},
        {"src/platform/spreadsheet/tablewriter.cpp", "fills the new file the gate made (writeWith)"},
        {"src/platform/report/output.cpp", "fills the new file the gate made (writeWith)"},
        {"src/core/backup.cpp", "reads the dump pg_dump wrote into the new file the gate made"},
        {"src/platform/spreadsheet/xlsreading.cpp", "the reader child: the path its parent passed through the gate"},
        {"src/platform/spreadsheet/xlsxreading.cpp", "the reader child: the path its parent passed through the gate"},
        {"src/platform/spreadsheet/xlsreader/main.cpp", "the reader child: the path its parent passed through the gate"},
        {"src/platform/spreadsheet/fuzz/fuzz_sheetreader.cpp", "the readers' fuzz target, no part of the program"},
        {"src/platform/autostart.cpp", "the program's own start entry outside the program folder"},
        {"src/core/ayarmodul.cpp", "the installation's key, the program's own file outside the program folder"},
        {"src/core/db/writeowner.cpp", "the lock files of long writes, the program's own"},
        {"src/core/db/schema.cpp", "the schema shipped inside the program (\":/db\")"},
        {"src/core/db/sqlitefile.cpp", "an empty file for SQLite where none is"},
        {"src/core/programsetup.cpp", "a new folder's parts, each a new file (QFile::NewOnly)"},
        {"src/products/cataloguedownload.cpp",
         "the ready-products catalogue, the program's own database, replaced through new files of its own"},
    };
    return files;
}

// The choosers: every file and folder dialog, and the picture folder's
// chooser, which lists folders by name.
const QStringList kChoosers{"src/core/ui/filedialogs.cpp", "src/core/controls/jdialog.cpp",
                            "src/products/ui/resimkonumubelirle.cpp"};

struct Rule {
    QString name;
    QRegularExpression pattern;
};

const QList<Rule> &rules()
{
    static const QList<Rule> all{
        {"QFile opened by a path", QRegularExpression(R"(\bQFile\s+\w+\s*[({]|\bQFile\s*\(|make_unique<QFile>)")},
        {"QFile by a path", QRegularExpression(R"(\bQFile::(copy|rename|remove|link|open|resize|moveToTrash)\s*\()")},
        {"a file class of its own path",
         QRegularExpression(R"(\b(QSaveFile|QTemporaryFile|QImageReader|QImageWriter|QPdfWriter|QMovie|QLockFile)\b)")},
        {"a C or C++ file call",
         QRegularExpression(R"(std::[io]?fstream|\bfopen\s*\(|\bworkbook_new\s*\(|\bfreexl_open\s*\(|\bzip_open\s*\()"
                            R"(|std::filesystem::(copy|copy_file|rename|remove|remove_all)\b|(?<![\w>])::(unlink|rename)\s*\()"
                            R"(|\bstd::rename\s*\()")},
        {"a folder removed", QRegularExpression(R"(\bremoveRecursively\s*\()")},
        {"a picture loaded by a path",
         QRegularExpression(R"(\b\w*(?:[Pp]icture|[Pp]ixmap|[Ii]mage|[Ll]ogo|[Ii]con)\w*\s*\.\s*load\s*\()")},
        {"a chooser outside the dialog wrapper", QRegularExpression(R"(\bQFileDialog\b|\bQFileSystemModel\b)")},
    };
    return all;
}

// A picture made from one argument that is no size: a path.
const QRegularExpression kPictureMade(R"(\bQ(?:Pixmap|Image|Icon)\s*(?:\w+\s*)?\()");
// A player or sound given a file: only a checked path's URL, or none.
const QRegularExpression kPlayed(R"(setSource\s*\()");

// The text between the bracket before `from` and its partner.
QString argumentsFrom(const QString &text, qsizetype from)
{
    int depth = 1;
    for (qsizetype at = from; at < text.size(); ++at) {
        if (text.at(at) == QLatin1Char('('))
            ++depth;
        else if (text.at(at) == QLatin1Char(')') && --depth == 0)
            return text.mid(from, at - from);
    }
    return text.mid(from);
}

QString withoutComments(QString text)
{
    static const QRegularExpression block(R"(/\*.*?\*/)", QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression line(R"(//[^\n]*)");
    text.remove(block);
    return text.remove(line);
}

bool isPathArgument(const QString &argument)
{
    const QString text = argument.trimmed();
    if (text.isEmpty() || text.contains(QLatin1Char(','))
        || text.contains(QLatin1String("size"), Qt::CaseInsensitive))
        return false;
    // A parameter of a declaration: a type, then a name.
    static const QRegularExpression parameter(R"(^(const\s+)?[\w:<>]+\s*[&*]?\s+[&*]?\w+$)");
    return !parameter.match(text).hasMatch();
}

// What in one file's text reaches a file without the gate, as "line: rule".
QStringList violations(const QString &relative, const QString &code)
{
    QStringList found;
    const QString text = withoutComments(code);
    const auto lineOf = [&text](qsizetype at) { return text.left(at).count(QLatin1Char('\n')) + 1; };
    // A header goes with its source file.
    const QString owner =
        relative.endsWith(QLatin1String(".h")) ? relative.chopped(2) + QStringLiteral(".cpp") : relative;
    const bool chooser = kChoosers.contains(owner);
    if (!allowed().contains(owner)) {
        for (const Rule &rule : rules()) {
            if (chooser && rule.name.startsWith(QLatin1String("a chooser")))
                continue;
            for (auto it = rule.pattern.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                found << QStringLiteral("%1:%2: %3 (%4)")
                             .arg(relative)
                             .arg(lineOf(match.capturedStart()))
                             .arg(rule.name, match.captured());
            }
        }
        for (auto it = kPictureMade.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString arguments = argumentsFrom(text, match.capturedEnd());
            if (isPathArgument(arguments))
                found << QStringLiteral("%1:%2: a picture made from a path (%3%4)")
                             .arg(relative)
                             .arg(lineOf(match.capturedStart()))
                             .arg(match.captured(), arguments);
        }
    }
    for (auto it = kPlayed.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString argument = argumentsFrom(text, match.capturedEnd()).trimmed();
        if (argument != QLatin1String("{}") && !argument.contains(QLatin1String("localUrl()")))
            found << QStringLiteral("%1:%2: a file played without the gate (%3%4)")
                         .arg(relative)
                         .arg(lineOf(match.capturedStart()))
                         .arg(match.captured(), argument);
    }
    return found;
}

QString sourceTree()
{
    return QStringLiteral(DALVEX_SOURCE_DIR);
}

}  // namespace

class tst_fileguard : public QObject {
    Q_OBJECT

private slots:
    // The program's sources: nothing reaches a file without the gate.
    void noPathReachesAFileWithoutTheGate()
    {
        const QStringList found = testsupport::foundInSources(sourceTree(), violations);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // Every file the table lets through is still there: a stale entry would
    // let a new file of that name through unseen.
    void everyAllowedFileIsThere()
    {
        for (auto it = allowed().cbegin(); it != allowed().cend(); ++it)
            QVERIFY2(QFile::exists(QDir(sourceTree()).filePath(it.key())), qPrintable(it.key()));
    }

    // The file layer's functions take nothing but a checked path.
    void theFileLayerTakesCheckedPaths()
    {
        QFile header(QDir(sourceTree()).filePath(QStringLiteral("src/platform/shopfiles.h")));
        QVERIFY(header.open(QIODevice::ReadOnly));
        const QString text = withoutComments(QString::fromUtf8(header.readAll()));
        for (const char *function : {"makeFolderFor", "writeWith", "writeFile", "copyFile", "openFile", "readFile",
                                     "identityOf", "removeWritten"}) {
            const QRegularExpression declared(QStringLiteral(R"(\b%1\s*\(\s*const CheckedPath &)").arg(function));
            QVERIFY2(declared.match(text).hasMatch(), function);
        }
    }

    // The guard itself: what a road might write, and what it lets by.
    void theGuardCatchesAPathWithoutTheGate_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("caught");
        const QString screen = QStringLiteral("src/products/ui/yeniekran.cpp");
        QTest::newRow("a chooser's path to QFile") << screen << "QFile file(chosen);" << true;
        QTest::newRow("a typed box to QFile, braces") << screen << "QFile file{kutu->text()};" << true;
        QTest::newRow("a copy") << screen << "QFile::copy(from, to);" << true;
        QTest::newRow("a removal") << screen << "QFile::remove(path);" << true;
        QTest::newRow("a picture by its path") << screen << "const QPixmap picture(path);" << true;
        QTest::newRow("a picture made in place") << screen << "label->setPixmap(QPixmap(yol1->text()));" << true;
        QTest::newRow("a picture loaded") << screen << "m_picture.load(path);" << true;
        QTest::newRow("a picture reader") << screen << "QImageReader reader(path);" << true;
        QTest::newRow("a PDF") << screen << "QPdfWriter writer(path);" << true;
        QTest::newRow("a save file") << screen << "QSaveFile file(path);" << true;
        QTest::newRow("a stream") << screen << "std::ofstream out(path.toStdString());" << true;
        QTest::newRow("a player") << screen << "player->setSource(QUrl::fromLocalFile(path));" << true;
        QTest::newRow("a dialog of its own") << screen << "QFileDialog::getOpenFileName(this);" << true;
        QTest::newRow("the gate's file layer") << screen << "shopfiles::readFile(checked.path(), 10);" << false;
        QTest::newRow("a picture of a size") << screen << "QPixmap picture(size);" << false;
        QTest::newRow("a drawn picture") << screen << "QImage image(10, 20, QImage::Format_RGB32);" << false;
        QTest::newRow("a picture from bytes") << screen << "QImage::fromData(bytes);" << false;
        QTest::newRow("a checked player") << screen << "player->setSource(film.path().localUrl());" << false;
        QTest::newRow("in a comment") << screen << "// QFile file(path);" << false;
        QTest::newRow("the gate") << "src/platform/shopfiles.cpp" << "QFile file(path);" << false;
    }

    void theGuardCatchesAPathWithoutTheGate()
    {
        QFETCH(QString, file);
        QFETCH(QString, code);
        QFETCH(bool, caught);
        QCOMPARE(!violations(file, code).isEmpty(), caught);
    }
};

QTEST_GUILESS_MAIN(tst_fileguard)
#include "tst_fileguard.moc"
