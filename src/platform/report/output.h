#pragma once

#include "platform/report/prepared.h"
#include "platform/shopfiles.h"

#include <QImage>
#include <QString>

class QPagedPaintDevice;
class QPainter;

// Everything that draws or writes a prepared report, short of a printer.
namespace report {

// Draws a page on a painter whose device has the page's size.
void paintPage(QPainter &painter, const Page &page);

// Draws every page on a paged device (a PDF writer, a printer), each page
// at its own size without margins. False when the device cannot be painted.
bool paintPages(QPagedPaintDevice &device, const PreparedReport &report);

// A page as a picture at a resolution (dots per inch), white background.
QImage renderPage(const Page &page, int dotsPerInch);

// The pages as one HTML document, elements placed in millimetres.
QString toHtml(const PreparedReport &report, const QString &title);

// The texts of each page, line by line from top to bottom, those on one line
// from left to right; pages separated by a form feed line.
QString toText(const PreparedReport &report);

// Write the report as a PDF, or an HTML document, to a path the gate passed
// for writing: written new beside the target and then put in its place.
// False with *error when not written.
bool writePdf(const PreparedReport &report, const platform::shopfiles::CheckedPath &path, const QString &title,
              QString *error);
bool writeHtml(const QString &html, const platform::shopfiles::CheckedPath &path, QString *error);

}  // namespace report
