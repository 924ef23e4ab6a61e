#include "support/messagecatcher.h"

#include <QApplication>
#include <QPushButton>

namespace testsupport {

MessageCatcher::MessageCatcher()
{
    connect(&m_poll, &QTimer::timeout, this, &MessageCatcher::answer);
    m_poll.start(10);
}

void MessageCatcher::answer()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    QPushButton *defaultButton = box->defaultButton();
    messages.append({box->icon(), box->windowTitle(), box->text(), box->informativeText(),
                     defaultButton ? box->standardButton(defaultButton) : QMessageBox::NoButton});
    if (whileShown)
        whileShown(messages.last());
    QMessageBox::StandardButton button = m_answers.isEmpty() ? QMessageBox::NoButton : m_answers.takeFirst();
    if (button == QMessageBox::NoButton)
        button = box->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    box->done(button);
}

}  // namespace testsupport
