/*
 * Works out the change for the cash a customer hands over and passes the sale on to be posted,
 * registered, printed or split. The verilen box is the one source of the amount: keypad, notes and
 * keyboard all write to it, and its textChanged signal leads to ShowChangeOnDisplay(), which
 * refreshes the labels and the pole display. The total and the meal card's name are read from the
 * session each time, and the session's signals tell the frame when to look again. The command keys
 * only emit signals; the work behind them is done by whoever listens.
 */
#include "checkout/ui/changeframe.h"

#include "checkout/salepole.h"
#include "checkout/salesession.h"
#include "checkout/ui/satis_constants.h"
#include "checkout/ui/touchparts.h"
#include "core/ayarmodul.h"
#include "core/glossy/candybutton.h"
#include "core/settingskeys.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/warning.h"
#include "devices/poledisplay.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace checkout::ui {

ChangeFrame::ChangeFrame(SaleSession &session, QWidget *parent)
    : QFrame(parent)
    , m_session(session)
{
    QGridLayout *grid =
        setUpFloatingFrame(this, QStringLiteral("paraustuframesi"), QStringLiteral("PARA ÜSTÜ HESAPLA"), 5);
    buildFigures(grid);
    buildMoneyKeys(grid);
    buildMealCards(grid);
    buildCommands(grid);
    // Has to come after buildFigures(), since it connects to verilen at once; the key handlers
    // touch the box only when pressed.
    watchGiven();
}

// The total, the amount given and the change.
void ChangeFrame::buildFigures(QGridLayout *grid)
{
    const QStringList captions{QStringLiteral("TOPLAM TUTAR"), QStringLiteral("VERİLEN"), QStringLiteral("PARA ÜSTÜ")};
    for (int i = 0; i < captions.size(); ++i) {
        auto *label = frameTitle(captions[i], this);
        label->setObjectName(QStringLiteral("etiketp"));
        grid->addWidget(label, 1 + i, 0, 1, 2);
    }
    toplam1 = namedwidgets::touchButton(QStringLiteral("toplam1"), kZeroAmount, this, kFrameKey);
    verilen = numberBox(FigureBox::Kind::Money, QStringLiteral("verilen"), this, kAmountBoxLength);
    verilen->setPlaceholderText(kZeroAmount);
    paraustuetiketi = namedwidgets::touchButton(QStringLiteral("paraüstü"), kZeroAmount, this, kFrameKey);
    grid->addWidget(toplam1, 1, 2, 1, 3);
    grid->addWidget(verilen, 2, 2, 1, 3);
    grid->addWidget(paraustuetiketi, 3, 2, 1, 3);
}

// The keypad and the notes that type the amount given.
void ChangeFrame::buildMoneyKeys(QGridLayout *grid)
{
    // Keys by index as the keypad numbers them; there is no key 9.
    const KeypadKeys keys{{7, QStringLiteral("7")}, {8, QStringLiteral("8")}, {10, QStringLiteral("9")},
                          {11, QStringLiteral("4")}, {12, QStringLiteral("5")}, {0, QStringLiteral("6")},
                          {4, QStringLiteral("1")}, {5, QStringLiteral("2")}, {6, QStringLiteral("3")},
                          {1, QStringLiteral("0")}, {2, QStringLiteral(",")}, {3, kDeleteKey}};
    grid->addLayout(buildKeypad(keys, QStringLiteral("paramgir"), this, paramgir,
                                [this](CandyButton *key) {
                                    if (key->text() == kDeleteKey)
                                        verilen->clear();
                                    else
                                        verilen->setText(verilen->text() + key->text());
                                    // Changed text already brings the refresh through textChanged;
                                    // this call also covers a press that leaves the text as it
                                    // was, such as delete on an empty box.
                                    ShowChangeOnDisplay();
                                }),
                    4, 0, 1, 3);

    // Each caption goes with its value in kuruş: "0,50" is 50 and "200" is 20000. The notes fill
    // two columns row by row, so index 4, the 10, lands in row 2, column 0.
    const QList<QPair<QString, qint64>> money{{QStringLiteral("200"), 20000}, {QStringLiteral("100"), 10000},
                                              {QStringLiteral("50"), 5000},   {QStringLiteral("20"), 2000},
                                              {QStringLiteral("10"), 1000},   {QStringLiteral("5"), 500},
                                              {QStringLiteral("1"), 100},     {QStringLiteral("0,50"), 50}};
    auto *notes = new QGridLayout;
    for (int i = 0; i < money.size(); ++i) {
        CandyButton *note = namedwidgets::touchButton(QStringLiteral("para"), money[i].first, this, kFrameKey, i);
        para << note;
        notes->addWidget(note, i / 2, i % 2);
        const Money value = Money::fromKurus(money[i].second);
        connect(note, &CandyButton::clicked, this, [this, value] {
            const QString given = addMoney(verilen->text(), value);
            // QLineEdit silently cuts text set beyond maxLength, which would leave a wrong amount
            // in the box, so a sum that is too long is refused and the old amount stays.
            if (given.size() > verilen->maxLength()) {
                modulegeneral::ShowWarning(kGivenTooLarge, this);
                return;
            }
            verilen->setText(given);
            ShowChangeOnDisplay();
        });
    }
    grid->addLayout(notes, 4, 3, 1, 2);
}

