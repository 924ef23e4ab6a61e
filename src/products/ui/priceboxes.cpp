/*
 * Turns a change in one price box into the figures that depend on it, leaving the sums to
 * products::aids. A new cost rewrites its VAT-free form and the margin; a new sale price is copied
 * to the other three prices and refreshes the margin; a typed margin sets the sale price and so
 * runs that second path. The way back from the VAT-free cost waits until the focus leaves its box.
 * Two flags steer this: m_showing silences the handlers while a form is loaded, and
 * m_costWithoutVatTyped tells a typed figure from a computed one.
 */
#include "products/ui/priceboxes.h"

#include "core/ui/elidedbox.h"
#include "core/ui/figurebox.h"
#include "core/ui/look.h"
#include "core/ui/screenfit.h"
#include "products/editoraids.h"

#include <QEvent>
#include <QLineEdit>

namespace {

namespace aids = products::aids;

// A box the editor's keypad types into: digits and the comma are its keys.
FigureBox *keypadFigure(FigureBox::Kind kind, const QString &name, QWidget *parent)
{
    return (new FigureBox(kind, name, parent))->listKeys(figurebox::kDigitsAndComma);
}

// The look's loss colour follows the mark.
void markLoss(QLineEdit *box, bool loss)
{
    look::mark(box, "class", loss ? QStringLiteral("loss") : QString());
}

}  // namespace

namespace products::ui {

PriceBoxes::PriceBoxes(QWidget *editor)
    : QObject(editor)
    , gelis(keypadFigure(FigureBox::Kind::Money, QStringLiteral("gelis"), editor))
    , gelis2(keypadFigure(FigureBox::Kind::Money, QStringLiteral("gelis2"), editor))
    , satisf(keypadFigure(FigureBox::Kind::Money, QStringLiteral("satisf"), editor))
    , satis2(keypadFigure(FigureBox::Kind::Money, QStringLiteral("satis2"), editor))
    , satis3(keypadFigure(FigureBox::Kind::Money, QStringLiteral("satis3"), editor))
    , satis4(keypadFigure(FigureBox::Kind::Money, QStringLiteral("satis4"), editor))
    , kar(keypadFigure(FigureBox::Kind::Percent, QStringLiteral("kar"), editor))
    , kar2(ElidedBox::shown(QStringLiteral("kar2"), editor))
    , kdv(new FigureBox(FigureBox::Kind::Percent, QStringLiteral("kdv"), editor))
    , birim2(keypadFigure(FigureBox::Kind::Money, QStringLiteral("birim2"), editor))
{
    kdv->setText(QStringLiteral("1"));
    // Prices up to 999.999,99 in the boxes' own type, also on a 1024-wide
    // display; a longer amount takes a smaller type, never loses a digit.
    constexpr int kPriceCharacters = 9;
    for (QLineEdit *price : {gelis, gelis2, satisf, satis2, satis3, satis4, birim2}) {
        screenfit::keepRoomForDigits(price, kPriceCharacters);
        screenfit::keepTextFitted(price);
    }
    gelis2->setToolTip(QStringLiteral("KDV hariç alış fiyatı"));

    for (QLineEdit *box : {gelis, gelis2})
        box->installEventFilter(this);
    connect(gelis, &QLineEdit::textChanged, this, &PriceBoxes::costChanged);
    connect(satisf, &QLineEdit::textChanged, this, &PriceBoxes::priceChanged);
    connect(kar, &QLineEdit::textChanged, this, &PriceBoxes::marginTyped);
    // textEdited fires for the user's typing but not for setText(), so what
    // recomputeCostWithoutVat() writes here is not taken for a typed figure.
    connect(gelis2, &QLineEdit::textEdited, this, [this] { m_costWithoutVatTyped = true; });
}

void PriceBoxes::fill(editor::Form &form) const
{
    form.gelis = gelis->text();
    form.gelis2 = gelis2->text();
    form.satisf = satisf->text();
    form.satis2 = satis2->text();
    form.satis3 = satis3->text();
    form.satis4 = satis4->text();
    form.kdv = kdv->text();
    form.birim2 = birim2->text();
}

void PriceBoxes::show(const editor::Form &form)
{
    // Without the flag, setText() on gelis and satisf would run their handlers on a half-filled
    // form, with a margin worked out from one new and one old figure.
    m_showing = true;
    gelis->setText(form.gelis);
    gelis2->setText(form.gelis2);
    satisf->setText(form.satisf);
    satis2->setText(form.satis2);
    satis3->setText(form.satis3);
    satis4->setText(form.satis4);
    kdv->setText(form.kdv);
    birim2->setText(form.birim2);
    m_costWithoutVatTyped = false;
    m_showing = false;
}

// A press on the cost box or leaving it shows its VAT-free form again.
bool PriceBoxes::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == gelis && (type == QEvent::MouseButtonPress || type == QEvent::FocusOut))
        recomputeCostWithoutVat();
    else if (watched == gelis2 && type == QEvent::FocusOut)
        leaveCostWithoutVat();
    return QObject::eventFilter(watched, event);
}

void PriceBoxes::takeVat(const QString &vat)
{
    // The VAT goes in first: if the focus leaves gelis2 with a figure typed there,
    // leaveCostWithoutVat() already reckons with the new rate.
    kdv->setText(vat);
    gelis->setFocus();
    recomputeCostWithoutVat();
}

void PriceBoxes::recomputeCostWithoutVat()
{
    gelis2->setText(aids::costWithoutVat(gelis->text(), kdv->text()));
    m_costWithoutVatTyped = false;
}

// Only a figure typed there changes the cost: passing through the box must
// not round the cost by way of its VAT-free form.
void PriceBoxes::leaveCostWithoutVat()
{
    if (!m_costWithoutVatTyped)
        return;
    const QString cost = aids::costWithVat(gelis2->text(), kdv->text());
    // Cleared whatever the result, so a later pass through the box does nothing. An empty result
    // leaves the cost alone; a changed one runs costChanged(), which writes gelis2 again.
    m_costWithoutVatTyped = false;
    if (!cost.isEmpty())
        gelis->setText(cost);
}

void PriceBoxes::costChanged()
{
    if (m_showing)
        return;
    recomputeCostWithoutVat();
    showMargin(true);
}

void PriceBoxes::priceChanged()
{
    if (m_showing)
        return;
    for (QLineEdit *copy : {satis2, satis3, satis4})
        copy->setText(satisf->text());
    showMargin(false);
}

void PriceBoxes::showMargin(bool afterCostChange)
{
    const aids::Margin margin = aids::margin(gelis->text(), satisf->text(), afterCostChange);
    markLoss(satisf, margin.loss);
    markLoss(kar2, margin.loss);
    // Without a text kar2 keeps what it shows, though the loss marks are already set.
    if (margin.text)
        kar2->setText(*margin.text);
}

void PriceBoxes::marginTyped()
{
    if (m_showing)
        return;
    const QString price = aids::priceFromMargin(gelis->text(), kar->text(), satisf->text());
    // A new price runs priceChanged(), so the copied prices and kar2 follow. That path does not
    // write to kar, so the typing cannot loop back here.
    if (price != satisf->text())
        satisf->setText(price);
}

void PriceBoxes::showUnitPrice(const QString &weight)
{
    // Without a result the unit price stays as it is.
    if (const std::optional<QString> price = aids::unitPrice(weight, satisf->text()))
        birim2->setText(*price);
}

}  // namespace products::ui
