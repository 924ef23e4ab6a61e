/*
 * Builds a set of captioned money boxes and fills them from one call to status::compute. The
 * constructor's panels put each box into m_figures under its name, and compute() finds the boxes
 * by those same names, so the two lists must agree. transfer() hands the entry to status::transfer
 * and, where that succeeded, empties the entry and runs compute() again. The read state m_reads is
 * told when a reading starts, succeeds or fails, and can itself ask for another one.
 */
#include "cash/ui/kasa2021.h"

#include "cash/cashstatus.h"
#include "cash/ui/cashui.h"
#include "core/db/connection.h"
#include "core/ui/figurebox.h"
#include "core/controls/klavyeyeni.h"
#include "core/glossy/candybutton.h"
#include "core/ui/look.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/readstate.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

namespace status = cash::status;

// The constructor registers the two boxes under these keys and eventFilter() asks for the keyboard
// by the same keys, so both places must go on using the constants.
const QString kNoteKeyboard = QStringLiteral("20");
const QString kAmountKeyboard = QStringLiteral("21");

// `name` becomes the object name and the key in the hash, and is read as Latin-1; `label` holds
// Turkish letters and is read as UTF-8. Plain ASCII names keep the two readings from mattering for
// the key.
struct Figure {
    const char *name;
    const char *label;
};

// A panel of figures, each a caption beside its box, kept by name in `boxes`.
QGroupBox *figurePanel(const QString &name, const QString &caption, const QList<Figure> &figures,
                       QHash<QString, QLineEdit *> &boxes, QWidget *parent)
{
    QGroupBox *box = cash::ui::panel(name, caption, parent);
    auto *grid = new QGridLayout(box);
    grid->setVerticalSpacing(4);
    for (int row = 0; row < figures.size(); ++row) {
        const QString figureName = QString::fromLatin1(figures[row].name);
        QLineEdit *value = cash::ui::figureBox(figureName, box);
        // Names must be unique across all panels, since they share one hash: a second insert under
        // the same name replaces the first pointer, and compute() would then fill only the later
        // box.
        boxes.insert(figureName, value);
        grid->addWidget(cash::ui::label(QString::fromUtf8(figures[row].label), box), row, 0);
        grid->addWidget(value, row, 1);
    }
    grid->setColumnStretch(0, 1);
    return box;
}

// An empty class is passed for a figure that is not negative, so that a box marked by an earlier
// reading loses the mark again.
void markNegative(QLineEdit *box, bool negative)
{
    look::mark(box, "class", negative ? QStringLiteral("negative") : QString());
}

}  // namespace

