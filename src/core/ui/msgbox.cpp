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

QString breakable(const QString &text)
{
    // Past this many characters a word may break: a path's parts fit the
    // narrowest box on lines of their own.
    constexpr int kLongestUnbroken = 24;
    const QChar kMayBreak(0x200B);
    QString result;
    result.reserve(text.size() + text.size() / kLongestUnbroken);
    int run = 0;
    for (const QChar ch : text) {
        result += ch;
        if (ch.isSpace()) {
            run = 0;
            continue;
        }
        ++run;
        // After a path's separator, else at the longest.
        if (ch == u'/' || ch == u'\\' || run >= kLongestUnbroken) {
            result += kMayBreak;
            run = 0;
        }
    }
    return result;
}

void show(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, breakable(text), QMessageBox::Ok, parent);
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
    QMessageBox box(icon, title, breakable(text), QMessageBox::Yes | QMessageBox::No, parent);
    setUp(box);
    box.setInformativeText(breakable(detail));
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace msgbox
