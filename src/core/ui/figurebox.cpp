/*
 * Keeps a typed figure as text and turns it into a value only when asked. reading() is the centre:
 * money(), quantity(), count() and refusal() each read the current text again through it, so a
 * value and its refusal agree as long as the text, kind and sign stay the same. Apart from that,
 * each edit passes through tellNewKeys(), which only tells the person about an unlisted key and
 * changes neither text nor reading. The functions in namespace figurebox join the two outcomes for
 * a screen: the value, or a message and the cursor back in the box.
 */
#include "core/ui/figurebox.h"

#include "core/ui/msgbox.h"

#include <QStringList>
#include <QToolTip>

namespace {

const QString kDigits = QStringLiteral("0123456789");

const QString kUnlistedPlaceName = QStringLiteral("figurebox_unlistedplace");

// A screen's place for the word of a key its boxes were not listed for.
class UnlistedPlace : public QObject {
public:
    UnlistedPlace(QWidget *screen, std::function<void(const QString &)> tell)
        : QObject(screen), m_tell(std::move(tell))
    {
        setObjectName(kUnlistedPlaceName);
    }
    void tell(const QString &word) const { m_tell(word); }

private:
    const std::function<void(const QString &)> m_tell;
};

void tellNear(QWidget *box, const QString &word)
{
    // The nearest place wins, starting at the box itself. The climb does not stop at a window's
    // edge, so a box in a dialog can reach a place on the dialog's parent screen.
    for (QWidget *widget = box; widget; widget = widget->parentWidget()) {
        // UnlistedPlace has no Q_OBJECT macro, so it is found by its object name and then checked
        // with dynamic_cast.
        const auto *place = dynamic_cast<const UnlistedPlace *>(
            widget->findChild<QObject *>(kUnlistedPlaceName, Qt::FindDirectChildrenOnly));
        if (place) {
            place->tell(word);
            return;
        }
    }
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), word, box);
}

// The keys named as a person reads them: "rakam ve virgül".
QString namedKeys(const QString &keys)
{
    QStringList names;
    if (keys.contains(u'0'))
        names << QStringLiteral("rakam");
    if (keys.contains(u','))
        names << QStringLiteral("virgül");
    if (keys.contains(u'.'))
        names << QStringLiteral("binlik noktası");
    if (keys.contains(u'-'))
        names << QStringLiteral("eksi (-)");
    for (const QChar key : keys) {
        if (!kDigits.contains(key) && !QStringLiteral(",.-").contains(key))
            names << QStringLiteral("\"%1\"").arg(key);
    }
    // The keys "0123456789,-" give "rakam", "virgül" and "eksi (-)", joined as "rakam, virgül ve
    // eksi (-)"; a single name stands alone.
    if (names.size() < 2)
        return names.join(QString());
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" ve ") + last;
}

}  // namespace

FigureBox::FigureBox(Kind kind, const QString &objectName, QWidget *parent, int length)
    : QLineEdit(parent), m_kind(kind), m_length(length)
{
    // With the default length of 20 the box takes 40 characters, and reading() refuses a text of
    // 21 to 40.
    setObjectName(objectName);
    // A longer text is kept whole enough to be refused, never cut to fit.
    setMaxLength(2 * length);
    setAlignment(Qt::AlignRight);
    // textEdited is not emitted by setText(), so a figure the program puts in brings no notice.
    connect(this, &QLineEdit::textEdited, this, &FigureBox::tellNewKeys);
}

void FigureBox::setKind(std::optional<Kind> kind)
{
    m_kind = kind;
}

FigureBox *FigureBox::belowZero()
{
    m_sign = typedfigure::Sign::MayBeBelowZero;
    return this;
}

// Changes only which keys bring a notice; what reads is still decided by kind, sign and length. A
// list given here replaces the default one whole, the minus of belowZero() included.
FigureBox *FigureBox::listKeys(const QString &keys)
{
    m_keys = keys;
    return this;
}

QString FigureBox::keys() const
{
    if (!m_keys.isEmpty())
        return m_keys;
    QString keys = kDigits + QStringLiteral(",.");
    if (m_sign == typedfigure::Sign::MayBeBelowZero)
        keys += u'-';
    return keys;
}

