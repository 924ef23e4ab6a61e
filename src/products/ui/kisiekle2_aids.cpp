// The product editor's typing aids: where Enter and a click take the
// cursor, which keys a figure box takes, the critical stock proposed from
// the stock, the code check and the codes the editor hands out.
#include "products/ui/kisiekle2.h"

#include "core/db/connection.h"
#include "core/settingschoices.h"
#include "core/ui/figurebox.h"
#include "core/ui/msgbox.h"
#include "core/ui/warning.h"
#include "products/editoraids.h"
#include "products/owncodes.h"
#include "products/productgroups.h"
#include "products/readycatalogue.h"
#include "products/ui/editorsaving.h"
#include "products/ui/priceboxes.h"
#include "products/ui/touchkeys.h"
#include "products/ui/weightsampling.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

namespace aids = products::aids;

using products::ui::kClearKey;

}  // namespace

// The constructor calls this once, after the parts exist. Key presses, clicks and loss of focus
// arrive through the event filter, changes of text through signals. The group box is not in the
// watched list, so Enter there does not pass through onKey.
void kisiekle2::connectAids()
{
    // Enter moves on; the cursor goes where the next figure is typed.
    const products::ui::PriceBoxes &prices = *m_prices;
    const QList<QWidget *> watched{barkod,        urun,          prices.gelis, prices.gelis2,
                                   prices.satisf, prices.satis2, prices.satis3, prices.satis4,
                                   stok,          kritikstok,    prices.kar,   Puan,
                                   numara,        prices.birim2, m_sampling->countBox(), br};
    for (QWidget *box : watched)
        box->installEventFilter(this);
    // `activated` is sent for the user's choice only, so filling the list or setting the index
    // from code does not take a VAT rate.
    connect(grubum, &QComboBox::activated, this, &kisiekle2::chooseGroup);
    connect(grubum, &QComboBox::editTextChanged, this, [this] {
        if (!m_showing)
            m_prices->recomputeCostWithoutVat();
    });
    connect(stok, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Each change of the stock replaces the critical stock, including one typed by hand, so a
        // critical stock of the user's own has to be entered after the stock.
        if (!m_showing)
            kritikstok->setText(aids::proposedCriticalStock(text));
    });
    // Unlike the connections around it, this one does not look at m_showing: a weight set from
    // code updates the unit price too.
    connect(br, &QLineEdit::textChanged, m_prices, &products::ui::PriceBoxes::showUnitPrice);
    // Chosen from the list or typed, a unit shows its controls.
    connect(a, &QComboBox::editTextChanged, this, [this] {
        if (!m_showing)
            unitChosen();
    });
}

bool kisiekle2::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Returning true ends the key here, so the box itself never sees Enter. Clicks and loss of
        // focus are only observed and go on to the box.
        if (onKey(watched, key->key()))
            return true;
        break;
    }
    case QEvent::MouseButtonPress:
        onPressed(watched);
        break;
    case QEvent::FocusOut:
        if (watched == barkod)
            checkCode();
        break;
    default:
        break;
    }
    return QGroupBox::eventFilter(watched, event);
}

// Enter in the cost box leads through sale price, card price and second price to the stock, where
// it saves. In a watched box without a successor, such as the points, Enter does nothing, but it
// is still used up.
bool kisiekle2::onKey(QObject *box, int key)
{
    const products::ui::PriceBoxes &prices = *m_prices;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const QHash<QObject *, QWidget *> next{
            {barkod, urun},                  {urun, grubum},                {prices.gelis, prices.satisf},
            {prices.satisf, prices.satis2},  {prices.satis2, prices.satis3}, {prices.satis3, stok},
            {prices.gelis2, prices.satisf},  {prices.satis4, stok},          {prices.birim2, prices.satis2}};
        if (box == stok)
            save();
        else if (QWidget *target = next.value(box))
            target->setFocus();
        return true;
    }
    return false;
}