void ChangeFrame::buildMealCards(QGridLayout *grid)
{
    for (int i = 0; i < kMealCards; ++i) {
        CandyButton *card = namedwidgets::touchButton(QStringLiteral("yemekkarti"),
                                                      ayarmodul::ReadProgramSetting(settings::key::MealCard(i + 1)),
                                                      this, kFrameKey, i);
        card->setCheckable(true);
        // Only the cards the shop set up: a name of one character or none
        // would be taken for no card at all.
        card->setVisible(card->text().trimmed().size() > 1);
        // Hidden cards go into the list too, so a position in yemekkarti keeps matching the
        // setting MealCard(position + 1) and the index the click handler captured. Leaving out the
        // empty ones would shift every card after them.
        yemekkarti << card;
        grid->addWidget(card, 5, i);
        connect(card, &CandyButton::clicked, this, [this, i] { chooseMealCard(i); });
    }
    secilenkart = new QLabel(this);
    secilenkart->setObjectName(QStringLiteral("secilenkart"));
    grid->addWidget(secilenkart, 6, 0, 1, 5);
}

// The keys that post, print, close or split the payment.
void ChangeFrame::buildCommands(QGridLayout *grid)
{
    namedwidgets::placeKeys(this, grid, kFrameKey,
                            {{&kaydet2, QStringLiteral("kaydet2"), QStringLiteral("KAYDET"), 7, 0, 1, 1,
                              [this] {
                                  if (!accepts())
                                      return;
                                  // Only hides the frame: the amount given is still in the box
                                  // while postRequested is handled, and clear() empties it when
                                  // the session reports saleReset.
                                  hide();
                                  emit postRequested();
                              }},
                             {&kaydetveyazarkasa2, QStringLiteral("kaydetveyazarkasa2"), QStringLiteral("YAZARKASA"), 7,
                              1, 1, 1,
                              [this] {
                                  if (!accepts())
                                      return;
                                  hide();
                                  emit registerRequested();
                              }},
                             // The print reads the figures before the frame empties.
                             {&paraustuyazdir, QStringLiteral("paraustuyazdir"), QStringLiteral("YAZDIR"), 7, 2, 1, 1,
                              [this] {
                                  if (!accepts())
                                      return;
                                  // The listener has to read figures() during this call, so a
                                  // queued connection would find the box already emptied by
                                  // closeFrame().
                                  emit printRequested();
                                  closeFrame();
                              }},
                             {&paraustukapat, QStringLiteral("paraustukapat"), QStringLiteral("KAPAT"), 7, 3, 1, 2,
                              [this] { closeFrame(); }},
                             {&parcaliodeme, QStringLiteral("parcaliodeme"), QStringLiteral("PARÇALI ÖDEME"), 8, 0, 1,
                              5, [this] {
                                  // Splitting does not go through accepts(), so whatever stands in
                                  // the box cannot hold it up.
                                  hide();
                                  emit splitRequested();
                              }}});
}

