/*
 * Lets the user lay out pages of quick keys: a page button opens a page, and a key button stores
 * the currently shown product on that key or, with the box ticked, clears it. Changes go straight
 * to the database through products::quickkeys, and the widgets are then filled again from what is
 * stored. Two page numbers are kept: m_page is where keys and captions are written, m_openedPage
 * is the page last opened and the one exchanged. openPage() sets both, while a mouse press seen by
 * eventFilter() moves only m_page.
 */
#include "products/ui/quickkeylayout.h"

#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/warning.h"
#include "products/productrecord.h"
#include "products/quickkeys.h"
#include "products/ui/touchkeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

namespace quickkeys = products::quickkeys;

// A face colour with the lighter shade its gloss shows.
struct Face {
    candy::Colour up;
    candy::Colour bright;
};
constexpr Face kOpenPageFace{12640511, 15464959};
constexpr Face kOtherPageFace{3762161, 11192575};
constexpr Face kKeyToClearFace{255, 9868031};
constexpr Face kKeyFace{2630089, 9868016};

void paint(CandyButton *button, const Face &face, candy::Colour text)
{
    button->setColorButtonUp(face.up);
    button->setColorBright(face.bright);
    button->setForeColor(text);
}
constexpr int kGlossy = 3;  // a style that paints the face colours
constexpr int kKeyColumns = 6;
constexpr int kPageColumns = 6;
constexpr int kWrapAt = 12;
// The key's caption is kept whole under this property, as the text on the button has line breaks
// put in; keyCaption() reads it back.
const char *const kCaptionProperty = "hizliurunadi";

// A key's caption over up to four lines, broken between words.
QString wrapped(const QString &caption)
{
    QStringList lines;
    // "KIRMIZI MERCİMEK 1 KG" gives three lines: 7 + 1 + 8 is 16, over 12, so the second word
    // starts a line; 8 + 1 + 1 is 10 and fits; 10 + 1 + 2 is 13, so KG goes below. A word longer
    // than 12 stays whole on its own line.
    for (const QString &word : caption.split(u' ', Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() && lines.last().size() + 1 + word.size() <= kWrapAt)
            lines.last() += u' ' + word;
        else
            lines.append(word);
    }
    return lines.join(u'\n');
}

}  // namespace

QuickKeyLayout::QuickKeyLayout(std::function<Shown()> shownProduct, QWidget *parent)
    : QWidget(parent)
    , m_shownProduct(std::move(shownProduct))
    , secilenkategori(new QComboBox(this))
    , atasil(new QCheckBox(QStringLiteral("SEÇTİĞİM BUTONU SİL"), this))
{
    setObjectName(QStringLiteral("hizlituslar"));
    secilenkategori->setObjectName(QStringLiteral("secilenkategori"));
    screenfit::keepChoiceWithinRoom(secilenkategori);
    atasil->setObjectName(QStringLiteral("atasil"));
    connect(atasil, &QCheckBox::toggled, this, &QuickKeyLayout::colourKeys);

    CandyButton *vkCommand22 =
        namedwidgets::touchButton(QStringLiteral("vkCommand22"), QStringLiteral("SEÇTİĞİMİ BURAYA TAŞI"), this,
                                  {.points = 10});
    vkCommand22->setMinimumHeight(40);
    connect(vkCommand22, &QAbstractButton::clicked, this, &QuickKeyLayout::exchangePages);
    auto *hint = new QLabel(
        QStringLiteral("ÜRÜN SIRALAMASI EN HIZLI SATILANDAN EN AZ SATILANA GORE YAPMANIZ TAVSİYE EDİLİR"), this);
    hint->setWordWrap(true);

    auto *exchange = new QHBoxLayout;
    exchange->addWidget(secilenkategori, 1);
    exchange->addWidget(vkCommand22, 1);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(4);
    root->addWidget(buildPages());
    root->addWidget(buildKeys(), 1);
    root->addWidget(atasil);
    root->addLayout(exchange);
    root->addWidget(hint);
    // Left out of the layout: it floats over the other widgets, and eventFilter() sizes and places
    // it when it is needed.
    kategorigirframesi = buildRenameFrame();
    kategorigirframesi->hide();

    // These come last, since they walk the button lists that buildPages() and buildKeys() fill.
    colourKeys();
    loadPages();
    openPage(0);
}

