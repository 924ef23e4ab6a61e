#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QString>
#include <QTimer>

#include <functional>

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
    // Runs while each box is still up, before it is answered: what stood
    // on disk or in the tables when the user read it.
    std::function<void(const Message &)> whileShown;

    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }

    // Every box answered from now on is measured on a display of that size
    // first; what does not fit goes into `unfitted`.
    void checkFitOn(const QSize &display) { m_fitSize = display; }
    QStringList unfitted;

private:
    void answer();

    QTimer m_poll;
    QSize m_fitSize;
    QList<QMessageBox::StandardButton> m_answers;
};

}  // namespace testsupport
