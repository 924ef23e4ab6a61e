/*
 * Turns the collected products into one numbered price operation, prints their labels, and takes
 * back operations from the history. The operation keys meet in runOperation, which checks, asks,
 * copies the grid's rows into a request and gives that to runWrite. The history comes in the other
 * way, through receiveOperation, which puts rows into the same grid for the user to act on. The
 * collector holds the rows in both directions, and after a successful write it is emptied before
 * the list and the next number are read again.
 */
#include "pricing/ui/toplufiyat.h"

#include "core/ui/elidedbox.h"
#include "core/db/connection.h"
#include "core/currentuser.h"
#include "core/glossy/candybutton.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "pricing/labels.h"
#include "pricing/ui/labelprinting.h"
#include "pricing/ui/productcollector.h"
#include "pricing/ui/screenparts.h"
#include "pricing/ui/toplufiyatraporu.h"
#include "products/ui/productticklist.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

using pricing::bulk::Operation;

const QString kNoteHint = QStringLiteral("Kampanya hakkında not yazabilirsiniz");
constexpr int kNoteLength = 250;

const namedwidgets::KeyLook kCommandKey = pricing::ui::kKey.withPoints(11);

}  // namespace

Toplufiyat::Toplufiyat(QWidget *parent)
    : BulkPriceScreen(QStringLiteral("Toplufiyat"), QStringLiteral("TOPLU FİYAT DEĞİŞİKLİĞİ"), parent)
    , fisno(ElidedBox::shown(QStringLiteral("fisno"), this))
    , aciklama(new QLineEdit(this))
    , kullanimi(new QLineEdit(this))
    , Button_XP1(namedwidgets::touchButton(QStringLiteral("Button_XP1"), QStringLiteral("SABİT OLARAK DEĞİŞTİR"), this,
                                           kCommandKey))
    , Button_XP2(namedwidgets::touchButton(QStringLiteral("Button_XP2"), QStringLiteral("KAMPANYA BİTİŞİ"), this,
                                           kCommandKey))
    , Button_XP3(namedwidgets::touchButton(QStringLiteral("Button_XP3"), QStringLiteral("KAMPANYA BAŞLANGICI"), this,
                                           kCommandKey))
    , kaydet(namedwidgets::touchButton(QStringLiteral("kaydet"), QStringLiteral("KAYDET VE BEKLET "), this,
                                       kCommandKey))
    , vkCommand1(namedwidgets::touchButton(QStringLiteral("vkCommand1"), QStringLiteral("YAZDIR"), this, kCommandKey))
{
    fisno->setText(QStringLiteral("0"));
    // The number is the database's: it is shown, not typed.
    fisno->setAlignment(Qt::AlignCenter);
    fisno->setMaximumWidth(90);
    aciklama->setObjectName(QStringLiteral("aciklama"));
    aciklama->setMaxLength(kNoteLength);
    aciklama->hide();
    // The filter sees the note's keys before the window does; keyPressEvent there closes the
    // screen on Escape.
    aciklama->installEventFilter(this);
    kullanimi->setObjectName(QStringLiteral("kullanimi"));
    kullanimi->hide();

    auto *numberFrame = new QGroupBox(QStringLiteral("FİŞ NUMARASI"), this);
    auto *numberRow = new QHBoxLayout(numberFrame);
    numberRow->setContentsMargins(4, 0, 4, 2);
    numberRow->addWidget(fisno);
    CandyButton *notekle = namedwidgets::touchButton(QStringLiteral("notekle"), QStringLiteral("NOT EKLE "), this,
                                                     kCommandKey);
    CandyButton *YARDIM = namedwidgets::touchButton(QStringLiteral("YARDİM"), QStringLiteral("GEÇMİŞ FİŞLER"), this,
                                                    kCommandKey);
    CandyButton *Command9 = namedwidgets::touchButton(QStringLiteral("Command9"), QStringLiteral("KAPAT"), this,
                                                      kCommandKey);
    topRow()->insertWidget(2, numberFrame);
    for (CandyButton *button : {YARDIM, Command9})
        topRow()->addWidget(button);

    for (CandyButton *button : {Button_XP1, Button_XP3, Button_XP2, kaydet, notekle})
        commandRow()->addWidget(button, 1);
    // The note and the labels, under the operations.
    auto *printRow = new QHBoxLayout;
    printRow->addWidget(aciklama, 3);
    printRow->addStretch(1);
    printRow->addWidget(yazdirmaturu, 2);
    printRow->addWidget(vkCommand1, 1);
    // QLayout itself has no addLayout, hence the cast. It is unchecked and relies on the base
    // class having installed a box layout.
    static_cast<QBoxLayout *>(layout())->addLayout(printRow);
    // The items' order matters: printLabels passes the current index, not the text, as the label
    // kind.
    yazdirmaturu->addItems(pricing::labels::kindTexts());

    connect(Button_XP1, &QAbstractButton::clicked, this, [this] { runOperation(Operation::FixedChange); });
    connect(Button_XP3, &QAbstractButton::clicked, this, [this] { runOperation(Operation::CampaignStart); });
    connect(Button_XP2, &QAbstractButton::clicked, this, [this] { runOperation(Operation::CampaignEnd); });
    connect(kaydet, &QAbstractButton::clicked, this, [this] { runOperation(Operation::SaveList); });
    connect(notekle, &QAbstractButton::clicked, this, &Toplufiyat::toggleNote);
    connect(YARDIM, &QAbstractButton::clicked, this, &Toplufiyat::openHistory);
    connect(Command9, &QAbstractButton::clicked, this, &QWidget::close);
    connect(vkCommand1, &QAbstractButton::clicked, this, &Toplufiyat::printLabels);

    chooseMode(pricing::PriceMode::Sale);
    aciklama->setText(pricing::kSaleModeText);
    oran->setCurrentText(pricing::kRaise);
    showNextNumber();
    // The products read again (after they could not be): the number too.
    connect(collector->list()->ListView1->model(), &grid::GridModel::loaded, this, [this](bool ok) {
        // Only an empty box asks for the number here; an ordinary reload, with a number already
        // showing, costs no further query.
        if (ok && fisno->text().isEmpty())
            showNextNumber();
    });
}

