#pragma once

#include <QMessageBox>
#include <QString>

// Message boxes with the icon and title each message is given, blank titles
// included; warning.h has the ones that carry the program's title.
namespace msgbox {

// What every box of the program has: plain text, the program's message type.
void setUp(QMessageBox &box);

void show(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text);
// Yes/No; true on Yes. Enter answers the default button (Yes unless given).
bool ask(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
// The same with a detail under the question, in the box's smaller type.
bool ask(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text, const QString &detail,
         QMessageBox::StandardButton defaultButton);

}  // namespace msgbox
