#pragma once

#include "platform/report/prepared.h"
#include "platform/report/printer.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace report::ui {
class ReportPreview;
}

namespace grid::ui {

// The printed list before it goes to paper: the pages, the printer to use
// and the print button. The printer offered first is the queue of the kind
// of print (the receipt printer, where reports and statements go), else the
// system's default. When there is no printer to choose the dialog says why,
// and so does its print button.
class GridPrintDialog : public QDialog {
    Q_OBJECT
public:
    GridPrintDialog(report::PreparedReport list, const QString &title, QWidget *parent = nullptr,
                    const QString &queue = report::kReceiptQueue);

    QComboBox *printers() const { return m_printers; }
    report::ui::ReportPreview *preview() const { return m_preview; }
    QPushButton *printKey() const { return m_print; }

private:
    void printList();

    report::PreparedReport m_list;
    QString m_title;
    report::ui::ReportPreview *m_preview;
    QComboBox *m_printers;
    QPushButton *m_print;
    QString m_nothingToChoose;
    QString m_noneOffered;  // why no printer is chosen at the start
};

}  // namespace grid::ui
