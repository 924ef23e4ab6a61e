// A figure is asked in one question only, the figure question, whose box
// is the figure box: no other question dialog of the program asks one. The
// one input dialog left asks a staff member's password, never a figure.
#include "support/sourcescan.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Source files, relative to the source tree, that may show an input dialog.
const QHash<QString, QString> &allowed()
{
    static const QHash<QString, QString> files{
        {"src/checkout/ui/saledevices.cpp", "asks the staff member's password, hidden as typed"},
    };
    return files;
}

// An input dialog asks a figure by itself (its number boxes), or a text
// the caller would then read as a figure.
const QRegularExpression kNumberAsked(QStringLiteral(R"(\bQInputDialog::get(Int|Double)\b|\bsetInputMode\b|\bsetIntValue\b|\bsetDoubleValue\b)"));
const QRegularExpression kInputDialog(QStringLiteral(R"(\bQInputDialog\b)"));

QString withoutComments(const QString &code)
{
    static const QRegularExpression comment(QStringLiteral(R"(//[^\n]*|/\*.*?\*/)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return QString(code).replace(comment, QString());
}

// Where the file's text asks in another question, as "file:line: what".
QStringList violations(const QString &relative, const QString &code)
{
    const QString text = withoutComments(code);
    const QString owner =
        relative.endsWith(QLatin1String(".h")) ? relative.chopped(2) + QStringLiteral(".cpp") : relative;
    QStringList found;
    const auto report = [&](const QRegularExpression &pattern, const QString &what) {
        for (auto it = pattern.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            found << QStringLiteral("%1:%2: %3 (%4)")
                         .arg(relative)
                         .arg(text.left(match.capturedStart()).count(QLatin1Char('\n')) + 1)
                         .arg(what, match.captured());
        }
    };
    report(kNumberAsked, QStringLiteral("a figure asked outside the figure question"));
    if (!allowed().contains(owner))
        report(kInputDialog, QStringLiteral("a question outside the figure question"));
    return found;
}

QString sourceTree()
{
    return QStringLiteral(DALVEX_SOURCE_DIR);
}

}  // namespace

class tst_figurequestions : public QObject {
    Q_OBJECT

private slots:
    void noFigureIsAskedOutsideTheFigureQuestion()
    {
        const QStringList found = testsupport::foundInSources(sourceTree(), violations);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        for (auto it = allowed().cbegin(); it != allowed().cend(); ++it)
            QVERIFY2(QFile::exists(QDir(sourceTree()).filePath(it.key())), qPrintable(it.key()));
    }

    void theGuardCatchesAnotherQuestion_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("caught");
        const QString screen = QStringLiteral("src/pricing/ui/yeniekran.cpp");
        const QString password = QStringLiteral("src/checkout/ui/saledevices.cpp");
        QTest::newRow("a text asked") << screen << "QInputDialog::getText(this, t, p);" << true;
        QTest::newRow("a whole number asked") << screen << "QInputDialog::getInt(this, t, p);" << true;
        QTest::newRow("a number asked") << screen << "QInputDialog::getDouble(this, t, p);" << true;
        QTest::newRow("an input dialog made") << screen << "QInputDialog asked(this);" << true;
        QTest::newRow("the password's file asks a number") << password << "asked.setInputMode(QInputDialog::IntInput);"
                                                           << true;
        QTest::newRow("the figure question") << screen << "FigureQuestion question(this, t, p, kind, w);" << false;
        QTest::newRow("in a comment") << screen << "// QInputDialog::getText" << false;
        QTest::newRow("the password") << password << "QInputDialog asked(m_screen);" << false;
    }

    void theGuardCatchesAnotherQuestion()
    {
        QFETCH(QString, file);
        QFETCH(QString, code);
        QFETCH(bool, caught);
        QCOMPARE(!violations(file, code).isEmpty(), caught);
    }
};

QTEST_GUILESS_MAIN(tst_figurequestions)
#include "tst_figurequestions.moc"
