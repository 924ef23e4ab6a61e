#include "cash/dayend/ui/reportscreen.h"

#include "core/controls/periodselector.h"
#include "core/grid/ui/gridprintdialog.h"
#include "core/ui/warning.h"
#include "core/ui/msgbox.h"
#include "cash/ui/cashui.h"
#include "platform/report/plaintext.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace cash::dayend::ui {

Period periodOf(const PeriodSelector *selector)
{
    return {selector->firstDate(), selector->lastDate(), selector->startTime(), selector->endTime()};
}

FigureRows addFigureRows(QGridLayout *grid, const QList<QPair<QString, QString>> &rows, QWidget *parent)
{
    FigureRows added;
    for (int row = 0; row < rows.size(); ++row) {
        const auto &[name, caption] = rows[row];
        QLineEdit *value = cash::ui::figureBox(name, parent);
        value->setText(QStringLiteral("0"));
        value->setMaximumHeight(28);
        QLabel *label = cash::ui::label(caption, parent);
        added.boxes.insert(name, value);
        added.captions.insert(name, label);
        grid->addWidget(label, row, 0);
        grid->addWidget(value, row, 1);
    }
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(1, 1);
    return added;
}

void printPlainText(QWidget *parent, const QString &text, const QString &title)
{
    grid::ui::GridPrintDialog dialog(report::plainTextReport(text), title, parent);
    dialog.exec();
}

void tellDone(QWidget *parent, const QString &text)
{
    msgbox::show(parent, QMessageBox::Information, QStringLiteral("Tamamlandı"), text);
}

void tellFailed(QWidget *parent, const QString &text)
{
    msgbox::show(parent, QMessageBox::Warning, modulegeneral::ProgramTitle(), text);
}

}  // namespace cash::dayend::ui
