#pragma once

#include "platform/report/ui/rtfreportwindow.h"

// The customer debt list: the rich-text template "musteri.rtf" filled with
// each customer's number, name, telephone and debt and the total, shown
// and printed through the print dialog. It is built when it opens; to see
// newer figures it is closed and opened again.
class frmprint : public report::ui::RtfReportWindow {
    Q_OBJECT
public:
    explicit frmprint(QWidget *parent = nullptr);

    // Shows it in front, built for every customer or only for those in
    // debt when it was not open yet.
    static frmprint &open(bool allCustomers);

    void build(bool allCustomers);

private:
    bool m_allCustomers = false;
};
