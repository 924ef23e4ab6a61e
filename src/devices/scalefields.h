#pragma once

#include "platform/shopfiles.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>

// The fields that the label scales' and registers' product files are made
// of. Prices are held in thousandths of a lira, so that the kuruş of a price
// keeps a fraction where the stored price has one (7,345 TL is 734,5 kuruş).
namespace devices::scalefields {

// The kuruş of a price as the regional settings show a plain number: no
// grouping, a decimal comma only for a fraction ("450", "734,5").
QString kurusText(qint64 priceMilli);
// The kuruş rounded to a whole number, halves upward, in plain digits.
QString roundedKurus(qint64 priceMilli);
// The whole kuruş before the decimal mark, not rounded ("734" for 734,5).
QString wholeKurus(qint64 priceMilli);

// Text from data as a fixed-width or separated field may hold it: control
// characters (tab, line ends) and every character of `separators` become
// blanks, and a character that the Turkish code page cannot write becomes
// "?", one character for one, so widths stay as counted.
QString cleaned(const QString &text, QStringView separators = {});

// Left-aligned, padded with blanks to `width` characters and cut after it.
QString fitted(const QString &text, int width);
// The first `count` characters.
QString firstOf(const QString &text, int count);

// A barcode read as a number, so that leading zeros drop: its leading
// digits after blanks ("0012" is "12", "12AB" is "12"); "0" when it starts
// with no digit.
QString codeNumber(const QString &barkod);
// The number with zeros in front up to `atLeast` digits, cut after `cutAfter`.
QString zeroPadded(const QString &digits, int atLeast, int cutAfter);

// The scale's code field: the barcode's number in 4 characters.
QString codeField(const QString &barkod);
// The product name in `width` characters.
QString nameField(const QString &urun, int width);

// A plain number without grouping or trailing zeros, Turkish decimal comma.
QString plainNumber(double value);

// Text as the devices' files are written: the Turkish code page, one byte a
// character.
QByteArray fileBytes(const QString &text);

// Writes a device's file whole, as fileBytes, for its owner alone, to a path
// the gate passed, making its folder first (for the owner alone). The file
// is written new beside the target and then put in its place. False, with
// the reason in Turkish (a folder that is a file, one that may not be
// written), when it was not written.
bool writeFileText(const platform::shopfiles::CheckedPath &target, const QString &text, QString *reason);

}  // namespace devices::scalefields
