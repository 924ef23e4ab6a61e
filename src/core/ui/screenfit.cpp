#include "core/ui/screenfit.h"

#include "core/ui/look.h"

#include <QAbstractButton>
#include <QBackingStore>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace screenfit {

namespace {

constexpr QSize kDesignSize(1366, 768);
constexpr double kSmallest = 0.75;

QSize &chosenSize()
{
    static QSize size;
    return size;
}

const char *const kPointsProperty = "fittedPoints";

class CaptionFitter : public QObject {
public:
    explicit CaptionFitter(QAbstractButton *button)
        : QObject(button)
    {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A new caption has no event of its own: it is seen at the paint
        // that shows it, and fitted before.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Paint) {
            auto *button = static_cast<QAbstractButton *>(watched);
            if (button->text() != m_text || button->size() != m_size) {
                m_text = button->text();
                m_size = button->size();
                fitCaption(button);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_text;
    QSize m_size;
};

const char *const kDigitRoomName = "digitRoom";

// All of a box's width but its text: the frame, a style sheet's border and
// padding, the box's own margins and the cursor.
int lineEditChrome(const QLineEdit *box)
{
    constexpr int kProbeWidth = 1000;
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = QRect(0, 0, kProbeWidth, std::max(box->height(), 1));
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const int frame = kProbeWidth - box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box).width();
    constexpr int kInnerMargin = 2;  // QLineEdit's own margin at each side
    constexpr int kCursor = 2;
    const QMargins margins = box->textMargins();
    return frame + 2 * kInnerMargin + margins.left() + margins.right() + kCursor;
}

const char *const kTextFitterName = "textFitter";

// A shown amount in the largest type up to the box's own that shows it
// whole, at every change of text or size.
class TextFitter : public QObject {
public:
    explicit TextFitter(QLineEdit *box)
        : QObject(box)
        , m_points(box->font().pointSize())
    {
        setObjectName(QLatin1String(kTextFitterName));
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this, box] { fit(box); });
        fit(box);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            fit(static_cast<QLineEdit *>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    void fit(QLineEdit *box) const
    {
        constexpr int kSmallestPoints = 7;
        const int room = box->width() - lineEditChrome(box);
        QFont font = box->font();
        int points = m_points;
        for (; points > kSmallestPoints; --points) {
            font.setPointSize(points);
            if (QFontMetrics(font).horizontalAdvance(box->text()) <= room)
                break;
        }
        font.setPointSize(points);
        if (font != box->font())
            box->setFont(font);
    }

public:
    // The box's own type, before any fitting.
    int points() const { return m_points; }

private:
    int m_points;
};

// The type of a box is known only once its style sheet is applied, and
// again after each change of it.
class DigitRoom : public QObject {
public:
    DigitRoom(QLineEdit *box, int characters, Room room)
        : QObject(box)
        , m_characters(characters)
        , m_room(room)
    {
        setObjectName(QLatin1String(kDigitRoomName));
        box->installEventFilter(this);
        apply(box);
    }

