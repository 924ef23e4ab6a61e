// The product editor's typing aids: where Enter and a click take the
// cursor, which keys a figure box takes, and the figures worked out from
// the ones typed (cost without VAT, margin, prices, critical stock, unit
// price), the code check and the codes the editor hands out.
#include "products/ui/kisiekle2.h"

#include "core/connection.h"
#include "core/glossy/candybutton.h"
#include "core/settingschoices.h"
#include "core/ui/msgbox.h"
#include "core/ui/warning.h"
#include "products/editoraids.h"
#include "products/owncodes.h"
#include "products/productgroups.h"
#include "products/readycatalogue.h"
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

const QString kNumberKeys = QStringLiteral(",0123456789");
using products::ui::kClearKey;
const QString kLossColour = QStringLiteral("background: #ff3b30; color: white;");

}  // namespace

void kisiekle2::connectAids()
{
    // Enter moves on; the cursor goes where the next figure is typed.
    const QList<QWidget *> watched{barkod, urun, gelis, gelis2, satisf, satis2, satis3, satis4, stok, kritikstok,
                                   kar, Puan, numara, birim2, m_sampling->countBox(), br};
    for (QWidget *box : watched)
        box->installEventFilter(this);
    connect(grubum, &QComboBox::activated, this, &kisiekle2::chooseGroup);
    connect(grubum, &QComboBox::editTextChanged, this, [this] {
        if (!m_showing)
            recomputeCostWithoutVat();
    });
    connect(gelis, &QLineEdit::textChanged, this, &kisiekle2::costChanged);
    connect(satisf, &QLineEdit::textChanged, this, &kisiekle2::priceChanged);
    connect(kar, &QLineEdit::textChanged, this, &kisiekle2::marginTyped);
    connect(gelis2, &QLineEdit::textEdited, this, [this] { m_costWithoutVatTyped = true; });
    connect(stok, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_showing)
            kritikstok->setText(aids::proposedCriticalStock(text));
    });
    connect(br, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (const std::optional<QString> price = aids::unitPrice(text, satisf->text()))
            birim2->setText(*price);
    });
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
        if (onKey(watched, key->key(), key->text()))
            return true;
        break;
    }
    case QEvent::MouseButtonPress:
        onPressed(watched);
        break;
    case QEvent::FocusOut:
        if (watched == barkod)
            checkCode();
        else if (watched == gelis)
            recomputeCostWithoutVat();
        else if (watched == gelis2)
            leaveCostWithoutVat();
        break;
    default:
        break;
    }
    return QGroupBox::eventFilter(watched, event);
}

bool kisiekle2::onKey(QObject *box, int key, const QString &text)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const QHash<QObject *, QWidget *> next{{barkod, urun},   {urun, grubum},   {gelis, satisf},
                                              {satisf, satis2}, {satis2, satis3}, {satis3, stok},
                                              {gelis2, satisf}, {satis4, stok},   {birim2, satis2}};
        if (box == stok)
            save();
        else if (QWidget *target = next.value(box))
            target->setFocus();
        return true;
    }
    const QList<QObject *> numeric{gelis, gelis2, satisf, satis2, satis3, satis4, stok, kritikstok, kar, Puan, numara,
                                   birim2};
    const bool printable = !text.isEmpty() && text.at(0).isPrint();
    return numeric.contains(box) && printable && !kNumberKeys.contains(text);
}

// A click on a box makes it the keypad's target.

// A click on a box makes it the keypad's target.
void kisiekle2::onPressed(QObject *box)
{
    if (const int index = keypadTargets().indexOf(static_cast<QLineEdit *>(box)); index >= 0)
        nereye = index + 1;
    if (box == gelis)
        recomputeCostWithoutVat();
    if (box == urun && settings::tradeCode() != settings::TradeCode::Bookshop) {
        abc->adjustSize();
        abc->move((width() - abc->width()) / 2, height() - abc->height() - 8);
        abc->show();
        abc->raise();
    }
}

QList<QLineEdit *> kisiekle2::keypadTargets() const
{
    return {gelis, gelis2, satisf, satis2, satis3, stok, kritikstok, m_sampling->countBox(), kar, satis4};
}

void kisiekle2::pressKeypad(const QString &caption)
{
    QLineEdit *box = products::ui::keypadBox(keypadTargets(), nereye);
    products::ui::pressKey(box, caption);
    if (box == gelis2 && caption != kClearKey)
        m_costWithoutVatTyped = true;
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
    kdv->setText(products::groups::vatOf(connection::Db(), grubum->currentText()));
    gelis->setFocus();
    nereye = 1;
    recomputeCostWithoutVat();
}

void kisiekle2::recomputeCostWithoutVat()
{
    gelis2->setText(aids::costWithoutVat(gelis->text(), kdv->text()));
    m_costWithoutVatTyped = false;
}

// Only a figure typed there changes the cost: passing through the box must
// not round the cost by way of its VAT-free form.

// Only a figure typed there changes the cost: passing through the box must
// not round the cost by way of its VAT-free form.
void kisiekle2::leaveCostWithoutVat()
{
    if (!m_costWithoutVatTyped)
        return;
    const QString cost = aids::costWithVat(gelis2->text(), kdv->text());
    m_costWithoutVatTyped = false;
    if (!cost.isEmpty())
        gelis->setText(cost);
}

void kisiekle2::costChanged()
{
    if (m_showing)
        return;
    recomputeCostWithoutVat();
    showMargin(true);
}

void kisiekle2::priceChanged()
{
    if (m_showing)
        return;
    for (QLineEdit *copy : {satis2, satis3, satis4})
        copy->setText(satisf->text());
    showMargin(false);
}

void kisiekle2::showMargin(bool afterCostChange)
{
    const aids::Margin margin = aids::margin(gelis->text(), satisf->text(), afterCostChange);
    const QString colour = margin.loss ? kLossColour : QString();
    satisf->setStyleSheet(colour);
    kar2->setStyleSheet(colour);
    if (margin.text)
        kar2->setText(*margin.text);
}

void kisiekle2::marginTyped()
{
    if (m_showing)
        return;
    const QString price = aids::priceFromMargin(gelis->text(), kar->text(), satisf->text());
    if (price != satisf->text())
        satisf->setText(price);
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
    sayim->setVisible(counted);
    if (switchDatePicker) {
        sontarih->setVisible(!counted);
        sontarihLabel->setVisible(!counted);
    }
}

// Leaving the code box: a code another product has is refused; an unknown
// maker's code (8 or 13 characters) takes its name from the ready-products
// catalogue.

// Leaving the code box: a code another product has is refused; an unknown
// maker's code (8 or 13 characters) takes its name from the ready-products
// catalogue.
void kisiekle2::checkCode()
{
    if (m_checkingCode || barkod->text().trimmed().isEmpty())
        return;
    m_checkingCode = true;
    if (products::codeHeldByAnother(connection::Db(), barkod->text(), m_loadedNo).value_or(false)) {
        msgbox::show(this, QMessageBox::Information, modulegeneral::ProgramTitle(), products::kCodeHeld);
        barkod->clear();
        barkod->setFocus();
    } else if (aids::codeIsLookedUp(barkod->text())) {
        lookUpReadyProduct();
    }
    m_checkingCode = false;
}

void kisiekle2::lookUpReadyProduct()
{
    if (const std::optional<QString> name = products::lookUpReadyProduct(barkod->text())) {
        urun->setText(*name);
        gelis->setFocus();
    } else {
        urun->setFocus();
    }
}

void kisiekle2::takeOwnBarcode()
{
    const products::OwnCode own = products::takeOwnBarcode();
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
