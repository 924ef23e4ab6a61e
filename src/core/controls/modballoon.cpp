/*
 * Makes tooltip windows with an icon, a title and a text, and decides when they show and vanish.
 * AddBalloonTip and ShowEditBalloon each create a tip, fill it and attach a BalloonTool, which
 * filters the control's events. A hover tip can be shown and hidden repeatedly; an edit balloon is
 * shown at once and deletes itself at the first input. The control owns the tip and the tip owns
 * its tool, so deleting one takes along what hangs on it.
 */
#include "core/controls/modballoon.h"

#include "core/olecolor.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

#include <optional>

namespace {

// Shows and hides a tip for the control it watches.
class BalloonTool : public QObject {
public:
    enum class Mode { OnHover, UntilInput };

    // Lives as long as its tip, which is a child of the control.
    BalloonTool(QWidget *control, BalloonTip *tip, Mode mode, bool centred)
        : QObject(tip), m_control(control), m_tip(tip), m_mode(mode), m_centred(centred)
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ToolTip:
            if (m_mode != Mode::OnHover)
                return false;
            showTip(static_cast<QHelpEvent *>(event)->globalPos());
            // Reporting the event as handled keeps the control's own tooltip from appearing beside
            // this one.
            return true;
        case QEvent::KeyPress:
        case QEvent::FocusOut:
            // Deleting the tip also deletes this tool, whose filter is still running, hence
            // deleteLater. The event goes on to the control, so the first key is typed as well.
            if (m_mode == Mode::UntilInput)
                m_tip->deleteLater();
            return false;
        case QEvent::Leave:
            if (m_mode == Mode::OnHover)
                m_tip->hide();
            return false;
        case QEvent::Hide:
        case QEvent::MouseButtonPress:
            if (m_mode == Mode::UntilInput)
                m_tip->deleteLater();
            else
                m_tip->hide();
            return false;
        default:
            return false;
        }
    }

private:
    void showTip(QPoint pointer)
    {
        // Centred hangs the tip on the middle of the control's lower edge; otherwise it starts 16
        // pixels below the pointer, so that the two do not overlap.
        if (m_centred)
            m_tip->showBelow(m_control->mapToGlobal(QPoint(m_control->width() / 2, m_control->height())), true);
        else
            m_tip->showBelow(pointer + QPoint(0, 16), false);
    }

    QWidget *m_control;
    BalloonTip *m_tip;
    Mode m_mode;
    bool m_centred;
};

std::optional<QColor> colourOf(const QString &stored, const QPalette &palette)
{
    bool ok = false;
    const uint value = stored.trimmed().toUInt(&ok);
    // Empty text, a word or a negative number gives no colour, and setColours then leaves the
    // default; blanks around a number are ignored.
    if (!ok)
        return std::nullopt;
    return olecolor::ToQColor(olecolor::Translate(value, palette));
}

}  // namespace

BalloonTip::BalloonTip(QWidget *parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint),
      m_icon(new QLabel(this)),
      m_title(new QLabel(this)),
      m_text(new QLabel(this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    // setColours works through these two palette roles, so a change here needs the same change
    // there.
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_title->setTextFormat(Qt::PlainText);

    auto *heading = new QHBoxLayout;
    heading->addWidget(m_icon);
    heading->addWidget(m_title, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addLayout(heading);
    layout->addWidget(m_text);
}

void BalloonTip::setContent(const QString &title, const QString &text, int icon)
{
    QStyle::StandardPixmap standard = QStyle::SP_MessageBoxInformation;
    switch (icon) {
    case modBalloon::Warning: standard = QStyle::SP_MessageBoxWarning; break;
    case modBalloon::Error: standard = QStyle::SP_MessageBoxCritical; break;
    default: break;
    }
    const bool hasIcon = icon >= modBalloon::Information && icon <= modBalloon::Error;
    m_icon->setPixmap(hasIcon ? style()->standardIcon(standard).pixmap(16, 16) : QPixmap());
    // The icon belongs to the title line: a warning with an empty title shows its text alone.
    // Numbers outside 1 to 3 get no icon.
    m_icon->setVisible(hasIcon && !title.isEmpty());
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
    m_text->setText(text);
    adjustSize();
}

void BalloonTip::setColours(const QString &backColour, const QString &textColour)
{
    QPalette colours = palette();
    if (const std::optional<QColor> back = colourOf(backColour, colours))
        colours.setColor(QPalette::ToolTipBase, *back);
    if (const std::optional<QColor> text = colourOf(textColour, colours))
        colours.setColor(QPalette::ToolTipText, *text);
    setPalette(colours);
}

void BalloonTip::showBelow(QPoint global, bool centred)
{
    // The size must be settled before the width is used: a tip 200 wide, centred on x 500, starts
    // at x 400.
    adjustSize();
    move(centred ? global - QPoint(width() / 2, 0) : global);
    show();
    raise();
}

namespace modBalloon {

BalloonTip *CreateTooltipWindow(QWidget *parent)
{
    return new BalloonTip(parent);
}

BalloonTip *AddBalloonTip(QWidget *control, const QString &text, bool centred, const QString &title, int icon,
                          const QString &backColour, const QString &textColour)
{
    BalloonTip *tip = CreateTooltipWindow(control);
    tip->setContent(title, text, icon);
    tip->setColours(backColour, textColour);
    new BalloonTool(control, tip, BalloonTool::Mode::OnHover, centred);
    return tip;
}

BalloonTip *ShowEditBalloon(QLineEdit *edit, const QString &title, const QString &text, int icon)
{
    BalloonTip *tip = CreateTooltipWindow(edit);
    tip->setContent(title, text, icon);
    new BalloonTool(edit, tip, BalloonTool::Mode::UntilInput, true);
    tip->showBelow(edit->mapToGlobal(QPoint(edit->width() / 2, edit->height())), true);
    // The balloon deletes itself later, so a caller that keeps this pointer should hold it in a
    // QPointer.
    return tip;
}

void DestroyTooltip(BalloonTip *tip)
{
    // The tool goes with the tip, which ends its event filter. Null does nothing; a tip that has
    // already deleted itself must not be passed.
    delete tip;
}

}  // namespace modBalloon
