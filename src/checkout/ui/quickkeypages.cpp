/*
 * Builds the paged grid of quick-sale buttons and decides what a press on one of them does.
 * build() makes the buttons, buildEditors() the two editors, and connectKeys() wires both, so it
 * has to run after the other two. The current page and key are shared by the handlers: a press
 * sets them, and loading reads the page to fetch captions and pictures from the database. An empty
 * caption leads to an editor, a filled one to a sale or to loading that page, and a closed editor
 * leads back to a reload.
 */
#include "checkout/ui/quickkeypages.h"

#include "checkout/ui/quickkeyframes.h"
#include "checkout/ui/satishizli.h"
#include "checkout/ui/touchparts.h"
#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/olecolor.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "checkout/quicksale.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace quicksale = checkout::quicksale;

namespace checkout::ui {

namespace {

constexpr int kQuickPages = 12;
constexpr int kQuickKeys = 32;
constexpr int kQuickKeyColumns = 8;
constexpr int kQuickPagesPerRow = 6;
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
    // Measured at the picture-key size and not with the key's present font, because the same
    // button may be showing a name key in larger type. A key 60 high with a caption line of 18
    // leaves a picture 42 high; a key lower than its caption still gets a height of 1.
    QFont caption = key->font();
    caption.setBold(true);
    caption.setPointSize(screenfit::scaled(kPictureKeyPoints));
    return QSize(key->width(), std::max(1, key->height() - QFontMetrics(caption).height()));
}

}  // namespace

// The place is kept as a function and asked at each opening, so the editors open where the screen
// wants them at that moment.
QuickKeyPages::QuickKeyPages(QWidget *screen, std::function<QPoint()> editorPlace)
    : QObject(screen)
    , m_screen(screen)
    , m_editorPlace(std::move(editorPlace))
{
}

// Meant to run once: the buttons are appended to the two lists, and the list position is what the
// handlers take as page or key number. The caller places the returned panel, which is already a
// child of the screen.
QWidget *QuickKeyPages::build()
{
    auto *panel = new QWidget(m_screen);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *keys = new QGridLayout;
    keys->setSpacing(4);
    // Two rows of page buttons take turns, each with the button that shows the other.
    for (QFrame **frame : {&hizlikategoriframe1, &hizlikategoriframe2}) {
        *frame = new QFrame(panel);
        // Giving the frame to the layout's constructor installs it, which is why frame->layout()
        // can be used further down without a check.
        auto *row = new QHBoxLayout(*frame);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        column->addWidget(*frame);
    }
    hizlikategoriframe1->setObjectName(QStringLiteral("hizlikategoriframe1"));
    hizlikategoriframe2->setObjectName(QStringLiteral("hizlikategoriframe2"));
    for (int i = 0; i < kQuickPages; ++i) {
        // Index 5 is the last button of the first row and index 6 the first of the second.
        QFrame *frame = i < kQuickPagesPerRow ? hizlikategoriframe1 : hizlikategoriframe2;
        CandyButton *page = namedwidgets::touchButton(QStringLiteral("hizliayar"), {}, frame, kScreenKey, i);
        // A minimum width of 1 stops a long caption from forcing the button wide, so the row can
        // be shared out equally.
        page->setMinimumSize(1, screenfit::scaled(32));
        page->setMaximumHeight(screenfit::scaled(32));
        setBoldPointSize(page, 10);
        hizliayar << page;
        frame->layout()->addWidget(page);
    }
    kategoridegis = namedwidgets::touchButton(QStringLiteral("kategoridegis"), QStringLiteral("(1) 1/2"),
                                              hizlikategoriframe1, kScreenKey);
    kategoridegis2 = namedwidgets::touchButton(QStringLiteral("kategoridegis2"), QStringLiteral("(2) 1/2"),
                                               hizlikategoriframe2, kScreenKey);
    // Added after the pages, so each toggle stands at the end of the row it replaces and
    // disappears together with it.
    for (CandyButton *toggle : {kategoridegis, kategoridegis2}) {
        toggle->setMinimumSize(1, screenfit::scaled(32));
        toggle->setMaximumHeight(screenfit::scaled(32));
        setBoldPointSize(toggle, 10);
        toggle->parentWidget()->layout()->addWidget(toggle);
    }
    // The first row starts out visible, in keeping with the current page starting at 0.
    hizlikategoriframe2->hide();
    for (int i = 0; i < kQuickKeys; ++i) {
        CandyButton *key = namedwidgets::touchButton(QStringLiteral("hizlitus1"), {}, panel, kScreenKey, i);
        key->setMinimumSize(1, screenfit::scaled(44));
        setBoldPointSize(key, 12);
        hizlitus1 << key;
        // Keys fill the grid row by row: index 19 goes to row 2, column 3, counted from 0.
        keys->addWidget(key, i / kQuickKeyColumns, i % kQuickKeyColumns);
    }
    // Pages and keys keep their places whatever their captions.
    for (CandyButton *named : hizliayar + hizlitus1)
        screenfit::showsData(named);
    for (QFrame *frame : {hizlikategoriframe1, hizlikategoriframe2})
        screenfit::shareEqually(static_cast<QBoxLayout *>(frame->layout()));
    screenfit::shareEqually(keys);
    column->addLayout(keys);
    return panel;
}

