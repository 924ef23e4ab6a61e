/*
 * Lets the user tick several products and adds them to a purchase invoice in one go. The shared
 * tick list does the showing, filtering and ticking; this dialog feeds it the groups and products
 * while being built, then hands the ticked barcodes to the invoice one by one.
 */
#include "accounts/ui/stokbulara.h"

#include "accounts/purchaseinvoice.h"
#include "core/grid/ui/listgrid.h"
#include "core/db/connection.h"
#include "core/ui/look.h"
#include "core/ui/namedwidgets.h"
#include "products/productgroups.h"
#include "products/ui/productticklist.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The public widget pointers are borrowed from m_list, so m_list must stay declared before them:
// members are initialised in declaration order. The invoice is held by reference and must outlive
// the dialog.
stokbulara::stokbulara(accounts::purchases::InvoiceEntry &invoice, QWidget *parent)
    : QDialog(parent)
    , m_list(new ProductTickList(QStringLiteral("stokbulara.ListView1"), false, this))
    , kodu_txt(m_list->kodu_txt)
    , marka_txt(m_list->marka_txt)
    , model_txt(m_list->model_txt)
    , chkSelectAllItems(m_list->chkSelectAllItems)
    , ListView1(m_list->ListView1)
    , m_invoice(invoice)
{
    setObjectName(QStringLiteral("stokbulara"));
    setWindowTitle(QStringLiteral("TOPLU ÜRÜN SEÇME"));
    look::use(this, QStringLiteral("supplier"));
    resize(900, 620);
    m_list->setPriceHeading(QStringLiteral("ALIŞ FİYATI"));

    auto *heading = new QLabel(QStringLiteral("TOPLU ÜRÜN SEÇME"), this);
    heading->setProperty("class", QStringLiteral("heading"));
    QPushButton *transfer = namedwidgets::button(QStringLiteral("Button_XP4"), QStringLiteral("AKTAR"), this);
    QPushButton *close = namedwidgets::button(QStringLiteral("Command9"), QStringLiteral("KAPAT"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(transfer);
    buttons->addWidget(close);

    auto *root = new QVBoxLayout(this);
    root->addWidget(heading);
    root->addWidget(m_list, 1);
    root->addLayout(buttons);

    connect(transfer, &QPushButton::clicked, this, &stokbulara::transfer);
    // Only products read can be taken over.
    m_list->ListView1->enableWithEveryRow(transfer);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    connection::EnsureOpen();
    m_list->setGroups(products::groups::names(connection::Db()));
    loadProducts();
}

void stokbulara::loadProducts()
{
    connection::EnsureOpen();
    // The purchase price is read under the alias fiyat, matching the price heading set in the
    // constructor.
    m_list->load(connection::Db(), QStringLiteral("SELECT barkod, urun, grub, gelis AS fiyat FROM urunler ORDER BY no"));
}

// Only the barcode of each ticked product goes to the invoice. With nothing ticked the loop adds
// no line, and the dialog still closes as accepted.
void stokbulara::transfer()
{
    for (const ProductTickList::Item &item : m_list->tickedItems())
        m_invoice.appendProduct(item.barcode);
    m_list->clearFilters();
    accept();
}
