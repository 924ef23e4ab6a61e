#include "core/ui/msgbox.h"

namespace msgbox {

// At the default size the dots and breves of capitals ("Ö", "Ü", "İ", "Ğ")
// come out faint enough to look cut; a touch screen wants larger type anyway.
void setUp(QMessageBox &box)
{
    // Messages carry names people typed (customers, callers): never markup.
    box.setTextFormat(Qt::PlainText);
    box.setProperty("class", QStringLiteral("message"));
}

void show(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    setUp(box);
    box.exec();
}

bool ask(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
         QMessageBox::StandardButton defaultButton)
{
    return ask(parent, icon, title, text, QString(), defaultButton);
}

bool ask(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text, const QString &detail,
         QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    setUp(box);
    box.setInformativeText(detail);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace msgbox
