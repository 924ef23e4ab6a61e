/*
 * Shows the price of a scanned product in a modal dialog. Enter in the code box reaches check
 * through the event filter; check looks the barcode up, fills the display boxes and sends name and
 * price to the pole display. The dialog stays open with the code box emptied, so one code after
 * another can be checked until it is closed.
 */
#include "products/ui/sfiyat.h"

#include "checkout/salepole.h"
#include "core/ui/elidedbox.h"
#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "platform/turkishtext.h"
#include "products/productrecord.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int kLongestCode = 30;

QLineEdit *shownBox(const QString &name, QWidget *parent)
{
    return ElidedBox::shown(name, parent);
}

}  // namespace

sfiyat::sfiyat(QWidget *parent)
    : QDialog(parent)
    , fiyargorbarkodu(new QLineEdit(this))
    , fiyargorbarkodu2(shownBox(QStringLiteral("fiyargorbarkodu2"), this))
    , fiyargoradi(shownBox(QStringLiteral("fiyargoradi"), this))
    , fiyargorfiyati(shownBox(QStringLiteral("fiyargorfiyati"), this))
{
    setObjectName(QStringLiteral("sfiyat"));
    setWindowTitle(QStringLiteral("FİYAT GÖR"));
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("page"));
    setMinimumWidth(640);

    fiyargorbarkodu->setObjectName(QStringLiteral("fiyargorbarkodu"));
    fiyargorbarkodu->setMaxLength(kLongestCode);
    // The filter sees Enter before the dialog does; a QDialog that receives it may press its
    // default button.
    fiyargorbarkodu->installEventFilter(this);
    fiyargorfiyati->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *frame = new QGroupBox(QStringLiteral("FİYAT GÖR"), this);
    frame->setObjectName(QStringLiteral("fiyatgor"));
    auto *grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("BARKOD OKUTUN"), frame), 0, 0);
    grid->addWidget(fiyargorbarkodu, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("BARKOD"), frame), 1, 0);
    grid->addWidget(fiyargorbarkodu2, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("ÜRÜN ADI"), frame), 2, 0);
    grid->addWidget(fiyargoradi, 2, 1);
    grid->addWidget(fiyargorfiyati, 3, 0, 1, 2);
    fiyargorkapat = namedwidgets::touchButton(QStringLiteral("fiyargorkapat"), QStringLiteral("KAPAT"), frame);
    fiyargorkapat->setMinimumSize(160, 56);
    grid->addWidget(fiyargorkapat, 4, 1, Qt::AlignRight);
    auto *root = new QVBoxLayout(this);
    root->addWidget(frame);

    connect(fiyargorkapat, &CandyButton::clicked, this, &QDialog::accept);
    fiyargorbarkodu->setFocus();
}

// The dialog lives on the stack: exec returns only when it is closed, and it is destroyed right
// after.
void sfiyat::openModal(QWidget *parent)
{
    sfiyat checker(parent);
    checker.exec();
}

bool sfiyat::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fiyargorbarkodu && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            check();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A blank code is told and ends here, before the boxes are cleared, so the last product found
// stays visible.
void sfiyat::check()
{
    const QString code = fiyargorbarkodu->text().trimmed();
    if (code.isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, windowTitle(), QStringLiteral("Önce ürün barkod okutun "));
        return;
    }
    // Cleared before the lookup, so that an unknown code does not leave the previous product's
    // price on the screen.
    fiyargorbarkodu2->clear();
    fiyargoradi->clear();
    fiyargorfiyati->clear();
    // The connection is made ready first, because the lookup in the next line uses it.
    connection::EnsureOpen();
    const std::optional<products::Product> found = products::findByBarcode(connection::Db(), code);
    if (found) {
        fiyargorbarkodu2->setText(found->barkod);
        fiyargoradi->setText(found->urun);
        // The pattern groups thousands and keeps at least one whole digit and two decimals, so a
        // price of 5 is written with two zeros after the decimal mark.
        fiyargorfiyati->setText(found->satis.text(QStringLiteral("#,##0.00")));
        checkout::pole::showPriceCheck(found->urun, found->satis);
    }
    // The box is made ready before the message for an unknown product, so the next code can be
    // scanned as soon as that is closed.
    fiyargorbarkodu->clear();
    fiyargorbarkodu->setFocus();
    if (!found)
        msgbox::show(this, QMessageBox::NoIcon, windowTitle(), QStringLiteral("ÜRÜN BULUNAMADI"));
}
