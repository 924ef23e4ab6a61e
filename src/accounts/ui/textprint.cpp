/*
 * Turns plain text into a laid-out rich text document and sends it to the print queue under the
 * job name.
 */
#include "accounts/ui/textprint.h"

#include "platform/report/richtext.h"
#include "platform/report/ui/queueprint.h"

namespace textprint {

void printText(const QString &text, const QString &jobName, QWidget *parent, double fontSize)
{
    report::ui::printOnQueue(parent, report::richtext::layOut(report::richtext::fromPlainText(text, fontSize)), jobName);
}

}  // namespace textprint