QWidget *QuickKeyLayout::buildPages()
{
    auto *pages = new QWidget(this);
    auto *grid = new QGridLayout(pages);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);
    for (int page = 0; page < quickkeys::kPages; ++page) {
        CandyButton *button =
            namedwidgets::touchButton(QStringLiteral("hizliayar%1").arg(page + 1), QString(), pages, {.points = 9});
        button->setMinimumSize(60, 38);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setStyle(kGlossy);
        // clicked comes for the left button only, so a right press has to be caught by the event
        // filter.
        button->installEventFilter(this);
        grid->addWidget(button, page / kPageColumns, page % kPageColumns);
        connect(button, &QAbstractButton::clicked, this, [this, page] { openPage(page); });
        m_pageButtons.append(button);
        screenfit::showsData(button);
    }
    screenfit::shareEqually(grid);
    return pages;
}

QWidget *QuickKeyLayout::buildKeys()
{
    auto *keys = new QWidget(this);
    auto *grid = new QGridLayout(keys);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);
    for (int index = 0; index < quickkeys::kKeysPerPage; ++index) {
        CandyButton *button = namedwidgets::touchButton(QStringLiteral("hizlitus1"), QString(), keys, {.points = 8});
        // The keys share one object name; the index property tells them apart. It counts from 0
        // along the rows: index 7 sits in row 1, column 1, and is stored as key number 8.
        button->setProperty("index", index);
        button->setMinimumSize(60, 44);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setStyle(kGlossy);
        grid->addWidget(button, index / kKeyColumns, index % kKeyColumns);
        connect(button, &QAbstractButton::clicked, this, [this, index] { pressKey(index); });
        m_keyButtons.append(button);
        screenfit::showsData(button);
    }
    screenfit::shareEqually(grid);
    return keys;
}

QWidget *QuickKeyLayout::buildRenameFrame()
{
    auto *frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("kategorigirframesi"));
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setProperty("class", QStringLiteral("keyframe"));
    kategorigirtexti = new QLineEdit(frame);
    kategorigirtexti->setObjectName(QStringLiteral("kategorigirtexti"));
    kategorigirtexti->setMaxLength(quickkeys::kPageCaptionLength);
    const auto button = [frame](const QString &name, const QString &caption) {
        CandyButton *made = namedwidgets::touchButton(name, caption, frame, {.points = 11});
        made->setMinimumHeight(44);
        return made;
    };
    CandyButton *kaydet = button(QStringLiteral("kategoriyikydet"), QStringLiteral("KAYDET"));
    CandyButton *sil = button(QStringLiteral("kategosisil"), QStringLiteral("SİL"));
    CandyButton *kapat = button(QStringLiteral("kategorigirkapat"), QStringLiteral("KAPAT"));
    connect(kaydet, &QAbstractButton::clicked, this, [this] { saveRename(kategorigirtexti->text()); });
    // Deleting a caption means saving an empty one; loadPages() then puts the page's number on its
    // button.
    connect(sil, &QAbstractButton::clicked, this, [this] { saveRename({}); });
    connect(kapat, &QAbstractButton::clicked, this, &QuickKeyLayout::closeRename);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(kaydet);
    buttons->addWidget(sil);
    buttons->addWidget(kapat);
    auto *column = new QVBoxLayout(frame);
    column->addWidget(new QLabel(QStringLiteral("KATEGORİ ADI"), frame));
    column->addWidget(kategorigirtexti);
    column->addLayout(buttons);
    return frame;
}

void QuickKeyLayout::loadPages()
{
    m_captions = quickkeys::pageCaptions(connection::Db());
    secilenkategori->clear();
    for (int page = 0; page < quickkeys::kPages; ++page) {
        const QString caption = m_captions.value(page);
        // A page without a caption still needs something to be told by.
        m_pageButtons.at(page)->setCaption(caption.isEmpty() ? QString::number(page + 1) : caption);
        // Added in page order, so that the list's index is the page number exchangePages() passes
        // on. For page index 2 without a caption the button reads "3" and the entry "3. ".
        secilenkategori->addItem(QStringLiteral("%1. %2").arg(page + 1).arg(caption));
    }
    // Both numbers go back to the first page, but the keys and colours are not redrawn here;
    // callers run openPage(0) next.
    m_page = 0;
    m_openedPage = 0;
    secilenkategori->setCurrentIndex(0);
}

