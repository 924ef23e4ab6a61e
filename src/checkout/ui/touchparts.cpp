#include "checkout/ui/touchparts.h"

#include "core/glossy/candybutton.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace checkout::ui {

namespace {

class EventHook : public QObject {
public:
    EventHook(QWidget *watched, std::function<void()> onPress, std::function<bool(QKeyEvent *)> onKey)
        : QObject(watched)
        , m_onPress(std::move(onPress))
        , m_onKey(std::move(onKey))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && m_onPress)
            m_onPress();
        if (event->type() == QEvent::KeyPress && m_onKey && m_onKey(static_cast<QKeyEvent *>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onPress;
    std::function<bool(QKeyEvent *)> m_onKey;
};

constexpr int kKeyWidth = 60;
constexpr int kKeyHeight = 46;
constexpr int kKeyPoints = 14;
constexpr int kBoxPoints = 15;

}  // namespace

void hookEvents(QWidget *watched, std::function<void()> onPress, std::function<bool(QKeyEvent *)> onKey)
{
    new EventHook(watched, std::move(onPress), std::move(onKey));
}

CandyButton *frameButton(const QString &caption, const QString &name, QWidget *parent, int index)
{
    auto *button = new CandyButton(caption, parent);
    button->setObjectName(name);
    if (index >= 0)
        button->setProperty("index", index);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumSize(kKeyWidth, kKeyHeight);
    QFont font = button->font();
    font.setBold(true);
    font.setPointSize(kKeyPoints);
    button->setFont(font);
    return button;
}

QLineEdit *frameBox(const QString &name, QWidget *parent, Qt::Alignment alignment)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAlignment(alignment);
    QFont font = box->font();
    font.setPointSize(kBoxPoints);
    font.setBold(true);
    box->setFont(font);
    return box;
}

}  // namespace checkout::ui
