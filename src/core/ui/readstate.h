#pragma once

#include "core/readfailure.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class CandyButton;
class QFrame;
class QLabel;
class QWidget;

namespace grid {
class GridModel;
}

namespace report::ui {
class RtfReportWindow;
}

// What every screen that shows figures read from the database does while
// they are not read: its figure boxes are empty before the first read and
// "…" while reading or after a failed read, never a figure; its output keys
// (print, export, mail, SMS) are off; a failed read shows, over the screen's
// figures, a Turkish sentence that says why and the key "TEKRAR OKU".
//
//   m_reads = new readstate::ReadState(figuresPanel);
//   m_reads->addFigures({nakit, pos, toplam});
//   m_reads->addOutputs({yazdir, mail});
//   m_reads->setReadAgain([this] { compute(); });
//   …
//   m_reads->reading();
//   const auto figures = cash::readFigures(database, &error);
//   if (!figures) { m_reads->failed(error); return; }
//   nakit->setText(…);
//   m_reads->read();
//
// A screen whose figures come from lists follows them: while one is read
// its figures wait, and one that failed fails them.
namespace readstate {

class ReadState : public QObject {
    Q_OBJECT
public:
    // The notice shows over `area` (the figures, the list's rows), in the
    // middle of it; the lead of its sentence says what was not read. With
    // Notice::None it never shows: the lists followed say why themselves.
    enum class Notice { Shown, None };
    explicit ReadState(QWidget *area, const QString &lead = core::kFiguresUnread, Notice notice = Notice::Shown);
    ~ReadState() override;

    // The screen's own read, for "TEKRAR OKU"; the shared connection is
    // opened again first where it dropped. Without one, the key is hidden.
    void setReadAgain(std::function<void()> readAgain);
    // Shown over the area while reading ("Liste yükleniyor…"); none by default.
    void setReadingText(const QString &text);
    // Boxes and labels that show figures: emptied before the first read,
    // "…" while reading and after a failure.
    void addFigures(const QList<QWidget *> &figures);
    // Keys that print, export, mail or text the figures: enabled only while
    // they are read.
    void addOutputs(const QList<QWidget *> &outputs);
    // A list whose rows the figures are made of.
    void follow(grid::GridModel *list);
    // Writes the figures from what was read: called as they become read,
    // and by refill() while they are.
    void setFill(std::function<void()> fill);

    // The screen's own read: started, failed with the driver's text, done.
    // A screen of reads apart (a balance and a statement) names each by a
    // `part` of its own; the figures are read once every part is.
    void reading(const QObject *part = nullptr);
    void failed(const QString &driverText, const QObject *part = nullptr);
    void read(const QObject *part = nullptr);
    // The screen's own figures are not read and no read is under way.
    void clear(const QObject *part = nullptr);
    // The figures are written again where they are read (a filter changed).
    void refill();

    core::ReadStage stage() const { return m_stage; }
    bool isRead() const { return m_stage == core::ReadStage::Read; }
    // The sentence shown; empty unless the read failed.
    QString sentence() const;
    QFrame *notice() const { return m_notice; }
    // The notice, for the screen to put in its layout where the figures'
    // own room is too small to hold it: it is then not laid over them.
    QFrame *noticeForLayout();
    QLabel *noticeText() const { return m_text; }
    CandyButton *readAgainKey() const { return m_readAgainKey; }
    // Where the notice stands in the area while reading: in its middle, or
    // at its foot (the first rows of a list shown above it).
    void setReadingAtFoot(bool atFoot);

signals:
    void stageChanged(core::ReadStage stage);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Source {
        core::ReadStage stage = core::ReadStage::NotRead;
        QString failure;  // the driver's text
    };
    void showStageOf(const QObject *source, core::ReadStage stage, const QString &failure = {});
    void update();
    void fill();
    void showFigures();
    void showNotice();
    void placeNotice();
    void pressReadAgain();

    QPointer<QWidget> m_area;
    QString m_lead;
    QFrame *m_notice;
    QLabel *m_text;
    CandyButton *m_readAgainKey;
    QString m_readingText;
    bool m_readingAtFoot = false;
    bool m_laidOut = false;
    bool m_noticeShown = true;
    bool m_filling = false;
    std::function<void()> m_readAgain;
    std::function<void()> m_fill;
    // A figure the screen wrote while another part was still being read
    // is held while "…" shows, and shown again once every part is read.
    struct Figure {
        QPointer<QWidget> widget;
        QString placed;  // what this wrote over it last
        QString held;    // what the screen wrote
        bool placedAny = false;
        bool holds = false;
    };
    void restoreFigures();
    QList<Figure> m_figures;
    QList<QPointer<QWidget>> m_outputs;
    QHash<const QObject *, Source> m_sources;
    core::ReadStage m_stage = core::ReadStage::NotRead;
    QString m_sentence;
    QString m_failure;
};

// A read that a press started (a code scanned) and that failed: a message
// says why, with "TEKRAR OKU" and "KAPAT". True when the user chose to read
// again; the shared connection is then opened again where it dropped.
bool askReadAgain(QWidget *parent, const QString &driverText, const QString &lead);

// A list report filled into a template: rows that could not be read show
// no page and print nothing; the reason and "TEKRAR OKU" stand over the
// preview, which `readAgain` builds again.
ReadState *followRows(report::ui::RtfReportWindow *window, std::function<void()> readAgain);

}  // namespace readstate
