#include "core/ui/screenfit.h"

#include "core/glossy/candybutton.h"
#include "core/ui/look.h"
#include "platform/money.h"
#include "platform/turkishtext.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QBackingStore>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>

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
// The type a fitted widget had before any fitting: its room is measured in it.
const char *const kFitBaseFont = "fitBaseFont";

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

// A shown text in the largest type up to the widget's own that shows it
// whole, at every change of text or size. The smaller type goes into the
// widget's own style sheet: a screen's sheet that sizes its type comes
// before any font set in code.
class TextFitter : public QObject {
public:
    TextFitter(QWidget *widget, std::function<QString()> text, std::function<int()> room)
        : QObject(widget)
        , m_widget(widget)
        , m_text(std::move(text))
        , m_room(std::move(room))
    {
        widget->installEventFilter(this);
        fit();
    }

    void fit()
    {
        if (m_fitting)
            return;
        m_fitting = true;
        // The widget's own type, read again while no smaller one is set: a
        // rule of the screen's style sheet (by a name given after the widget
        // was made) may change it, a bold one widening the text.
        if (!m_baseKnown || m_widget->styleSheet().isEmpty()) {
            m_widget->ensurePolished();
            const QFont own = m_widget->font();
            const bool changed = !m_baseKnown || own != m_base;
            m_base = own;
            m_baseKnown = true;
            if (changed) {
                m_widget->setProperty(kFitBaseFont, m_base);
                m_fittedRoom = -1;
            }
        }
        const QString text = m_text();
        const int room = m_room();
        if (text == m_fittedText && room == m_fittedRoom) {
            m_fitting = false;
            return;
        }
        m_fittedText = text;
        m_fittedRoom = room;
        QFont font = m_base;
        int points = m_base.pointSize();
        for (; points > kSmallestReadablePoints; --points) {
            font.setPointSize(points);
            if (QFontMetrics(font).horizontalAdvance(text) <= room)
                break;
        }
        const QString sheet = points < m_base.pointSize() ? QStringLiteral("font-size: %1pt;").arg(points) : QString();
        if (m_widget->styleSheet() != sheet)
            m_widget->setStyleSheet(sheet);
        m_fitting = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A label's new text has no signal: it is seen at the paint that
        // shows it, and fitted before.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Paint)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_fittedText;
    int m_fittedRoom = -1;
    QWidget *m_widget;
    std::function<QString()> m_text;
    std::function<int()> m_room;
    QFont m_base;
    bool m_baseKnown = false;
    bool m_fitting = false;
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
        const QVariant fitted = box->property(kFitBaseFont);
        const QFont font = fitted.isValid() ? fitted.value<QFont>() : box->font();
        const int text = QFontMetrics(font).horizontalAdvance(QString(m_characters, QLatin1Char('0')));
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

namespace {

// A window that fills the screen is as large as the screen, whatever it
// shows: its layout sets no least size on it. Otherwise any moment in which
// its controls ask for more (a key shown before another is hidden, at a
// change of user) widens it past the screen, and nothing narrows it again.
void takeNoLeastSizeFromContents(QWidget *window)
{
    if (QLayout *layout = window->layout(); layout && layout->sizeConstraint() != QLayout::SetNoConstraint) {
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        window->setMinimumSize(0, 0);
    }
}

}  // namespace

void drawAhead(QWidget *window)
{
    takeNoLeastSizeFromContents(window);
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
    takeNoLeastSizeFromContents(window);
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

namespace {

// What a key's caption needs in a type. A key that shows data keeps its
// type for a long name, which ends with "…": only its lines that end with a
// figure (an amount, a date and time) must fit whole.
QSize captionNeeds(const QAbstractButton *button, const QFontMetrics &metrics)
{
    const QString caption = button->text();
    const QSize whole = metrics.size(Qt::TextShowMnemonic, caption);
    if (!button->property("elidesData").toBool())
        return whole;
    int width = 0;
    for (const QString &line : caption.split(QLatin1Char('\n'))) {
        if (isFigure(line.trimmed().section(QLatin1Char(' '), -1)))
            width = std::max(width, metrics.size(Qt::TextShowMnemonic, line).width());
    }
    return {width, whole.height()};
}

}  // namespace

void fitCaption(QAbstractButton *button)
{
    const int wanted = button->property(kPointsProperty).toInt();
    if (wanted <= 0 || button->width() <= 0)
        return;
    const int room = CandyButton::captionRoom(button->size());
    QFont font = button->font();
    font.setBold(true);
    const auto needs = [&](qreal points) {
        font.setPointSizeF(points);
        return captionNeeds(button, QFontMetrics(font));
    };
    qreal points = scaled(wanted);
    for (; points > kSmallestReadablePoints; --points) {
        const QSize text = needs(points);
        if (text.width() <= room && text.height() <= button->height())
            break;
    }
    // A figure on a key is never cut: past the readable least it shrinks on,
    // as a figure box's does; any other caption ends with "…" there.
    constexpr qreal kStep = 0.5;
    constexpr qreal kLeast = 1;
    if (button->property("elidesData").toBool()) {
        while (points > kLeast && needs(points).width() > room)
            points -= kStep;
    }
    font.setPointSizeF(points);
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

void keepCaptionWithinRoom(QAbstractButton *button)
{
    if (!button)
        return;
    // Its caption asks for no width at all: the layout's room is its width.
    // The caption is a figure that changes: a data control's.
    showsData(button);
    button->setMinimumWidth(1);
    button->setSizePolicy(QSizePolicy::Ignored, button->sizePolicy().verticalPolicy());
}

namespace {

void takeNoWidthOfItsOwn(QWidget *widget)
{
    widget->setSizePolicy(QSizePolicy::Ignored, widget->sizePolicy().verticalPolicy());
}

}  // namespace

void shareEqually(QGridLayout *grid)
{
    for (int column = 0; column < grid->columnCount(); ++column)
        grid->setColumnStretch(column, 1);
    for (int item = 0; item < grid->count(); ++item) {
        if (QWidget *widget = grid->itemAt(item)->widget())
            takeNoWidthOfItsOwn(widget);
    }
}

void shareEqually(QBoxLayout *row)
{
    for (int item = 0; item < row->count(); ++item) {
        row->setStretch(item, 1);
        if (QWidget *widget = row->itemAt(item)->widget())
            takeNoWidthOfItsOwn(widget);
    }
}

void shareByStretch(QBoxLayout *row)
{
    for (int item = 0; item < row->count(); ++item) {
        if (QWidget *widget = row->itemAt(item)->widget())
            takeNoWidthOfItsOwn(widget);
    }
}

void showsData(QWidget *control)
{
    control->setProperty("elidesData", true);
}

void setDataTitle(QGroupBox *frame, const QString &title)
{
    // The title is drawn in the frame's type between its corners.
    constexpr int kCorners = 24;
    const int room = frame->width() - kCorners;
    frame->setTitle(trtext::withoutOpenDirections(
        frame->fontMetrics().elidedText(trtext::withoutOpenDirections(title), Qt::ElideRight, std::max(room, 0))));
    frame->setToolTip(title);
    showsData(frame);
}

void keepChoiceWithinRoom(QComboBox *choice)
{
    // Room for a short name at least, as a box of names has.
    constexpr int kLeastLetters = 8;
    choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    choice->setMinimumContentsLength(kLeastLetters);
    showsData(choice);
}

namespace {

// Qt widens a choice's drop-down to its longest choice, up to the display,
// and its menu-like rows cut a long choice in the middle. Every choice's
// rows are drawn by the item delegate instead, which shows a choice's
// start and ends it with "…"; the list is as wide as its box, or as
// kWidestDropDown where the box is narrower and a choice needs it.
constexpr int kWidestDropDown = 360;

class DropDownHold : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish)
            drawRowsShowingStart(qobject_cast<QComboBox *>(watched));
        else if (event->type() == QEvent::Show && watched->inherits("QComboBoxPrivateContainer"))
            hold(static_cast<QWidget *>(watched));
        return false;
    }

private:
    // Qt's own delegates only: a choice drawn its own way keeps its delegate.
    static void drawRowsShowingStart(QComboBox *choice)
    {
        if (!choice)
            return;
        const QAbstractItemDelegate *rows = choice->itemDelegate();
        if (rows && (rows->inherits("QComboMenuDelegate") || rows->inherits("QComboBoxDelegate")))
            choice->setItemDelegate(new QStyledItemDelegate(choice));
        choice->view()->setTextElideMode(Qt::ElideRight);
    }

    static void hold(QWidget *dropDown)
    {
        auto *choice = qobject_cast<QComboBox *>(dropDown->parentWidget());
        if (!choice)
            return;
        drawRowsShowingStart(choice);
        const QWidget *window = choice->window();
        const int windowLeft = window->mapToGlobal(QPoint(0, 0)).x();
        const int windowRight = windowLeft + window->width();
        QRect at = dropDown->geometry();
        const int widest = std::max(choice->width(), std::min(scaled(kWidestDropDown), window->width()));
        if (at.width() <= widest)
            return;
        // Under its box again, where Qt moved the wide list to keep it on the display.
        at.setWidth(widest);
        const int boxLeft = choice->mapToGlobal(QPoint(0, 0)).x();
        at.moveLeft(std::max(std::min(boxLeft, windowRight - widest), windowLeft));
        dropDown->setGeometry(at);
    }
};

}  // namespace

void keepDropDownsWithinWindows()
{
    static DropDownHold *const installed = [] {
        auto *hold = new DropDownHold(qApp);
        qApp->installEventFilter(hold);
        return hold;
    }();
    Q_UNUSED(installed);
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
    auto *fitter = new TextFitter(
        box, [box] { return box->text(); }, [box] { return box->width() - lineEditChrome(box); });
    QObject::connect(box, &QLineEdit::textChanged, fitter, &TextFitter::fit);
}

void keepLinesHigh(QLabel *summary, int lines)
{
    summary->setWordWrap(true);
    summary->ensurePolished();
    const QMargins margins = summary->contentsMargins();
    summary->setFixedHeight(lines * summary->fontMetrics().lineSpacing() + margins.top() + margins.bottom()
                            + 2 * summary->margin());
}

bool textOverflows(const QLineEdit *box)
{
    return box->fontMetrics().horizontalAdvance(box->text()) > box->width() - lineEditChrome(box);
}

void showStartOfSetText(QLineEdit *box)
{
    // A number or date box places its own cursor.
    const QWidget *owner = box->parentWidget();
    if (box->hasFocus() || box->isModified() || box->cursorPosition() == 0 || box->echoMode() != QLineEdit::Normal
        || (owner && owner->inherits("QAbstractSpinBox")))
        return;
    if (textOverflows(box))
        box->setCursorPosition(0);
}

bool isFigure(const QString &text)
{
    static const QRegularExpression figure(QStringLiteral("^\\s*[-+]?[0-9][0-9.,:/]*( TL)?\\s*$"));
    // The word that stands for a figure past its limit is read whole too.
    return figure.match(text).hasMatch() || text.trimmed() == Money::beyondText();
}

FittedLine fitLine(const QString &given, const QFont &font, int width)
{
    // A direction mark the text leaves open, or that its "…" cuts off from
    // its end, turns nothing drawn after it.
    const QString text = trtext::withoutOpenDirections(given);
    const auto widthIn = [&text](const QFont &type) { return QFontMetrics(type).size(0, text).width(); };
    const bool figure = isFigure(text);
    // A type given in pixels is stepped down in points all the same.
    qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    FittedLine line{text, font, !figure || points >= kSmallestReadablePoints};
    if (widthIn(font) <= width)
        return line;
    if (!figure) {
        line.text = trtext::withoutOpenDirections(QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(width, 0)));
        return line;
    }
    constexpr qreal kStep = 0.5;
    constexpr qreal kLeast = 1;
    do {
        points -= kStep;
        line.font.setPointSizeF(points);
    } while (points > kLeast && widthIn(line.font) > width);
    line.readable = points >= kSmallestReadablePoints && widthIn(line.font) <= width;
    return line;
}

}  // namespace screenfit