    void setCharacters(QLineEdit *box, int characters, Room room)
    {
        m_characters = characters;
        m_room = room;
        apply(box);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange
            || event->type() == QEvent::Polish)
            apply(static_cast<QLineEdit *>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    void apply(QLineEdit *box) const
    {
        // A box whose long amounts take a smaller type keeps the room of its
        // own type.
        QFont own = box->font();
        if (const auto *fitter = box->findChild<QObject *>(QLatin1String(kTextFitterName), Qt::FindDirectChildrenOnly))
            own.setPointSize(static_cast<const TextFitter *>(fitter)->points());
        const int text = QFontMetrics(own).horizontalAdvance(QString(m_characters, QLatin1Char('0')));
        const int width = text + lineEditChrome(box);
        if (m_room == Room::Exactly)
            box->setFixedWidth(width);
        else
            box->setMinimumWidth(width);
    }

    int m_characters;
    Room m_room;
};

}  // namespace

QSize availableSize()
{
    if (!chosenSize().isEmpty())
        return chosenSize();
    const QScreen *display = QGuiApplication::primaryScreen();
    return display ? display->availableGeometry().size() : kDesignSize;
}

void setAvailableSize(const QSize &size)
{
    chosenSize() = size;
    // The program's look follows the size its screens are drawn for.
    look::apply();
}

double factor()
{
    const QSize size = availableSize();
    // A taskbar may take a few rows from a 768-row display; that alone
    // shrinks nothing.
    constexpr int kTaskbarAllowance = 48;
    const double byWidth = double(size.width()) / kDesignSize.width();
    const double byHeight = double(size.height() + kTaskbarAllowance) / kDesignSize.height();
    return std::clamp(std::min(byWidth, byHeight), kSmallest, 1.0);
}

int scaled(int size)
{
    return std::max(1, int(std::lround(size * factor())));
}

QString scaledStyleSheet(const QString &sheet)
{
    if (factor() >= 1.0)
        return sheet;
    static const QRegularExpression sizes(QStringLiteral("(\\d+)(pt|px)"));
    QString result;
    qsizetype from = 0;
    for (auto it = sizes.globalMatch(sheet); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(sheet).mid(from, match.capturedStart() - from);
        result += QString::number(scaled(match.captured(1).toInt())) + match.captured(2);
        from = match.capturedEnd();
    }
    result += QStringView(sheet).mid(from);
    return result;
}

QSize bounded(const QSize &wanted)
{
    return wanted.boundedTo(availableSize());
}

QRect filledArea()
{
    const QScreen *display = QGuiApplication::primaryScreen();
    const QRect free = display ? display->availableGeometry() : QRect();
    return chosenSize().isEmpty() ? free : QRect(free.topLeft(), chosenSize());
}

void drawAhead(QWidget *window)
{
    window->setGeometry(filledArea());
    window->winId();
    QBackingStore *store = window->backingStore();
    const QRect whole(QPoint(), window->size());
    store->resize(whole.size());
    store->beginPaint(whole);
    window->render(store->paintDevice());
    store->endPaint();
}

void fillScreen(QWidget *window)
{
    // A size set for pictures is kept: the display would maximize to its own.
    if (!chosenSize().isEmpty()) {
        // A window maximized before would keep the display's size.
        window->setWindowState(window->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        window->setGeometry(filledArea());
        window->show();
    } else {
        if (QGuiApplication::primaryScreen())
            window->setGeometry(filledArea());
        window->showMaximized();
    }
    window->raise();
    window->activateWindow();
}

void fitCaption(QAbstractButton *button)
{
    constexpr int kSmallestPoints = 7;
    const int wanted = button->property(kPointsProperty).toInt();
    if (wanted <= 0 || button->width() <= 0)
        return;
    // The glossy face keeps a margin at each side.
    const int room = button->width() - std::min(button->height(), button->width() / 4) / 2;
    QFont font = button->font();
    font.setBold(true);
    int points = scaled(wanted);
    for (; points > kSmallestPoints; --points) {
        font.setPointSize(points);
        const QFontMetrics metrics(font);
        const QSize text = metrics.size(Qt::TextShowMnemonic, button->text());
        if (text.width() <= room && text.height() <= button->height())
            break;
    }
    font.setPointSize(points);
    if (font != button->font())
        button->setFont(font);
}

void keepCaptionFitted(QAbstractButton *button, int points)
{
    const bool kept = button->property(kPointsProperty).isValid();
    button->setProperty(kPointsProperty, points);
    if (!kept)
        new CaptionFitter(button);
    QFont font = button->font();
    font.setBold(true);
    font.setPointSize(scaled(points));
    button->setFont(font);
    fitCaption(button);
}

void keepRoomForDigits(QLineEdit *box, int characters, Room room)
{
    if (auto *kept = box->findChild<QObject *>(QLatin1String(kDigitRoomName), Qt::FindDirectChildrenOnly))
        static_cast<DigitRoom *>(kept)->setCharacters(box, characters, room);
    else
        new DigitRoom(box, characters, room);
}

void keepTextFitted(QLineEdit *box)
{
    new TextFitter(box);
}

}  // namespace screenfit
