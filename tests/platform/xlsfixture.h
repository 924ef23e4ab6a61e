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

// A fault written into the workbook on purpose.
enum class Fault {
    None,
    // The first shared string claims 65535 characters, far more than its
    // record holds: a reader that trusts it reads past its buffer.
    BadStringLength,
};

QByteArray workbook(const QList<Sheet> &sheets, Fault fault = Fault::None);

}  // namespace xlsfixture
