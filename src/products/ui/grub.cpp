/*
 * Builds the product group screen and passes its commands to products::groups with the open
 * database connection. A change in either filter box refills the list. A click on a row copies its
 * name and VAT into two hidden boxes, and those, not the list's selection, say which group is
 * changed or removed. Adding and changing share one frame, whose title tells save() which of the
 * two is under way. A write that succeeds empties the name filter and refills the list.
 */
#include "products/ui/grub.h"

#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/ui/look.h"
#include "core/ui/figurebox.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"
#include "platform/turkishtext.h"
#include "products/productgroups.h"
#include "products/ui/touchkeys.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

namespace groups = products::groups;

const QString kAddCaption = QStringLiteral("GRUP EKLE");
const QString kEditCaption = QStringLiteral("GRUP DÜZENLE");

// "18,50" and a little more, to be refused whole.
constexpr int kVatLength = 6;

QLineEdit *makeBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

const namedwidgets::KeyLook kCommandKey{.points = 12, .least = {120, 48}};

// Typed letters become Turkish capitals at once.
void upperCaseAsTyped(QLineEdit *box)
{
    // textEdited comes from the user's typing, not from setText(), so the rewrite doesn't call
    // itself again. setText() moves the cursor to the end; without reading and restoring its
    // place, a letter typed mid-name would send it there.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString &text) {
        const int cursor = box->cursorPosition();
        box->setText(groups::upperName(text));
        box->setCursorPosition(cursor);
    });
}

void tell(QWidget *parent, const QString &text)
{
    msgbox::show(parent, QMessageBox::NoIcon, QString(), text);
}

}  // namespace

