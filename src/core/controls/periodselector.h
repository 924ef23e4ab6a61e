#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QWidget>

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The period of a dated screen: a first and a last date and, where the
// screen asks for them, a start and an end time of day picked on touch
// panels of hours and minutes. Start times end in ":00", end times in ":59",
// so the last minute is taken whole.
//
//   auto *period = new PeriodSelector(PeriodSelector::Times::Shown, this);
//   connect(period, &PeriodSelector::changed, this, &Screen::refresh);
//   … period->from(), period->to() …
class PeriodSelector : public QWidget {
    Q_OBJECT
public:
    enum class Times { Shown, Hidden };
    explicit PeriodSelector(Times times, QWidget *parent = nullptr);

    // Labels over the dates and the times.
    void setCaptions(const QString &firstDate, const QString &lastDate, const QString &startTime = {},
                     const QString &endTime = {});

    // Both dates today, the times 00:00:00 and 23:59:59; no change signalled.
    void resetToToday();
    void setDates(const QDate &first, const QDate &last);

    QDate firstDate() const;
    QDate lastDate() const;
    QTime startTime() const;
    QTime endTime() const;
    QDateTime from() const { return QDateTime(firstDate(), startTime()); }
    QDateTime to() const { return QDateTime(lastDate(), endTime()); }

    // A value label's caption as written into the time: "7" is "07".
    static QString pickedText(const QString &caption);

    QDateEdit *const tarih1;
    QDateEdit *const Tarih2;
    QLineEdit *const saat1;
    QLineEdit *const saat2;
    QFrame *Picture1 = nullptr;  // hours, over the window while shown
    QFrame *Picture2 = nullptr;  // minutes

    // Picks a value as its label would: the hour or minute of the start
    // (sec1 "1") or the end time, then hides the panel.
    void pickHour(const QString &caption);
    void pickMinute(const QString &caption);
    // The "SAAT" and "DAK." buttons: the target, and the panel shown or hidden.
    void toggleHours(bool endTime);
    void toggleMinutes(bool endTime);

signals:
    // A date was edited or chosen, or a time picked.
    void changed();

private:
    QFrame *panel(const QString &name, const QString &caption, int values, int columns, bool hours);
    void toggle(QFrame *panel, QPushButton *anchor, bool endTime);
    void dateEdited();
    void rebuildTimes();

    QPair<QDate, QDate> m_shownDates;
    bool m_endTarget = false;  // sec1: false "1" start, true "2" end
    QString m_startHour = QStringLiteral("00");
    QString m_startMinute = QStringLiteral("00");
    QString m_endHour = QStringLiteral("23");
    QString m_endMinute = QStringLiteral("59");
    QList<QLabel *> m_captions;
    QList<QPushButton *> m_timeButtons;
};
