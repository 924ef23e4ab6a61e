#pragma once

#include "platform/report/prepared.h"

#include <QString>
#include <QWidget>

class QLabel;

namespace report::ui {
class ReportPreview;
}

// The supplier report: the rich-text template "toptanci.rtf" filled with
// the suppliers and their balances, shown as its pages and printed through
// the print dialog. Closing deletes it.
class toptancirapor : public QWidget {
    Q_OBJECT
public:
    explicit toptancirapor(QWidget *parent = nullptr);

    // Shows it modally in front, built for every supplier or only for
    // those that are owed something.
    static toptancirapor &openFor(bool onlyOwed);

    void build(bool onlyOwed);
    // "&YAZDIR": the print dialog, then each copy on the chosen printer.
    void print();

    // The filled document's text, without its formatting.
    QString documentText() const { return m_text; }
    const report::PreparedReport &pages() const { return m_pages; }

    report::ui::ReportPreview *const rpt1;

private:
    QLabel *m_problem;
    report::PreparedReport m_pages;
    QString m_text;
};
