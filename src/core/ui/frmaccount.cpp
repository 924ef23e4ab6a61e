/*
 * Shows the users in a table backed by m_list and offers to add, edit and delete them. The
 * database is read in refresh, which runs at each showing, on "Yenile", after a removal is tried
 * and when the add or edit screen emits saved(). Editing and deleting work on the key that
 * currentNo gives for the table's current row, where 0 means that no user is chosen.
 */
#include "core/ui/frmaccount.h"

#include "core/db/connection.h"
#include "core/ui/fittedcolumns.h"
#include "core/ui/frmaddaccount.h"
#include "core/ui/frmeditaccount.h"
#include "core/ui/msgbox.h"
#include "core/ui/screenfit.h"
#include "core/users.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

FrmAccount::FrmAccount(QWidget *parent)
    : QWidget(parent), m_list(new users::AccountList(this)), grid(new QTableView(this))
{
    setObjectName(QStringLiteral("FrmAccount"));
    setWindowTitle(QStringLiteral("Kayıtlı kullanıcılar"));

    grid->setObjectName(QStringLiteral("grid"));
    grid->setModel(m_list);
    // Whole rows, one at a time, and no typing in the cells: the current row stands for one user,
    // and changes go through the add and edit screens.
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The role and every right in view beside the names, which may end
    // with "…".
    grid::ui::keepColumnsFitted(grid, users::AccountList::nameColumns());

    auto *frame = new QGroupBox(QStringLiteral("KAYITLI KULLANICILAR"), this);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(grid);

    auto *buttons = new QHBoxLayout;
    // The action's type is left open because the buttons take both this class's void methods and
    // QWidget::close, which returns bool.
    const auto addButton = [this, buttons](const QString &caption, auto action) {
        auto *button = new QPushButton(caption, this);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, action);
    };
    addButton(QStringLiteral("Ekle"), &FrmAccount::addAccount);
    addButton(QStringLiteral("Düzenle"), &FrmAccount::editAccount);
    addButton(QStringLiteral("Yenile"), &FrmAccount::refresh);
    addButton(QStringLiteral("Sil"), &FrmAccount::deleteAccount);
    addButton(QStringLiteral("Kapat"), &QWidget::close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
}

void FrmAccount::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
    if (screen()) {
        // The screen's width, for the list's sixteen columns, and two thirds
        // of its height.
        const QSize area = screenfit::availableSize();
        // Multiplying before dividing loses less to whole numbers: a height of 1040 gives 2080 / 3
        // = 693. The size never falls below what the contents need.
        setGeometry(QRect(screen()->availableGeometry().topLeft(),
                          QSize(area.width(), area.height() * 2 / 3).expandedTo(minimumSizeHint())));
    }
}

void FrmAccount::refresh()
{
    m_list->refresh(connection::Db());
    grid->setColumnHidden(users::AccountList::KeyColumn, true);
    // The key column is hidden, so the current cell goes in the column after it. Each refresh
    // moves the choice back to the first row; an empty list sets none.
    if (m_list->rowCount() > 0)
        grid->setCurrentIndex(m_list->index(0, users::AccountList::KeyColumn + 1));
}

int FrmAccount::currentNo() const
{
    // Without a current cell the row is -1, and noAt is asked about that too.
    return m_list->noAt(grid->currentIndex().row());
}

void FrmAccount::addAccount()
{
    auto *screen = new FrmAddAccount(this);
    connect(screen, &FrmAddAccount::saved, this, &FrmAccount::refresh);
    openModal(screen);
}

void FrmAccount::editAccount()
{
    const int no = currentNo();
    if (no == 0)
        return;
    auto *screen = new frmEditAccount(no, this);
    connect(screen, &frmEditAccount::saved, this, &FrmAccount::refresh);
    openModal(screen);
}

void FrmAccount::deleteAccount()
{
    // Read once, before any message is shown, so that the check, the question and the removal
    // concern the same user.
    const int no = currentNo();
    if (no == 0)
        return;
    const users::Answer check = users::removable(connection::Db(), no);
    // A refusal without a message ends quietly.
    if (!check.ok()) {
        if (!check.result.message().isEmpty())
            msgbox::show(this, QMessageBox::Critical, check.result.title(), check.result.message());
        return;
    }
    if (!msgbox::ask(this, QMessageBox::Critical, QStringLiteral("     "),
                     QStringLiteral("Bu kaydı silmek istediğinizden emin misiniz?")))
        return;
    const users::Answer answer = users::remove(connection::Db(), no);
    msgbox::show(this, answer.ok() ? QMessageBox::Information : QMessageBox::Critical, answer.result.title(),
                 answer.result.message());
    // Read again after a failed removal too, so the list shows what the database holds.
    refresh();
}

void FrmAccount::openModal(QWidget *screen)
{
    // Modality must be set before the window is shown to take effect. show() returns at once, so
    // the result comes back through saved().
    screen->setWindowModality(Qt::ApplicationModal);
    screen->show();
}
