/*
 * Takes in a product whose code was not found: it shows the code, collects a name and a price and
 * stores the product. showFor() starts a short timer, after which fillNameFromCatalogue() looks
 * for a name and moves the focus to the price. The save key, and F9 on the title key or in the
 * price box, lead to quickAddProduct(), which checks the input, stores it and emits
 * productAdded(). The other ways out are closed() from closeFrame() and codeDropped() from Escape
 * on the title key.
 */
#include "checkout/ui/missingproductframe.h"

#include "checkout/payment.h"
#include "checkout/ui/touchparts.h"
#include "core/db/connection.h"
#include "core/controls/keyboardtargets.h"
#include "core/controls/klavyeyeni.h"
#include "core/glossy/candybutton.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "platform/turkishtext.h"
#include "products/productrecord.h"
#include "products/readycatalogue.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace checkout::ui {

namespace {
const QString kBlankTitle = QStringLiteral("    ");
const QString kNameKeyboardCode = QStringLiteral("satis.urunadi");
constexpr int kCatalogueDelayMs = 10;
// This must stay the position of kDeleteKey in the constructor's caption list, because the click
// handler tells the delete key by index, not by caption.
constexpr int kDeleteIndex = 2;  // "SİL" of the frame's keypad
}  // namespace

MissingProductFrame::MissingProductFrame(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("urunbulunamadıframesi"));
    auto *grid = new QGridLayout(this);

    urunbuunamadibeklet = namedwidgets::touchButton(QStringLiteral("urunbuunamadibeklet"),
                                                    QStringLiteral("ÜRÜN BULUNAMADI"), this, kFrameKey);
    // The title key has to accept the focus: showFor() gives it the focus, and its Escape, F9, Tab
    // and Space are handled in onKey().
    urunbuunamadibeklet->setFocusPolicy(Qt::StrongFocus);
    bulunulamayaurun = frameBox(QStringLiteral("bulunulamayaurun"), this);
    urunadi = frameBox(QStringLiteral("urunadi"), this);
    // The limit also cuts text set by code, such as a name from the catalogue or the on-screen
    // keyboard.
    urunadi->setMaxLength(products::kNameLength);
    urunsatisi = numberBox(FigureBox::Kind::Money, QStringLiteral("urunsatisi"), this, kAmountBoxLength);
    klavye1 = namedwidgets::touchButton(QStringLiteral("klavye1"), QStringLiteral("KLAVYE"), this, kFrameKey);
    urunbuunamadikaydet = namedwidgets::touchButton(QStringLiteral("urunbuunamadikaydet"), QStringLiteral("KAYDET"),
                                                    this, kFrameKey);
    urunbulunamadikapat = namedwidgets::touchButton(QStringLiteral("urunbulunamadikapat"), QStringLiteral("KAPAT"),
                                                    this, kFrameKey);

    grid->addWidget(urunbuunamadibeklet, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Barkodu"), this), 1, 0);
    grid->addWidget(bulunulamayaurun, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Ürün adı"), this), 2, 0);
    grid->addWidget(urunadi, 2, 1, 1, 2);
    grid->addWidget(klavye1, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Satış fiyatı"), this), 3, 0);
    grid->addWidget(urunsatisi, 3, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("T.L."), this), 3, 3);

    // Index 2 is "SİL"; the keys stand as on a calculator.
    const QStringList captions{QStringLiteral("0"), QStringLiteral(","), kDeleteKey, QStringLiteral("1"),
                               QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                               QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")};
    // Each entry is a caption index, listed by place from the top left. Place 0 holds index 9, the
    // "7"; place 9 holds index 1, the comma, at row 3, column 0 (9 / 3 and 9 % 3).
    const QList<int> layout{9, 10, 11, 6, 7, 8, 3, 4, 5, 1, 0, kDeleteIndex};
    auto *keypad = new QGridLayout;
    // The keys are made in index order, so a key's position in the list equals its index and the
    // layout below can look it up directly.
    for (int index = 0; index < captions.size(); ++index)
        bununamayanurunfiyat << namedwidgets::touchButton(QStringLiteral("bununamayanurunfiyat"), captions[index], this,
                                                          kFrameKey, index);
    for (int place = 0; place < layout.size(); ++place)
        keypad->addWidget(bununamayanurunfiyat[layout[place]], place / 3, place % 3);
    grid->addLayout(keypad, 4, 0, 1, 4);
    grid->addWidget(urunbuunamadikaydet, 5, 0, 1, 2);
    grid->addWidget(urunbulunamadikapat, 5, 2, 1, 2);
    // A child that is not hidden explicitly would appear together with its parent; this one waits
    // for showFor().
    hide();

    for (CandyButton *key : std::as_const(bununamayanurunfiyat)) {
        connect(key, &CandyButton::clicked, this, [this, key] {
            if (key->property("index").toInt() == kDeleteIndex)
                urunsatisi->clear();
            else
                urunsatisi->typeKey(key->text());
        });
    }
    // textEdited fires for the user's typing but not for setText(), so the handler does not call
    // itself. setText() also moves the cursor to the end, so the position is saved and put back
    // for typing in the middle of a name.
    connect(urunadi, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int cursor = urunadi->cursorPosition();
        urunadi->setText(trtext::upperProductName(text));
        urunadi->setCursorPosition(cursor);
    });
    // The three widgets share onKey(), which tells them apart by the pointer passed along.
    for (QWidget *box : {static_cast<QWidget *>(urunbuunamadibeklet), static_cast<QWidget *>(urunsatisi),
                         static_cast<QWidget *>(urunadi)})
        hookEvents(box, {}, [this, box](QKeyEvent *event) { return onKey(box, event); });
    connect(urunbuunamadikaydet, &CandyButton::clicked, this, &MissingProductFrame::quickAddProduct);
    connect(urunbulunamadikapat, &CandyButton::clicked, this, &MissingProductFrame::closeFrame);

    // Text from the on-screen keyboard arrives through setText(), which does not trigger the
    // handler above, so it is put into upper case here. The key klavye1 opens the keyboard under
    // this same code.
    klavye::TargetRegistry::shared().add(kNameKeyboardCode, this, [this](const QString &text) {
        urunadi->setText(trtext::upperProductName(text));
    });
    connect(klavye1, &CandyButton::clicked, this, [this] {
        klavyeyeni::ShowFor(kNameKeyboardCode, this);
        urunadi->setFocus();
    });

    hazirurunlerdenbul = new QTimer(this);
    hazirurunlerdenbul->setObjectName(QStringLiteral("hazirurunlerdenbul"));
    hazirurunlerdenbul->setSingleShot(true);
    hazirurunlerdenbul->setInterval(kCatalogueDelayMs);
    connect(hazirurunlerdenbul, &QTimer::timeout, this, &MissingProductFrame::fillNameFromCatalogue);
}

void MissingProductFrame::showFor(const QString &code, const QPoint &at)
{
    bulunulamayaurun->setText(code);
    adjustSize();
    move(at);
    show();
    raise();
    playSound(QStringLiteral("uyari.wav"), this);
    // Starting a running timer restarts it, so two calls in quick succession lead to one lookup,
    // for the later code.
    hazirurunlerdenbul->start();
    urunbuunamadibeklet->setFocus();
}

void MissingProductFrame::fillNameFromCatalogue()
{
    // The box is emptied first, so that a code without a catalogue entry does not keep the name of
    // the previous product.
    urunadi->clear();
    if (const std::optional<QString> name = products::lookUpReadyProduct(bulunulamayaurun->text()))
        urunadi->setText(*name);
    urunsatisi->setFocus();
}

// Returns true for a key that was dealt with here and false for one that was not.
bool MissingProductFrame::onKey(QObject *box, QKeyEvent *event)
{
    const int key = event->key();
    if (box == urunbuunamadibeklet) {
        if (key == Qt::Key_Escape) {
            urunadi->clear();
            urunsatisi->clear();
            // Unlike closeFrame(), this path does not hide the frame itself.
            emit codeDropped();
        } else if (key == Qt::Key_F9) {
            quickAddProduct();
        } else if (key == Qt::Key_Tab || key == Qt::Key_Space) {
            urunadi->setFocus();
        } else {
            return false;
        }
        return true;
    }
    if (box == urunsatisi) {
        if (key == Qt::Key_Escape)
            closeFrame();
        else if (key == Qt::Key_F9)
            quickAddProduct();
        else
            return false;
        return true;
    }
    // What remains is the name box: Enter is reported as handled there, though nothing is done
    // with it.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void MissingProductFrame::quickAddProduct()
{
    // The trimmed code is used both for storing and for productAdded(), so the receiver gets
    // exactly the code that was stored.
    const QString code = bulunulamayaurun->text().trimmed();
    // The first problem found is shown and the focus goes to the box it concerns; nothing has been
    // stored at this point.
    if (const auto problem = products::checkQuickAdd(urunadi->text(), urunsatisi->text())) {
        msgbox::show(this, QMessageBox::NoIcon, kBlankTitle, problem->message);
        if (problem->field == products::QuickAddField::Name)
            urunadi->setFocus();
        else
            urunsatisi->setFocus();
        return;
    }
    // A failed insert is said, as a failed sale is; what was typed stays
    // for another try.
    QSqlDatabase database = connection::Db();
    // The parsed price is dereferenced without a test of its own, so the check above has to run
    // first and must turn away text that Money::parse() cannot read.
    const core::Result added =
        products::addQuickSaleProduct(database, code, urunadi->text(), *Money::parse(urunsatisi->text()));
    if (!added.ok()) {
        msgbox::show(this, QMessageBox::Warning, kBlankTitle, added.message());
        return;
    }
    // The boxes are emptied and the frame hidden before the signal, so a receiver that shows the
    // frame again for another code does not have it hidden afterwards.
    urunadi->clear();
    urunsatisi->clear();
    hide();
    emit productAdded(code);
}

void MissingProductFrame::closeFrame()
{
    hide();
    emit closed();
}

}  // namespace checkout::ui
