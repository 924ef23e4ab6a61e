/*
 * Keeps a stage for each part a screen reads and folds them into one stage that rules its figures,
 * output keys and notice. Every report, from the screen's own reads or from a followed list,
 * passes through showStageOf() into update(), which rewrites all three and then tells the change.
 * Figures are covered while not read and uncovered, or filled, when the last part is read. The
 * message box for single reads and the report window's follower use the same failure wording.
 */
#include "core/ui/readstate.h"

#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/grid/gridmodel.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "platform/report/ui/reportpreview.h"
#include "platform/report/ui/rtfreportwindow.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace readstate {

namespace {

const QString kUnreadFigure = QStringLiteral("…");
constexpr int kNoticeWidth = 560;
constexpr int kNoticeMargin = 6;

// Only line edits and labels can be figures: any other widget reads as empty here and is left
// alone by writeFigure().
QString textOf(const QWidget *figure)
{
    if (const auto *box = qobject_cast<const QLineEdit *>(figure))
        return box->text();
    if (const auto *label = qobject_cast<const QLabel *>(figure))
        return label->text();
    return {};
}

void writeFigure(QWidget *figure, const QString &text)
{
    if (auto *box = qobject_cast<QLineEdit *>(figure))
        box->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(figure))
        label->setText(text);
}

// A read on a connection that is not open says nothing of why it failed:
// the connection's own failure to open does.
QString whyUnread(const QString &driverText)
{
    if (connection::IsOpen())
        return driverText;
    const QString openError = connection::LastOpenError();
    return driverText + QLatin1Char('\n')
           + (openError.isEmpty() ? QStringLiteral("veritabanı açık değil") : openError);
}

}  // namespace

