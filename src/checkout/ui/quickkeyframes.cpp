/*
 * Runs two floating frames over the quick sale keys: one edits a key's product, look and prices,
 * the other names a page of keys. openFor() stores the page, and for the editor the key, that
 * later writes go to, so it must come before any saving. A write makes sure of the connection
 * first and hides the frame only when it succeeded; after a refusal or failure the frame stays
 * open for another try. The product picker and the on-screen keyboard hand their results back
 * through callbacks that the constructors register. Signals tell the screen what was saved or
 * closed.
 */
#include "checkout/ui/quickkeyframes.h"

#include "checkout/ui/touchparts.h"
#include "core/db/connection.h"
#include "core/controls/klavyeyeni.h"
#include "core/glossy/candybutton.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/warning.h"
#include "checkout/quicksale.h"
#include "products/picktargets.h"
#include "products/productrecord.h"
#include "products/productsearch.h"
#include "products/quickkeys.h"
#include "products/ui/manuelsat.h"
#include "platform/turkishtext.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>

namespace checkout::ui {

namespace quicksale = checkout::quicksale;

namespace {

constexpr int kPickHandOverMs = 100;
// Integer division makes this 166 pixels, at 15 twips to a pixel.
constexpr int kPickerNameWidth = 2500 / 15;  // 2500 twips
constexpr int kCodeLength = 50;
constexpr int kCaptionLength = 50;
const QString kPageCaptionKeyboard = QStringLiteral("1");
// This and the next are the values of neden, which remembers the price box the keypad types into.
// The equal "1" above names a keyboard target and is unrelated.
const QString kPurchasePriceBox = QStringLiteral("1");
const QString kSalePriceBox = QStringLiteral("2");

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("class", QStringLiteral("strong"));
    return label;
}

void warnPlain(QWidget *parent, const QString &text)
{
    msgbox::show(parent, QMessageBox::NoIcon, modulegeneral::ProgramTitle(), text);
}

// The keys of a frame's box: any of `saveKeys` saves, Escape closes.
std::function<bool(QKeyEvent *)> saveOrClose(const QList<int> &saveKeys, const std::function<void()> &save,
                                             const std::function<void()> &close)
{
    // Everything is captured by value, because the handler outlives this call. It returns true
    // only for a key it acted on, so other keys can still reach the box as typing.
    return [=](QKeyEvent *event) {
        if (event->key() == Qt::Key_Escape)
            close();
        else if (saveKeys.contains(event->key()))
            save();
        else
            return false;
        return true;
    };
}

}  // namespace

void showPageCaptions(const QList<CandyButton *> &pages)
{
    connection::EnsureOpen();
    const QStringList captions = products::quickkeys::pageCaptions(connection::Db());
    // value() gives an empty string past the end of the list: with five keys and three captions,
    // the last two keys become blank instead of failing.
    for (int page = 0; page < pages.size(); ++page)
        pages[page]->setText(captions.value(page));
}

// Tells refusals and failures only. A successful answer may still carry a message, which is left
// to the caller, as saveKey() does.
bool tellKeyWritten(QWidget *parent, const quicksale::SaveAnswer &result)
{
    if (result.result.wasRefused())
        msgbox::show(parent, QMessageBox::Critical, result.result.title(), result.result.message());
    else if (result.result.hasFailed())
        modulegeneral::ShowWarning(result.result.message(), parent);
    return result.result.ok();
}

// ---------------------------------------------------------------- key editor

