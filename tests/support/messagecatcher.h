#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

namespace testsupport {

// Answers the modal message boxes a screen shows and keeps what they said.
class MessageCatcher : public QObject {
    Q_OBJECT
public:
    struct Message {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        QString detail;  // the informative text under the text
        QMessageBox::StandardButton defaultButton;
    };

    MessageCatcher();

    // Answers, in order; Ok or Yes once they run out.
    void queueAnswers(const QList<QMessageBox::StandardButton> &answers) { m_answers = answers; }

    QList<Message> messages;

    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }

private:
    void answer();

    QTimer m_poll;
    QList<QMessageBox::StandardButton> m_answers;
};

}  // namespace testsupport