// The order of the steps matters. The panels fill m_figures, addTransferEntry() needs the
// summary's grid and creates the boxes that the event filters watch, and buildAnalysis() adds the
// last figure. compute() comes at the end because it uses the transfer button, the read state and
// the whole hash.
kasa2021::kasa2021(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("kasa2021"));
    setWindowTitle(QStringLiteral("KASA DURUMUM"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("cash"));
    resize(1000, 680);

    const auto panel = [this](const QString &name, const QString &caption, const QList<Figure> &figures) {
        return figurePanel(name, caption, figures, m_figures, this);
    };
    QGroupBox *carried = panel(QStringLiteral("devredenkasa"), QStringLiteral("DEVREDEN KASA"),
                               {{"a5d", "NAKİT"}, {"a6d", "POS"}, {"a9d", "TOPLAM"}});
    QGroupBox *payments = panel(QStringLiteral("gunicodemeler"), QStringLiteral("GÜN İÇİ ÖDEMELER"),
                                {{"a10", "NAKİT ÖDEME"},
                                 {"a11", "POSTAN ÖDEME"},
                                 {"a12", "KREDİ KARTI İLE ÖDEME"},
                                 {"a140", "TOPLAM ÖDEMELER"},
                                 {"a22", "MASRAF  NAKİT"},
                                 {"a21", "MASRAF  POS"},
                                 {"a13", "MASRAF  KREDİ KARTI"},
                                 {"a14", "TOPLAM MASRAFLAR"}});
    QGroupBox *takings = panel(QStringLiteral("anlikkasa"), QStringLiteral("ANLIK KASA"),
                               {{"a5", "NAKİT SATIŞ"},
                                {"a20", "NAKİT DİĞER"},
                                {"a6", "POS"},
                                {"a7", "CARİ NAKİT"},
                                {"a8", "CARİ POS"},
                                {"a9", "TOPLAM"},
                                {"kar", "KAR"},
                                {"adisyon", "MÜŞTERİ SAYISI"}});
    QGroupBox *debts = panel(QStringLiteral("borcdurumu"), QStringLiteral("BORÇ DURUMU"),
                             {{"a2", "TOPTANCI"}, {"a17", "KREDİ KARTI"}, {"a18", "TOPLAM"}});
    QGroupBox *claims = panel(QStringLiteral("alacakdurumu"), QStringLiteral("ALACAK DURUMU"),
                              {{"a1", "VERESİYE"}, {"a3", "STOK"}, {"a4", "TOPLAM"}});
    QGroupBox *summary = panel(QStringLiteral("ozetkasa"), QStringLiteral("ÖZET KASA"),
                               {{"a15", "NAKİT"}, {"a16", "POS"}, {"a19", "TOPLAM"}});

    // Has to follow the making of the summary panel, as it appends its rows below the three
    // figures already in that grid.
    addTransferEntry(summary);
    QGroupBox *analysis = buildAnalysis();

    auto *columns = new QGridLayout(this);
    columns->setContentsMargins(10, 6, 10, 10);
    auto *title = new QLabel(QStringLiteral("KASA DURUMUM"), this);
    title->setObjectName(QStringLiteral("baslik"));
    columns->addWidget(title, 0, 0, 1, 3);
    const QList<QList<QGroupBox *>> stacks{{carried, payments}, {takings, debts, claims}, {summary, analysis}};
    // One layout column for each stack. The stretch at the foot of a stack takes the spare height,
    // so the panels stay together at the top even where the stacks differ in length.
    for (int column = 0; column < stacks.size(); ++column) {
        auto *stack = new QVBoxLayout;
        for (QGroupBox *box : stacks[column])
            stack->addWidget(box);
        stack->addStretch(1);
        columns->addLayout(stack, 1, column);
        columns->setColumnStretch(column, 1);
    }

    klavyeyeni::RegisterBoxes(
        this, {{kNoteKeyboard, QStringLiteral("aciklama"), QStringLiteral("aciklama")},
               {kAmountKeyboard, QStringLiteral("toplam"), QStringLiteral("toplam")}});
    aciklama->installEventFilter(this);
    toplam->installEventFilter(this);

    m_reads = new readstate::ReadState(this);
    // The list of boxes is copied out of the hash at this moment, so a figure inserted later would
    // be unknown to the read state.
    m_reads->addFigures({m_figures.cbegin(), m_figures.cend()});
    m_reads->setReadAgain([this] { compute(); });
    compute();
}

// The transfer entry, under "KASA VİRMAN" in the summary panel.
void kasa2021::addTransferEntry(QGroupBox *summary)
{
    // The cast is unchecked and holds because figurePanel() gives its panels a QGridLayout.
    // Another kind of layout there would make this undefined behaviour.
    auto *summaryGrid = static_cast<QGridLayout *>(summary->layout());
    auto *heading = new QLabel(QStringLiteral("KASA VİRMAN"), summary);
    heading->setAlignment(Qt::AlignCenter);
    v1 = new QComboBox(summary);
    v1->setObjectName(QStringLiteral("v1"));
    // status::transfer receives the positions chosen in v1 and v2, not their texts, so the order
    // of the items is part of what it is told. POS is 1 in both lists.
    v1->addItems({QStringLiteral("NAKİT"), QStringLiteral("POS"), QStringLiteral("KREDİ KARTI")});
    v2 = new QComboBox(summary);
    v2->setObjectName(QStringLiteral("v2"));
    v2->addItems({QStringLiteral("NAKİT"), QStringLiteral("POS"), QStringLiteral("KREDİ KARTI"), QStringLiteral("MASRAF"),
                  QStringLiteral("NAKİT TESLİM")});
    aciklama = cash::ui::box(QStringLiteral("aciklama"), summary);
    aciklama->setMaxLength(200);
    toplam = new FigureBox(FigureBox::Kind::Money, QStringLiteral("toplam"), summary);
    vkCommand1 = namedwidgets::touchButton(QStringLiteral("vkCommand1"), QStringLiteral("TRANSFER ET"), summary,
                                           cash::ui::kKey);
    // The first free row below the figures. With three figures it is 3: the heading takes row 3,
    // the four entries rows 4 to 7 and the button row 8.
    int row = summaryGrid->rowCount();
    summaryGrid->addWidget(heading, row++, 0, 1, 2);
    const QList<QPair<QString, QWidget *>> entry{{QStringLiteral("ÇIKAN KASA"), v1},
                                                 {QStringLiteral("VİRMAN YERİ"), v2},
                                                 {QStringLiteral("AÇIKLAMA"), aciklama},
                                                 {QStringLiteral("TUTAR"), toplam}};
    for (const auto &[caption, widget] : entry) {
        summaryGrid->addWidget(cash::ui::label(caption, summary), row, 0);
        summaryGrid->addWidget(widget, row++, 1);
    }
    summaryGrid->addWidget(vkCommand1, row, 0, 1, 2);
    connect(vkCommand1, &CandyButton::clicked, this, &kasa2021::transfer);
}

