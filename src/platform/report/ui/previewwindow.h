#pragma once

#include "platform/report/prepared.h"

#include <QString>
#include <QWidget>

namespace report::ui {

// A prepared report on screen, page under page, with "YAZDIR" (the print
// dialog, offering the receipt printer as reports go there) and "KAPAT".
// Closing it deletes it; a print that cannot happen says why.
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    PreviewWindow(const QString &objectName, const QString &title, PreparedReport pages);

    // Shows a new window of the pages in front.
    static PreviewWindow *showPages(const QString &objectName, const QString &title, PreparedReport pages);

    void print();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    PreparedReport m_pages;
};

}  // namespace report::ui
