/*
 * Collects a caller's name, number and three addresses and stores them as a new customer or as a
 * correction of a known one. openFor fills in the number and sets the caption of the save button,
 * and that caption later decides which way save goes. For a known caller a short timer then loads
 * the stored details into the boxes. The hidden box nereye holds the code of the box in use:
 * clicks write it, and the screen keys read it to find where to type.
 */
#include "orders/ui/urunnotu2.h"

#include "accounts/callers.h"
#include "accounts/customers.h"
#include "checkout/ui/touchparts.h"
#include "core/db/connection.h"
#include "core/controls/keyboardtargets.h"
#include "core/controls/klavyeyeni.h"
#include "core/glossy/candybutton.h"
#include "core/result.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/warning.h"

#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Milliseconds between showing the screen and reading the caller.
constexpr int kLoadDelayMs = 100;

// The boxes in the order of their target codes "1" to "5", with the title
// a click on each shows; the number box leaves the title as it is.
const QStringList kTitles{QStringLiteral("MÜŞTERİ  ADINI GİRİN"), QString(), QStringLiteral("MÜŞTERİ ADRESİNİ GİRİN"),
                          QStringLiteral("MÜŞTERİ 2. ADRESİNİ GİRİN"), QStringLiteral("MÜŞTERİ 3. ADRESİNİ GİRİN")};

// Makes a named line edit that accepts at most the given number of characters, for typed text and
// for text set by code alike.
QLineEdit *box(const QString &name, int length, QWidget *parent)
{
    auto *made = new QLineEdit(parent);
    made->setObjectName(name);
    made->setMaxLength(length);
    return made;
}

}  // namespace