// The change follows the amount given and the sale's total.
void ChangeFrame::watchGiven()
{
    connect(verilen, &QLineEdit::textChanged, this, &ChangeFrame::ShowChangeOnDisplay);
    // Enter posts as the frame's "KAYDET" does, so a sale runs on the keyboard alone.
    hookEvents(
        verilen,
        [this] {
            verilen->clear();
            paraustuetiketi->setText(kZeroAmount);
        },
        [this](QKeyEvent *event) {
            if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
                // click() does nothing on a disabled button, so setPostingAllowed(false) blocks
                // Enter as well, and the key's handler still runs accepts() first.
                kaydet2->click();
                return true;
            }
            // F7 opened the frame from the barcode box; here it closes it.
            if (event->key() == Qt::Key_F7) {
                closeFrame();
                return true;
            }
            return false;
        });

    connect(&m_session, &SaleSession::totalsChanged, this, [this] {
        // A hidden frame has to stay quiet: without this test each change of the totals would send
        // change figures to the pole display while the frame is not in use.
        if (isVisible())
            ShowChangeOnDisplay();
    });
    connect(&m_session, &SaleSession::saleReset, this, &ChangeFrame::clear);
    connect(&m_session, &SaleSession::headerChanged, this, &ChangeFrame::showMealCard);
}

void ChangeFrame::toggle()
{
    // Both ways end with an emptied box, so an amount typed earlier does not come back on the next
    // opening. Unlike closeFrame(), hiding the frame here does not emit closed().
    if (isVisible()) {
        hide();
    } else {
        showFrameAt(this, QPoint(0, 0));
        verilen->setFocus();
    }
    toplam1->setText(m_session.totals().net.text());
    verilen->clear();
    paraustuetiketi->setText(kZeroAmount);
}

ChangeFigures ChangeFrame::figures() const
{
    return changeFigures(verilen->text(), m_session.totals().net);
}

void ChangeFrame::setPostingAllowed(bool allowed)
{
    // The keys for printing, closing and splitting stay usable while posting is held back.
    kaydet2->setEnabled(allowed);
    kaydetveyazarkasa2->setEnabled(allowed);
}

void ChangeFrame::hideRegisterKey()
{
    kaydetveyazarkasa2->hide();
}

void ChangeFrame::ShowChangeOnDisplay()
{
    const Money total = m_session.totals().net;
    toplam1->setText(total.text());
    // Until an amount is given there is no change to show.
    const ChangeFigures given = figures();
    // Blank text counts as no amount, but a typed 0 does not, so its change is shown.
    const bool shown = !verilen->text().trimmed().isEmpty();
    paraustuetiketi->setText(shown ? changeText(given.change) : kZeroAmount);
    pole::showChange(total, given.change, ::devices::pole::kDelayMs);
}

bool ChangeFrame::accepts()
{
    // Runs before a key hides the frame or emits its signal, so a refused amount leaves the frame
    // open with the focus back in the box to correct it.
    if (const std::optional<QString> refusal = changeRefusal(figures())) {
        modulegeneral::ShowWarning(*refusal, this);
        verilen->setFocus();
        return false;
    }
    return true;
}

void ChangeFrame::closeFrame()
{
    // The signal goes out last, so its listeners find the frame already hidden and emptied.
    hide();
    clear();
    emit closed();
}

void ChangeFrame::clear()
{
    verilen->clear();
    paraustuetiketi->setText(kZeroAmount);
    // Shows the session's choice again rather than dropping it: closing the frame empties the
    // amount but keeps a meal card that the sale's header still names.
    showMealCard();
}

// A second press of the chosen card takes the choice back.
void ChangeFrame::chooseMealCard(int index)
{
    const bool takenBack = yemekkarti[index]->isChecked();
    if (!takenBack)
        m_mealCardIndex = index;
    checkout::chooseMealCard(m_session, takenBack ? QString() : yemekkarti[index]->text());
}

void ChangeFrame::showMealCard()
{
    const QString card = m_session.header().MealCardName;
    // The same limit as in buildMealCards(): a name of one character or none means no card, and
    // every mark is then taken off. Otherwise the mark goes by position, not by name, so two cards
    // that share a name are not both checked.
    const bool chosen = card.size() > 1;
    secilenkart->setText(chosen ? card : QString());
    for (int i = 0; i < yemekkarti.size(); ++i)
        yemekkarti[i]->setChecked(chosen && i == m_mealCardIndex);
}

}  // namespace checkout::ui
