// The quick-sale keys of the sales screen: 12 pages of 32 keys, each key
// selling its product as if its code had been scanned, or putting a weighed
// product on the scale panel; the key and page editors lay them out.
#include "checkout/ui/satis.h"

#include "checkout/ports.h"
#include "checkout/saleentry.h"
#include "checkout/salesession.h"
#include "checkout/ui/quickkeyframes.h"
#include "checkout/ui/satishizli.h"
#include "checkout/ui/touchparts.h"
#include "core/connection.h"
#include "core/glossy/candybutton.h"
#include "core/olecolor.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "devices/scalepanel.h"
#include "orders/quicksale.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

namespace quicksale = orders::quicksale;

namespace {

constexpr int kFocusBackMs = 700;
constexpr int kNameKeyPoints = 12;
constexpr int kPictureKeyPoints = 8;
const olecolor::Colour kCurrentPageFace = olecolor::Rgb(0xFF, 0xE0, 0xC0);
const olecolor::Colour kPageFace = olecolor::Rgb(0xF1, 0x67, 0x39);
const olecolor::Colour kNameKeyFace = olecolor::Rgb(0x22, 0x7D, 0xE3);
const olecolor::Colour kBlack = olecolor::Rgb(0, 0, 0);
const olecolor::Colour kWhite = olecolor::Rgb(255, 255, 255);

// A key's picture as large as the key leaves for the caption under it.
QSize pictureRoom(const CandyButton *key)
{
    // The caption is measured in bold at the picture key's point size, because LoadQuickKeys
    // writes it that way; measuring the button's present font could leave too little room.
    QFont caption = key->font();
    caption.setBold(true);
    caption.setPointSize(screenfit::scaled(kPictureKeyPoints));
    // A picture needs a height of at least 1: a key 20 pixels high with a 24 pixel caption would
    // otherwise give -4.
    return QSize(key->width(), std::max(1, key->height() - QFontMetrics(caption).height()));
}

}  // namespace

void satis::connectQuickKeys()
{
    using checkout::ui::PageCaptionFrame;
    using checkout::ui::QuickKeyEditorFrame;
    for (int page = 0; page < hizliayar.size(); ++page) {
        CandyButton *button = hizliayar[page];
        // The page is captured by value, so each button keeps its own index after the loop has
        // moved on.
        connect(button, &CandyButton::clicked, this, [this, page] { pressQuickPage(page); });
        connect(button, &CandyButton::MouseDown, this, [this, page](Qt::MouseButton mouse) {
            m_quickPage = page;
            if (mouse == Qt::RightButton)
                kategorigirframesi->openFor(page, gridTopLeft());
        });
    }
    for (int index = 0; index < hizlitus1.size(); ++index) {
        CandyButton *key = hizlitus1[index];
        connect(key, &CandyButton::clicked, this, [this, index] { clickQuickKey(index + 1); });
        connect(key, &CandyButton::MouseDown, this, [this, index](Qt::MouseButton mouse) {
            // Keys count from 1 while the list counts from 0: index 0 is key 1 and index 31 is key
            // 32. The right button opens the editor for a filled key too, which a plain click
            // would sell.
            m_quickKey = index + 1;
            if (mouse == Qt::RightButton)
                hizlisatisframesi->openFor(m_quickPage, m_quickKey, false, gridTopLeft());
        });
    }
    connect(kategoridegis, &CandyButton::clicked, this, [this] { showQuickPageRow(1); });
    connect(kategoridegis2, &CandyButton::clicked, this, [this] { showQuickPageRow(0); });

    connect(hizlisatisframesi, &QuickKeyEditorFrame::keySaved, this,
            [this](int page, int key, const QString &picture) {
                // The picture is stored at the size LoadQuickKeys later asks for, that of the
                // first key. The page and key come from the signal and not from m_quickPage and
                // m_quickKey, which follow the latest press.
                if (!picture.isEmpty())
                    quicksale::pictureCache().put(connection::Db(), pictureRoom(hizlitus1.first()), page, key, picture);
            });
    connect(hizlisatisframesi, &QuickKeyEditorFrame::closed, this, [this] {
        LoadQuickKeys();
        focusBarcode();
    });
    connect(hizlisatisframesi, &QuickKeyEditorFrame::layoutRequested, this, [this] {
        satishizli &layout = *screens::show<satishizli>();
        layout.setEditor(hizlisatisframesi);
        // A key written there shows here at once, with its picture read anew.
        disconnect(&layout, &satishizli::keyWritten, this, nullptr);
        // The layout screen can be asked for more than once. Dropping the earlier connection first
        // keeps one written key from reloading the keys several times.
        connect(&layout, &satishizli::keyWritten, this, [this] {
            quicksale::pictureCache().unload();
            LoadQuickKeys();
        });
    });
    connect(kategorigirframesi, &PageCaptionFrame::saved, this, [this] {
        // The order matters: loading the captions sets the current page back to 0, and the keys
        // loaded next are then those of that page.
        LoadQuickKeyPages();
        LoadQuickKeys();
        focusBarcode();
    });
    connect(kategorigirframesi, &PageCaptionFrame::closed, this, [this] {
        // Closing leaves the current page alone, so a page pressed while it had no caption now
        // gets its own keys loaded.
        LoadQuickKeys();
        focusBarcode();
    });
}