void QuickKeyLayout::showPageKeys()
{
    // Goes by m_page, which may differ from the page last opened. The list must hold at least
    // kKeysPerPage entries in button order, since at() does not allow an index past the end.
    const QList<quickkeys::KeyView> keys = quickkeys::pageKeys(connection::Db(), m_page);
    for (int index = 0; index < quickkeys::kKeysPerPage; ++index) {
        CandyButton *button = m_keyButtons.at(index);
        const quickkeys::KeyView &key = keys.at(index);
        button->setProperty(kCaptionProperty, key.caption);
        button->setCaption(wrapped(key.caption));
        // A slot without its row takes nothing.
        button->setEnabled(key.exists);
    }
}

QString QuickKeyLayout::keyCaption(const CandyButton *key)
{
    return key->property(kCaptionProperty).toString();
}

void QuickKeyLayout::resetPageColours()
{
    for (CandyButton *button : std::as_const(m_pageButtons))
        paint(button, kOtherPageFace, candy::White);
}

void QuickKeyLayout::colourKeys()
{
    for (CandyButton *button : std::as_const(m_keyButtons))
        paint(button, atasil->isChecked() ? kKeyToClearFace : kKeyFace, candy::White);
}

void QuickKeyLayout::openPage(int page)
{
    m_page = page;
    showPageKeys();
    resetPageColours();
    paint(m_pageButtons.at(page), kOpenPageFace, candy::Black);
    m_openedPage = page;
}

void QuickKeyLayout::pressKey(int index)
{
    const int keyNumber = index + 1;
    const QSqlDatabase database = connection::Db();
    core::Result outcome = core::Result::done();
    if (atasil->isChecked()) {
        outcome = quickkeys::clear(database, m_page, keyNumber);
    } else {
        // Asked for at the moment of the press, so the key gets the product shown now.
        const Shown shown = m_shownProduct();
        outcome = quickkeys::assign(database, m_page, keyNumber, shown.code, shown.name, shown.hasPicture);
    }
    // A failure without a message opens no box: the keys are read again and show what is stored.
    if (!outcome.ok() && !outcome.message().isEmpty()) {
        showMessage(outcome.message());
        return;
    }
    showPageKeys();
}

void QuickKeyLayout::exchangePages()
{
    const core::Result outcome =
        quickkeys::exchangePages(connection::Db(), m_openedPage, secilenkategori->currentIndex());
    // On failure nothing is reloaded, so the opened page and the choice in the list stay as they
    // were.
    if (!outcome.ok()) {
        showMessage(outcome.message());
        return;
    }
    loadPages();
    openPage(0);
}

void QuickKeyLayout::saveRename(const QString &caption)
{
    // The caption goes to m_page, set by the press that offered it, which need not be the page
    // last opened.
    const core::Result outcome = quickkeys::renamePage(connection::Db(), m_page, caption);
    kategorigirtexti->clear();
    kategorigirframesi->hide();
    if (!outcome.ok())
        showMessage(outcome.message());
    // Run after a failure too, so that the buttons show the stored captions rather than the one
    // refused.
    loadPages();
    openPage(0);
}

void QuickKeyLayout::closeRename()
{
    kategorigirframesi->hide();
    // A right press moves m_page without redrawing the keys; this shows the keys of the page that
    // a key press would now change.
    showPageKeys();
    kategorigirtexti->clear();
}

void QuickKeyLayout::showMessage(const QString &text)
{
    if (!text.isEmpty())
        msgbox::show(this, QMessageBox::NoIcon, modulegeneral::ProgramTitle(), text);
}

// A press on pages 2 to 12, with any button, makes the page the one keys
// and a new caption go to; the right button also offers the caption.
bool QuickKeyLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // The cast serves only to look the pointer up; a widget not in the list gives -1. The test
        // below also leaves out index 0, so the first page gets no rename frame.
        const int page = m_pageButtons.indexOf(static_cast<CandyButton *>(watched));
        if (page > 0) {
            kategorigirtexti->setText(m_captions.value(page));
            m_page = page;
            if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
                // The frame's height must be settled before it is centred: in a widget 400 high, a
                // frame of 120 goes to y = 140.
                kategorigirframesi->adjustSize();
                kategorigirframesi->setFixedWidth(width());
                kategorigirframesi->move(0, (height() - kategorigirframesi->height()) / 2);
                kategorigirframesi->show();
                kategorigirframesi->raise();
                kategorigirtexti->setFocus();
            }
        }
    }
    // The press still goes on to the button, so a left click ends in openPage() as usual.
    return QWidget::eventFilter(watched, event);
}
