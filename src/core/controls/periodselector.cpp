/*
 * Builds a strip of two date boxes and, if wanted, two read-only time boxes with touch panels. A
 * time button reaches toggle(), which notes whether the start or the end is being set and opens
 * the hour or minute panel that both ends share. A number on the panel goes to pickHour() or
 * pickMinute(), which store the part, have rebuildTimes() write the box text and then signal the
 * change. The time getters parse that text back. Date edits pass through dateEdited(), which
 * compares them with m_shownDates before signalling.
 */
#include "core/controls/periodselector.h"

#include "core/ui/elidedbox.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QDateEdit *dateEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QDateEdit(QDate::currentDate(), parent);
    edit->setObjectName(name);
    // QDateEdit::calendarWidget() returns null while the popup is off, so the constructor's
    // connection to the calendar depends on this setting.
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edit->setMinimumWidth(130);
    return edit;
}

QLineEdit *timeBox(const QString &name, const QString &text, QWidget *parent)
{
    auto *box = new ElidedBox(parent);
    box->setText(text);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFixedWidth(96);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

}  // namespace

// The time boxes and their buttons are made even for Times::Hidden. They keep 00:00:00 and
// 23:59:59, so from() and to() still span whole days there.
PeriodSelector::PeriodSelector(Times times, QWidget *parent)
    : QWidget(parent)
    , tarih1(dateEdit(QStringLiteral("tarih1"), this))
    , Tarih2(dateEdit(QStringLiteral("Tarih2"), this))
    , saat1(timeBox(QStringLiteral("saat1"), QStringLiteral("00:00:00"), this))
    , saat2(timeBox(QStringLiteral("saat2"), QStringLiteral("23:59:59"), this))
{
    setObjectName(QStringLiteral("periodselector"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < 4; ++i)
        m_captions << new QLabel(this);
    m_captions[0]->setText(QStringLiteral("İLK TARİH"));
    m_captions[1]->setText(QStringLiteral("SON TARİH"));
    m_captions[2]->setText(QStringLiteral("İlk satış"));
    m_captions[3]->setText(QStringLiteral("Son satış"));
    grid->addWidget(m_captions[0], 0, 0);
    grid->addWidget(tarih1, 1, 0);
    grid->addWidget(m_captions[1], 0, 1);
    grid->addWidget(Tarih2, 1, 1);

    // The order is fixed by toggleHours() and toggleMinutes(), which index the list: 0 and 1 are
    // hour and minute of the start, 2 and 3 those of the end.
    const QList<QPair<QString, QString>> buttons{{QStringLiteral("Button_XP12"), QStringLiteral("SAAT")},
                                                 {QStringLiteral("Button_XP13"), QStringLiteral("DAK.")},
                                                 {QStringLiteral("Button_XP14"), QStringLiteral("SAAT")},
                                                 {QStringLiteral("Button_XP15"), QStringLiteral("DAK.")}};
    for (const auto &[name, caption] : buttons) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setFocusPolicy(Qt::NoFocus);
        m_timeButtons << button;
    }
    if (times == Times::Shown) {
        const auto timeCell = [&](QLineEdit *box, QPushButton *hours, QPushButton *minutes) {
            auto *row = new QHBoxLayout;
            row->setSpacing(2);
            row->addWidget(box);
            row->addWidget(hours);
            row->addWidget(minutes);
            return row;
        };
        grid->addWidget(m_captions[2], 0, 2);
        grid->addLayout(timeCell(saat1, m_timeButtons[0], m_timeButtons[1]), 1, 2);
        grid->addWidget(m_captions[3], 0, 3);
        grid->addLayout(timeCell(saat2, m_timeButtons[2], m_timeButtons[3]), 1, 3);
        // The panels exist from here on and only for Times::Shown, so toggleHours() and
        // toggleMinutes() may be called only on a selector made that way.
        Picture1 = panel(QStringLiteral("Picture1"), QStringLiteral("SAAT SEÇİN"), 24, 6, true);
        Picture2 = panel(QStringLiteral("Picture2"), QStringLiteral("DAKİKA SEÇİN"), 60, 10, false);
        connect(m_timeButtons[0], &QPushButton::clicked, this, [this] { toggleHours(false); });
        connect(m_timeButtons[1], &QPushButton::clicked, this, [this] { toggleMinutes(false); });
        connect(m_timeButtons[2], &QPushButton::clicked, this, [this] { toggleHours(true); });
        connect(m_timeButtons[3], &QPushButton::clicked, this, [this] { toggleMinutes(true); });
    } else {
        // These widgets are children of the selector but in no layout. Left visible they would be
        // drawn at its top-left corner, over the dates.
        for (QWidget *hidden : {static_cast<QWidget *>(saat1), static_cast<QWidget *>(saat2),
                                static_cast<QWidget *>(m_captions[2]), static_cast<QWidget *>(m_captions[3])})
            hidden->hide();
        for (QPushButton *button : m_timeButtons)
            button->hide();
    }
    // Column 4 holds nothing and takes up the spare width, which keeps the boxes together on the
    // left.
    grid->setColumnStretch(4, 1);

    // The starting dates are the first basis for comparison; without them the first loss of focus
    // would count as a change.
    m_shownDates = {tarih1->date(), Tarih2->date()};
    for (QDateEdit *edit : {tarih1, Tarih2}) {
        connect(edit, &QDateEdit::editingFinished, this, &PeriodSelector::dateEdited);
        // Picking a day in the popup may also lead to editingFinished. Both end in dateEdited(),
        // where the second finds the dates already recorded and stays silent.
        connect(edit->calendarWidget(), &QCalendarWidget::clicked, this, &PeriodSelector::dateEdited);
    }
}