// Row 0 shows the first frame and row 1 the second; any other number would hide both.
void satis::showQuickPageRow(int row)
{
    hizlikategoriframe1->setVisible(row == 0);
    hizlikategoriframe2->setVisible(row == 1);
}

// Only the captions and the page number change here. The caller has to follow with LoadQuickKeys,
// or the keys of the page before stay on the buttons.
void satis::LoadQuickKeyPages()
{
    checkout::ui::showPageCaptions(hizliayar);
    m_quickPage = 0;
}

void satis::LoadQuickKeys()
{
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    // The list is read by button index below, so it must hold an entry for each button, including
    // those whose key does not exist.
    const QList<quicksale::Key> keys = quicksale::pageKeys(database, m_quickPage, quicksale::kSalesScreenKeys);
    const olecolor::Colour window = olecolor::FromQColor(palette().color(QPalette::Window));
    for (int index = 0; index < hizlitus1.size(); ++index) {
        const quicksale::Key &key = keys.at(index);
        // A key without a record is passed over: its button keeps the caption, picture and colours
        // it had.
        if (!key.exists)
            continue;
        CandyButton *button = hizlitus1[index];
        button->setText(key.caption);
        const bool pictureKey = key.showPicture;
        // Pictures are sized to the keys once they are laid out.
        if (pictureKey && key.picture != products::kNoPicture && isVisible())
            button->setPicture(
                quicksale::pictureCache().picture(database, pictureRoom(hizlitus1.first()), m_quickPage, index + 1));
        else
            button->setPicture({});
        // Size and colours follow showPicture alone, so a picture key whose picture is missing or
        // not yet loaded still gets the small caption on the window colour.
        checkout::ui::setBoldPointSize(button, pictureKey ? kPictureKeyPoints : kNameKeyPoints);
        checkout::ui::paintFace(button, pictureKey ? window : kNameKeyFace, pictureKey ? kBlack : kWhite);
    }
    // Until the next key is pressed, the last key counts as the current one.
    m_quickKey = quicksale::kSalesScreenKeys;
}

void satis::ResetQuickPageColours()
{
    for (CandyButton *page : hizliayar)
        checkout::ui::paintFace(page, kPageFace, kWhite);
}

void satis::pressQuickPage(int page)
{
    m_quickPage = page;
    if (hizliayar[page]->text().isEmpty()) {
        // The keys stay those of the page before until the page is named.
        kategorigirframesi->openFor(page, gridTopLeft());
    } else {
        focusBarcode();
        LoadQuickKeys();
    }
    hizlisatisframesi->hide();
    // All pages are painted plain before the pressed one is marked; the other way round the mark
    // would be wiped.
    ResetQuickPageColours();
    checkout::ui::paintFace(hizliayar[page], kCurrentPageFace, kBlack);
}

// key counts from 1, so key 5 is hizlitus1[4]. Both editors are hidden first, so one left open for
// another key does not stay over the sale.
void satis::clickQuickKey(int key)
{
    m_quickKey = key;
    hizlisatisframesi->hide();
    kategorigirframesi->hide();
    // A free key is never sold: it opens its editor.
    if (hizlitus1[key - 1]->text().isEmpty())
        hizlisatisframesi->openFor(m_quickPage, m_quickKey, true, gridTopLeft());
    else
        SellQuickKey();
}

void satis::SellQuickKey()
{
    checkout::ui::playSound(QStringLiteral("tik.wav"), this);
    connection::EnsureOpen();
    const checkout::SaleHeader &header = m_session.header();
    const std::optional<quicksale::Press> press =
        quicksale::pressKey(connection::Db(), m_quickPage, m_quickKey, header, header.discountToggle);
    // Without a press the sale and the panel stay as they were; only the sound has been played.
    if (!press)
        return;
    // This is the code typed or scanned in the box; a weighed product replaces it further down
    // with its own.
    m_session.setEntryCode(barkod->text());
    satilanurun->setText(press->caption);
    satilanresim->setPixmap(m_defaultPicture);
    switch (press->action) {
    case quicksale::Action::NoProduct:
        // The caption and code wait on the panel without a price.
        m_scalePanel->pickForWeighing({press->caption, press->code, {}, false}, false);
        return;
    case quicksale::Action::Sell:
        // The code is put in the box before the line is added, as a scan would leave it there. The
        // quantity comes from the adet box.
        barkod->setText(press->code);
        focusBarcode();
        AddSaleLine(press->code, checkout::entryQuantity(adet->text()));
        return;
    case quicksale::Action::Weigh:
        break;
    }
    m_session.setEntryCode(press->code);
    const QPixmap picture(press->picturePath);
    // A path that is empty or cannot be read gives a null pixmap, and the default picture set
    // above then stays.
    if (!picture.isNull())
        satilanresim->setPixmap(picture);
    // The panel's pick sends the scale model's weigh request.
    m_scalePanel->pickForWeighing({press->caption, press->code, press->unitPriceText, press->countMode}, true);
    checkout::devices().showWeighedProduct(press->picturePath, press->description);
    if (press->returnsFocus)
        gec->start(kFocusBackMs);
}
