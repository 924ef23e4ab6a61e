#pragma once

#include "platform/shopfiles.h"
#include "platform/spreadsheet/sheet.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <chrono>
#include <memory>
#include <optional>

class QProcess;

// The program's spreadsheet files, one layer for every screen.
//
// Writing: writeTable("…/Stok LİSTESİ.xls", table) writes an .xlsx workbook
// (a name ending in ".xls" becomes "….xlsx"); ".html", ".htm" and ".doc"
// write an HTML table (Word opens such a .doc as a document). The file
// appears whole or not at all.
//
// Reading: readSheet(toRead(path), 0, &error) gives the first sheet of an Excel 97
// .xls or an .xlsx file, told apart by their content. A child process reads
// it (xlsreading.h); a sheet that would take this process more than a few
// hundred MB is refused, naming the file, and so is one the child has not
// read within its time. A screen reads through SheetReading, which goes on
// while the event loop runs, tells its progress and can be cancelled.
//
// Cells are QVariants. Written: a QString is always a text cell, so a
// barcode keeps its leading zeros; int, double, Money and Quantity are
// number cells, QDate and QDateTime date cells, an empty QVariant an empty
// cell. Read: QString for text, double for numbers, an empty QVariant for an
// empty cell.
namespace spreadsheet {

// What an export writes: a bold heading row, the rows, a bold footer row.
struct Table {
    QString title;  // sheet name and HTML title
    QStringList header;
    QList<Row> rows;
    Row footer;  // left out when empty
    // Widths of the first columns in the spreadsheet's character units
    // (.xlsx only); a column beyond the list keeps the default width.
    QList<double> columnWidths;
};

struct WriteResult {
    bool ok = false;
    QString path;   // the file written (".xls" names become ".xlsx")
    QString error;  // Turkish, when not ok
};

// Writes the table in the form the file name's ending asks for, through the
// gate: a file the road may not write (see platform::shopfiles::Place: a path
// the user gave writes nothing into the program folder) is refused with its
// reason, and an existing one is replaced only once the new one is
// complete. The folder must exist.
WriteResult writeTable(const QString &path, const Table &table,
                       const platform::shopfiles::Place &place = platform::shopfiles::Place::userChosen());

// Where writeTable puts a file of that name.
QString writtenPath(const QString &path);

// The table as one HTML document, cell texts escaped.
QString htmlDocument(const Table &table);

// The reader program, beside the program.
inline const QString kReaderName = QStringLiteral("dalvex-xls");
// The reader the program starts: the one beside it, or the one
// DALVEX_XLS_READER names (the tests' own); empty when there is none.
QString readerProgram();

// How long the child may read one workbook: many times what the largest
// sheet it gives takes, and what the most it may unpack of a crafted one
// takes.
inline constexpr std::chrono::milliseconds kLongestRead{60000};

// Sheet `index` (0 is the first) of an .xls or .xlsx file the gate passed
// to be read. Nothing, with a Turkish reason in *error, when the gate
// refused it, the file cannot be read, has no such sheet or was not read
// within `limit`.
std::optional<Sheet> readSheet(const platform::shopfiles::Checked &file, int index, QString *error,
                               std::chrono::milliseconds limit = kLongestRead);

// readSheet while the event loop runs: the child reads, progressed() follows
// it, and finished() gives the sheet or the reason, once. A read cancelled,
// or overtaken by the next start(), gives nothing more; its child is ended.
class SheetReading : public QObject {
    Q_OBJECT
public:
    explicit SheetReading(QObject *parent = nullptr);
    ~SheetReading() override;

    void start(const platform::shopfiles::Checked &file, int index, std::chrono::milliseconds limit = kLongestRead);
    void cancel();
    bool isReading() const { return m_child != nullptr; }
    // Blocks until the read under way has ended (readSheet).
    void waitForFinished();

signals:
    // The share of the file read, in percent; a reader that cannot tell
    // (an .xls file opening) tells nothing.
    void progressed(int percent);
    void finished(const std::optional<spreadsheet::Sheet> &sheet, const QString &error);

private:
    void takeAnswer();
    void takeProgress();
    void childEnded();
    void timeUp();
    void finish(const std::optional<Sheet> &sheet, const QString &error);
    void stopChild();

    std::unique_ptr<QProcess> m_child;
    QString m_path;
    QByteArray m_answer;
    QByteArray m_said;  // the child's standard error, up to its last line end
    QDeadlineTimer m_deadline;
    QTimer m_timer;
};

}  // namespace spreadsheet
