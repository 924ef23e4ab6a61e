/*
 * Lets the user pick an existing customer and stores a given telephone number for that person. A
 * caller enters through open, which reuses the window if one is showing, fills in the number and
 * reads the list afresh. The current row drives the name box, and activating a row leads to
 * assign, which checks the choice, asks for confirmation and writes. Success emits assigned and
 * closes the window; a refusal or failure leaves it open for another try.
 */
#include "orders/ui/telefonmusteriyenoekel.h"

#include "accounts/callers.h"
#include "checkout/ui/touchparts.h"
#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/grid/ui/listgrid.h"
#include "core/result.h"
#include "core/ui/elidedbox.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/warning.h"
#include "platform/turkishtext.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("MÜŞTERİYE TELEFON ATAMA");

// The order must match the Column enum, because rows are read by those positions: FirstName is 1
// and has to stay the "ad" column.
grid::Columns listColumns()
{
    return {grid::Column(QStringLiteral("no"), QStringLiteral("NO"), grid::ValueKind::Number, 60),
            grid::Column(QStringLiteral("ad"), QStringLiteral("ADI"), grid::ValueKind::Text, 220),
            grid::Column(QStringLiteral("soyad"), QStringLiteral("SOYADI"), grid::ValueKind::Text, 180),
            grid::Column(QStringLiteral("telefon"), QStringLiteral("TELEFON"), grid::ValueKind::Text, 150),
            grid::Column(QStringLiteral("adres"), QStringLiteral("ADRES"), grid::ValueKind::Text, 300)};
}

}  // namespace

telefonmusteriyenoekel::telefonmusteriyenoekel(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , telefonno(new ElidedBox(this))
    , sutun1(new ElidedBox(this))
    , TDBGrid1(new grid::ui::ListGrid(QStringLiteral("telefonmusteriyenoekel.TDBGrid1"), listColumns(), this))
    , vkCommand3(namedwidgets::touchButton(QStringLiteral("vkCommand3"), QStringLiteral("KAPAT"), this,
                                           checkout::ui::kFrameKey))
{
    setObjectName(QStringLiteral("telefonmusteriyenoekel"));
    setWindowTitle(QStringLiteral("MÜŞTERİ SEÇ"));
    setAttribute(Qt::WA_DeleteOnClose);
    telefonno->setObjectName(QStringLiteral("telefonno"));
    // A line edit cuts longer text to this length, and assign stores what the box holds, so the
    // number given to open is limited here.
    telefonno->setMaxLength(accounts::callers::kPhoneLength);
    sutun1->setObjectName(QStringLiteral("sutun1"));
    // Both boxes just display. Without focus they cannot draw the keyboard away from the list.
    for (QLineEdit *box : {telefonno, sutun1}) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
    }
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setTitle(QStringLiteral("MÜŞTERİLER"));
    // Hidden from the user but still in the model, where assign reads the customer's number from
    // it.
    TDBGrid1->setColumnHidden(No, true);
    QLabel *hint = checkout::ui::namedLabel(QStringLiteral("MÜŞTERİ ADINI ÇİFT TIKAYIN"), QStringLiteral("ipucu"), this);
    checkout::ui::setBoldPointSize(hint, 14);
    checkout::ui::setBoldPointSize(vkCommand3, 12);

    auto *top = new QHBoxLayout;
    top->addWidget(hint, 1);
    top->addWidget(telefonno);
    top->addWidget(sutun1);
    auto *column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(TDBGrid1, 1);
    column->addWidget(vkCommand3);

    // Row -1 means that no row is current; the name is then emptied so that no earlier customer
    // seems chosen.
    connect(TDBGrid1, &grid::ui::ListGrid::currentRowChanged, this, [this](int row) {
        sutun1->setText(row >= 0 ? TDBGrid1->model()->text(row, FirstName) : QString());
    });
    connect(TDBGrid1, &grid::ui::ListGrid::activated, this, &telefonmusteriyenoekel::assign);
    connect(vkCommand3, &QAbstractButton::clicked, this, &QWidget::close);
    resize(900, 600);
}

// Keeps a single window. Closing deletes it, which sets the QPointer to null, so the next call
// builds a new one. The returned reference is good just until the window closes, and callers
// should not store it.
telefonmusteriyenoekel &telefonmusteriyenoekel::open(const QString &phone)
{
    static QPointer<telefonmusteriyenoekel> shown;
    if (!shown)
        shown = new telefonmusteriyenoekel;
    shown->telefonno->setText(phone);
    shown->load();
    shown->show();
    shown->raise();
    shown->activateWindow();
    return *shown;
}

// Reads the customers again on each open, since the reused window may hold an older list. A failed
// read is reported and the window stays up.
void telefonmusteriyenoekel::load()
{
    connection::EnsureOpen();
    QString error;
    if (!TDBGrid1->model()->load(connection::Db(), accounts::callers::kPhoneListSql, {}, &error))
        modulegeneral::WarnUnlessDone(core::Result::failed(error, QStringLiteral("Müşteriler okunamadı.")), this);
    // Filters left from an earlier number would hide customers in the new list.
    TDBGrid1->clearFilters();
    TDBGrid1->view()->setFocus();
}

void telefonmusteriyenoekel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

// Takes the customer from the current row and works through checks, question and write in that
// order; each early return leaves the number and the list in place.
void telefonmusteriyenoekel::assign()
{
    const int row = TDBGrid1->currentRow();
    // Set again from the row itself, so the check below does not depend on the row signal having
    // come first. An empty text covers both no current row and a customer without a first name.
    sutun1->setText(row >= 0 ? TDBGrid1->model()->text(row, FirstName) : QString());
    if (sutun1->text().isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, modulegeneral::ProgramTitle(), QStringLiteral("Listeden bir kişi seçin"));
        return;
    }
    if (TDBGrid1->rows()->rowCount() == 0) {
        msgbox::show(this, QMessageBox::NoIcon, modulegeneral::ProgramTitle(),
                     QStringLiteral("Listede kişi  bulunmamaktadır"));
        return;
    }
    // Names the number and the full name, so a wrong row can still be noticed before anything is
    // written.
    const QString question = trtext::isolated(telefonno->text()) + QStringLiteral(" TELEFON NUMARASI ")
                             + trtext::isolated(TDBGrid1->model()->text(row, FirstName)) + QLatin1Char(' ')
                             + trtext::isolated(TDBGrid1->model()->text(row, Surname)) + QStringLiteral(" MÜŞTERİNİZE  EKLENSİNMİ ?  ");
    if (!msgbox::ask(this, QMessageBox::Warning, kTitle, question))
        return;
    // The question can stand open for a long time, so the connection is ensured right before the
    // write.
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    const core::Result given = accounts::callers::assignPhone(
        database, static_cast<int>(TDBGrid1->model()->number(row, No)), telefonno->text());
    if (!modulegeneral::WarnUnlessDone(given, this))
        return;
    // Reached after a successful store, so listeners can read the new number from the database.
    emit assigned();
    close();
}
