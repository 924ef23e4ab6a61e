/*
 * Lists the expense groups and lets the user search, add, rename and remove them. A click on a row
 * stores its name and number through choose, and edit, save and remove work on that stored pair.
 * add and edit open the same frame with a different title, and save reads the title to tell the
 * two apart. Results of changes pass through showChange, which tells them and reads the list
 * again.
 */
#include "cash/ui/gidergrub.h"

#include "cash/ledgers.h"
#include "cash/ui/cashui.h"
#include "core/db/connection.h"
#include "core/controls/klavyeyeni.h"
#include "core/glossy/candybutton.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "platform/turkishtext.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

namespace groups = cash::expensegroups;

// More than a caption: save compares the frame's title with this text to choose between adding and
// renaming.
const QString kAddCaption = QStringLiteral("GRUB EKLE");
const QString kEditCaption = QStringLiteral("GRUB DÜZENLE");
// Links the name box's registration in the constructor with the ShowFor call in eventFilter; both
// must use the same key.
const QString kNameKeyboard = QStringLiteral("57");

void tell(QWidget *parent, const QString &text)
{
    msgbox::show(parent, QMessageBox::NoIcon, QString(), text);
}

// Typed letters become Turkish capitals ("i" "İ", "ı" "I").
void upperCaseAsTyped(QLineEdit *box)
{
    // textEdited comes only from the user's editing, not from setText, so replacing the text here
    // does not call this handler again.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString &text) {
        // setText moves the cursor to the end. Putting it back lets the user type in the middle of
        // a name: after a letter typed at position 2 of a longer word the cursor stays at 3.
        const int cursor = box->cursorPosition();
        box->setText(trtext::upperProductName(text));
        box->setCursorPosition(cursor);
    });
}

}  // namespace

// urunkodu takes the frame as its parent, so the frame must be built first. Members are
// initialised in the order the class declares them, whatever the order of this list.
gidergrub::gidergrub(QWidget *parent)
    : QWidget(parent)
    , ListView1(new QTreeWidget(this))
    , barkodu(cash::ui::box(QStringLiteral("barkodu"), this))
    , urunduzenlemeframesi(cash::ui::panel(QStringLiteral("urunduzenlemeframesi"), kAddCaption, this))
    , urunkodu(cash::ui::box(QStringLiteral("urunkodu"), urunduzenlemeframesi))
{
    setObjectName(QStringLiteral("gidergrub"));
    setWindowTitle(QStringLiteral("GİDER GRUBLARI"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("cash"));
    resize(640, 560);

    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHeaderLabels({QStringLiteral("GİDER GRUBU"), QStringLiteral("NO")});
    ListView1->setRootIsDecorated(false);
    ListView1->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ListView1->header()->setStretchLastSection(false);
    connect(ListView1, &QTreeWidget::itemClicked, this, &gidergrub::choose);

    QGroupBox *frame = cash::ui::panel(QStringLiteral("frame"), QStringLiteral("GİDER GRUPLARI"), this);
    auto *search = new QHBoxLayout;
    search->addWidget(cash::ui::label(QStringLiteral("GRUBDAN ARA"), frame));
    search->addWidget(barkodu, 1);
    auto *clear = new QToolButton(frame);
    clear->setObjectName(QStringLiteral("Image3"));
    clear->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    // Without focus of its own, the button leaves the cursor in the search box when clicked.
    clear->setFocusPolicy(Qt::NoFocus);
    connect(clear, &QToolButton::clicked, barkodu, &QLineEdit::clear);
    search->addWidget(clear);

    auto *save = namedwidgets::touchButton(QStringLiteral("vkToggleButton1"), QStringLiteral("KAYDET"),
                                           urunduzenlemeframesi, cash::ui::kKey);
    auto *back = namedwidgets::touchButton(QStringLiteral("vkToggleButton12"), QStringLiteral("VAZGEÇ"),
                                           urunduzenlemeframesi, cash::ui::kKey);
    auto *panel = new QHBoxLayout(urunduzenlemeframesi);
    panel->addWidget(cash::ui::label(QStringLiteral("GRUB  ADI"), urunduzenlemeframesi));
    panel->addWidget(urunkodu, 1);
    panel->addWidget(save);
    panel->addWidget(back);
    urunkodu->setMaxLength(50);
    urunduzenlemeframesi->hide();
    connect(save, &CandyButton::clicked, this, &gidergrub::save);
    connect(back, &CandyButton::clicked, this, &gidergrub::cancel);

    auto *commands = new QHBoxLayout;
    // The order matters: the connections below pick the keys by index, 0 to 3.
    const QList<QPair<QString, QString>> buttons{{QStringLiteral("vkCommand1"), QStringLiteral("EKLE")},
                                                 {QStringLiteral("vkCommand2"), QStringLiteral("DÜZENLE")},
                                                 {QStringLiteral("vkCommand3"), QStringLiteral("SİL")},
                                                 {QStringLiteral("vkToggleButton2"), QStringLiteral("KAPAT")}};
    QList<CandyButton *> made;
    for (const auto &[name, caption] : buttons) {
        made << namedwidgets::touchButton(name, caption, frame, cash::ui::kKey);
        commands->addWidget(made.last());
    }
    connect(made[0], &CandyButton::clicked, this, &gidergrub::add);
    connect(made[1], &CandyButton::clicked, this, &gidergrub::edit);
    connect(made[2], &CandyButton::clicked, this, &gidergrub::remove);
    connect(made[3], &CandyButton::clicked, this, &QWidget::close);

    auto *inner = new QVBoxLayout(frame);
    inner->addLayout(search);
    inner->addWidget(ListView1, 1);
    inner->addWidget(urunduzenlemeframesi);
    inner->addLayout(commands);
    auto *root = new QVBoxLayout(this);
    root->addWidget(frame);

    upperCaseAsTyped(barkodu);
    upperCaseAsTyped(urunkodu);
    for (QWidget *watched : {static_cast<QWidget *>(barkodu), static_cast<QWidget *>(ListView1),
                             static_cast<QWidget *>(urunkodu)})
        watched->installEventFilter(this);
    // textChanged also fires when the box is cleared by code or by the clear button, so the list
    // then shows all groups again.
    connect(barkodu, &QLineEdit::textChanged, this, &gidergrub::ListGroups);
    klavyeyeni::RegisterBoxes(this, {{kNameKeyboard, QStringLiteral("urunkodu"), QStringLiteral("urunkodu")}});
    ListGroups();
}

// Enter is swallowed in both text boxes, so it neither saves nor searches. Escape closes the
// screen from the search box or the list, but in the name box it is left to the default handling.
bool gidergrub::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (watched == barkodu || watched == urunkodu))
            return true;
        if (key == Qt::Key_Escape && (watched == barkodu || watched == ListView1)) {
            close();
            return true;
        }
    }
    // The press is not swallowed: the keyboard is called up and the box still receives the click
    // that places its cursor.
    if (event->type() == QEvent::MouseButtonPress && watched == urunkodu)
        klavyeyeni::ShowFor(kNameKeyboard, this);
    return QWidget::eventFilter(watched, event);
}