// A click on a box makes it the keypad's target.
void kisiekle2::onPressed(QObject *box)
{
    // The name and code boxes are no figure boxes: they cast to null, are not found, and leave the
    // target as it was.
    if (const int index = keypadTargets().indexOf(qobject_cast<FigureBox *>(box)); index >= 0)
        nereye = index + 1;
    if (box == urun && settings::tradeCode() != settings::TradeCode::Bookshop) {
        abc->adjustSize();
        // Centred and 8 pixels above the bottom edge: in an editor 1000 wide, a keyboard 600 wide
        // starts at 200. The size has to be settled first, since both coordinates depend on it.
        abc->move((width() - abc->width()) / 2, height() - abc->height() - 8);
        abc->show();
        abc->raise();
    }
}

// The order is a numbering that other code relies on: `nereye` counts these from 1, chooseGroup
// sets 1 for the cost and choosePicture 3 for the sale price. Moving an entry sends their figures
// to another box.
QList<FigureBox *> kisiekle2::keypadTargets() const
{
    const products::ui::PriceBoxes &prices = *m_prices;
    return {prices.gelis,  prices.gelis2, prices.satisf,          prices.satis2, prices.satis3,
            stok,          kritikstok,    m_sampling->countBox(), prices.kar,    prices.satis4};
}

void kisiekle2::pressKeypad(const QString &caption)
{
    FigureBox *box = products::ui::keypadBox(keypadTargets(), nereye);
    products::ui::pressKey(box, caption);
    // Keypad typing in the cost without VAT is reported to the price boxes; the clear key is left
    // out.
    if (box == m_prices->gelis2 && caption != kClearKey)
        m_prices->costWithoutVatTyped();
}

void kisiekle2::pressLetter(int index, const QString &caption)
{
    if (index == products::ui::kLastLetterKey)
        abc->hide();
    else
        products::ui::typeLetter(urun, index, caption);
}

void kisiekle2::chooseGroup()
{
    m_prices->takeVat(products::groups::vatOf(connection::Db(), grubum->currentText()));
    nereye = 1;
}

void kisiekle2::unitChosen()
{
    showUnitControls(a->currentText(), true);
}

// Products counted by weight show the sampling; they keep no best-before
// date, so the date picker gives way.
void kisiekle2::showUnitControls(const QString &unit, bool switchDatePicker)
{
    const bool counted = unit == products::kUnitCountedByWeight;
    m_sampling->showFor(counted);
    m_saving->offerSample(counted);
    if (switchDatePicker) {
        sontarih->setVisible(!counted);
        sontarihLabel->setVisible(!counted);
    }
}

// Leaving the code box: a code another product has is refused; an unknown
// maker's code (8 or 13 characters) takes its name from the ready-products
// catalogue.
void kisiekle2::checkCode()
{
    // The message box and the setFocus calls below can make the code box lose the cursor again;
    // the flag keeps that from starting a second check inside this one. An empty or blank code is
    // not checked.
    if (m_checkingCode || barkod->text().trimmed().isEmpty())
        return;
    m_checkingCode = true;
    // A lookup that gives no answer counts as not held, and the catalogue may then be asked.
    if (products::codeHeldByAnother(connection::Db(), barkod->text(), m_loadedNo).value_or(false)) {
        msgbox::show(this, QMessageBox::Information, modulegeneral::ProgramTitle(), products::kCodeHeld);
        barkod->clear();
        barkod->setFocus();
    } else if (aids::codeIsLookedUp(barkod->text())) {
        lookUpReadyProduct();
    }
    m_checkingCode = false;
}

// A found name fills the name box and the cursor skips to the cost. Otherwise the name stays as it
// is and the cursor goes there for typing.
void kisiekle2::lookUpReadyProduct()
{
    if (const std::optional<QString> name = products::lookUpReadyProduct(barkod->text())) {
        urun->setText(*name);
        m_prices->gelis->setFocus();
    } else {
        urun->setFocus();
    }
}

void kisiekle2::takeOwnBarcode()
{
    const products::OwnCode own = products::takeOwnBarcode();
    // An empty code means none could be given: its message is shown and the code box keeps its
    // text.
    if (own.code.isEmpty()) {
        modulegeneral::ShowWarning(own.message, this);
        return;
    }
    barkod->setText(own.code);
    urun->setFocus();
}

void kisiekle2::takeScaleCode()
{
    barkod->setText(products::takeScaleCode());
}

void kisiekle2::takePictureProductCode()
{
    barkod->setText(products::takePictureProductCode());
}
