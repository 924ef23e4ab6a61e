#pragma once

#include "core/grid/gridoutput.h"
#include "platform/report/printer.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;

namespace readstate {
class ReadState;
}

namespace grid::ui {

class ColumnFitter;
class FittedHeader;
class SectionStrip;

// The program's list grid: a filter box over every column, the rows, a
// footer under every column. The rows live in a GridModel, a GridProxy
// filters and sorts them; this widget only shows them.
//
//   const grid::Columns columns{
//       grid::Column("barkod", "Barkod", grid::ValueKind::Text, 120).totalled(grid::Footer::Count),
//       grid::Column("urun", "Ürün adı", grid::ValueKind::Text, 260),
//       grid::Column("a", "Birim", grid::ValueKind::Text, 80).matching(grid::Match::Equals),
//       grid::Column("satis", "Satış fiyatı", grid::ValueKind::Money, 90)
//           .formatted("#,##0.00").totalled(grid::Footer::Sum),
//   };
//   auto *list = new grid::ui::ListGrid("urunlistesiyeni.TDBGrid1", columns, this);
//   list->setTitle("ÜRÜN LİSTESİ");
//   list->model()->loadInBackground(database, "SELECT barkod, urun, satis FROM urunler ORDER BY barkod");
//   connect(list, &grid::ui::ListGrid::activated, this, [list](int row) {
//       const QString code = list->model()->text(row, 0);   // rows are model rows
//   });
//   list->showPrintPreview();
//   const auto written = list->exportTo(platform::desktopFolder() + "/ Stok LİSTESİ.xls");
//   if (!written.ok) … written.error …
//
// A header click sorts (again: the other way round); Enter or a double click
// on a row emits activated(); Enter in a filter box moves to the rows. The
// column widths the user drags are kept in the settings file under the
// grid's name; while shown, the columns share the view by one rule
// (grid::fittedWidths): every caption, footer and figure whole and in view,
// a long name ending with "…"; what the rows hold never widens the window.
// A list still wider than its view shows no column in part at the view's
// right edge. While the model has a cell writer, a double click, Enter or
// typing on a cell of an editable column edits it instead
// (GridModel::setCellWriter).
class ListGrid : public QWidget {
    Q_OBJECT
public:
    // `name` tells the grid apart from every other grid of the program.
    ListGrid(const QString &name, Columns columns, QWidget *parent = nullptr);
    ~ListGrid() override;

    GridModel *model() const { return m_model; }
    GridProxy *rows() const { return m_rows; }
    QTableView *view() const { return m_view; }
    QLineEdit *filterBox(int column) const;
    QLabel *footerLabel(int column) const;
    // Over the rows while they are read in the background, and with the
    // reason when reading them failed.
    QLabel *notice() const;
    // What the rows' reading comes to: the notice over them, the footers
    // and the keys that work on every row follow it. A screen adds the
    // figures it makes of the rows (a summary line) and their fill.
    readstate::ReadState *reads() const { return m_reads; }
    // What "TEKRAR OKU" does where the rows are the screen's own (setRows,
    // setUnread); by default the last load is run again.
    void setReadAgain(std::function<void()> readAgain);
    // Figures the screen makes of the rows shown (a summary line, a count):
    // `write` writes them whenever the rows or their filters change, once
    // every row is read; until then and after a failed read they show "…".
    void addSummary(const QList<QWidget *> &figures, std::function<void()> write);

    // The heading of the printed list and the sheet name of exports.
    void setTitle(const QString &title) { m_title = title; }
    QString title() const { return m_title; }

    // The control works on the whole list (totals, print, export): it is
    // enabled only while every row is in, not while a long list is read nor
    // after its read failed.
    void enableWithEveryRow(QWidget *control);

