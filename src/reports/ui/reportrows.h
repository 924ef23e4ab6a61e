#pragma once

#include <QString>

#include <functional>

class CandyButton;
class PeriodSelector;
class QBoxLayout;
class QLabel;
class QWidget;

// The rows of the report screens: the period they read and their keys.
namespace reports::ui {

// A period of whole days, "Başlangıç Tarihi" to "Bitiş Tarihi".
PeriodSelector *dayPeriod(QWidget *parent);

// The window of a sales report filled with its frame "SATIŞ RAPORLARI":
// the period rows over the lists, the summary (two lines high, whatever it
// says) and the key row.
void layOutSalesReport(QWidget *window, QWidget *periodRows, QWidget *lists, QLabel *summary, QWidget *keyRow);

// Report keys added in turn at the end of a row, each doing its action when
// pressed.
class KeyRow {
public:
    // At the end of a row of `parent`, keys in type of `points`, at least
    // `minimumWidth` wide.
    KeyRow(QBoxLayout *row, QWidget *parent, int points = 10, int minimumWidth = 0);
    // A row of its own: a widget of `parent` without margins.
    explicit KeyRow(QWidget *parent, int points = 10);

    CandyButton *add(const QString &name, const QString &caption, const std::function<void()> &action) const;

    QWidget *widget() const { return m_parent; }
    QBoxLayout *layout() const { return m_row; }

private:
    QBoxLayout *m_row;
    QWidget *m_parent;
    int m_points;
    int m_minimumWidth = 0;
};

}  // namespace reports::ui
