#pragma once

#include "core/ui/namedwidgets.h"
#include "core/ui/userchange.h"
#include "pricing/bulkprice.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QWidget>

#include <functional>

class CandyButton;
class ImportRunner;
class QComboBox;
class QProgressBar;
class QWidget;

// The touch keys and choice lists of the price and label screens, sized for
// a 1366-wide display and shrinking to fit down to 1024: a key's caption
// takes a smaller type where the key is narrower than its caption.
namespace pricing::ui {

inline const namedwidgets::KeyLook kKey{.points = 11,
                                       .fitted = true,
                                       .least = {1, 46},
                                       .scaled = true,
                                       .growth = QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed)};
// A list as narrow as its room allows; its items show in full when opened.
void letShrink(QComboBox *box);

// A top-level screen of prices or labels: Escape closes it, and closing
// asks first while it holds work that would be lost; a price write runs
// beside it with a progress bar and keeps it open. Opened, it tells the
// signed-in user of their price writes that another till took back.
class PricingWindow : public QWidget, public userchange::WorkUnderWay {
    Q_OBJECT
public:
    bool isWriting() const { return m_writing; }
    // The price write under way.
    QString workUnderWay() const override;

    QProgressBar *const ilerleme;  // the write's progress; the screen places it

protected:
    explicit PricingWindow(QWidget *parent = nullptr);
    // Collected rows or typed prices that closing would lose.
    virtual bool holdsWork() const { return false; }
    virtual QString workLostQuestion() const;

    using Write = std::function<WriteAnswer(QSqlDatabase database, const Progress &progress)>;
    // Runs a write beside the screen, `held` disabled meanwhile. Prices
    // written, the sales side's copy of the products is read anew, the user
    // is told of products whose price had changed elsewhere since the
    // screen read it, and `written` runs; otherwise the screen warns why
    // not.
    void runWrite(const QList<QWidget *> &held, Write write, std::function<void()> written);

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    ImportRunner *m_runner;
    bool m_writing = false;
};

}  // namespace pricing::ui
