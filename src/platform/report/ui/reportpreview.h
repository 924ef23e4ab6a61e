#pragma once

#include "platform/report/prepared.h"

#include <QScrollArea>

class QVBoxLayout;

namespace report::ui {

// The pages of a prepared report, one under the other, at screen size.
class ReportPreview : public QScrollArea {
    Q_OBJECT
public:
    explicit ReportPreview(QWidget *parent = nullptr);

    void showReport(const PreparedReport &report);
    int pageCount() const;

private:
    QVBoxLayout *m_pages = nullptr;
};

}  // namespace report::ui
