#pragma once

#include <QList>
#include <QString>

// Column widths the user gave a list grid, kept in the settings file under
// the grid's name (section "SÜTUN GENİŞLİKLERİ", "40,120,300"), so every grid
// opens as it was left.
namespace grid {

// The stored widths in pixels; empty when none are stored or they do not
// fit the grid's columns.
QList<int> storedWidths(const QString &gridName, int columnCount);
void storeWidths(const QString &gridName, const QList<int> &widths);

}  // namespace grid