// The area owns this object and the notice, so both go with it. The label is made as a child of
// the frame, so m_notice must stay declared before m_text.
ReadState::ReadState(QWidget *area, const QString &lead, Notice notice)
    : QObject(area)
    , m_area(area)
    , m_lead(lead)
    , m_notice(new QFrame(area))
    , m_text(new QLabel(m_notice))
    , m_noticeShown(notice == Notice::Shown)
{
    m_notice->setObjectName(QStringLiteral("okumadurumu"));
    m_notice->setFrameShape(QFrame::StyledPanel);
    m_notice->setAutoFillBackground(true);
    m_text->setObjectName(QStringLiteral("okumametni"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_readAgainKey = namedwidgets::touchButton(QStringLiteral("tekraroku"), core::kReadAgain, m_notice,
                                               {.points = 11, .least = {0, 36}});
    auto *layout = new QVBoxLayout(m_notice);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(m_text);
    layout->addWidget(m_readAgainKey, 0, Qt::AlignHCenter);
    m_readAgainKey->hide();
    m_notice->hide();
    connect(m_readAgainKey, &CandyButton::clicked, this, &ReadState::pressReadAgain);
    area->installEventFilter(this);
}

ReadState::~ReadState() = default;

void ReadState::setReadAgain(std::function<void()> readAgain)
{
    // The key shows only where there is something to run, so a failure already on show gets its
    // key now.
    m_readAgain = std::move(readAgain);
    showNotice();
}

void ReadState::setReadingText(const QString &text)
{
    m_readingText = text;
    showNotice();
}

void ReadState::addFigures(const QList<QWidget *> &figures)
{
    for (QWidget *figure : figures)
        m_figures.append({.widget = figure});
    showFigures();
}

void ReadState::addOutputs(const QList<QWidget *> &outputs)
{
    for (QWidget *output : outputs)
        m_outputs.append(output);
    showNotice();
}

void ReadState::follow(grid::GridModel *list)
{
    // Also run once below, since the list may have been read, or have failed, before it was
    // followed.
    const auto followStage = [this, list] { showStageOf(list, list->stage(), list->failure()); };
    connect(list, &grid::GridModel::stageChanged, this, followStage);
    // A list that goes takes its part with it; what follows next tells the
    // stage (its window may be going too).
    connect(list, &QObject::destroyed, this, [this, list] { m_sources.remove(list); });
    followStage();
}

void ReadState::setFill(std::function<void()> fill)
{
    m_fill = std::move(fill);
    // Figures already read are written at once; otherwise the fill waits until update() reaches
    // Read.
    refill();
}

void ReadState::reading(const QObject *part)
{
    // Without a part the object itself is the key, so the screen's own read counts as one more
    // part beside the lists.
    showStageOf(part ? part : this, core::ReadStage::Reading);
}

void ReadState::failed(const QString &driverText, const QObject *part)
{
    showStageOf(part ? part : this, core::ReadStage::Failed, driverText);
}

void ReadState::read(const QObject *part)
{
    showStageOf(part ? part : this, core::ReadStage::Read);
}

void ReadState::clear(const QObject *part)
{
    showStageOf(part ? part : this, core::ReadStage::NotRead);
}

void ReadState::refill()
{
    if (isRead())
        fill();
    else
        showFigures();
}

// A fill that changes what asks for a fill (a footer it writes) runs once.
void ReadState::fill()
{
    if (!m_fill || m_filling)
        return;
    m_filling = true;
    m_fill();
    m_filling = false;
}

QString ReadState::sentence() const
{
    // m_sentence keeps its last text after a failure is over, so the stage decides whether it
    // still holds.
    return m_stage == core::ReadStage::Failed ? m_sentence : QString();
}

void ReadState::setReadingAtFoot(bool atFoot)
{
    m_readingAtFoot = atFoot;
    placeNotice();
}

void ReadState::showStageOf(const QObject *source, core::ReadStage stage, const QString &failure)
{
    // The first report of a source adds it. clear() keeps the entry as NotRead, so the whole
    // cannot be Read again until that part is.
    Source &kept = m_sources[source];
    kept.stage = stage;
    kept.failure = stage == core::ReadStage::Failed ? failure : QString();
    update();
}

// Failed where any part failed, being read while any is, read once all are.
void ReadState::update()
{
    using core::ReadStage;
    // Starts at Read and is only lowered: Read, NotRead and Reading together give Reading in
    // whatever order they come. With no source at all nothing counts as read.
    ReadStage stage = m_sources.isEmpty() ? ReadStage::NotRead : ReadStage::Read;
    QString failure;
    bool failedAny = false;
    for (const Source &source : std::as_const(m_sources)) {
        if (source.stage == ReadStage::Failed) {
            // Of several failures the first one met is told, in the order of the hash, not of
            // time.
            if (!failedAny)
                failure = source.failure;
            failedAny = true;
        } else if (source.stage == ReadStage::Reading && stage != ReadStage::Failed) {
            stage = ReadStage::Reading;
        } else if (source.stage == ReadStage::NotRead && stage == ReadStage::Read) {
            stage = ReadStage::NotRead;
        }
    }
    if (failedAny) {
        stage = ReadStage::Failed;
        // Logged once for each failure, however often it is shown.
        if (m_stage != ReadStage::Failed || failure != m_failure)
            m_sentence = core::ReadFailure::of(whyUnread(failure), m_lead).sentence();
    }
    m_failure = failure;
    const bool changed = stage != m_stage;
    m_stage = stage;
    // Only the step into Read runs the fill: a second read() with no reading() between changes
    // nothing here, and refill() is the way to write again. m_stage is set before, so that a fill
    // asking isRead() gets true.
    if (stage == ReadStage::Read && changed) {
        restoreFigures();
        fill();
    }
    showFigures();
    showNotice();
    // Told last, so that listeners find figures, keys and notice already in the new stage.
    if (changed)
        emit stageChanged(stage);
}

// The figures are written by the screen while read, and are nothing else.
void ReadState::showFigures()
{
    using core::ReadStage;
    if (m_stage == ReadStage::Read)
        return;
    const QString shown = m_stage == ReadStage::NotRead ? QString() : kUnreadFigure;
    for (Figure &figure : m_figures) {
        if (!figure.widget)
            continue;
        const QString text = textOf(figure.widget);
        // A text other than the one placed last was written by the screen. With "…" placed, a box
        // now showing "80,00" has that held and is covered again; one still showing "…" keeps what
        // was held before.
        if (!figure.placedAny || text != figure.placed) {
            figure.held = text;
            figure.holds = true;
        }
        writeFigure(figure.widget, shown);
        figure.placed = shown;
        figure.placedAny = true;
    }
}

// What the screen wrote of the parts read before the last one is theirs;
// a fill, where there is one, writes every figure again after it.
void ReadState::restoreFigures()
{
    for (Figure &figure : m_figures) {
        // A box that no longer shows the placed text got a newer figure from the screen, which
        // stays: with "120,50" held and "80,00" written just before read(), "80,00" remains.
        if (figure.widget && figure.holds && textOf(figure.widget) == figure.placed)
            writeFigure(figure.widget, figure.held);
        figure.holds = false;
        figure.placedAny = false;
    }
}

void ReadState::showNotice()
{
    using core::ReadStage;
    for (QWidget *output : std::as_const(m_outputs)) {
        if (output)
            output->setEnabled(m_stage == ReadStage::Read);
    }
    const bool failed = m_stage == ReadStage::Failed;
    const bool reading = m_stage == ReadStage::Reading && !m_readingText.isEmpty();
    m_text->setText(failed ? m_sentence : m_readingText);
    m_readAgainKey->setVisible(failed && m_readAgain);
    // Style sheet rules on a property are not looked up again when it changes, so frame and label
    // are polished anew, and only on a real change.
    if (m_notice->property("failed").toBool() != failed) {
        m_notice->setProperty("failed", failed);
        m_notice->style()->unpolish(m_notice);
        m_notice->style()->polish(m_notice);
        m_text->style()->unpolish(m_text);
        m_text->style()->polish(m_text);
    }
    m_notice->setVisible(m_noticeShown && (failed || reading));
    // Asked relative to the parent: isVisible() would be false while the window itself is not
    // shown yet, and the notice would stay unplaced.
    if (m_notice->isVisibleTo(m_notice->parentWidget())) {
        placeNotice();
        m_notice->raise();
    }
}

QFrame *ReadState::noticeForLayout()
{
    // From here on placeNotice() does nothing, or it would work against the layout.
    m_laidOut = true;
    return m_notice;
}

void ReadState::placeNotice()
{
    if (!m_area || m_laidOut)
        return;
    const QRect room = m_area->rect().adjusted(kNoticeMargin, kNoticeMargin, -kNoticeMargin, -kNoticeMargin);
    const int width = std::min(room.width(), kNoticeWidth);
    // Wrapped text grows taller as it gets narrower, so the width is settled first. In an area of
    // 800 by 400 the room is 788 by 388 and the notice is 560 wide from x = 120; 88 high, it
    // stands at y = 156, or at 305 at the foot.
    const int wanted = m_notice->hasHeightForWidth() ? m_notice->heightForWidth(width) : m_notice->sizeHint().height();
    const int height = std::min(room.height(), wanted);
    const bool atFoot = m_stage == core::ReadStage::Reading && m_readingAtFoot;
    const int top = atFoot ? room.bottom() - height : room.top() + (room.height() - height) / 2;
    m_notice->setGeometry(room.left() + (room.width() - width) / 2, top, width, height);
}

void ReadState::pressReadAgain()
{
    if (!m_readAgain)
        return;
    // A connection the server dropped is opened again before the read.
    connection::EnsureOpen();
    m_readAgain();
}

bool ReadState::eventFilter(QObject *watched, QEvent *event)
{
    // The notice is in no layout by default, so it follows the area's size from here; the event
    // itself is passed on.
    if (watched == m_area && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        placeNotice();
    return QObject::eventFilter(watched, event);
}

bool askReadAgain(QWidget *parent, const QString &driverText, const QString &lead)
{
    msgbox::Box box(QMessageBox::Warning, lead, core::ReadFailure::of(whyUnread(driverText), lead).sentence(),
                    QMessageBox::Retry | QMessageBox::Close, parent);
    box.button(QMessageBox::Retry)->setText(core::kReadAgain);
    box.button(QMessageBox::Close)->setText(QStringLiteral("KAPAT"));
    box.setDefaultButton(QMessageBox::Retry);
    if (box.exec() != QMessageBox::Retry)
        return false;
    // Opened before returning, so the caller can simply repeat its read.
    connection::EnsureOpen();
    return true;
}

// To be called before the rows are filled: a rowsFilled sent earlier is not seen, and the print
// key, off from here on, would stay off. The state belongs to the preview and lives no longer than
// it.
ReadState *followRows(report::ui::RtfReportWindow *window, std::function<void()> readAgain)
{
    auto *reads = new ReadState(window->rpt1);
    reads->addOutputs({window->cmdprint});
    reads->setReadAgain(std::move(readAgain));
    window->setRowsFollowed();
    QObject::connect(window, &report::ui::RtfReportWindow::rowsFilled, reads, [reads](bool ok, const QString &problem) {
        if (ok)
            reads->read();
        else
            reads->failed(problem);
    });
    return reads;
}

}  // namespace readstate
