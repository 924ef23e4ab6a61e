#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

// A small Excel 97 workbook made from scratch for the reader's tests: a
// compound file holding one "Workbook" stream with the BIFF8 records the
// reader needs (sheets, shared strings, numbers). Cells: QString becomes a
// shared string, double a NUMBER record, int an RK number, an empty
// QVariant no cell at all.
namespace xlsfixture {

struct Sheet {
    QString name;
    QList<QVariantList> rows;
};

QByteArray workbook(const QList<Sheet> &sheets);

}  // namespace xlsfixture