Toplufiyat &Toplufiyat::open()
{
    Toplufiyat &screen = screens::get<Toplufiyat>();
    screenfit::fillScreen(&screen);
    return screen;
}

void Toplufiyat::modeChanged(pricing::PriceMode mode)
{
    // A note already typed is replaced by the new mode's text.
    aciklama->setText(pricing::modeText(mode));
    const bool sale = mode == pricing::PriceMode::Sale;
    // Campaigns and saved lists exist for the sale price only, so in the cost mode the fixed
    // change is the one operation left.
    for (CandyButton *button : {Button_XP2, Button_XP3, kaydet})
        button->setVisible(sale);
}

void Toplufiyat::runOperation(Operation operation)
{
    // The operation keys are not among the widgets runWrite disables, so a second press during a
    // write does reach this point and has to be stopped here.
    if (isWriting())
        return;
    if (collector->isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, QStringLiteral(" "), pricing::kNoRows);
        return;
    }
    // The price list is shown for the two operations that put the new prices into effect. A
    // campaign end and a saved list ask with an empty detail text.
    const bool changesPrices = operation == Operation::FixedChange || operation == Operation::CampaignStart;
    if (!msgbox::ask(this, QMessageBox::Question, pricing::bulk::questionTitle(operation),
                     pricing::bulk::question(operation), changesPrices ? collector->priceChanges() : QString(),
                     QMessageBox::No))
        return;
    // Everything the write needs is gathered here, user, time and note included, and captured by
    // value. The write then works from this snapshot and does not touch the widgets or the
    // collector's rows while the screen stays live.
    pricing::bulk::Request request;
    request.operation = operation;
    request.mode = mode();
    // A row that carries its own change passes that on; one without is written as a change to its
    // shown new price. With no change and a new price of 12.50, the row goes out as
    // Repricing::to(12.50). The product number and the stamp read with the old price go along, so
    // that a price changed elsewhere since then can be told from the one shown.
    for (const pricing::ui::ProductCollector::Row &row : collector->rows())
        request.rows.append({row.barcode, row.name, row.group, row.oldPrice,
                             row.change.value_or(pricing::Repricing::to(row.newPrice)),
                             pricing::ReadStamp{row.no, row.oldStamp}});
    request.note = aciklama->text();
    request.user = signin::currentUser().CurrentUserName();
    request.at = QDateTime::currentDateTime();
    runWrite({collector, faturatipi}, [request](QSqlDatabase database, const pricing::Progress &progress) {
                 return pricing::bulk::run(database, request, progress);
             },
             [this, operation] {
                 // Reached only when the write succeeded; after a failure the grid keeps its rows
                 // for another try.
                 collector->clearGrid();
                 collector->reloadList();
                 if (operation == Operation::SaveList)
                     aciklama->clear();
                 aciklama->setText(kNoteHint);
                 kullanimi->clear();
                 // Asked for after the write, because the operation just stored may have taken the
                 // number on show.
                 showNextNumber();
             });
}

