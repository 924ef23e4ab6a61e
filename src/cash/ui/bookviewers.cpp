/*
 * Shows the rows and four figures of one money book over a chosen period and, for the cash and
 * card books, takes manual entries. The constructor builds the screen from the book's Wording and
 * ends with the first refresh. refresh starts the list model's read and the FiguresReader's read
 * for the same period; the reader's signals lead to showFigures or showFiguresFailure. openEntry
 * opens the entry frame with its kind set, save books what it holds, and a successful booking
 * brings the period back to today and reads again.
 */
#include "cash/ui/bookviewers.h"

#include "cash/bookviewer.h"
#include "cash/ui/cashui.h"
#include "core/db/connection.h"
#include "core/ui/figurebox.h"
#include "core/controls/periodselector.h"
#include "core/glossy/candybutton.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/look.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/readstate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

namespace viewer = cash::viewer;

// The texts in which the three books' screens differ. An empty frame text also decides that the
// screen is built without entry controls.
struct Wording {
    QString name;
    QString caption;
    QStringList figureLabels;  // devreden, gg, cc, kasatoplami
    QString frame;             // entry frame; empty: no entries
    QString addCaption;
    QString takeOutCaption;
};

// The credit card book leaves the switch and gets the last return, whose empty frame and button
// captions mean no manual entries.
Wording wordingOf(books::Book book)
{
    const QStringList amounts{QStringLiteral("Devreden"), QStringLiteral("GELEN TUTAR"), QStringLiteral("ÇIKAN TUTAR"),
                              QStringLiteral("TOPLAM TUTAR")};
    switch (book) {
    case books::Book::Cash:
        return {QStringLiteral("kasanakit"), QStringLiteral("NAKİT HAREKET RAPORU"),
                {QStringLiteral("DEVREDEN"), QStringLiteral("GELEN NAKİT"), QStringLiteral("ÇIKAN NAKİT"),
                 QStringLiteral("TOPLAM NAKİT")},
                QStringLiteral("KASA İŞLEMİ"), QStringLiteral("KASA EKLE"), QStringLiteral("KASA ÇIKAR")};
    case books::Book::Card:
        return {QStringLiteral("kasapos"), QStringLiteral("POS HAREKET RAPORU"), amounts,
                QStringLiteral("POS İŞLEMİ"), QStringLiteral("POS EKLE"), QStringLiteral("POS ÇIKAR")};
    case books::Book::CreditCard:
        break;
    }
    return {QStringLiteral("kasabanka"), QStringLiteral("KREDİ KARTI HAREKET RAPORU"), amounts, {}, {}, {}};
}

QString plain(Money amount)
{
    return amount.plainText();
}

}  // namespace