    // Writes the column's filter box, which filters at once.
    void setFilterText(int column, const QString &text);
    // Scrolls the column, and its filter box, into view: a filter set by a
    // key of the screen, shown nowhere else, is seen where it works.
    void bringIntoView(int column);
    // A text chosen from a list of the screen's own: shown in the column's
    // filter box, it lets through only the cells that hold it whole.
    // Typing into the box afterwards filters as typing does.
    void setChosenFilter(int column, const QString &text);
    // Turns the column's filter box into a choice box offering `choices`
    // (called again: offering them in place of the earlier ones, the text
    // kept); choosing one filters by it. The box can still be typed in.
    QComboBox *setFilterChoices(int column, const QStringList &choices);
    // Empties every filter box.
    void clearFilters();
    void setFooterVisible(bool visible);
    // A screen with filter boxes of its own writes them with setFilterText.
    void setFilterRowVisible(bool visible);
    void setColumnHidden(int column, bool hidden);
    // Every column but `column` stays in sight: the list asks its layout for
    // the widths they were given, and `column` takes what is left (a long
    // text in it ends with "…"). For the list that shows a screen's results.
    void setFillColumn(int column);
    // A fixed column of at least `width` before the first, where the screen
    // keeps a key of the current row (the "X" that removes it) clear of the
    // cells, and where each row's number shows whole however many rows
    // there are; the keys' parent, in the rows' coordinates.
    QWidget *showRowKeyColumn(int width);

    // The model row of the current row; -1 when there is none.
    int currentRow() const;
    void setCurrentRow(int modelRow);

    // The visible columns in their screen order and widths.
    ShownColumns shownColumns() const;
    // The printed list of the rows shown; nothing, with a reason, when it
    // cannot be made.
    std::optional<report::PreparedReport> printedList(QString *error) const;
    // A preview with the printer choice and a print button; a message when
    // the list cannot be printed.
    void showPrintPreview();
    // The rows shown, written to a file (see spreadsheet::writeTable).
    spreadsheet::WriteResult exportTo(const QString &path, const platform::shopfiles::Place &place =
                                                               platform::shopfiles::Place::userChosen()) const;
    // The same, as the list's own file `name` of the program folder: made
    // there, and written over only where the program wrote it before.
    spreadsheet::WriteResult exportToProgramFolder(const QString &name) const;

signals:
    void activated(int modelRow);
    void currentRowChanged(int modelRow);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpView();
    void setUpReads();
    void offerReadAgain();
    void followViewAndRows();
    void buildFilterBoxes();
    void buildFooterLabels();
    void restoreWidths();
    void onSectionResized(int column, int oldSize, int newSize);
    void onHeaderClicked(int column);
    void refreshFooters();
    void padToEdge();
    int footerWidth(int column) const;
    // What the column's widest figure needs over every row it holds, not
    // only those in sight: a whole date, its largest and smallest number.
    int widestFigureWidth(int column) const;
    // A column whose text is shown whole and takes the figures' type.
    bool isFigure(int column) const;
    QFont footerFont(int column, qreal scale) const;
    void followFigureScale();
    void fitColumns();
    void askForColumnsWidth();
    void storePendingWidths();
    void fitRowKeys();

    QString m_name;
    QString m_title;
    GridModel *m_model;
    GridProxy *m_rows;
    QTableView *m_view;
    ColumnFitter *m_fitter;
    FittedHeader *m_header;
    SectionStrip *m_filterStrip;
    SectionStrip *m_footerStrip;
    QList<QLineEdit *> m_filterBoxes;
    QList<QLabel *> m_footerLabels;
    readstate::ReadState *m_reads;
    std::function<void()> m_readAgain;
    QList<int> m_widths;
    QTimer *m_widthsTimer;
    bool m_restoringWidths = false;
    bool m_fitting = false;
    int m_keptRow = -1;
    int m_fillColumn = -1;
    int m_rowKeyWidth = 0;  // the row key column's least width; 0: not shown
    // The column widened to push the one the view's edge would cut past
    // it, and by how much.
    int m_edgeColumn = -1;
    int m_edgePadding = 0;
};

}  // namespace grid::ui
