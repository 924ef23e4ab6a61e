#include "accounts/ui/supplierstyle.h"

#include "core/ui/screenfit.h"

namespace supplierstyle {

// Plain buttons only (".QPushButton"): a touch key fits its own caption's
// type to its size, which a type size here would override.
QString sheet(const QString &screen)
{
    return screenfit::scaledStyleSheet(screen + QStringLiteral(R"( { background: #e7edf5; }
QGroupBox { font-weight: bold; font-size: 12pt; color: #1d3557; border: 2px solid #1d3557; border-radius: 6px;
            margin-top: 14px; padding: 8px; }
QGroupBox::title { subcontrol-origin: margin; left: 12px; padding: 0 6px; }
QLabel { font-size: 11pt; color: #1d3557; }
QLineEdit, QComboBox, QDateEdit { font-size: 12pt; padding: 2px; }
.QPushButton { font-size: 11pt; font-weight: bold; padding: 6px 12px; }
QTreeWidget, QTableView { font-size: 11pt; }
QHeaderView::section { background: #1d3557; color: white; font-weight: bold; padding: 3px; border: none; }
)"));
}

}  // namespace supplierstyle
