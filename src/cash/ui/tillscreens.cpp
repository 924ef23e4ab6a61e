/*
 * Two touch windows for till cash: one adds or removes an amount with a note, the other records a
 * handover with two amounts and a digit pad. Each is opened through its openFor, which shows the
 * window first and then sets the mode that fixes the captions and is sent along on saving. Saving
 * passes the typed texts as they stand, with the user name and the current time, to the till
 * functions. Their result decides whether the window goes away or stays with its entries.
 */
#include "cash/ui/tillscreens.h"

#include "cash/ui/cashui.h"
#include "core/db/connection.h"
#include "core/ui/figurebox.h"
#include "core/glossy/candybutton.h"
#include "core/ui/look.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace till = cash::till;

kasaekleyeni::kasaekleyeni(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("kasaekleyeni"));
    setWindowTitle(QStringLiteral("Kasa ekle"));
    // A QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("cash"));
    resize(520, 260);

    kasaekleframesi = cash::ui::panel(QStringLiteral("kasaekleframesi"), QStringLiteral("KASA EKLE"), this);
    kasaekletutar = new FigureBox(FigureBox::Kind::Money, QStringLiteral("kasaekletutar"), kasaekleframesi);
    kasaekleciklama = cash::ui::box(QStringLiteral("kasaekleciklama"), kasaekleframesi);
    // Typed and pasted text alike stops at 45 characters.
    kasaekleciklama->setMaxLength(45);
    kasaeklenakitekle = namedwidgets::touchButton(QStringLiteral("kasaeklenakitekle"), QStringLiteral("NAKİT EKLE"),
                                                  kasaekleframesi, cash::ui::kKey);
    auto *close = namedwidgets::touchButton(QStringLiteral("kasaeklekapat"), QStringLiteral("KAPAT"), kasaekleframesi,
                                            cash::ui::kKey);
    auto *grid = new QGridLayout(kasaekleframesi);
    grid->addWidget(cash::ui::label(QStringLiteral("Miktar"), kasaekleframesi), 0, 0);
    grid->addWidget(kasaekletutar, 0, 1, 1, 2);
    grid->addWidget(cash::ui::label(QStringLiteral("Açıklama"), kasaekleframesi), 1, 0);
    grid->addWidget(kasaekleciklama, 1, 1, 1, 2);
    grid->addWidget(kasaeklenakitekle, 2, 1);
    grid->addWidget(close, 2, 2);
    auto *root = new QVBoxLayout(this);
    root->addWidget(kasaekleframesi);
    connect(kasaeklenakitekle, &CandyButton::clicked, this, &kasaekleyeni::save);
    // Hiding keeps the window and whatever is in its boxes; only a successful save empties them.
    connect(close, &CandyButton::clicked, this, &QWidget::hide);
}

kasaekleyeni *kasaekleyeni::openFor(till::CashMove move, QWidget *from)
{
    kasaekleyeni *screen = screens::show<kasaekleyeni>(from);
    if (!screen)
        return nullptr;
    // save() reads m_move, so it has to change together with the captions below, or the button
    // would announce the opposite of what is booked.
    screen->m_move = move;
    const bool adding = move == till::CashMove::Add;
    screen->kasaekleframesi->setTitle(adding ? QStringLiteral("KASA EKLE") : QStringLiteral("KASA ÇIKAR"));
    screen->kasaeklenakitekle->setCaption(adding ? QStringLiteral("NAKİT EKLE") : QStringLiteral("NAKİT ÇIKAR"));
    screen->kasaekletutar->setFocus();
    return screen;
}

// Three endings: a refusal keeps the entries and returns to the amount, a failure keeps them and
// leaves the focus alone, and success empties both boxes and hides the window.
void kasaekleyeni::save()
{
    kasaeklenakitekle->setEnabled(false);
    QSqlDatabase database = connection::Db();
    const core::Result outcome = till::addCash(database, {m_move, kasaekletutar->text(), kasaekleciklama->text(),
                                                          cash::ui::userName(), QDateTime::currentDateTime()});
    // Enabled again before the outcome is looked at, so that no early return below leaves the
    // button dead.
    kasaeklenakitekle->setEnabled(true);
    cash::ui::tell(this, outcome);
    // What was typed stays to be mended.
    if (outcome.wasRefused()) {
        kasaekletutar->setFocus();
        return;
    }
    if (outcome.hasFailed())
        return;
    // The same window is shown again later, so the old entry must not still be there.
    kasaekleciklama->clear();
    kasaekletutar->clear();
    hide();
}

