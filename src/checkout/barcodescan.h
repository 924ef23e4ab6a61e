#pragma once

#include "platform/money.h"

#include <QString>

#include <optional>

// What Enter in the barcode box makes of the box's text: a product code,
// a code printed by a scale with the weight or piece count inside, a
// held-sale ticket or a name to search for.
namespace checkout {

enum class ScanKind {
    Nothing,     // nothing to enter
    NameSearch,  // two or more characters that are not a number
    HeldTicket,  // a held-sale ticket; code is the ticket number
    Product,     // a code to enter at once
    Queued,      // a scale or count code that waits in the queue
    Unreadable,  // a scale or count code whose digits do not parse
};

struct ScanRules {
    bool heldSaleTickets = false;    // gezici and bekletmeokuma both "Evet"
    bool queueWeighedCodes = false;  // karekodmodulu "Evet"
};

struct Scan {
    ScanKind kind = ScanKind::Nothing;
    QString code;                    // product code, search text or ticket number
    std::optional<Quantity> quantity;  // kilograms or pieces from the code; else the quantity box decides
    QString message;                 // why an Unreadable code was refused
};

// Weighed goods: prefix 21, 27, 28 or 29, product code in characters 4-7,
// grams in 8-12. Count codes: prefix 24, product code in 4-7, pieces in
// 10-12; they always wait in the queue, and with the weight queue on
// (karekodmodulu) the queue reads them as weighed codes, grams in 8-12. A 13-digit code that begins with
// "0000" is a shorter code padded with zeros and ended by a check digit.
Scan parseScan(const QString &text, const ScanRules &rules);

}  // namespace checkout