QuickKeyEditorFrame::QuickKeyEditorFrame(QWidget *parent) : QFrame(parent)
{
    QGridLayout *grid =
        setUpFloatingFrame(this, QStringLiteral("hizlisatisframesi"), QStringLiteral("HIZLI SATIŞ TUŞU"), 5);

    hizlisatisbarkod = frameBox(QStringLiteral("hizlisatisbarkod"), this);
    hizlisatisbarkod->setMaxLength(kCodeLength);
    hizlisatisurunu = shownFrameBox(QStringLiteral("hizlisatisurunu"), this);
    resimyolu = shownFrameBox(QStringLiteral("resimyolu"), this);
    resimyolu->setText(products::kNoPicture);
    grid->addWidget(caption(QStringLiteral("BARKOD"), this), 1, 0);
    grid->addWidget(hizlisatisbarkod, 1, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("ÜRÜN"), this), 2, 0);
    grid->addWidget(hizlisatisurunu, 2, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("RESİM"), this), 3, 0);
    grid->addWidget(resimyolu, 3, 1, 1, 3);

    yazilisec = new QRadioButton(QStringLiteral("ÜRÜN ADI OLSUN"), this);
    yazilisec->setObjectName(QStringLiteral("yazilisec"));
    resimlisec = new QRadioButton(QStringLiteral("ÜRÜN RESMİ OLSUN"), this);
    resimlisec->setObjectName(QStringLiteral("resimlisec"));
    // Radio buttons with one parent exclude each other, so load() checks just the wanted one and
    // saveKey() needs to read only resimlisec.
    yazilisec->setChecked(true);
    grid->addWidget(yazilisec, 4, 0, 1, 2);
    grid->addWidget(resimlisec, 4, 2, 1, 2);

    fiyatdegisss = numberBox(FigureBox::Kind::Money, QStringLiteral("fiyatdegisss"), this, kAmountBoxLength);
    fiyatdegisssss = numberBox(FigureBox::Kind::Money, QStringLiteral("fiyatdegisssss"), this, kAmountBoxLength);
    grid->addWidget(caption(QStringLiteral("SATIŞFİYATI"), this), 5, 0, 1, 2);
    grid->addWidget(caption(QStringLiteral("ALIŞ FİYATI"), this), 5, 2, 1, 2);
    grid->addWidget(fiyatdegisss, 6, 0, 1, 2);
    grid->addWidget(fiyatdegisssss, 6, 2, 1, 2);
    // The hook of a price box makes that box the keypad's target. The keypad asks priceBox() at
    // each press, so a change of box takes effect with the next digit.
    hookEvents(fiyatdegisss, [this] { neden = kSalePriceBox; }, {});
    hookEvents(fiyatdegisssss, [this] { neden = kPurchasePriceBox; }, {});

    const KeypadKeys keys{{0, QStringLiteral("7")}, {1, QStringLiteral("8")}, {2, QStringLiteral("9")},
                          {3, QStringLiteral("4")}, {4, QStringLiteral("5")}, {5, QStringLiteral("6")},
                          {6, QStringLiteral("1")}, {7, QStringLiteral("2")}, {8, QStringLiteral("3")},
                          {9, QStringLiteral("0")}, {10, QStringLiteral(",")}, {11, kDeleteKey}};
    grid->addLayout(buildKeypad(keys, QStringLiteral("hizlifiaytdeg"), this, hizlifiaytdeg,
                                [this](CandyButton *key) { typeKeyInto(priceBox(), key->text()); }),
                    1, 4, 6, 1);

    hizliurunkaydet = namedwidgets::touchButton(QStringLiteral("hizliurunkaydet"), QStringLiteral("KAYDET"), this,
                                                kFrameKey);
    hizliurunsil = namedwidgets::touchButton(QStringLiteral("hizliurunsil"), QStringLiteral("SİL"), this, kFrameKey);
    runbulhizlisatis = namedwidgets::touchButton(QStringLiteral("runbulhizlisatis"), QStringLiteral("ÜRÜN BUL"), this,
                                                 kFrameKey);
    hizlisatiskapat = namedwidgets::touchButton(QStringLiteral("hizlisatiskapat"), QStringLiteral("KAPAT"), this,
                                                kFrameKey);
    vkCommand8 = namedwidgets::touchButton(QStringLiteral("vkCommand8"), QStringLiteral("FİYAT KAYDET"), this,
                                           kFrameKey);
    tumtuslar = namedwidgets::touchButton(QStringLiteral("tumtuslar"), QStringLiteral("TÜM TUŞLAR"), this, kFrameKey);
    grid->addWidget(hizliurunkaydet, 7, 0);
    grid->addWidget(hizliurunsil, 7, 1);
    grid->addWidget(runbulhizlisatis, 7, 2);
    grid->addWidget(hizlisatiskapat, 7, 3);
    grid->addWidget(vkCommand8, 8, 0, 1, 2);
    grid->addWidget(tumtuslar, 8, 2, 1, 2);

    hizliyikaydet = new QTimer(this);
    hizliyikaydet->setObjectName(QStringLiteral("hizliyikaydet"));
    hizliyikaydet->setSingleShot(true);
    // The same steps as a click on KAYDET: the code box has the focus first, so after a refusal
    // the next code can be typed or scanned at once. Starting the timer again while it runs
    // restarts it, so two quick picks lead to one save, of the later code.
    connect(hizliyikaydet, &QTimer::timeout, this, [this] {
        hizlisatisbarkod->setFocus();
        saveKey();
    });

    // Qt reports the main Enter key and the one on the number pad as different keys, so both are
    // listed.
    hookEvents(hizlisatisbarkod, {},
               saveOrClose({Qt::Key_Return, Qt::Key_Enter}, [this] { saveKey(); }, [this] { closeFrame(); }));
    connect(hizliurunkaydet, &CandyButton::clicked, this, [this] {
        hizlisatisbarkod->setFocus();
        saveKey();
    });
    connect(hizliurunsil, &CandyButton::clicked, this, &QuickKeyEditorFrame::emptyKey);
    connect(runbulhizlisatis, &CandyButton::clicked, this, &QuickKeyEditorFrame::openProductPicker);
    connect(hizlisatiskapat, &CandyButton::clicked, this, &QuickKeyEditorFrame::closeFrame);
    connect(vkCommand8, &CandyButton::clicked, this, &QuickKeyEditorFrame::savePrices);
    connect(tumtuslar, &CandyButton::clicked, this, &QuickKeyEditorFrame::layoutRequested);

    // The picker's pick comes back through the timer, after it has closed.
    products::registerPickTarget(products::pickmode::QuickKey,
                                 [frame = QPointer<QuickKeyEditorFrame>(this)](const products::ProductRow &picked) {
                                     // The registered callback can outlive this frame. The
                                     // QPointer turns null when the frame is deleted, and the pick
                                     // is then dropped.
                                     if (!frame)
                                         return;
                                     // setText() alone saves nothing; the save follows when the
                                     // timer started below runs out, 100 ms later.
                                     frame->hizlisatisbarkod->setText(picked.barkod);
                                     frame->hizliyikaydet->start(kPickHandOverMs);
                                 });
}