void QuickKeyPages::buildEditors()
{
    // Children of the screen and not of the key panel, so they can lie over the rest of the
    // screen. connectKeys() uses both pointers unchecked.
    hizlisatisframesi = new QuickKeyEditorFrame(m_screen);
    kategorigirframesi = new PageCaptionFrame(m_screen);
}

void QuickKeyPages::connectKeys()
{
    // The index is captured by value and is the page number itself, counted from 0, while key
    // numbers below are the index plus 1.
    for (int page = 0; page < hizliayar.size(); ++page) {
        CandyButton *button = hizliayar[page];
        connect(button, &CandyButton::clicked, this, [this, page] { pressPage(page); });
        connect(button, &CandyButton::MouseDown, this, [this, page](Qt::MouseButton mouse) {
            // The press alone already moves the current page, but the keys are not reloaded until
            // a click or until the caption editor reports back.
            m_quickPage = page;
            if (mouse == Qt::RightButton)
                kategorigirframesi->openFor(page, m_editorPlace());
        });
    }
    for (int index = 0; index < hizlitus1.size(); ++index) {
        CandyButton *key = hizlitus1[index];
        connect(key, &CandyButton::clicked, this, [this, index] { clickKey(index + 1); });
        connect(key, &CandyButton::MouseDown, this, [this, index](Qt::MouseButton mouse) {
            m_quickKey = index + 1;
            // The right button opens the editor for a key that already has a product, since a
            // plain click on such a key sells it. The free-key flag is therefore false here.
            if (mouse == Qt::RightButton)
                hizlisatisframesi->openFor(m_quickPage, m_quickKey, false, m_editorPlace());
        });
    }
    connect(kategoridegis, &CandyButton::clicked, this, [this] { showPageRow(1); });
    connect(kategoridegis2, &CandyButton::clicked, this, [this] { showPageRow(0); });

    connect(hizlisatisframesi, &QuickKeyEditorFrame::keySaved, this,
            [this](int page, int key, const QString &picture) {
                // A name key arrives with an empty picture and has nothing to store. The size is
                // the one LoadQuickKeys() asks for, taken from the first key because the grid
                // shares its room equally.
                if (!picture.isEmpty())
                    quicksale::pictureCache().put(connection::Db(), pictureRoom(hizlitus1.first()), page, key, picture);
            });
    connect(hizlisatisframesi, &QuickKeyEditorFrame::closed, this, [this] {
        LoadQuickKeys();
        emit barcodeFocusRequested();
    });
    connect(hizlisatisframesi, &QuickKeyEditorFrame::layoutRequested, this, [this] {
        satishizli &layout = *screens::show<satishizli>();
        layout.setEditor(hizlisatisframesi);
        // A key written there shows here at once, with its picture read anew.
        disconnect(&layout, &satishizli::keyWritten, this, nullptr);
        // Dropping the earlier connection first keeps a single handler however often the layout is
        // opened; Qt cannot detect duplicates of a lambda by itself.
        connect(&layout, &satishizli::keyWritten, this, [this] {
            quicksale::pictureCache().unload();
            LoadQuickKeys();
        });
    });
    connect(kategorigirframesi, &PageCaptionFrame::saved, this, [this] {
        // The order matters: loading the captions sets the page back to 0, so the keys loaded next
        // are those of the first page. The other way round, the keys shown would belong to the
        // page just named.
        LoadQuickKeyPages();
        LoadQuickKeys();
        emit barcodeFocusRequested();
    });
    connect(kategorigirframesi, &PageCaptionFrame::closed, this, [this] {
        LoadQuickKeys();
        emit barcodeFocusRequested();
    });
}