kasateslimal::kasateslimal(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("kasateslimal"));
    setWindowTitle(QStringLiteral("KASA TESLİM"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("cash"));
    resize(760, 560);

    QGroupBox *frame = cash::ui::panel(QStringLiteral("kasateslim"), QStringLiteral("KASA TESLİM"), this);
    ilkborcu = new FigureBox(FigureBox::Kind::Money, QStringLiteral("ilkborcu"), frame);
    Text1 = new FigureBox(FigureBox::Kind::Money, QStringLiteral("Text1"), frame);
    auto *grid = new QGridLayout;
    grid->addWidget(cash::ui::label(QStringLiteral("KASA BIRAKILAN MEVCUT PARAYI YAZIN"), frame), 0, 0, 1, 2);
    grid->addWidget(cash::ui::label(QStringLiteral("YETKİLİYE TESLİM EDİLEN TUTAR"), frame), 0, 2, 1, 2);
    grid->addWidget(ilkborcu, 1, 0);
    grid->addWidget(cash::ui::label(QStringLiteral("T.L."), frame), 1, 1);
    grid->addWidget(Text1, 1, 2);
    grid->addWidget(cash::ui::label(QStringLiteral("T.L."), frame), 1, 3);

    auto *pad = new QGridLayout;
    // The number only goes into the object name; the caption is both shown and typed. The order of
    // the list sets the place in rows of three: "0" is at i = 10, so row 3, column 1.
    const QList<QPair<int, QString>> keys{{18, "7"}, {19, "8"}, {20, "9"},  {21, "4"},  {22, "5"},  {23, "6"},
                                          {15, "1"}, {16, "2"}, {17, "3"}, {12, ","}, {13, "0"}, {14, "SİL"}};
    for (int i = 0; i < keys.size(); ++i) {
        const auto &[index, caption] = keys[i];
        CandyButton *key = namedwidgets::touchButton(QStringLiteral("vkCommand1_%1").arg(index), caption, frame,
                                                     cash::ui::kKey.withPoints(18));
        key->setMinimumSize(90, 56);
        // The lambda needs its own copy of the caption, since the list is gone once the
        // constructor ends.
        connect(key, &CandyButton::clicked, this, [this, caption = caption] { pressKey(caption); });
        pad->addWidget(key, i / 3, i % 3);
    }
    cmdOk = namedwidgets::touchButton(QStringLiteral("cmdOk"), QStringLiteral("KASAYI TESLİM ALDIM"), frame,
                                      cash::ui::kKey.withPoints(13));
    auto *close = namedwidgets::touchButton(QStringLiteral("kasaeklekapat"), QStringLiteral("KAPAT"), frame,
                                            cash::ui::kKey.withPoints(13));
    auto *commands = new QHBoxLayout;
    commands->addWidget(cmdOk);
    commands->addWidget(close);
    auto *inner = new QVBoxLayout(frame);
    inner->addLayout(grid);
    inner->addStretch(1);
    inner->addLayout(pad);
    inner->addStretch(1);
    inner->addLayout(commands);
    auto *root = new QVBoxLayout(this);
    root->addWidget(frame);

    connect(cmdOk, &CandyButton::clicked, this, &kasateslimal::save);
    connect(close, &CandyButton::clicked, this, &QWidget::close);
    ilkborcu->installEventFilter(this);
    Text1->installEventFilter(this);
}

kasateslimal *kasateslimal::openFor(till::HandOverMode mode, QWidget *from)
{
    kasateslimal *screen = screens::show<kasateslimal>(from);
    if (screen)
        screen->setMode(mode);
    return screen;
}

// Taking over starts in ilkborcu, handing over in Text1. The focus change also passes through
// eventFilter, which turns the digit pad to the same box.
void kasateslimal::setMode(till::HandOverMode mode)
{
    m_mode = mode;
    const bool takingOver = mode == till::HandOverMode::TakeOver;
    cmdOk->setCaption(takingOver ? QStringLiteral("KASAYI TESLİM ALDIM") : QStringLiteral("KASAYI TESLİM ETTİM"));
    (takingOver ? ilkborcu : Text1)->setFocus();
}

// Remembers which amount box was last pressed or focused. The flag stays when the focus moves on
// to a button, so the pad still knows its box. The event itself is passed on, and the box handles
// it as usual.
bool kasateslimal::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) {
        if (watched == ilkborcu)
            m_leftTarget = true;
        else if (watched == Text1)
            m_leftTarget = false;
    }
    return QWidget::eventFilter(watched, event);
}

void kasateslimal::pressKey(const QString &caption)
{
    FigureBox *box = target();
    // Brings the focus back to the box being filled in case the pad key took it.
    box->setFocus();
    box->typeKey(caption);
}

void kasateslimal::save()
{
    cmdOk->setEnabled(false);
    QSqlDatabase database = connection::Db();
    // Both amounts are sent in either mode; m_mode tells the two kinds of handover apart.
    const core::Result outcome = till::handOver(
        database, {m_mode, ilkborcu->text(), Text1->text(), cash::ui::userName(), QDateTime::currentDateTime()});
    cmdOk->setEnabled(true);
    // Closing also deletes the window, so it happens only when tell() returns true; otherwise both
    // amounts stay for another try.
    if (cash::ui::tell(this, outcome))
        close();
}
