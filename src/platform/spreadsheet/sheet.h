#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// A sheet as both sheet readers give it (spreadsheet.h), and the row that
// sheets and written tables are made of. It stands apart so that the .xls
// reader (xlsreading.h) needs nothing of the layer built on it.
namespace spreadsheet {

using Row = QVariantList;

struct Sheet {
    QString name;
    QList<Row> rows;  // a row may end before the last column

    int rowCount() const { return static_cast<int>(rows.size()); }
    QVariant cell(int row, int column) const;
    QString text(int row, int column) const { return cellText(cell(row, column)); }

    // A cell as text: texts as they stand, numbers in the Turkish form
    // without grouping or trailing zeros ("8690123456789", "12,5").
    static QString cellText(const QVariant &cell);
};

}  // namespace spreadsheet