typedfigure::Reading FigureBox::reading() const
{
    if (!m_kind)
        return {};
    const QString typed = text();
    // The length counts spaces at the ends too, though the message shows the text without them.
    if (typed.size() > m_length)
        return {std::nullopt,
                QStringLiteral("\"%1\": bu kutuya en çok %2 karakter yazılır.").arg(typed.trimmed()).arg(m_length)};
    return typedfigure::read(*m_kind, typed, m_sign);
}

std::optional<Money> FigureBox::money() const
{
    const std::optional<qint64> units = m_kind == Kind::Money ? reading().units : std::nullopt;
    return units ? std::optional(Money::fromKurus(*units)) : std::nullopt;
}

std::optional<Quantity> FigureBox::quantity() const
{
    // Both kinds are read in thousandths, so 12500 units are 12,5.
    const bool thousandths = m_kind == Kind::Quantity || m_kind == Kind::Percent;
    const std::optional<qint64> units = thousandths ? reading().units : std::nullopt;
    return units ? std::optional(Quantity::fromThousandths(*units)) : std::nullopt;
}

std::optional<qint64> FigureBox::count() const
{
    return m_kind == Kind::Count ? reading().units : std::nullopt;
}

QString FigureBox::refusal(const QString &notANumber) const
{
    const typedfigure::Reading read = reading();
    // units is an optional, so a typed zero counts as read and is not refused.
    if (read.units || !m_kind)
        return {};
    if (notANumber.isEmpty())
        return read.refusal;
    if (text().trimmed().isEmpty())
        return notANumber;
    return notANumber + QLatin1Char('\n') + read.refusal;
}

void FigureBox::typeKey(const QString &caption)
{
    if (caption == figurebox::kDeleteKey) {
        clear();
        return;
    }
    // Moves the cursor to the end and drops any selection, which insert() would otherwise replace.
    end(false);
    insert(caption);
}

void FigureBox::tellNewKeys(const QString &text)
{
    if (!m_kind)
        return;
    // The key just typed, or the end of what was just pasted.
    const int at = cursorPosition() - 1;
    if (at < 0 || at >= text.size())
        return;
    const QChar typed = text.at(at);
    const QString listed = keys();
    if (listed.contains(typed) || typed.isSpace())
        return;
    if (typed == u'.')
        tellNear(this, figurebox::kUseDecimalComma);
    else if (typed == u'-')
        tellNear(this, QStringLiteral("Bu kutuya eksi (-) yazılmaz"));
    else
        tellNear(this, QStringLiteral("Bu kutuya yalnız %1 yazılır").arg(namedKeys(listed)));
}

namespace figurebox {

// The screen owns the new object, so `tell` and whatever it captures must stay usable until the
// screen is destroyed.
void tellUnlistedKeysIn(QWidget *screen, std::function<void(const QString &)> tell)
{
    new UnlistedPlace(screen, std::move(tell));
}

namespace {

// Shows why the box does not read, and puts the cursor back into it.
void refuse(FigureBox *box, const QString &notANumber, const QString &title)
{
    msgbox::show(box->window(), QMessageBox::NoIcon, title, box->refusal(notANumber));
    box->setFocus();
}

}  // namespace

// The box must be of kind Money: money() is empty for other kinds too, and refusal() then has no
// words if the text reads. readQuantity() and readCount() need their own kinds likewise.
std::optional<Money> readMoney(FigureBox *box, const QString &notANumber, const QString &title)
{
    const std::optional<Money> amount = box->money();
    if (!amount)
        refuse(box, notANumber, title);
    return amount;
}

std::optional<Quantity> readQuantity(FigureBox *box, const QString &notANumber, const QString &title)
{
    const std::optional<Quantity> quantity = box->quantity();
    if (!quantity)
        refuse(box, notANumber, title);
    return quantity;
}

std::optional<qint64> readCount(FigureBox *box, const QString &notANumber, const QString &title)
{
    const std::optional<qint64> count = box->count();
    if (!count)
        refuse(box, notANumber, title);
    return count;
}

bool confirm(QWidget *parent, const QString &title, const QString &question, Money amount, QMessageBox::Icon icon)
{
    return confirm(parent, title, question, shown(amount), icon);
}

bool confirm(QWidget *parent, const QString &title, const QString &question, const QString &figure,
             QMessageBox::Icon icon)
{
    return msgbox::ask(parent, icon, title, question, figure, QMessageBox::No);
}

QString shown(Money amount)
{
    return amount.text() + QStringLiteral(" TL");
}

}  // namespace figurebox