// The date captions are always replaced, even by empty text, while an empty time caption leaves
// the present one standing.
void PeriodSelector::setCaptions(const QString &firstDate, const QString &lastDate, const QString &startTime,
                                 const QString &endTime)
{
    m_captions[0]->setText(firstDate);
    m_captions[1]->setText(lastDate);
    if (!startTime.isEmpty())
        m_captions[2]->setText(startTime);
    if (!endTime.isEmpty())
        m_captions[3]->setText(endTime);
}

void PeriodSelector::resetToToday()
{
    setDates(QDate::currentDate(), QDate::currentDate());
    m_startHour = m_startMinute = QStringLiteral("00");
    m_endHour = QStringLiteral("23");
    m_endMinute = QStringLiteral("59");
    rebuildTimes();
}

// The blockers silence the boxes' own signals while the dates are set. Recording the pair
// afterwards keeps a later loss of focus from being taken for an edit by the user.
void PeriodSelector::setDates(const QDate &first, const QDate &last)
{
    const QSignalBlocker blockFirst(tarih1);
    const QSignalBlocker blockLast(Tarih2);
    tarih1->setDate(first);
    Tarih2->setDate(last);
    m_shownDates = {first, last};
}

// A date box also finishes editing when it merely loses the focus (to a
// dialog, say): only a date that differs is a change.
void PeriodSelector::dateEdited()
{
    const QPair<QDate, QDate> dates{tarih1->date(), Tarih2->date()};
    if (dates == m_shownDates)
        return;
    // Stored before the signal goes out: if a listener opens a dialog, the date box loses the
    // focus and this method runs again, and must then find equal dates.
    m_shownDates = dates;
    emit changed();
}

QDate PeriodSelector::firstDate() const
{
    return tarih1->date();
}

QDate PeriodSelector::lastDate() const
{
    return Tarih2->date();
}

// Gives an invalid QTime when the text is no real time, for instance after pickHour("25") has made
// it "25:00:00".
QTime PeriodSelector::startTime() const
{
    return QTime::fromString(saat1->text(), QStringLiteral("HH:mm:ss"));
}

QTime PeriodSelector::endTime() const
{
    return QTime::fromString(saat2->text(), QStringLiteral("HH:mm:ss"));
}

// Pads the values 1 to 9. "00" and "12" fall outside that range and come back unchanged, as does
// text that is not a number.
QString PeriodSelector::pickedText(const QString &caption)
{
    bool ok = false;
    const int value = caption.toInt(&ok);
    return ok && value >= 1 && value <= 9 ? QStringLiteral("0") + caption : caption;
}