void gidergrub::ListGroups()
{
    // The old rows go first, so a failed read leaves an empty list rather than outdated groups.
    ListView1->clear();
    const std::optional<QList<groups::Group>> found = groups::list(connection::Db(), barkodu->text());
    if (!found)
        return;
    // Column 0 is the name and column 1 the number; choose reads them back by these positions.
    for (const groups::Group &group : *found)
        ListView1->addTopLevelItem(new QTreeWidgetItem({group.name, group.no}));
}

// Runs on clicks only, so moving through the list with the arrow keys does not change the stored
// choice. ListGroups leaves the stored pair alone, so it outlasts a new search.
void gidergrub::choose()
{
    const QTreeWidgetItem *item = ListView1->currentItem();
    if (!item)
        return;
    m_name = item->text(0);
    m_no = item->text(1);
}

void gidergrub::add()
{
    // Sets the mode that save reads, and the cleared box drops a name left from an earlier edit.
    urunduzenlemeframesi->setTitle(kAddCaption);
    urunkodu->clear();
    urunduzenlemeframesi->show();
    urunkodu->setFocus();
}

void gidergrub::edit()
{
    urunduzenlemeframesi->setTitle(kEditCaption);
    if (m_name.isEmpty()) {
        tell(this, QStringLiteral("Listeden bir grub seçin"));
        return;
    }
    // A stored choice can outlast its row: after a search that finds nothing, m_name is still set
    // while the list is empty.
    if (ListView1->topLevelItemCount() == 0) {
        tell(this, QStringLiteral("Listede grub  bulunmamaktadır"));
        return;
    }
    urunkodu->setText(m_name);
    urunduzenlemeframesi->show();
    urunkodu->setFocus();
}

void gidergrub::save()
{
    if (urunkodu->text().isEmpty()) {
        tell(this, QStringLiteral("Grub adı boş olamaz"));
        urunkodu->setFocus();
        return;
    }
    QSqlDatabase database = connection::Db();
    const bool adding = urunduzenlemeframesi->title() == kAddCaption;
    // A rename goes by the stored number, and the box supplies only the new name. The frame closes
    // when showChange returns true, which includes a group that is already gone; after a failure
    // the typed name stays.
    if (showChange(adding ? groups::add(database, urunkodu->text()) : groups::rename(database, m_no, urunkodu->text())))
        cancel();
}

// A failure is told and the frame stays; a change is told and the list
// read again; a group gone meanwhile is silent.
bool gidergrub::showChange(const core::Result &outcome)
{
    if (outcome.hasFailed()) {
        cash::ui::tell(this, outcome);
        return false;
    }
    if (!outcome.message().isEmpty()) {
        // Clearing a filled search box already lists the groups through textChanged. An empty box
        // sends no signal, so the call below is needed for that case. The full list makes sure a
        // new group is visible whatever was searched for.
        barkodu->clear();
        ListGroups();
        tell(this, outcome.message());
    }
    return true;
}

// Serves both the VAZGEÇ key and the end of a successful save; it writes nothing to the database.
void gidergrub::cancel()
{
    urunduzenlemeframesi->hide();
    urunkodu->clear();
}

void gidergrub::remove()
{
    if (m_no.isEmpty()) {
        tell(this, QStringLiteral("Silmek istediğiniz grubu seçin"));
        return;
    }
    // Nothing is deleted until the user agrees; the database is not even asked for before that.
    if (!msgbox::ask(this, QMessageBox::Warning, QStringLiteral("Silme onayı"), QStringLiteral("Gider grubu silinsinmi  ?  ")))
        return;
    QSqlDatabase database = connection::Db();
    // The returned flag is not needed, as a removal has no frame to close.
    showChange(groups::remove(database, m_no));
}