void QuickKeyPages::showPageRow(int row)
{
    // Changes only which buttons can be seen; the current page and its keys stay as they are.
    hizlikategoriframe1->setVisible(row == 0);
    hizlikategoriframe2->setVisible(row == 1);
}

void QuickKeyPages::LoadQuickKeyPages()
{
    // Does not load the keys of the page it returns to, so a LoadQuickKeys() has to follow.
    showPageCaptions(hizliayar);
    m_quickPage = 0;
}

void QuickKeyPages::LoadQuickKeys()
{
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    // The answer must hold at least one entry per button, because the loop reads it by button
    // index without checking its length.
    const QList<quicksale::Key> keys = quicksale::pageKeys(database, m_quickPage, quicksale::kSalesScreenKeys);
    const olecolor::Colour window = olecolor::FromQColor(m_screen->palette().color(QPalette::Window));
    for (int index = 0; index < hizlitus1.size(); ++index) {
        const quicksale::Key &key = keys.at(index);
        if (!key.exists)
            continue;
        CandyButton *button = hizlitus1[index];
        button->setText(key.caption);
        // A picture key without a picture file, or one loaded while the screen is hidden, still
        // gets its caption, small type and plain face; just the picture is left out. Pictures
        // skipped while hidden come with a later load.
        const bool pictureKey = key.showPicture;
        // Pictures are sized to the keys once they are laid out.
        if (pictureKey && key.picture != products::kNoPicture && m_screen->isVisible())
            button->setPicture(
                quicksale::pictureCache().picture(database, pictureRoom(hizlitus1.first()), m_quickPage, index + 1));
        else
            button->setPicture({});
        // Type size and colours are set on each load because one button serves all pages and may
        // change from a name key to a picture key.
        setBoldPointSize(button, pictureKey ? kPictureKeyPoints : kNameKeyPoints);
        paintFace(button, pictureKey ? window : kNameKeyFace, pictureKey ? kBlack : kWhite);
    }
    m_quickKey = quicksale::kSalesScreenKeys;
}

void QuickKeyPages::ResetQuickPageColours()
{
    for (CandyButton *page : hizliayar)
        paintFace(page, kPageFace, kWhite);
}

void QuickKeyPages::pressPage(int page)
{
    // Set before anything else, as LoadQuickKeys() below takes its page from this member.
    m_quickPage = page;
    if (hizliayar[page]->text().isEmpty()) {
        // The keys stay those of the page before until the page is named.
        kategorigirframesi->openFor(page, m_editorPlace());
    } else {
        emit barcodeFocusRequested();
        LoadQuickKeys();
    }
    hizlisatisframesi->hide();
    // The row is first painted plain and then the pressed page highlighted, so no earlier page
    // keeps the highlight.
    ResetQuickPageColours();
    paintFace(hizliayar[page], kCurrentPageFace, kBlack);
}

void QuickKeyPages::clickKey(int key)
{
    // Key numbers run from 1, so key 32 reads button 31. Both editors are hidden before the
    // choice, so one left open for another key does not stay beside the new one.
    m_quickKey = key;
    hizlisatisframesi->hide();
    kategorigirframesi->hide();
    // A free key is never sold: it opens its editor.
    if (hizlitus1[key - 1]->text().isEmpty())
        hizlisatisframesi->openFor(m_quickPage, m_quickKey, true, m_editorPlace());
    else
        emit keyPressed(m_quickPage, m_quickKey);
}

}  // namespace checkout::ui
