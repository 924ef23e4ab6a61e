#pragma once

#include "platform/money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// A sale handed to a cash register, the payment terminal or the e-archive
// program, and the register text file (.ftr) of the two file-driven
// registers.
namespace devices::cashregister {

// The register models of the settings, by their position in the list.
enum class Model {
    Teknokasa = 0,       // "TEKNOKASA TK 12"
    Olivetti = 1,        // "OLİVETTİ PT"
    HuginMikroPlus = 2,  // "HUGİN MİKRO PLUS"
    Sharp495 = 3,        // "SHARP 495"
    ProfiloVerifone = 4, // "PROFİLO VERFONE VX 680-E1"
    Perkon = 5,          // "PERKON": register text file
    EArchive = 6,        // "E-Arsiv": e-archive outbox
    HuginT300 = 7,       // "HUGİNT300": register text file by department
    PaymentTerminal = 8, // "PAYCELL": payment-terminal outbox
};

// The payment tabs of the sales screen, by position.
enum class Tab { Cash = 0, Card = 1, Account = 2, Return = 3, Discounted = 4 };

// One line of the sale, as the grid shows it.
struct Line {
    QString barcode;     // column 1
    QString name;        // column 2
    Quantity quantity;   // column 3
    Money unitPrice;     // column 4, VAT included
    QString productNo;   // column 7
    QString vatRate;     // column 8, as the grid shows it ("18", "0,5")
};

struct Sale {
    QList<Line> lines;      // in grid order
    Tab tab = Tab::Cash;
    Money total;            // the grand total
    int todaysReceiptCount = 0;
};

// The file of a sale: day, month, year, hour, minute, second, the payment
// marker and today's receipt count, ".ftr".
QString fileName(Model model, Tab tab, const QDateTime &now, int todaysReceiptCount);

// The whole file: one line "name#price#quantity#last" per line with a
// price, a trailer for some tabs, every "," made "." and the text ended by
// CR LF. `vatRates` are settings KDV1 .. KDV8, which give HUGİNT300 its
// departments.
QString fileText(Model model, const Sale &sale, const QStringList &vatRates);

}  // namespace devices::cashregister