// Which end is set depends on the last toggle; before the first one it is the start. The null
// check lets this work without panels too. Picking the value already set signals a change as well.
void PeriodSelector::pickHour(const QString &caption)
{
    (m_endTarget ? m_endHour : m_startHour) = pickedText(caption);
    if (Picture1)
        Picture1->hide();
    rebuildTimes();
    // Signalled after rebuildTimes(), because listeners that call startTime() or endTime() get
    // what the boxes say at that moment.
    emit changed();
}

void PeriodSelector::pickMinute(const QString &caption)
{
    (m_endTarget ? m_endMinute : m_startMinute) = pickedText(caption);
    if (Picture2)
        Picture2->hide();
    rebuildTimes();
    emit changed();
}

void PeriodSelector::toggleHours(bool endTime)
{
    toggle(Picture1, m_timeButtons[endTime ? 2 : 0], endTime);
}

void PeriodSelector::toggleMinutes(bool endTime)
{
    toggle(Picture2, m_timeButtons[endTime ? 3 : 1], endTime);
}

// Makes one panel, hidden, with a button for each value from 0 to values - 1 and a closing button
// that leaves the time as it was.
QFrame *PeriodSelector::panel(const QString &name, const QString &caption, int values, int columns, bool hours)
{
    auto *frame = new QFrame(this);
    frame->setObjectName(name);
    frame->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(frame);
    auto *title = new QLabel(caption, frame);
    title->setObjectName(QStringLiteral("panelcaption"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    for (int value = 0; value < values; ++value) {
        // Zero is written as "00" here because pickedText() does not pad it.
        const QString text = value == 0 ? QStringLiteral("00") : QString::number(value);
        auto *button = new QPushButton(text, frame);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, text, hours] {
            if (hours)
                pickHour(text);
            else
                pickMinute(text);
        });
        // Fills row by row: hour 13 in 6 columns lands in row 2, column 1, and minute 47 in 10
        // columns in row 4, column 7, both counted from 0.
        grid->addWidget(button, value / columns, value % columns);
    }
    layout->addLayout(grid);
    auto *close = new QPushButton(QStringLiteral("KAPAT"), frame);
    close->setObjectName(QStringLiteral("KAPAT"));
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QPushButton::clicked, frame, &QWidget::hide);
    layout->addWidget(close);
    frame->hide();
    return frame;
}

// The panel is laid over the window, under the button that opened it.
void PeriodSelector::toggle(QFrame *panel, QPushButton *anchor, bool endTime)
{
    // Set before the visibility test, so it follows the button pressed even when the press closes
    // the panel. As both ends share a panel, the other end's button closes an open one too.
    m_endTarget = endTime;
    if (panel->isVisible()) {
        panel->hide();
        return;
    }
    // Leaves at most one of the two panels open.
    for (QFrame *other : {Picture1, Picture2})
        other->hide();
    QWidget *host = window();
    // As a child of the window the panel can reach beyond the selector's own area; the window owns
    // it from then on. setParent() also hides a widget and resets its position, so move() and
    // show() have to come later.
    panel->setParent(host);
    panel->adjustSize();
    QPoint at = anchor->mapTo(host, QPoint(0, anchor->height()));
    // Lines up the right edges of panel and button, then keeps the panel inside the window. A
    // button at x 300, 40 wide, puts a 200 wide panel at 140; one at x 50 would give -110, which
    // becomes 0. The inner qMax() holds the upper limit at 0 when the panel is wider than the
    // window.
    at.setX(qBound(0, at.x() + anchor->width() - panel->width(), qMax(0, host->width() - panel->width())));
    at.setY(qBound(0, at.y(), qMax(0, host->height() - panel->height())));
    panel->move(at);
    panel->show();
    panel->raise();
}

// The getters read the boxes and not the four stored parts, so any change to a part has to be
// followed by this call.
void PeriodSelector::rebuildTimes()
{
    saat1->setText(m_startHour + QLatin1Char(':') + m_startMinute + QStringLiteral(":00"));
    saat2->setText(m_endHour + QLatin1Char(':') + m_endMinute + QStringLiteral(":59"));
}
