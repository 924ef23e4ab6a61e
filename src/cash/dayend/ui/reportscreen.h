#pragma once

#include "cash/dayend/dayend.h"
#include "cash/dayend/reportmail.h"
#include "core/ui/userchange.h"

#include <QString>

#include <QHash>
#include <QList>
#include <QPair>
#include <QWidget>

class PeriodSelector;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

// What the three cash report screens share.
namespace cash::dayend::ui {

// The period the selector shows.
Period periodOf(const PeriodSelector *selector);

// A caption and a read-only figure box, empty until read, on each row of
// the grid, from its first row on; boxes and captions by the box's name.
struct FigureRows {
    QHash<QString, QLineEdit *> boxes;
    QHash<QString, QLabel *> captions;
};
FigureRows addFigureRows(QGridLayout *grid, const QList<QPair<QString, QString>> &rows, QWidget *parent);

// The report text printed as it stands, after a printer was chosen in the
// print dialog.
void printPlainText(QWidget *parent, const QString &text, const QString &title);

// A message over the screen: information with the title "Tamamlandı", or a
// warning with the program's title.
void tellDone(QWidget *parent, const QString &text);
void tellFailed(QWidget *parent, const QString &text);

// The frame of both day-end screens: the period with its captions, and a mail
// batch that keeps the screen open while it runs. Closing deletes the screen.
class DayEndScreen : public QWidget, public userchange::WorkUnderWay {
    Q_OBJECT
public:
    MailBatch *mailBatch() const { return m_mail; }
    // The mail under way.
    QString workUnderWay() const override;

    PeriodSelector *period;

signals:
    // The mail batch ended: the message shown.
    void mailFinished(const QString &message);

protected:
    DayEndScreen(const QString &name, const QString &title, QSize size, QWidget *parent);
    Period currentPeriod() const;
    // Says how the batch ended, over the screen and to the listeners.
    // `failure`: what happened, in Turkish (the mail may have gone).
    void tellMailEnded(bool ok, const QString &failure = {});
    void closeEvent(QCloseEvent *event) override;

    MailBatch *m_mail;
};

}  // namespace cash::dayend::ui
