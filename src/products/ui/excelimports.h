#pragma once

#include "core/ui/userchange.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "products/excelimport.h"
#include "products/ui/importrunner.h"

#include <QWidget>

#include <memory>
#include <optional>

class CandyButton;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;

namespace grid::ui {
class ListGrid;
}

// What the three workbook imports share: "Excel seç" loads the first sheet
// of an .xls or .xlsx file into the grid, "KAYDET" imports it on a thread of
// its own with a progress bar, the buttons resting meanwhile.
class WorkbookImportScreen : public QWidget, public userchange::WorkUnderWay {
    Q_OBJECT
public:
    // "Excel seç": the file dialog, then the sheet; a cancelled dialog
    // changes nothing.
    void chooseFile();
    // Loads a workbook, read with a progress window that can cancel it; a
    // message tells why one cannot be read.
    void loadFile(const QString &path);
    // "KAYDET".
    void save();

    bool isImporting() const;
    // The import under way.
    QString workUnderWay() const override;
    grid::ui::ListGrid *grid() const { return fg; }

protected:
    // `kind`: the imports it runs, whose notices it tells as it opens.
    WorkbookImportScreen(const QString &name, const QString &kind, const QStringList &headings, QWidget *parent);

    virtual void sheetLoaded() {}
    // Starts the import of the loaded sheet through m_runner.
    virtual void startImport(const spreadsheet::Sheet &sheet) = 0;
    void closeEvent(QCloseEvent *event) override;

    QWidget *buttonRow(QWidget *extra = nullptr);
    void setBusy(bool busy);
    // Runs the import on its own thread with the buttons resting, then
    // hands its result (with the reason when the database could not be
    // opened) to `finished`.
    template <typename Import>
    void runImport(std::function<Import(QSqlDatabase, const ImportRunner::Progress &)> work,
                   std::function<void(Import &)> finished)
    {
        setBusy(true);
        auto result = std::make_shared<Import>();
        m_runner->start([work, result](QSqlDatabase database,
                                       const ImportRunner::Progress &report) { *result = work(database, report); },
                        [this, result, finished](const QString &openError) {
                            setBusy(false);
                            if (!openError.isEmpty())
                                result->result = core::Result::failed(openError, products::excelimport::kNotImported);
                            finished(*result);
                        });
    }
    const std::optional<spreadsheet::Sheet> &sheet() const { return m_sheet; }
    void message(const QString &text);

    grid::ui::ListGrid *fg;
    QProgressBar *progress;
    ImportRunner *m_runner;
    CandyButton *btnLoad;
    CandyButton *kaydet;
    CandyButton *kapat;

private:
    void showSheet(const QString &path, const spreadsheet::Sheet &loaded);

    QStringList m_headings;
    std::optional<spreadsheet::Sheet> m_sheet;
};

// "EXCELDEN ÜRÜNLERİ AL": the shop's own seven-column product sheet.
class excellverial2 : public WorkbookImportScreen {
    Q_OBJECT
public:
    explicit excellverial2(QWidget *parent = nullptr);
    static excellverial2 &open();

protected:
    void sheetLoaded() override;
    void startImport(const spreadsheet::Sheet &sheet) override;

private:
    QLabel *satirsayisi;
    QLabel *kaydedilen;
    QLabel *stokdegisen;
    QLabel *barkodsuz;
};

// "MAĞAZA EXCELDEN ÜRÜNLERİ AL": another program's store price list.
class excellverial : public WorkbookImportScreen {
    Q_OBJECT
public:
    explicit excellverial(QWidget *parent = nullptr);
    static excellverial &open();

    QComboBox *excelturu;

protected:
    void sheetLoaded() override;
    void startImport(const spreadsheet::Sheet &sheet) override;
};

// "SAYIM EXCELDEN AL": counted quantities written over the stock; codes
// the product master lacks are listed, a click opens the product editor.
class excelsayimdanal : public WorkbookImportScreen {
    Q_OBJECT
public:
    explicit excelsayimdanal(QWidget *parent = nullptr);
    static excelsayimdanal &open();

    QListWidget *List1;

protected:
    void sheetLoaded() override;
    void startImport(const spreadsheet::Sheet &sheet) override;

private:
    QLabel *satirsayisi;
    QLabel *satirsayisi2;
    QLabel *kaydedilen;
    QLabel *stokdegisen;
};
