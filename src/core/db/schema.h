#pragma once

#include "core/db/database.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Creates the shipped databases from the schema files compiled into the
// program (db/ in the source tree).
namespace db::schema {

enum class Target {
    Main,           // every business table, views and shipped rows
    PrintDatabase,  // ZELTO.ocx: the print scratch tables
    Catalogue,      // barcode.data: the ready-products catalogue
    Notes,          // ZELTO.mdb: the note screen's one note
    BulkChanges,    // the staging tables of long changes, added to a main database made before them
    ProductRoom,    // on the server: the room price changes need in the products' pages, for a
                    // main database made before it
    Stamps,         // the products' write stamps, for a main database made before them (its
                    // columns added first: core/db/writestamp.h)
    TerminalOutbox, // Paycell.mdb: sales for the payment terminal
    EArchiveOutbox, // fatura.mdb: sales for the e-archive program
};

// The statements for one engine, placeholders replaced, in order.
QStringList statements(Engine engine, Target target);

// Runs them in one transaction; false and *error on the first failure.
bool create(QSqlDatabase &database, Target target, QString *error = nullptr);

}  // namespace db::schema
