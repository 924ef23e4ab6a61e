/*
 * Shows the suppliers in a grid with their balances, purchases and payments, and leads from there
 * to the account card, the report and the picker. The base class runs the list; this class
 * supplies its columns, its query, the deletion and the opening of a card. Totals are worked out
 * on request: a button puts its box into m_asked, sumInto adds up the grid's rows, and the fill
 * set in the constructor sums the requested boxes again. The constructor must have the widgets and
 * that fill ready before the first reload.
 */
#include "accounts/ui/toptancihesabi.h"

#include "accounts/suppliers.h"
#include "accounts/ui/tedarikcibul.h"
#include "accounts/ui/toptanciduzenle2.h"
#include "accounts/ui/toptanciislemleri.h"
#include "accounts/ui/toptancirapor.h"
#include "core/ui/elidedbox.h"
#include "core/db/connection.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/readstate.h"
#include "core/ui/screens.h"
#include "core/ui/warning.h"
#include "platform/turkishtext.h"

#include <QApplication>
#include <QGridLayout>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kBySurname = QStringLiteral("SOYADINA GÖRE ARA");
// Has no currency sign, unlike the grid's own pattern, because buildTotals puts a "T.L." label
// beside each box.
const QString kTotalPattern = QStringLiteral("###,###,##0.00");

QLineEdit *totalBox(const QString &name, QWidget *parent)
{
    auto *box = new ElidedBox(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    return box;
}

// The keys are the columns listSql selects after no, in the same order; change the two together.
// The supplier number is selected but gets no visible column.
grid::Columns supplierColumns()
{
    using Kind = grid::ValueKind;
    return {{"firma", "FİRMA", Kind::Text, 220},          {"yetkili", "YETKİLİ", Kind::Text, 150},
            {"tel1", "TELEFON", Kind::Text, 120},         {"borcun", "BORCUN", Kind::Money, 130},
            {"aldiklarin", "ALDIKLARIN", Kind::Money, 130}, {"ödemelerin", "ÖDEMELERİN", Kind::Money, 130}};
}

}  // namespace

toptancihesabi::toptancihesabi(QWidget *parent)
    : AccountListScreen({QStringLiteral("toptancihesabı"), QStringLiteral("Toptancı listesi"),
                         QStringLiteral("toptancihesabı.DataGrid1"), supplierColumns(), QStringLiteral("#,##0.00 TL"),
                         QStringLiteral("TOPTANCI İŞLEMLERİ"), QStringLiteral("TOPTANCI HESAPLARI"),
                         {kBySurname}, BalanceColumn, NameColumn, accounts::suppliers::kHasBalance,
                         accounts::suppliers::kDeleteQuestion, QStringLiteral("  ")},
                        parent)
    , Text12(totalBox(QStringLiteral("Text12"), this))
    , Text1(totalBox(QStringLiteral("Text1"), this))
    , Text2(totalBox(QStringLiteral("Text2"), this))
{
    // With Option1 chosen at the start, openReport passes false until the user picks Option2.
    Option1->setChecked(true);
    build(buildSearchRow(), buildTotals(), buildButtons());
    // The three sums are derived from the grid's rows, so they are tied to the grid's read state
    // and not to one of their own.
    DataGrid1->reads()->addFigures({Text12, Text1, Text2});
    // Only boxes already asked for are summed. Until a totals button is pressed m_asked is empty
    // and the fill changes nothing.
    DataGrid1->reads()->setFill([this] { sumInto(m_asked); });

    // New suppliers' opening rows become carried-over debts before the list
    // shows their balances.
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    QString error;
    // A failure here is reported but does not stop the list from loading.
    if (!accounts::suppliers::carryOverOpeningRows(database, &error))
        modulegeneral::ShowWarning(error, this);
    reload();
}

toptancihesabi &toptancihesabi::open()
{
    return *screens::show<toptancihesabi>();
}

toptancihesabi &toptancihesabi::openModal()
{
    toptancihesabi &list = screens::get<toptancihesabi>();
    // The modality is changed only while the list is hidden, since Qt takes it up at the next
    // show. A visible list keeps its own and is raised.
    if (!list.isVisible())
        list.setWindowModality(Qt::ApplicationModal);
    list.show();
    list.raise();
    list.activateWindow();
    return list;
}

QWidget *toptancihesabi::buildSearchRow()
{
    auto *row = new QWidget(this);
    QHBoxLayout *layout = nameSearch(row, QStringLiteral("TOPTANCI ARA"), 1);
    QPushButton *picker = button(QStringLiteral("Command9"), QStringLiteral("TOPTANCI ARA"), row);
    layout->addWidget(picker);
    layout->addSpacing(12);
    layout->addWidget(new QLabel(QStringLiteral("Toptancı sayısı:"), row));
    layout->addWidget(lblNo);
    connect(picker, &QPushButton::clicked, this, [] { tedarikcibul::open(QStringLiteral("6"), true); });
    return row;
}

