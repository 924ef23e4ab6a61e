/*
 * Gives a day-end screen its frame, and report screens their shared helpers for figure rows,
 * plain-text printing and messages. The frame's constructor makes the period selector and the mail
 * batch, both children of the screen. A derived screen reads its dates through currentPeriod() and
 * calls tellMailEnded() once its batch has ended. While the batch runs, closing is turned down and
 * workUnderWay() names the screen.
 */
#include "cash/dayend/ui/reportscreen.h"

#include "core/controls/periodselector.h"
#include "core/grid/ui/gridprintdialog.h"
#include "core/ui/look.h"
#include "core/ui/warning.h"
#include "core/ui/msgbox.h"
#include "cash/ui/cashui.h"
#include "platform/report/plaintext.h"

#include <QCloseEvent>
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
        value->setMaximumHeight(28);
        QLabel *label = cash::ui::label(caption, parent);
        // The name is the key in both hashes, so it must be unique among the rows: a repeated one
        // would still get its row on the grid, but the hashes would hold just the later box and
        // label.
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

DayEndScreen::DayEndScreen(const QString &name, const QString &title, QSize size, QWidget *parent)
    : QWidget(parent), period(new PeriodSelector(PeriodSelector::Times::Shown, this)), m_mail(new MailBatch(this))
{
    setObjectName(name);
    setWindowTitle(title);
    // The screen must be made with new, and a pointer kept to it dangles once a close was
    // accepted.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("cash"));
    resize(size);
    period->setCaptions(QStringLiteral("İLK TARİH"), QStringLiteral("SON TARİH"), QStringLiteral("İlk satış"),
                        QStringLiteral("Son satış"));
}

Period DayEndScreen::currentPeriod() const
{
    return periodOf(period);
}

void DayEndScreen::tellMailEnded(bool ok, const QString &failure)
{
    // Success wins over any failure text; a failure with no text of its own falls back to
    // kMailFailed.
    const QString message = ok ? kMailSent : failure.isEmpty() ? kMailFailed : failure;
    // Listeners get the same text as the box, and get it before the box is shown.
    emit mailFinished(message);
    if (ok)
        tellDone(this, message);
    else
        tellFailed(this, message);
}

QString DayEndScreen::workUnderWay() const
{
    return m_mail->isRunning() ? windowTitle() + QStringLiteral(": mail gönderiliyor.") : QString();
}

// A mail batch in flight finishes before the screen goes.
void DayEndScreen::closeEvent(QCloseEvent *event)
{
    if (m_mail->isRunning()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

}  // namespace cash::dayend::ui
