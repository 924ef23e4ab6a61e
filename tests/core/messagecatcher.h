/*
 * A timer looks every 10 ms for an active modal message box, records its icon, title and text, and
 * closes it with the next queued answer. It fires inside the box's own event loop, so a test can
 * make a call that blocks on a box and read afterwards what was said.
 */
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// Answers the modal message boxes a screen shows and keeps what they said.
class MessageCatcher : public QObject {
    Q_OBJECT
public:
    struct Message {
        QMessageBox::Icon icon;
        QString title;
        QString text;
    };

    MessageCatcher()
    {
        connect(&m_poll, &QTimer::timeout, this, &MessageCatcher::answer);
        m_poll.start(10);
    }

    // Answers, in order; Ok or Yes once they run out.
    void queueAnswers(const QList<QMessageBox::StandardButton> &answers) { m_answers = answers; }

    QList<Message> messages;

    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }

private:
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        messages.append({box->icon(), box->windowTitle(), box->text()});
        QMessageBox::StandardButton button = m_answers.isEmpty() ? QMessageBox::NoButton : m_answers.takeFirst();
        // A queued NoButton takes this default too: Yes if the box has that button, else Ok.
        if (button == QMessageBox::NoButton)
            button = box->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        box->done(button);
    }

    QTimer m_poll;
    QList<QMessageBox::StandardButton> m_answers;
};
