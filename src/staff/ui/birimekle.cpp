/*
 * Lets the user edit one lookup table, departments or job titles, in a list window. openFor() sets
 * m_lookup before anything is read, and from then on loading, adding, renaming and deleting all
 * take their table from it. Writes go through the staff functions, and tellIfNotDone() shows
 * whatever they refuse or fail. Closing emits closed().
 */
#include "staff/ui/birimekle.h"

#include "core/db/connection.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"
#include "core/ui/warning.h"
#include "staff/ui/staffboxes.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

grid::Columns lookupColumns()
{
    // `no` has to stay the first column: renaming and deleting read the row's key from column 0,
    // and reload() selects in this same order. Only `birim` can be typed over.
    return {grid::Column(QStringLiteral("no"), QStringLiteral("no"), grid::ValueKind::Number, 60),
            grid::Column(QStringLiteral("birim"), QStringLiteral("Brim"), grid::ValueKind::Text, 260).editedInPlace()};
}

}  // namespace

birimekle::birimekle(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , TDBGrid1(new grid::ui::ListGrid(QStringLiteral("birimekle.TDBGrid1"), lookupColumns(), this))
    , yeni(staffboxes::line(QStringLiteral("yeni"), this))
{
    setObjectName(QStringLiteral("birimekle"));
    setWindowTitle(QStringLiteral("Birim ekle"));
    resize(420, 480);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    // Runs when a name is typed over in the list. The returned value repeats the trimming and the
    // 100-character limit of the stored name, so "  Kasa " comes back as "Kasa"; a rename that did
    // not go through returns no value. m_lookup is read at each call, so the writer follows the
    // table last opened.
    TDBGrid1->model()->setCellWriter([this](int row, int, const QString &typed) -> std::optional<QVariant> {
        QSqlDatabase database = connection::Db();
        const core::Result outcome =
            staff::renameLookup(database, m_lookup, int(TDBGrid1->model()->number(row, 0)), typed);
        tellIfNotDone(outcome);
        return outcome.ok() ? std::optional<QVariant>(typed.trimmed().left(staff::kTextLimit)) : std::nullopt;
    });
    QPushButton *add = namedwidgets::button(QStringLiteral("ekle"), QStringLiteral("EKLE"), this);
    QPushButton *remove = namedwidgets::button(QStringLiteral("sil"), QStringLiteral("SİL"), this);
    QPushButton *close = namedwidgets::button(QStringLiteral("kapat"), QStringLiteral("KAPAT"), this);
    connect(add, &QPushButton::clicked, this, &birimekle::addName);
    connect(yeni, &QLineEdit::returnPressed, this, &birimekle::addName);
    connect(remove, &QPushButton::clicked, this, &birimekle::deleteName);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *adding = new QHBoxLayout;
    adding->addWidget(yeni, 1);
    adding->addWidget(add);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(remove);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(adding);
    layout->addWidget(TDBGrid1, 1);
    layout->addLayout(buttons);
}

birimekle &birimekle::openFor(staff::Lookup lookup)
{
    birimekle &editor = screens::get<birimekle>();
    // Must precede reload(), which builds its SELECT and its title from m_lookup.
    editor.m_lookup = lookup;
    editor.reload();
    editor.move(0, 0);
    editor.show();
    editor.raise();
    editor.activateWindow();
    return editor;
}

void birimekle::reload()
{
    connection::EnsureOpen();
    QString error;
    if (!TDBGrid1->model()->load(connection::Db(),
                                 QStringLiteral("SELECT no, birim FROM %1 ORDER BY no").arg(staff::tableOf(m_lookup)),
                                 {}, &error))
        modulegeneral::ShowWarning(error, this);
    // The title carries the row count: five departments read "BÖLÜM EKLE Toplam 5 Kayıt".
    const QString caption =
        m_lookup == staff::Lookup::JobTitles ? QStringLiteral("GÖREV EKLE ") : QStringLiteral("BÖLÜM EKLE");
    setWindowTitle(caption + QStringLiteral(" Toplam ") + QString::number(TDBGrid1->model()->rowCount())
                   + QStringLiteral(" Kayıt"));
}

// Separates a database failure, shown as a warning, from a refusal such as an empty name, shown
// under "Dikkat". Success shows nothing.
void birimekle::tellIfNotDone(const core::Result &outcome)
{
    if (outcome.hasFailed())
        modulegeneral::ShowWarning(outcome.message(), this);
    else if (!outcome.ok())
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("Dikkat"), outcome.message());
}

void birimekle::addName()
{
    QSqlDatabase database = connection::Db();
    const core::Result outcome = staff::addLookup(database, m_lookup, yeni->text());
    tellIfNotDone(outcome);
    // After a refusal the typed name stays in the box to be corrected.
    if (outcome.ok()) {
        yeni->clear();
        reload();
    }
}

void birimekle::deleteName()
{
    const int row = TDBGrid1->currentRow();
    // No row is selected, as in an empty list.
    if (row < 0)
        return;
    QSqlDatabase database = connection::Db();
    const core::Result outcome =
        staff::deleteLookup(database, m_lookup, int(TDBGrid1->model()->number(row, 0)));
    tellIfNotDone(outcome);
    // Reads the table again whatever the outcome, so the list shows what is stored now.
    reload();
}

void birimekle::closeEvent(QCloseEvent *event)
{
    // Reached from the KAPAT button, Escape and the window frame alike, since each of them closes
    // the widget.
    emit closed();
    QWidget::closeEvent(event);
}

void birimekle::keyPressEvent(QKeyEvent *event)
{
    // A plain QWidget, unlike a QDialog, does not close on Escape by itself.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