void QuickKeyEditorFrame::openFor(int page, int key, bool freeKey, const QPoint &at)
{
    m_page = page;
    m_key = key;
    // A free key starts with the sale price as the keypad's target. On a key in use, the box used
    // last stays the target.
    if (freeKey)
        neden = kSalePriceBox;
    load();
    // The empty class takes the mark of a free key off again, since the same frame serves one key
    // after another.
    look::mark(hizlisatisbarkod, "class", freeKey ? QStringLiteral("freekey") : QString());
    vkCommand8->setEnabled(!freeKey);
    showFrameAt(this, at);
    hizlisatisbarkod->setFocus();
}

void QuickKeyEditorFrame::load()
{
    connection::EnsureOpen();
    // The view is kept as a member because savePrices() needs it later, together with what was
    // typed since.
    m_shown = quicksale::loadEditor(connection::Db(), m_page, m_key);
    const quicksale::EditorView &view = m_shown;
    hizlisatisbarkod->setText(view.code);
    hizlisatisurunu->setText(view.name);
    resimyolu->setText(view.picture);
    (view.pictureKey ? resimlisec : yazilisec)->setChecked(true);
    fiyatdegisss->setText(view.salePrice);
    fiyatdegisssss->setText(view.purchasePrice);
}

FigureBox *QuickKeyEditorFrame::priceBox() const
{
    // Any value other than the purchase box's, an empty one included, leads to the sale price.
    return neden == kPurchasePriceBox ? fiyatdegisssss : fiyatdegisss;
}

// Opens the picker in the mode under which the constructor registered its callback. That shared
// mode is what brings the pick back to this frame, so both places must name the same one.
void QuickKeyEditorFrame::openProductPicker()
{
    manuelsat &picker = manuelsat::open(products::pickmode::QuickKey);
    picker.setListColumnWidth(products::ProductListModel::Cost, 0);
    picker.setListColumnWidth(products::ProductListModel::Name, kPickerNameWidth);
}

void QuickKeyEditorFrame::saveKey()
{
    connection::EnsureOpen();
    const QString code = hizlisatisbarkod->text();
    const quicksale::SaveAnswer result =
        quicksale::saveKey(connection::Db(), m_page, m_key, code, resimlisec->isChecked());
    if (!tellKeyWritten(this, result)) {
        // A refused code is cleared to make room for another; after a failure it stays, so the
        // same save can be tried again.
        if (result.result.wasRefused())
            hizlisatisbarkod->clear();
        return;
    }
    // Sent before the message below, so the screen learns of the saved key without waiting for the
    // cashier to read it. The picture comes from the answer and not from the box, because the save
    // may have settled on a name key.
    emit keySaved(m_page, m_key, result.picture);
    // A picture key of a product without a picture became a name key.
    if (!result.result.message().isEmpty())
        warnPlain(this, result.result.message());
    hideAndEmpty();
}

// Works on the stored page and key alone; a code typed in the box has no influence. The screen is
// sent an empty picture, and after a failure the frame stays open with its text.
void QuickKeyEditorFrame::emptyKey()
{
    connection::EnsureOpen();
    const core::Result emptied = products::quickkeys::clear(connection::Db(), m_page, m_key);
    if (!modulegeneral::WarnUnlessDone(emptied, this))
        return;
    emit keySaved(m_page, m_key, {});
    hideAndEmpty();
}

void QuickKeyEditorFrame::closeFrame()
{
    hideAndEmpty();
}

