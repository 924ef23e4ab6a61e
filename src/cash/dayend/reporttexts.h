#pragma once

#include "cash/dayend/dayend.h"

#include <QStringList>

// The day-end report as text: the printout, the mail's body and subject,
// and the short SMS form.
namespace cash::dayend {

// The printed report; the products sold only when asked for.
QString printedText(const Report &report, const Period &period, bool withProducts);
// The mail's body; `cardNames` are the five meal cards' names.
QString mailBody(const Report &report, const Period &period, const QStringList &cardNames);
QString mailSubject(const Period &period);
QString smsText(const Report &report, const Period &period);

// "##0.00 ": digits with a decimal comma and a blank after them.
QString plainAmount(Money amount);
// "#,##0.00 ".
QString groupedAmount(Money amount);
// A plain Turkish number without fixed decimals: "12,5", "10".
QString bareAmount(Money amount);
// Date and time of a receipt as the boxes show it; empty when invalid.
QString momentText(const QDateTime &moment);

// Joins lines under a leading line break, each line ending with one.
QString linesText(const QStringList &lines);

}  // namespace cash::dayend
