/*
 * Makes the right-aligned boxes for sums of money, filters the keys typed into some of them and
 * reads their text as Money. A validator limits the characters of each box made here;
 * keepDigitsAndComma() adds a stricter key filter whose rule is refusesKey(). That rule remembers
 * a refused point in a dynamic property of the box, and tellRefusal() carries its word to the
 * screen.
 */
#include "core/ui/amountbox.h"

#include "core/ui/msgbox.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolTip>

namespace amountbox {

namespace {

QLineEdit *box(const QString &objectName, QWidget *parent, int length, const QString &characters)
{
    auto *made = new QLineEdit(parent);
    made->setObjectName(objectName);
    made->setMaxLength(length);
    made->setAlignment(Qt::AlignRight);
    // The box owns the validator. It limits the characters, not their order, so "1,2,3" can be
    // typed and is left for read() to judge.
    made->setValidator(new QRegularExpressionValidator(QRegularExpression(characters), made));
    return made;
}

// Refuses a typed printable key that is neither a digit nor the comma before
// the box sees it; what is set in the box, or pasted, is not checked.
class DigitsAndCommaKeys : public QObject {
public:
    explicit DigitsAndCommaKeys(QLineEdit *box) : QObject(box), m_box(box) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            // Keys such as Tab, Enter and Backspace carry an empty or unprintable text and pass
            // through. Returning true swallows the key.
            if (!text.isEmpty() && text.at(0).isPrint() && refusesKey(m_box, text.at(0)))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit *const m_box;
};

const QString kRefusalPlaceName = QStringLiteral("amountbox_refusalplace");

// A screen's place for the word of a refused key.
class RefusalPlace : public QObject {
public:
    RefusalPlace(QWidget *screen, std::function<void(const QString &)> tell)
        : QObject(screen), m_tell(std::move(tell))
    {
        setObjectName(kRefusalPlaceName);
    }
    void tell(const QString &word) const { m_tell(word); }

private:
    const std::function<void(const QString &)> m_tell;
};

// Climbs from the box towards its window, so the nearest screen with a RefusalPlace gets the word.
// RefusalPlace has no Q_OBJECT, hence the search by object name and the dynamic_cast.
void tellRefusal(QWidget *box, const QString &word)
{
    for (QWidget *widget = box; widget; widget = widget->parentWidget()) {
        const auto *place = dynamic_cast<const RefusalPlace *>(
            widget->findChild<QObject *>(kRefusalPlaceName, Qt::FindDirectChildrenOnly));
        if (place) {
            place->tell(word);
            return;
        }
    }
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), word, box);
}

}  // namespace

QLineEdit *make(const QString &objectName, QWidget *parent, int length)
{
    return box(objectName, parent, length, QStringLiteral("[0-9.,]*"));
}

QLineEdit *makeSigned(const QString &objectName, QWidget *parent)
{
    return box(objectName, parent, kLongest, QStringLiteral("-?[0-9.,]*"));
}

bool takesDigitOrComma(QChar typed)
{
    // A range test, since QChar::isDigit() also accepts the digits of other scripts.
    return (typed >= u'0' && typed <= u'9') || typed == u',';
}

void keepDigitsAndComma(QLineEdit *box)
{
    box->installEventFilter(new DigitsAndCommaKeys(box));
}

namespace {

const char *const kAfterRefusedPoint = "amountbox_afterRefusedPoint";

// Digits typed after a refused point belong to the figure the point broke.
void holdDigitsAfterPoint(QLineEdit *box)
{
    // The property is unset until the first refused point, so its validity also tells whether the
    // reset is connected, and later points add no second connection. With "12" in the box, "." is
    // refused and so is a following "5"; then "," makes the text "12,", which lowers the mark, and
    // "5" is taken.
    if (!box->property(kAfterRefusedPoint).isValid())
        QObject::connect(box, &QLineEdit::textChanged, box,
                         [box] { box->setProperty(kAfterRefusedPoint, false); });
    box->setProperty(kAfterRefusedPoint, true);
}

}  // namespace

// More than a test: a point raises the mark and tells the user, so call it once for each key
// really typed.
bool refusesKey(QLineEdit *box, QChar typed)
{
    if (typed == u'.') {
        holdDigitsAfterPoint(box);
        tellRefusal(box, kUseDecimalComma);
        return true;
    }
    if (typed.isDigit() && box->property(kAfterRefusedPoint).toBool()) {
        tellRefusal(box, kUseDecimalComma);
        return true;
    }
    return !takesDigitOrComma(typed);
}

void tellRefusedKeysIn(QWidget *screen, std::function<void(const QString &)> tell)
{
    // The screen owns the object.
    new RefusalPlace(screen, std::move(tell));
}

std::optional<Money> read(QLineEdit *box, const QString &refusal, const QString &title)
{
    const std::optional<Money> amount = Money::parse(box->text());
    if (amount)
        return amount;
    // The text is left in the box, so the user mends what was typed.
    msgbox::show(box->window(), QMessageBox::NoIcon, title, Money::refusal(box->text(), refusal));
    box->setFocus();
    return std::nullopt;
}

bool confirm(QWidget *parent, const QString &title, const QString &question, Money amount, QMessageBox::Icon icon)
{
    return msgbox::ask(parent, icon, title, question, shown(amount), QMessageBox::No);
}

QString shown(Money amount)
{
    return amount.text() + QStringLiteral(" TL");
}

}  // namespace amountbox