// The one figure here has no caption beside it and so does not go through figurePanel(); it is
// inserted into m_figures by hand so that compute() and the read state find it like the others.
QGroupBox *kasa2021::buildAnalysis()
{
    auto *analysis = cash::ui::panel(QStringLiteral("analiz"), QStringLiteral("ANALİZ"), this);
    QLineEdit *ason = cash::ui::figureBox(QStringLiteral("ason"), analysis);
    m_figures.insert(QStringLiteral("ason"), ason);
    auto *close = namedwidgets::touchButton(QStringLiteral("kasaeklekapat"), QStringLiteral("KAPAT"), analysis,
                                            cash::ui::kKey);
    connect(close, &CandyButton::clicked, this, &QWidget::close);
    auto *analysisLayout = new QVBoxLayout(analysis);
    analysisLayout->addWidget(ason);
    analysisLayout->addWidget(close);
    return analysis;
}

// The press is passed on to the base class after the keyboard is asked for, so the box still gets
// it and takes the focus and the cursor as usual.
bool kasa2021::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && (watched == aciklama || watched == toplam))
        klavyeyeni::ShowFor(watched == aciklama ? kNoteKeyboard : kAmountKeyboard, this);
    return QWidget::eventFilter(watched, event);
}

void kasa2021::compute()
{
    vkCommand1->setEnabled(false);
    m_reads->reading();
    QString error;
    const std::optional<status::Figures> f = status::compute(connection::Db(), QDateTime::currentDateTime(), &error);
    vkCommand1->setEnabled(true);
    if (!f) {
        // These two boxes are the ones compute() marks as negative. Without a reading there is no
        // number to mark, so a mark left from the last one is taken off before the failure is
        // reported.
        for (const char *name : {"a3", "ason"})
            markNegative(m_figures.value(QLatin1String(name)), false);
        m_reads->failed(error);
        return;
    }
    // Each name here needs a box made in the constructor: value() gives a null pointer for an
    // unknown name, and the loop below uses the pointer unchecked.
    const QList<QPair<const char *, Money>> amounts{
        {"a5d", f->a5d}, {"a6d", f->a6d}, {"a9d", f->a9d}, {"a20", f->a20},   {"a6", f->a6},   {"a7", f->a7},
        {"a8", f->a8},   {"a9", f->a9},   {"kar", f->kar}, {"a10", f->a10},   {"a11", f->a11}, {"a12", f->a12},
        {"a140", f->a140}, {"a22", f->a22}, {"a21", f->a21}, {"a13", f->a13}, {"a14", f->a14}, {"a2", f->a2},
        {"a17", f->a17}, {"a18", f->a18}, {"a1", f->a1},   {"a3", f->a3},     {"a4", f->a4},   {"a15", f->a15},
        {"a16", f->a16}, {"a19", f->a19}, {"ason", f->ason}};
    for (const auto &[name, amount] : amounts)
        m_figures.value(QLatin1String(name))->setText(amount.text());
    m_figures.value(QStringLiteral("a5"))->setText(f->a5.text());
    // A count, not an amount, so it is written as a bare number and kept out of the money list
    // above.
    m_figures.value(QStringLiteral("adisyon"))->setText(QString::number(f->adisyon));
    markNegative(m_figures.value(QStringLiteral("a3")), f->a3.isNegative());
    markNegative(m_figures.value(QStringLiteral("ason")), f->ason.isNegative());
    // Reported only after the boxes hold the new figures, so the state does not become "read" over
    // old ones.
    m_reads->read();
}

// The amount goes on as typed text, leaving its reading to status::transfer. The entry is emptied
// only on success, so after a refusal the user can correct what is still there. The new figures
// are computed before the outcome is told.
void kasa2021::transfer()
{
    vkCommand1->setEnabled(false);
    QSqlDatabase database = connection::Db();
    const core::Result outcome =
        status::transfer(database, {v1->currentIndex(), v2->currentIndex(), aciklama->text(), toplam->text(),
                                    cash::ui::userName(), QDateTime::currentDateTime()});
    vkCommand1->setEnabled(true);
    if (outcome.ok()) {
        v1->setCurrentIndex(0);
        v2->setCurrentIndex(0);
        toplam->clear();
        aciklama->clear();
        compute();
    }
    cash::ui::tell(this, outcome);
}
