#pragma once

#include "platform/money.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The receipt list by time range: posted receipts of `fisno` between a
// start and an end moment, newest receipt number first. The payment and
// receipt-number filters narrow the rows read (the list grid matches them).
namespace products::receiptlist {

// "HH:mm:ss" from the two-digit parts the time pickers set.
QString timeText(const QString &hour, const QString &minute, const QString &second);
// A picked hour or minute as its part: "5" -> "05", "00" -> "00".
QString twoDigits(const QString &picked);

// The moment of a day and a time text "HH:mm:ss"; the start of the day for
// a time that does not read.
QDateTime moment(const QDate &day, const QString &time);

// The statement and its bound values: every receipt stamped from start to
// end, both included, newest number first.
QString sql(const QDateTime &start, const QDateTime &end, QVariantList *values);

// The totals line of the rows listed, given their payment kinds and the sum
// of their totals (a return's below zero): a return is counted apart, never
// as a sale.
QString totalsLine(const QStringList &paymentKinds, Money sum);

}  // namespace products::receiptlist