// The common end of saving, emptying and closing. The price boxes and m_shown keep their old
// contents, which load() replaces at the next openFor().
void QuickKeyEditorFrame::hideAndEmpty()
{
    hizlisatisbarkod->clear();
    hizlisatisurunu->clear();
    resimyolu->setText(products::kNoPicture);
    hide();
    emit closed();
}

void QuickKeyEditorFrame::savePrices()
{
    connection::EnsureOpen();
    // The view loaded at opening goes along with the typed texts, so the price change can be
    // judged against the figures the cashier started from.
    const products::pricechange::Answer answer = quicksale::savePrices(
        connection::Db(), hizlisatisbarkod->text(), fiyatdegisss->text(), fiyatdegisssss->text(), m_shown);
    const core::Result &result = answer.result;
    if (result.wasRefused()) {
        warnPlain(this, result.message());
        return;
    }
    if (result.hasFailed()) {
        modulegeneral::ShowWarning(result.message(), this);
        return;
    }
    // The prices are already saved at this point; the message only adds what moved with them, and
    // the frame closes after it.
    if (!answer.moved.isEmpty())
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("UYARI"), answer.moved);
    // keySaved is not sent, since the key still sells the same product with the same look. The
    // name and picture boxes are left for load() to overwrite.
    hizlisatisbarkod->clear();
    hide();
    emit closed();
}

// ---------------------------------------------------------------- page captions

PageCaptionFrame::PageCaptionFrame(QWidget *parent) : QFrame(parent)
{
    QGridLayout *grid =
        setUpFloatingFrame(this, QStringLiteral("kategorigirframesi"), QStringLiteral("KATEGORİ ADI"), 3);
    kategorigirtexti = frameBox(QStringLiteral("kategorigirtexti"), this);
    kategorigirtexti->setMaxLength(kCaptionLength);
    grid->addWidget(kategorigirtexti, 1, 0, 1, 3);
    kategoriyikydet = namedwidgets::touchButton(QStringLiteral("kategoriyikydet"), QStringLiteral("KAYDET"), this,
                                                kFrameKey);
    kategosisil = namedwidgets::touchButton(QStringLiteral("kategosisil"), QStringLiteral("SİL"), this, kFrameKey);
    kategorigirkapat = namedwidgets::touchButton(QStringLiteral("kategorigirkapat"), QStringLiteral("KAPAT"), this,
                                                 kFrameKey);
    grid->addWidget(kategoriyikydet, 2, 0);
    grid->addWidget(kategosisil, 2, 1);
    grid->addWidget(kategorigirkapat, 2, 2);

    // F9 saves here, and Enter is not among the save keys as it is in the key editor. Escape
    // closes without saving.
    hookEvents(kategorigirtexti, [this] { openKeyboard(); },
               saveOrClose({Qt::Key_F9}, [this] { save(); }, [this] { closeFrame(); }));
    connect(kategoriyikydet, &CandyButton::clicked, this, &PageCaptionFrame::save);
    connect(kategosisil, &CandyButton::clicked, this, &PageCaptionFrame::deleteCaption);
    connect(kategorigirkapat, &CandyButton::clicked, this, &PageCaptionFrame::closeFrame);
    // The keyboard finds this frame by the same name that openKeyboard() passes. Its text is cut
    // to the length the box accepts, so 60 characters come down to 50.
    klavye::TargetRegistry::shared().add(kPageCaptionKeyboard, this, [this](const QString &text) {
        kategorigirtexti->setText(trtext::cutToLength(text, kCaptionLength));
        kategorigirtexti->setFocus();
    });
}

// The page's present caption is not loaded: the box opens empty, because save() and closeFrame()
// both clear it.
void PageCaptionFrame::openFor(int page, const QPoint &at)
{
    m_page = page;
    showFrameAt(this, at);
    kategorigirtexti->setFocus();
}

void PageCaptionFrame::openKeyboard()
{
    klavyeyeni::ShowFor(kPageCaptionKeyboard, this);
}

void PageCaptionFrame::save()
{
    connection::EnsureOpen();
    const core::Result written = products::quickkeys::renamePage(connection::Db(), m_page, kategorigirtexti->text());
    // After a failed write the frame and the typed caption stay, so the cashier can save again.
    // Success sends saved() and not closed(), so a listener has to handle both ways out.
    if (!modulegeneral::WarnUnlessDone(written, this))
        return;
    kategorigirtexti->clear();
    hide();
    emit saved();
}

// Deleting is a rename to an empty caption, along the same path as a save. If that write fails,
// the frame stays open with the box already empty.
void PageCaptionFrame::deleteCaption()
{
    kategorigirtexti->clear();
    save();
}

void PageCaptionFrame::closeFrame()
{
    hide();
    kategorigirtexti->clear();
    emit closed();
}

}  // namespace checkout::ui
