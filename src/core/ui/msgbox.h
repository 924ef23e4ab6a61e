#pragma once

#include <QMessageBox>
#include <QString>

// Message boxes with the icon and title each message is given, blank titles
// included; warning.h has the ones that carry the program's title. A long
// word of a message (a path, a name without blanks) breaks over lines:
// the box stays within the screen and shows it whole.
namespace msgbox {

// What every box of the program has: plain text, the program's message type.
void setUp(QMessageBox &box);

// The text with a break allowed (an unseen zero-width space) after each
// path separator and within any longer run of letters.
QString breakable(const QString &text);

void show(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text);
// Yes/No; true on Yes. Enter answers the default button (Yes unless given).
bool ask(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
// The same with a detail under the question, in the box's smaller type.
bool ask(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text, const QString &detail,
         QMessageBox::StandardButton defaultButton);

}  // namespace msgbox