void Toplufiyat::receiveOperation(const QString &kind, const pricing::history::PushBack &pushed)
{
    // The mode has to be set before the rows are added, since add() reads each old price in the
    // current mode. A cost operation received while the screen shows sale prices would otherwise
    // be set against sale prices.
    if (mode() != pushed.mode)
        chooseMode(pushed.mode);
    kullanimi->setText(kind);
    QList<pricing::ui::ProductCollector::Addition> additions;
    // The pushed price is passed as a fixed target, so the new price does not depend on what the
    // product costs today; only the old price beside it is read afresh.
    for (const pricing::history::PushedRow &row : pushed.rows)
        additions.append({row.barcode, pricing::Repricing::to(row.newPrice)});
    QString error;
    // Only -1 is a failure, and then the grid is unchanged. Zero means that no product has any of
    // the codes, which passes without a message.
    if (collector->add(additions, &error) < 0)
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("UYARI"), error);
    collector->reloadList();
}

void Toplufiyat::printLabels()
{
    QList<pricing::ui::ListRow> rows;
    for (const pricing::ui::ProductCollector::Row &row : collector->rows())
        rows.append({row.barcode, row.name, row.oldPrice, row.newPrice});
    // The job number ties the emptying to this print: the grid is not cleared here but once that
    // job has printed.
    collector->emptyWhenPrinted(
        pricing::ui::printList(this, pricing::labels::ListScreen::BulkPrice, yazdirmaturu->currentIndex(), rows));
}

void Toplufiyat::openHistory()
{
    toplufiyatraporu::openFor(this);
}

void Toplufiyat::toggleNote()
{
    if (aciklama->isVisible()) {
        aciklama->hide();
        return;
    }
    aciklama->show();
    // The focus is needed for hiding as well as for typing: the box closes itself on losing the
    // focus, which it can only do after having had it.
    aciklama->setFocus();
}

void Toplufiyat::showNextNumber()
{
    // This reads over the screen's own connection, which must be open before Db() is used; a write
    // gets its database from the runner instead.
    connection::EnsureOpen();
    fisno->setText(pricing::bulk::nextNumber(connection::Db()));
}

// Every activation: the first label kind, the groups and the number afresh.
bool Toplufiyat::event(QEvent *event)
{
    // Coming back from another window counts as an activation too, so a label kind chosen earlier
    // returns to the first one. During a write nothing is refreshed, and the number is read again
    // when the write succeeds.
    if (event->type() == QEvent::WindowActivate && !isWriting()) {
        yazdirmaturu->setCurrentIndex(0);
        collector->refreshGroups();
        showNextNumber();
    }
    return BulkPriceScreen::event(event);
}

bool Toplufiyat::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == aciklama) {
        // Escape discards the note and is consumed here, so it does not travel on to the window
        // and close the screen.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            aciklama->clear();
            aciklama->hide();
            return true;
        }
        // Losing the focus only hides the box. Its text stays and still goes into the next
        // request, and the event passes on so that the line edit can finish its own handling.
        if (event->type() == QEvent::FocusOut)
            aciklama->hide();
    }
    return BulkPriceScreen::eventFilter(watched, event);
}