QWidget *toptancihesabi::buildTotals()
{
    auto *row = new QWidget(this);
    auto *layout = new QGridLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The button names matter: showTotals finds the box to fill by the name of the button pressed.
    const QList<QPair<QPushButton *, QLineEdit *>> totals{
        {button(QStringLiteral("Command5"), QStringLiteral("Borçlarımın toplamı"), row), Text12},
        {button(QStringLiteral("Command7"), QStringLiteral("Tüm aldıklarım"), row), Text1},
        {button(QStringLiteral("Command8"), QStringLiteral("Tüm ödemelerim"), row), Text2}};
    int column = 0;
    // Each total takes three grid columns for button, box and unit, so the groups start at columns
    // 0, 3 and 6. The two options below span the first two groups.
    for (const auto &[button, box] : totals) {
        layout->addWidget(button, 0, column);
        layout->addWidget(box, 0, column + 1);
        layout->addWidget(new QLabel(QStringLiteral("T.L."), row), 0, column + 2);
        column += 3;
        connect(button, &QPushButton::clicked, this, &toptancihesabi::showTotals);
    }
    layout->addWidget(Option1, 1, 0, 1, 3);
    layout->addWidget(Option2, 1, 3, 1, 3);
    return row;
}

QWidget *toptancihesabi::buildButtons()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(moveButtons(row));
    layout->addStretch(1);
    const QList<QPair<QString, QString>> buttons{
        {QStringLiteral("cmdEdit"), QStringLiteral("&HESABA BAK")}, {QStringLiteral("cmdDelete"), QStringLiteral("&SİL")},
        {QStringLiteral("cmdRefresh"), QStringLiteral("&YENİLE")},  {QStringLiteral("cmdSearch"), QStringLiteral("RAPOR AL")},
        {QStringLiteral("vkCommand1"), QStringLiteral("GERİ")},     {QStringLiteral("cmdClose"), QStringLiteral("&KAPAT")}};
    QList<QPushButton *> made;
    for (const auto &[name, caption] : buttons) {
        made << button(name, caption, row);
        layout->addWidget(made.last());
    }
    // Buttons are connected by their position in the list above, so an entry inserted or moved
    // there shifts these indexes.
    connect(made[0], &QPushButton::clicked, this, &toptancihesabi::openAccount);
    connect(made[1], &QPushButton::clicked, this, &toptancihesabi::deleteAccount);
    connect(made[2], &QPushButton::clicked, this, &toptancihesabi::reload);
    connect(made[3], &QPushButton::clicked, this, &toptancihesabi::openReport);
    connect(made[4], &QPushButton::clicked, this, [this] {
        toptanciislemleri::open();
        close();
    });
    connect(made[5], &QPushButton::clicked, this, &QWidget::close);
    return row;
}

QString toptancihesabi::listSql() const
{
    return QStringLiteral("SELECT no, firma, yetkili, tel1, borcun, aldiklarin, ödemelerin FROM toptanci");
}

void toptancihesabi::openCard(int no)
{
    toptanciduzenle2 &card = toptanciduzenle2::openFor(no);
    // Reloading when the card closes brings in balances changed there. The unique connection keeps
    // one card from triggering several reloads if it is handed out more than once.
    connect(&card, &toptanciduzenle2::closed, this, &toptancihesabi::reload, Qt::UniqueConnection);
}

core::Result toptancihesabi::deleteRecord(QSqlDatabase &database, int no)
{
    return accounts::suppliers::deleteSupplier(database, no);
}

// Serves all three totals buttons and tells them apart by sender. Pressing Command7, for example,
// gives wanted = {Text1} and adds Text1 to m_asked, so later fills keep that box current too.
// Called directly, without a sender, it takes all three boxes.
void toptancihesabi::showTotals()
{
    const QObject *pressed = sender();
    const QHash<QString, QLineEdit *> targets{{QStringLiteral("Command5"), Text12},
                                              {QStringLiteral("Command7"), Text1},
                                              {QStringLiteral("Command8"), Text2}};
    const QList<QLineEdit *> wanted =
        pressed ? QList<QLineEdit *>{targets.value(pressed->objectName())} : targets.values();
    for (QLineEdit *box : wanted) {
        // An unknown button name yields a null box, which is skipped here and again in sumInto.
        // The contains check keeps a box from being listed twice after repeated presses.
        if (box && !m_asked.contains(box))
            m_asked << box;
    }
    // While the list is not read there are no rows to add up; the box stays noted in m_asked for
    // the fill to handle.
    if (DataGrid1->reads()->isRead())
        sumInto(wanted);
}

// Adds up the rows the grid model holds, not the table in the database, so the total always
// belongs to the loaded list. Balances of 100.00 and 50.50 put 150.50 into Text12.
void toptancihesabi::sumInto(const QList<QLineEdit *> &boxes)
{
    const QHash<QLineEdit *, int> columns{{Text12, BalanceColumn}, {Text1, BoughtColumn}, {Text2, PaidColumn}};
    grid::GridModel *model = DataGrid1->model();
    for (QLineEdit *box : boxes) {
        if (!box)
            continue;
        // A box missing from the table would silently get column 0, the default of QHash::value,
        // so a new total needs an entry here as well as in showTotals.
        const int column = columns.value(box);
        Money sum;
        for (int row = 0; row < model->rowCount(); ++row)
            sum += model->money(row, column);
        box->setText(sum.text(kTotalPattern));
    }
}

void toptancihesabi::openReport()
{
    toptancirapor::openFor(Option2->isChecked());
}

// Finds the list among the application's top-level windows, so the caller needs no pointer to it.
// Hidden lists are passed over, the first visible one decides, and without one the answer is
// false.
bool toptancihesabi::onlyOwedChosen()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (const auto *list = qobject_cast<toptancihesabi *>(window); list && list->isVisible())
            return list->Option2->isChecked();
    return false;
}
