#include "accounts/ui/stokbulara.h"

#include "accounts/purchaseinvoice.h"
#include "accounts/ui/supplierstyle.h"
#include "core/connection.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/namedwidgets.h"
#include "products/productgroups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

enum Column { CodeColumn, NameColumn, GroupColumn, CostColumn };

grid::Columns productColumns()
{
    using grid::ValueKind;
    return {
        grid::Column(QStringLiteral("barkod"), QStringLiteral("BARKOD"), ValueKind::Text, 170),
        grid::Column(QStringLiteral("urun"), QStringLiteral("ÜRÜN ADI"), ValueKind::Text, 330),
        grid::Column(QStringLiteral("grub"), QStringLiteral("GRUBU"), ValueKind::Text, 150),
        grid::Column(QStringLiteral("gelis"), QStringLiteral("ALIŞ FİYATI"), ValueKind::Money, 110)
            .formatted(QStringLiteral("#,##0.00")),
    };
}

QLineEdit *filterBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(50);
    return box;
}

}  // namespace

stokbulara::stokbulara(accounts::purchases::InvoiceEntry &invoice, QWidget *parent)
    : QDialog(parent)
    , kodu_txt(filterBox(QStringLiteral("kodu_txt"), this))
    , marka_txt(filterBox(QStringLiteral("marka_txt"), this))
    , model_txt(new QComboBox(this))
    , chkSelectAllItems(new QCheckBox(QStringLiteral("Tümünü seç"), this))
    , ListView1(new grid::ui::ListGrid(QStringLiteral("stokbulara.ListView1"), productColumns(), this))
    , m_invoice(invoice)
{
    setObjectName(QStringLiteral("stokbulara"));
    setWindowTitle(QStringLiteral("TOPLU ÜRÜN SEÇME"));
    setStyleSheet(supplierstyle::sheet(objectName()));
    resize(900, 620);
    model_txt->setObjectName(QStringLiteral("model_txt"));
    model_txt->setEditable(true);
    chkSelectAllItems->setObjectName(QStringLiteral("chkSelectAllItems"));
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setFilterRowVisible(false);
    ListView1->setFooterVisible(false);
    ListView1->model()->setTickable(true);

    auto *heading = new QLabel(QStringLiteral("TOPLU ÜRÜN SEÇME"), this);
    heading->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: bold;"));
    auto *filters = new QGridLayout;
    filters->addWidget(new QLabel(QStringLiteral("BARKOD"), this), 0, 0);
    filters->addWidget(kodu_txt, 0, 1);
    filters->addWidget(namedwidgets::clearButton(QStringLiteral("hizlisil"), kodu_txt, this), 0, 2);
    filters->addWidget(new QLabel(QStringLiteral("ÜRÜN ADI"), this), 0, 3);
    filters->addWidget(marka_txt, 0, 4);
    filters->addWidget(namedwidgets::clearButton(QStringLiteral("Image1"), marka_txt, this), 0, 5);
    filters->addWidget(new QLabel(QStringLiteral("GRUBU"), this), 0, 6);
    filters->addWidget(model_txt, 0, 7);
    filters->addWidget(namedwidgets::clearButton(QStringLiteral("Image2"), model_txt->lineEdit(), this), 0, 8);
    filters->setColumnStretch(4, 2);
    filters->setColumnStretch(7, 1);

    QPushButton *transfer = namedwidgets::button(QStringLiteral("Button_XP4"), QStringLiteral("AKTAR"), this);
    QPushButton *close = namedwidgets::button(QStringLiteral("Command9"), QStringLiteral("KAPAT"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkSelectAllItems);
    buttons->addStretch(1);
    buttons->addWidget(transfer);
    buttons->addWidget(close);

    auto *root = new QVBoxLayout(this);
    root->addWidget(heading);
    root->addLayout(filters);
    root->addWidget(ListView1, 1);
    root->addLayout(buttons);

    connect(kodu_txt, &QLineEdit::textChanged, this, &stokbulara::applyFilters);
    connect(marka_txt, &QLineEdit::textChanged, this, &stokbulara::applyFilters);
    connect(model_txt, &QComboBox::currentTextChanged, this, &stokbulara::applyFilters);
    connect(chkSelectAllItems, &QCheckBox::toggled, this, [this](bool all) {
        grid::GridModel *model = ListView1->model();
        for (const int row : ListView1->rows()->shownRows())
            model->setTicked(row, all);
    });
    connect(transfer, &QPushButton::clicked, this, &stokbulara::transfer);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    connection::EnsureOpen();
    model_txt->addItems(products::groups::names(connection::Db()));
    model_txt->setCurrentText(QString());
    loadProducts();
}

void stokbulara::loadProducts()
{
    connection::EnsureOpen();
    ListView1->model()->loadInBackground(connection::Db(),
                                         QStringLiteral("SELECT barkod, urun, grub, gelis FROM urunler ORDER BY no"));
}

void stokbulara::applyFilters()
{
    // A changed filter shows its rows unticked, "Tümünü seç" cleared.
    ListView1->setFilterText(CodeColumn, kodu_txt->text());
    ListView1->setFilterText(NameColumn, marka_txt->text());
    ListView1->setFilterText(GroupColumn, model_txt->currentText());
    ListView1->model()->setAllTicked(false);
    chkSelectAllItems->blockSignals(true);
    chkSelectAllItems->setChecked(false);
    chkSelectAllItems->blockSignals(false);
}

void stokbulara::transfer()
{
    const grid::GridModel *model = ListView1->model();
    for (const int row : ListView1->rows()->shownRows()) {
        if (model->isTicked(row))
            m_invoice.appendProduct(model->text(row, CodeColumn).trimmed());
    }
    kodu_txt->clear();
    marka_txt->clear();
    model_txt->setCurrentText(QString());
    accept();
}