// The entry widgets are made only when the wording has a frame; otherwise their pointers keep the
// null set in the class, which openEntry and save test for.
BookViewer::BookViewer(books::Book book, QWidget *parent)
    : QWidget(parent), m_book(book), m_figures(new viewer::FiguresReader(this)), m_reads(new readstate::ReadState(this))
{
    const Wording wording = wordingOf(book);
    setObjectName(wording.name);
    setWindowTitle(wording.caption);
    // Closing destroys the screen, so nothing may keep a pointer to it past that.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("cash"));
    resize(1000, 680);

    auto *title = new QLabel(wording.caption, this);
    title->setObjectName(QStringLiteral("baslik"));
    period = new PeriodSelector(PeriodSelector::Times::Shown, this);
    period->setCaptions(QStringLiteral("İLK TARİH"), QStringLiteral("SON TARİH"), QStringLiteral("İLK SAAT"),
                        QStringLiteral("SON SAAT"));
    period->tarih1->setObjectName(QStringLiteral("ilktarih1"));
    period->Tarih2->setObjectName(QStringLiteral("ilktarih2"));
    connect(period, &PeriodSelector::changed, this, &BookViewer::refresh);

    // The grid's name starts with the screen's name, so the three books' grids have different
    // names.
    satisekrani1 = new grid::ui::ListGrid(wording.name + QStringLiteral(".satisekrani1"), viewer::listColumns(), this);
    satisekrani1->setTitle(wording.caption);
    satisekrani1->setColumnHidden(0, true);
    satisekrani1->setFooterVisible(false);

    devreden = cash::ui::figureBox(QStringLiteral("devreden"), this);
    gg = cash::ui::figureBox(QStringLiteral("gg"), this);
    cc = cash::ui::figureBox(QStringLiteral("cc"), this);
    kasatoplami = cash::ui::figureBox(QStringLiteral("kasatoplami"), this);
    auto *figures = new QGridLayout;
    // The order must match figureLabels, because the index picks the label, the box and the grid
    // column alike.
    const QList<QLineEdit *> boxes{devreden, gg, cc, kasatoplami};
    for (int i = 0; i < boxes.size(); ++i) {
        figures->addWidget(cash::ui::label(wording.figureLabels.at(i), this), 0, i);
        figures->addWidget(boxes.at(i), 1, i);
    }
    // The notice about a failed read lies under the figures and spans all their columns.
    figures->addWidget(m_reads->noticeForLayout(), 2, 0, 1, int(boxes.size()));
    m_reads->addFigures({boxes.cbegin(), boxes.cend()});
    // Reading again repeats the whole refresh, the list included.
    m_reads->setReadAgain([this] { refresh(); });
    connect(m_figures, &viewer::FiguresReader::figuresRead, this, &BookViewer::showFigures);
    connect(m_figures, &viewer::FiguresReader::failed, this, &BookViewer::showFiguresFailure);

    auto *commands = new QHBoxLayout;
    commands->addLayout(figures, 1);
    if (!wording.frame.isEmpty()) {
        vkFrame1 = cash::ui::panel(QStringLiteral("vkFrame1"), wording.frame, this);
        v2 = new QComboBox(vkFrame1);
        v2->setObjectName(QStringLiteral("v2"));
        // The positions carry meaning: openEntry passes 0 for EKLE and 1 for ÇIKAR, and save takes
        // index 1 as a withdrawal.
        v2->addItems({QStringLiteral("EKLE"), QStringLiteral("ÇIKAR")});
        aciklama = cash::ui::box(QStringLiteral("aciklama"), vkFrame1);
        toplam = new FigureBox(FigureBox::Kind::Money, QStringLiteral("toplam"), vkFrame1);
        vkCommand4 = namedwidgets::touchButton(QStringLiteral("vkCommand4"), QStringLiteral("KAYDET"), vkFrame1,
                                               cash::ui::kKey);
        auto *entry = new QGridLayout(vkFrame1);
        entry->addWidget(cash::ui::label(QStringLiteral("İŞLEM"), vkFrame1), 0, 0);
        entry->addWidget(cash::ui::label(QStringLiteral("AÇIKLAMA"), vkFrame1), 0, 1);
        entry->addWidget(cash::ui::label(QStringLiteral("TUTAR"), vkFrame1), 0, 2);
        entry->addWidget(v2, 1, 0);
        entry->addWidget(aciklama, 1, 1);
        entry->addWidget(toplam, 1, 2);
        entry->addWidget(vkCommand4, 1, 3);
        entry->setColumnStretch(1, 1);
        // The frame stays hidden until openEntry shows it, and save hides it again after a
        // booking.
        vkFrame1->hide();
        connect(vkCommand4, &CandyButton::clicked, this, &BookViewer::save);

        auto *add = namedwidgets::touchButton(QStringLiteral("vkCommand2"), wording.addCaption, this, cash::ui::kKey);
        auto *takeOut = namedwidgets::touchButton(QStringLiteral("vkCommand3"), wording.takeOutCaption, this,
                                                  cash::ui::kKey);
        connect(add, &CandyButton::clicked, this, [this] { openEntry(0); });
        connect(takeOut, &CandyButton::clicked, this, [this] { openEntry(1); });
        commands->addWidget(add);
        commands->addWidget(takeOut);
    }
    auto *close = namedwidgets::touchButton(QStringLiteral("vkCommand1"), QStringLiteral("KAPAT"), this,
                                            cash::ui::kKey);
    connect(close, &CandyButton::clicked, this, &QWidget::close);
    commands->addWidget(close);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(10, 8, 10, 10);
    auto *header = new QHBoxLayout;
    header->addWidget(period);
    header->addStretch(1);
    root->addWidget(title);
    root->addLayout(header);
    root->addWidget(satisekrani1, 1);
    // Without entries there is no frame to lay out.
    if (vkFrame1)
        root->addWidget(vkFrame1);
    root->addLayout(commands);

    // The first read comes last, when the grid, the boxes and the reader's connections it uses all
    // exist.
    period->resetToToday();
    refresh();
}

void BookViewer::refresh()
{
    // One Period value feeds both reads, so the rows and the figures cover the same span.
    const viewer::Period range{period->from(), period->to()};
    QSqlDatabase database = connection::Db();
    satisekrani1->model()->loadInBackground(database, viewer::listSql(m_book), viewer::listValues(range));
    // The reading state is set before the read starts, so a result or failure that follows is not
    // overwritten by it.
    m_reads->reading();
    m_figures->read(database, m_book, range);
}

// The boxes are filled before the state is marked as read and before figuresShown is emitted, so a
// listener finds the new figures in place.
void BookViewer::showFigures(const viewer::Figures &figures)
{
    devreden->setText(plain(figures.carriedOver));
    gg->setText(plain(figures.in));
    cc->setText(plain(figures.out));
    kasatoplami->setText(plain(figures.balance));
    m_reads->read();
    emit figuresShown();
}

void BookViewer::showFiguresFailure(const QString &reason)
{
    m_reads->failed(reason);
    // The signal is emitted on failure as well, so whoever waits for the figures does not wait
    // forever.
    emit figuresShown();
}

void BookViewer::openEntry(int kind)
{
    if (!vkFrame1)
        return;
    // kind is a position in v2: 0 adds, 1 takes out. The user can still change it in the box
    // before saving.
    v2->setCurrentIndex(kind);
    vkFrame1->show();
    aciklama->setFocus();
}

void BookViewer::save()
{
    if (!vkFrame1)
        return;
    // The key is off while the booking runs, so one entry is not booked twice by a second press,
    // and on again before the message is shown.
    vkCommand4->setEnabled(false);
    QSqlDatabase database = connection::Db();
    const core::Result outcome =
        viewer::book(database, m_book,
                     {v2->currentIndex() == 1 ? viewer::Direction::TakeOut : viewer::Direction::Add, aciklama->text(),
                      toplam->text(), cash::ui::userName(), QDateTime::currentDateTime()});
    vkCommand4->setEnabled(true);
    // After a refusal or failure the frame stays open with what was typed, ready to be corrected
    // and saved again.
    if (!cash::ui::tell(this, outcome))
        return;
    v2->setCurrentIndex(0);
    toplam->clear();
    aciklama->clear();
    // The entry was stamped with the current time, so going back to today brings its row into the
    // period shown. The refresh is called outright and does not depend on the period having
    // changed.
    period->resetToToday();
    refresh();
    vkFrame1->hide();
}
