#pragma once

#include "core/grid/gridcolumn.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "reports/reportbasics.h"

#include <QWidget>

#include <functional>

class CandyButton;
class PeriodSelector;
class QFrame;
class QGroupBox;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace grid::ui {
class ListGrid;
}

// What the report screens share: their look, their keys, printing and
// writing files, the quick periods.
namespace reports::ui {

// The look of a report screen's keys: bold 10 pt fitted, at least 36 high.
inline const namedwidgets::KeyLook kKey{.points = 10, .fitted = true, .least = {0, 36}};
QLabel *label(const QString &text, QWidget *parent);
// A key (of `parent`) added at the end of `row`, doing `action` when pressed.
CandyButton *addKey(QBoxLayout *row, QWidget *parent, const QString &name, const QString &caption,
                    const std::function<void()> &action, int points = 10);

// A list of the screen `screen` without a filter row (its widths kept as
// "screen.name"), and a titled frame around a list.
grid::ui::ListGrid *plainList(const QString &screen, const QString &name, grid::Columns columns, QWidget *parent);
QGroupBox *titled(const QString &name, const QString &title, QWidget *content, QWidget *parent);
// A list of a framed report: in a titled frame, with its share of its row's
// width; `below` starts a row under the lists before it.
struct FramedList {
    QString name;
    QString title;
    QWidget *list;
    int stretch;
    bool below = false;
};
// Fills the window with one titled frame: a header row over the rows of
// lists side by side. The header row is given back empty, for the report's
// controls.
QHBoxLayout *layOutFramed(QWidget *window, const QString &title, const QList<FramedList> &lists);

// The text laid out for paper (A4, or the 80 mm receipt roll), shown with
// the printers to choose from: nothing prints unless its print button is
// pressed.
enum class Paper { A4, ReceiptRoll };
void printText(QWidget *parent, const QString &text, const QString &title, Paper paper = Paper::A4);

// Says that the file was written (with the message) or why it was not; true
// when it was. Opened afterwards, where asked, as a spreadsheet the user
// goes on with.
bool tellWritten(QWidget *parent, const spreadsheet::WriteResult &written, const QString &title,
                 const QString &message);
void openWritten(QWidget *parent, const spreadsheet::WriteResult &written);

// The picture that shows and hides the quick periods, and the frame of
// "BUGÜN", "DÜN", "HAFTALIK" and " AYLIK"; a choice sets the selector's
// dates, hides the frame and is signalled.
class QuickPeriods : public QWidget {
    Q_OBJECT
public:
    QuickPeriods(PeriodSelector *period, QWidget *parent);

    QFrame *const bellitarihlerarasi;
    QPushButton *const bellitarihler;

    void choose(QuickPeriod period);

signals:
    void chosen();

private:
    PeriodSelector *m_period;
};

// A report window: Escape closes it through the program's Escape filter
// (an open drop-down takes the key first), and it reads its figures afresh
// when it is first shown and whenever the user comes back to it from
// another screen (not from its own messages and dialogs).
class ReportWindow : public QWidget {
    Q_OBJECT
public:
    ReportWindow(const QString &name, const QString &title, QWidget *parent = nullptr);

    // Reads the report again for what the screen shows now.
    virtual void refresh() = 0;

    // Shows the window at its size (within the screen) in front.
    void showInFront();

protected:
    bool event(QEvent *event) override;

private:
    bool ownsActiveWindow() const;

    bool m_stale = true;
};

// Brings the one window of a report screen in front, once the user may open
// it (said over `from` when not).
template <typename Report>
Report *openPermitted(QWidget *from)
{
    if (!screens::permitted<Report>(from))
        return nullptr;
    Report &report = screens::get<Report>();
    report.showInFront();
    return &report;
}

}  // namespace reports::ui