urunnotu2::urunnotu2(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , aaaa(checkout::ui::namedLabel(kTitles.first(), QStringLiteral("aaaa"), this))
    , advesoyad(box(QStringLiteral("advesoyad"), accounts::callers::kNameLength, this))
    , tel(box(QStringLiteral("tel"), accounts::callers::kPhoneLength, this))
    , adres(box(QStringLiteral("adres"), accounts::callers::kAddressLength, this))
    , adres2(box(QStringLiteral("adres2"), accounts::callers::kAddressLength, this))
    , adres3(box(QStringLiteral("adres3"), accounts::callers::kAddressLength, this))
    , nereye(box(QStringLiteral("nereye"), 1, this))
    , yenimusteri(namedwidgets::touchButton(QStringLiteral("yenimusteri"), kNewCaption, this, checkout::ui::kFrameKey))
    , urunislemlerivazgec(namedwidgets::touchButton(QStringLiteral("urunislemlerivazgec"), QStringLiteral("KAPAT"),
                                                    this, checkout::ui::kFrameKey))
    , getir(new QTimer(this))
{
    setObjectName(QStringLiteral("urunnotu2"));
    setWindowTitle(QStringLiteral("MÜŞTERİYİ KAYDET"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Starts at the name box, matching the first title in aaaa and the box that showEvent gives
    // the focus.
    nereye->setText(QStringLiteral("1"));
    nereye->hide();

    auto *form = new QGridLayout;
    const QStringList captions{QStringLiteral("ADI"), QStringLiteral("TELEFONU"), QStringLiteral("ADRESİ"),
                               QStringLiteral("2. ADRESİ"), QStringLiteral("3. ADRESİ")};
    // This order ties together the captions, the titles in kTitles and the list in targetBox. Row
    // i carries code i + 1, so a box added in one place must be added at the same position in the
    // others.
    const QList<QLineEdit *> boxes{advesoyad, tel, adres, adres2, adres3};
    for (int i = 0; i < boxes.size(); ++i) {
        form->addWidget(new QLabel(captions[i], this), i, 0);
        form->addWidget(boxes[i], i, 1);
        // A click sends the code rather than the index: the third box, adres, has i = 2 and
        // selects "3".
        checkout::ui::hookEvents(boxes[i], [this, i] { selectBox(i + 1); }, {});
    }

    auto *keys = klavye::keyFrame(this, false, [this](int index) { pressKey(index); });
    auto *commands = new QHBoxLayout;
    for (CandyButton *button : {yenimusteri, urunislemlerivazgec}) {
        checkout::ui::setBoldPointSize(button, 13);
        commands->addWidget(button);
    }

    auto *column = new QVBoxLayout(this);
    column->addWidget(checkout::ui::namedLabel(QStringLiteral("MÜŞTERİYİ KAYDET"), QStringLiteral("baslik"), this));
    column->addWidget(aaaa);
    column->addLayout(form);
    column->addWidget(keys, 1);
    column->addLayout(commands);

    getir->setObjectName(QStringLiteral("getir"));
    getir->setSingleShot(true);
    connect(getir, &QTimer::timeout, this, &urunnotu2::loadKnownCaller);
    connect(yenimusteri, &QAbstractButton::clicked, this, &urunnotu2::save);
    connect(urunislemlerivazgec, &QAbstractButton::clicked, this, &QWidget::close);
}

// The caption has to be set on each call, because it is the sole record of whether the caller is
// known. The window is shown first and the details follow from the timer, so the database read
// does not hold up its appearance.
void urunnotu2::openFor(const QString &phone, bool known)
{
    tel->setText(phone);
    yenimusteri->setText(known ? kEditCaption : kNewCaption);
    show();
    raise();
    activateWindow();
    if (known)
        getir->start(kLoadDelayMs);
}

void urunnotu2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    advesoyad->setFocus();
    // Puts the cursor after any text already there without selecting it, so typing adds to the
    // name instead of replacing it.
    advesoyad->end(false);
}

void urunnotu2::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

// Looks up the caller by the trimmed number and fills the name and addresses, replacing what
// stands in those boxes. The number itself is left alone.
void urunnotu2::loadKnownCaller()
{
    connection::EnsureOpen();
    QString error;
    const auto caller = accounts::callers::findByPhone(connection::Db(), tel->text().trimmed(), &error);
    if (!caller) {
        // Nobody found without an error is an ordinary answer and passes silently; just a failed
        // read is reported.
        if (!error.isEmpty())
            modulegeneral::WarnUnlessDone(core::Result::failed(error, QStringLiteral("Müşteri okunamadı.")), this);
        return;
    }
    advesoyad->setText(caller->firstName);
    adres->setText(caller->address);
    adres2->setText(caller->address2);
    adres3->setText(caller->address3);
}

// The code must lie between 1 and 5, since it indexes kTitles directly. Code 2 has an empty title,
// so the previous one stays in aaaa.
void urunnotu2::selectBox(int code)
{
    nereye->setText(QString::number(code));
    if (!kTitles.at(code - 1).isEmpty())
        aaaa->setText(kTitles.at(code - 1));
}

QLineEdit *urunnotu2::targetBox() const
{
    const QList<QLineEdit *> boxes{advesoyad, tel, adres, adres2, adres3};
    // "3" gives index 2, which is adres. An empty or unreadable code becomes 0 and so index -1,
    // for which the name box is returned instead.
    return boxes.value(nereye->text().toInt() - 1, advesoyad);
}

// The key is applied to the whole text of the box and the result put back, so the cursor position
// plays no part. Focus is returned to the box because the press was made on another button.
void urunnotu2::pressKey(int index)
{
    QLineEdit *target = targetBox();
    target->setFocus();
    target->setText(klavye::PressKey(index, target->text()).text);
    target->end(false);
}

// Checks the one field both ways of saving require. If it is missing, the user is told and the
// cursor goes to the name box.
bool urunnotu2::nameGiven()
{
    if (!advesoyad->text().isEmpty())
        return true;
    msgbox::show(this, QMessageBox::Information, accounts::kEntryTitle, accounts::kFirstNameMissing);
    advesoyad->setFocus();
    return false;
}

void urunnotu2::save()
{
    if (!nameGiven())
        return;
    // Compares with the caption set by openFor. Changing that button's text anywhere else would
    // change which save runs.
    if (yenimusteri->text() == kEditCaption)
        saveEdit();
    else
        saveNew();
}

namespace {

// The order of the values must follow the fields of Entry: name, phone, then the three addresses.
accounts::callers::Entry entryOf(const urunnotu2 &screen)
{
    return {screen.advesoyad->text(), screen.tel->text(), screen.adres->text(), screen.adres2->text(),
            screen.adres3->text()};
}

}  // namespace

void urunnotu2::saveNew()
{
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    // Copied once, so the signal below carries exactly what was registered, even though a message
    // box is shown in between.
    const accounts::callers::Entry entry = entryOf(*this);
    const core::Result registered = accounts::callers::registerCaller(database, entry, QDate::currentDate());
    // A failure is reported and keeps the screen open with the typed values.
    if (!modulegeneral::WarnUnlessDone(registered, this))
        return;
    msgbox::show(this, QMessageBox::NoIcon, modulegeneral::ProgramTitle(), registered.message());
    emit callerRegistered(entry.phone, entry.name, entry.address);
    close();
}

// Unlike a new registration this leaves the window open and emits no signal.
void urunnotu2::saveEdit()
{
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    const core::Result edited = accounts::callers::editCaller(database, entryOf(*this));
    if (!modulegeneral::WarnUnlessDone(edited, this))
        return;
    // The number stays in its box. With the name emptied, another press on save is stopped by
    // nameGiven until a name is entered.
    for (QLineEdit *box : {advesoyad, adres, adres2, adres3})
        box->clear();
    msgbox::show(this, QMessageBox::NoIcon, modulegeneral::ProgramTitle(), edited.message());
}