// Members are initialised in the order the class declares them, so urunduzenlemeframesi has to
// stay declared ahead of urunkodu and urunduzeleadi, which take it as their parent.
grub::grub(QWidget *parent)
    : QWidget(parent)
    , ListView1(new QTreeWidget(this))
    , barkodu(makeBox(QStringLiteral("barkodu"), this))
    , urunadi(makeBox(QStringLiteral("urunadi"), this))
    , barkod(makeBox(QStringLiteral("barkod"), this))
    , urunismi(makeBox(QStringLiteral("urunismi"), this))
    , urunduzenlemeframesi(new QGroupBox(kAddCaption, this))
    , urunkodu(makeBox(QStringLiteral("urunkodu"), urunduzenlemeframesi))
    , urunduzeleadi(new FigureBox(FigureBox::Kind::Percent, QStringLiteral("urunduzeleadi"), urunduzenlemeframesi,
                                  kVatLength))
{
    setObjectName(QStringLiteral("grub"));
    setWindowTitle(QStringLiteral("ÜRÜN GRUPLARI"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("page"));
    resize(760, 600);

    // These two are in no layout and stay hidden: they keep the name and VAT of the last clicked
    // row, so the choice outlives a refill of the list.
    barkod->hide();
    urunismi->hide();
    urunismi->setText(groups::kDefaultVat);

    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHeaderLabels({QStringLiteral("GRUP ADI"), QStringLiteral("KDV ORANI")});
    ListView1->setRootIsDecorated(false);
    ListView1->setAlternatingRowColors(true);
    // A tree view's header stretches its last column by default, which would override the 140
    // pixels of the VAT column; the name column takes the spare width instead.
    ListView1->header()->setStretchLastSection(false);
    ListView1->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ListView1->header()->resizeSection(1, 140);
    connect(ListView1, &QTreeWidget::itemClicked, this, &grub::choose);

    auto *frame = new QGroupBox(QStringLiteral("ÜRÜN GRUPLARI"), this);
    frame->setObjectName(QStringLiteral("frame"));
    auto *filters = new QGridLayout;
    filters->addWidget(new QLabel(QStringLiteral("GRUP ADI"), frame), 0, 0);
    filters->addWidget(new QLabel(QStringLiteral("KDV ORANI"), frame), 0, 2);
    filters->addWidget(barkodu, 1, 0);
    filters->addWidget(namedwidgets::clearButton(QStringLiteral("Image3"), barkodu, frame), 1, 1);
    filters->addWidget(urunadi, 1, 2);
    filters->addWidget(namedwidgets::clearButton(QStringLiteral("Image1"), urunadi, frame), 1, 3);
    filters->setColumnStretch(0, 3);
    filters->setColumnStretch(2, 1);

    auto *editGrid = new QGridLayout(urunduzenlemeframesi);
    editGrid->addWidget(new QLabel(QStringLiteral("GRUP ADI"), urunduzenlemeframesi), 0, 0);
    editGrid->addWidget(urunkodu, 0, 1, 1, 2);
    editGrid->addWidget(new QLabel(QStringLiteral("KDV ORANI"), urunduzenlemeframesi), 1, 0);
    editGrid->addWidget(urunduzeleadi, 1, 1);
    editGrid->addWidget(new QLabel(QStringLiteral("%"), urunduzenlemeframesi), 1, 2);
    auto *vkToggleButton1 = namedwidgets::touchButton(QStringLiteral("vkToggleButton1"), QStringLiteral("KAYDET"),
                                                      urunduzenlemeframesi, kCommandKey);
    auto *vkToggleButton12 = namedwidgets::touchButton(QStringLiteral("vkToggleButton12"), QStringLiteral("VAZGEÇ"),
                                                       urunduzenlemeframesi, kCommandKey);
    editGrid->addWidget(vkToggleButton1, 2, 1);
    editGrid->addWidget(vkToggleButton12, 2, 2);
    urunduzenlemeframesi->setObjectName(QStringLiteral("urunduzenlemeframesi"));
    urunduzenlemeframesi->hide();
    urunkodu->setMaxLength(products::groups::kNameLength);
    connect(vkToggleButton1, &QAbstractButton::clicked, this, &grub::save);
    connect(vkToggleButton12, &QAbstractButton::clicked, this, &grub::cancel);

    auto *commands = new QHBoxLayout;
    const QList<QPair<QString, QString>> buttons{{QStringLiteral("vkCommand1"), QStringLiteral("EKLE")},
                                                 {QStringLiteral("vkCommand2"), QStringLiteral("DÜZENLE")},
                                                 {QStringLiteral("vkCommand3"), QStringLiteral("SİL")},
                                                 {QStringLiteral("vkCommand4"), QStringLiteral("KAPAT")}};
    QList<CandyButton *> made;
    for (const auto &[name, caption] : buttons) {
        made << namedwidgets::touchButton(name, caption, frame, kCommandKey);
        commands->addWidget(made.last());
    }
    // The indexes follow the order of the buttons list above, so a command added or moved there
    // has to be matched here.
    connect(made[0], &QAbstractButton::clicked, this, &grub::add);
    connect(made[1], &QAbstractButton::clicked, this, &grub::edit);
    connect(made[2], &QAbstractButton::clicked, this, &grub::remove);
    connect(made[3], &QAbstractButton::clicked, this, &QWidget::close);

    auto *inner = new QVBoxLayout(frame);
    inner->setContentsMargins(12, 16, 12, 12);
    inner->addLayout(filters);
    inner->addWidget(ListView1, 1);
    inner->addWidget(urunduzenlemeframesi);
    inner->addLayout(commands);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(10, 10, 10, 10);
    root->addWidget(frame);

    upperCaseAsTyped(barkodu);
    upperCaseAsTyped(urunkodu);
    for (QWidget *watched : {static_cast<QWidget *>(barkodu), static_cast<QWidget *>(urunadi),
                             static_cast<QWidget *>(ListView1), static_cast<QWidget *>(urunkodu)})
        watched->installEventFilter(this);
    connect(barkodu, &QLineEdit::textChanged, this, &grub::Hareket);
    connect(urunadi, &QLineEdit::textChanged, this, &grub::Hareket);
    // Neither filter has changed yet, so no signal has filled the list: the first fill is called
    // by hand.
    Hareket();
}

grub &grub::open()
{
    return *screens::show<grub>();
}

grub &grub::openModal()
{
    grub &editor = screens::get<grub>();
    // Modality takes effect when a window is shown, so it is set before show(). Nothing here waits
    // for the window to close: openModal() returns with the editor still open.
    editor.setWindowModality(Qt::ApplicationModal);
    editor.show();
    editor.raise();
    editor.activateWindow();
    return editor;
}

void grub::Hareket()
{
    ListView1->clear();
    for (const groups::Group &group : groups::list(connection::Db(), barkodu->text(), urunadi->text()))
        ListView1->addTopLevelItem(new QTreeWidgetItem({group.grubu, group.kdv}));
}

void grub::choose()
{
    const QTreeWidgetItem *item = ListView1->currentItem();
    if (!item)
        return;
    barkod->setText(item->text(0));
    urunismi->setText(item->text(1));
}

void grub::showFrame(const QString &caption)
{
    // The title is more than a label: save() compares it with kAddCaption to choose between adding
    // and renaming.
    urunduzenlemeframesi->setTitle(caption);
    urunduzenlemeframesi->show();
    urunkodu->setFocus();
}

void grub::add()
{
    urunkodu->clear();
    urunduzeleadi->clear();
    showFrame(kAddCaption);
}

void grub::edit()
{
    urunduzenlemeframesi->setTitle(kEditCaption);
    if (barkod->text().isEmpty()) {
        tell(this, QStringLiteral("Listeden bir grup seçin"));
        return;
    }
    // The choice outlives the rows: click a group, then type a filter that matches nothing, and
    // barkod still holds its name while the list has 0 rows.
    if (ListView1->topLevelItemCount() == 0) {
        tell(this, QStringLiteral("Listede grup  bulunmamaktadır"));
        return;
    }
    urunkodu->setText(barkod->text());
    urunduzeleadi->setText(urunismi->text());
    showFrame(kEditCaption);
}

void grub::save()
{
    const groups::Check checked = groups::check(urunkodu->text(), urunduzeleadi->text());
    if (checked.refused) {
        tell(this, checked.message);
        (checked.refused == groups::Field::Name ? urunkodu : urunduzeleadi)->setFocus();
        return;
    }
    // A message without a refusal is a notice: the entry goes on, and the VAT box is set to
    // checked.vat, the value that is passed to the database below.
    if (!checked.message.isEmpty()) {
        tell(this, checked.message);
        urunduzeleadi->setText(checked.vat);
    }
    const bool adding = urunduzenlemeframesi->title() == kAddCaption;
    // A rename finds the group by the name kept in barkod since the click; urunkodu holds the new
    // name.
    const core::Result outcome =
        adding ? groups::add(connection::Db(), urunkodu->text(), checked.vat)
               : groups::rename(connection::Db(), barkod->text(), urunkodu->text(), checked.vat);
    // A failure with a message keeps the frame open with what was typed. One without a message
    // says nothing, skips the refill and still closes the frame through cancel().
    if (!outcome.ok() && !outcome.message().isEmpty()) {
        msgbox::show(this, QMessageBox::Critical, QString(), outcome.message());
        return;
    }
    if (outcome.ok()) {
        // Emptying the name filter keeps it from hiding the saved group. clear() on an empty box
        // sends no textChanged, so Hareket() is called as well. The VAT filter stays in force.
        barkodu->clear();
        Hareket();
        tell(this, outcome.message());
    }
    cancel();
}

void grub::cancel()
{
    urunduzenlemeframesi->hide();
    urunkodu->clear();
    urunduzeleadi->clear();
}

void grub::remove()
{
    if (barkod->text().isEmpty()) {
        tell(this, QStringLiteral("Silmek istediğiniz grubu seçin"));
        return;
    }
    if (!msgbox::ask(this, QMessageBox::Warning, QStringLiteral("Ürün grubu silme onayı"),
                     QStringLiteral(" Ürün grubu silinsinmi  ?  ")))
        return;
    const core::Result outcome = groups::remove(connection::Db(), barkod->text());
    if (!outcome.ok()) {
        // Unlike in save(), a failure without a message ends here, with the list and filters left
        // alone.
        if (!outcome.message().isEmpty())
            msgbox::show(this, QMessageBox::Critical, QString(), outcome.message());
        return;
    }
    tell(this, outcome.message());
    barkodu->clear();
    Hareket();
}

bool grub::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (watched == barkodu || watched == urunkodu))
            return true;
        // Escape closes the window from the filters and the list, but in the frame's name box it
        // goes on to the default handling. With WA_DeleteOnClose the deletion is deferred, so the
        // filter can still return after close().
        if (key == Qt::Key_Escape && watched != urunkodu) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
