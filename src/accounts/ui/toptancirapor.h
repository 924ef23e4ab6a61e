#pragma once

#include "platform/report/ui/rtfreportwindow.h"

// The supplier report: the rich-text template "toptanci.rtf" filled with
// the suppliers and their balances, shown as its pages and printed through
// the print dialog. Closing deletes it.
class toptancirapor : public report::ui::RtfReportWindow {
    Q_OBJECT
public:
    explicit toptancirapor(QWidget *parent = nullptr);

    // Shows it modally in front, built for every supplier or only for
    // those that are owed something.
    static toptancirapor &openFor(bool onlyOwed);

    void build(bool onlyOwed);

private:
    bool m_onlyOwed = false;
};
