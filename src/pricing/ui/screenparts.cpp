/*
 * Gives the price screens their common window behaviour: writing prices beside the live screen,
 * and deciding when the window may close. runWrite hands the write to the runner, and a shared
 * answer carries the outcome to the callback that follows it. Between those two points m_writing
 * is true; workUnderWay reports it and closeEvent refuses to close on it. The screen's own
 * follow-up runs only after a successful write, so a failed one leaves the collected rows as they
 * were.
 */
#include "pricing/ui/screenparts.h"

#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/db/writenotices.h"
#include "core/ui/screenfit.h"
#include "core/ui/msgbox.h"
#include "core/ui/userchange.h"
#include "core/ui/writenotices.h"
#include "products/ports.h"
#include "products/ui/importrunner.h"
#include "products/ui/touchkeys.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QProgressBar>

#include <memory>

namespace pricing::ui {

namespace {
constexpr int kShortestList = 10;
}  // namespace

void letShrink(QComboBox *box)
{
    // The width hint comes from the minimum contents length, not from the longest item, so one
    // long entry cannot hold the whole row wide.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(kShortestList);
}

PricingWindow::PricingWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , ilerleme(new QProgressBar(this))
    , m_runner(new ImportRunner(ilerleme, this))
{
    // Closing destroys the window, so closeEvent's refusal during a write also keeps `this` and
    // the held widgets alive for the callback.
    setAttribute(Qt::WA_DeleteOnClose);
    ilerleme->setObjectName(QStringLiteral("ilerleme"));
    writenotices::tellOnOpen(this, db::notices::kPriceWrites);
}

void PricingWindow::runWrite(const QList<QWidget *> &held, Write write, std::function<void()> written)
{
    // No check for a write already running is made here: callers test isWriting() first.
    m_writing = true;
    for (QWidget *part : held)
        part->setEnabled(false);
    // Both callbacks outlive this function, so they share ownership of the answer instead of
    // referring to a local.
    auto answer = std::make_shared<WriteAnswer>();
    connection::EnsureOpen();
    m_runner->start(
        [write = std::move(write), answer](QSqlDatabase database, const ImportRunner::Progress &progress) {
            *answer = write(database, progress);
        },
        [this, held, answer, written = std::move(written)](const QString &openError) {
            m_writing = false;
            for (QWidget *part : held)
                part->setEnabled(true);
            // The connection did not open and the answer was never filled; a failure put in its
            // place goes through the same warning below.
            if (!openError.isEmpty())
                answer->result = core::Result::failed(openError, kNotWritten);
            if (!answer->result.ok()) {
                msgbox::show(this, QMessageBox::Warning, QStringLiteral("UYARI"), answer->result.message());
                return;
            }
            products::cataloguePort().productsWritten();
            if (!answer->moved.isEmpty())
                msgbox::show(this, QMessageBox::Warning, QStringLiteral("UYARI"), movedNotice(answer->moved));
            written();
        });
}

QString PricingWindow::workUnderWay() const
{
    return m_writing ? windowTitle() + QStringLiteral(": fiyatlar yazılıyor.") : QString();
}

QString PricingWindow::workLostQuestion() const
{
    return QStringLiteral("Listedeki ürünler kaybolacak. Ekran kapatılsın mı?");
}

void PricingWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PricingWindow::closeEvent(QCloseEvent *event)
{
    // The user it belonged to has left: a change of user asks nobody.
    const bool asked = holdsWork() && !userchange::underway();
    // A running write refuses the close without a question, even during a change of user, which
    // only skips the question about collected rows.
    if (m_writing
        || (asked && !msgbox::ask(this, QMessageBox::Question, windowTitle(), workLostQuestion(), QMessageBox::No))) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

}  // namespace pricing::ui
