#pragma once

#include "platform/report/prepared.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace report::ui {

class ReportPreview;

// A list report filled into a rich-text template (the supplier report, the
// customer debt list): the filled document shown as its pages, printed
// through the print dialog as many times as its copies say. When the
// template or the rows cannot be read, the reason stands above an empty
// preview. Escape closes it.
class RtfReportWindow : public QWidget {
    Q_OBJECT
public:
    // What fills the template's text; nothing, with the reason, when the
    // rows cannot be read.
    using Filler = std::function<std::optional<QString>(const QString &templateText, QString *problem)>;

    RtfReportWindow(const QString &title, const QString &closeName, const QString &closeCaption,
                    QWidget *parent = nullptr);

    // Reads the template (program folder's templates first, then the
    // shipped one), fills it and lays it out.
    void build(const QString &templateName, const Filler &fill);
    // The screen says itself why the rows could not be read (rowsFilled):
    // the window says only what is wrong with the template.
    void setRowsFollowed() { m_rowsFollowed = true; }

signals:
    // The filler gave the template's text, or did not (`problem`: its reason).
    void rowsFilled(bool ok, const QString &problem);

public:
    // "&YAZDIR": the print dialog, then each copy on the chosen printer.
    void print();

    // The filled document's text, without its formatting.
    QString documentText() const { return m_text; }
    const PreparedReport &pages() const { return m_pages; }
    QString problem() const;

    ReportPreview *const rpt1;
    QPushButton *const cmdprint;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_title;
    QLabel *m_problem;
    PreparedReport m_pages;
    QString m_text;
    bool m_rowsFollowed = false;
};

}  // namespace report::ui
