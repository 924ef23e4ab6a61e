#include "core/ui/screenfit.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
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

void fillScreen(QWidget *window)
{
    const QScreen *display = QGuiApplication::primaryScreen();
    // A size set for pictures is kept: the display would maximize to its own.
    if (!chosenSize().isEmpty()) {
        // A window maximized before would keep the display's size.
        window->setWindowState(window->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        window->setGeometry(QRect(display ? display->availableGeometry().topLeft() : QPoint(), chosenSize()));
        window->show();
    } else {
        if (display)
            window->setGeometry(display->availableGeometry());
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

}  // namespace screenfit
