/*
 * Polls for a modal message box, notes what it says and closes it, so that a screen waiting on an
 * answer goes on unattended. The timer keeps firing inside the box's own event loop, which is how
 * a blocking box still gets its answer.
 */
#include "support/messagecatcher.h"

#include "support/screensupport.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace testsupport {

MessageCatcher::MessageCatcher()
{
    connect(&m_poll, &QTimer::timeout, this, &MessageCatcher::answer);
    m_poll.start(10);
}

// A tick that finds no visible message box does nothing, so a modal dialog of another kind stays
// up.
void MessageCatcher::answer()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    QPushButton *defaultButton = box->defaultButton();
    messages.append({box->icon(), box->windowTitle(), withoutBreaks(box->text()), withoutBreaks(box->informativeText()),
                     defaultButton ? box->standardButton(defaultButton) : QMessageBox::NoButton});
    if (!m_fitSize.isEmpty()) {
        for (const QString &fault : unfittedControls(box, m_fitSize))
            unfitted << QStringLiteral("message \"%1\": %2").arg(messages.last().text.left(60), fault);
        // Pictured where pictures are wanted, beside the window it came from.
        saveScreenshot(box, QStringLiteral("message %1 %2 %3 %4")
                                .arg(QString::fromLatin1(QTest::currentTestFunction()),
                                     QString::fromLatin1(QTest::currentDataTag()))
                                .arg(messages.size())
                                .arg(m_fitSize.width()));
    }
    if (whileShown)
        whileShown(messages.last());
    // A NoButton in the queue uses up its turn and, like an empty queue, gives Yes where the box
    // has that button and Ok where it has not.
    QMessageBox::StandardButton button = m_answers.isEmpty() ? QMessageBox::NoButton : m_answers.takeFirst();
    if (button == QMessageBox::NoButton)
        button = box->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    box->done(button);
}

}  // namespace testsupport
