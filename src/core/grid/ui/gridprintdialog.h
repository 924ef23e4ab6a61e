#pragma once

#include "platform/report/prepared.h"

#include <QDialog>

class QComboBox;
class QPushButton;

namespace report::ui {
class ReportPreview;
}

namespace grid::ui {

// The printed list before it goes to paper: the pages, the printer to use
// and the print button. The printer offered first is the one named for the
// paper (the receipt printer for a receipt or statement), else the system's
// default.
class GridPrintDialog : public QDialog {
    Q_OBJECT
public:
    GridPrintDialog(report::PreparedReport list, const QString &title, QWidget *parent = nullptr,
                    const QString &preferredPrinter = {});

    QComboBox *printers() const { return m_printers; }
    report::ui::ReportPreview *preview() const { return m_preview; }

private:
    void printList();

    report::PreparedReport m_list;
    QString m_title;
    report::ui::ReportPreview *m_preview;
    QComboBox *m_printers;
    QPushButton *m_print;
};

}  // namespace grid::ui
