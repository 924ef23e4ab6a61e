/*
 * Runs one sheet read and its progress window side by side and returns to the caller at once. Both
 * objects are children of the screen, so they and their connections go with it. A finished read
 * and a cancelled one both end through the same cleanup, but only the finished one calls `done`.
 */
#include "core/ui/readingprogress.h"

#include <QFileInfo>
#include <QProgressDialog>

namespace readingprogress {

void readFirstSheet(QWidget *screen, const QString &path, Done done)
{
    auto *reading = new spreadsheet::SheetReading(screen);
    auto *window = new QProgressDialog(QStringLiteral("Excel dosyası okunuyor:\n%1").arg(QFileInfo(path).fileName()),
                                       QStringLiteral("İptal"), 0, 0, screen);
    window->setObjectName(QStringLiteral("excelokunuyor"));
    window->setWindowTitle(QStringLiteral("Excel dosyası okunuyor"));
    window->setWindowModality(Qt::WindowModal);
    // At 100 percent the window would otherwise reset and hide itself, before finished() has come.
    window->setAutoClose(false);
    window->setAutoReset(false);
    window->setMinimumDuration(0);
    // Runs inside signals of these two objects, so they are deleted later, not here.
    const auto end = [reading, window] {
        window->hide();
        window->deleteLater();
        reading->deleteLater();
    };
    // Until the reader tells a share, the bar only shows that it works.
    QObject::connect(reading, &spreadsheet::SheetReading::progressed, window, [window](int percent) {
        window->setMaximum(100);
        window->setValue(percent);
    });
    // Its key gives canceled(), Escape only rejected().
    const auto cancel = [reading, end] {
        reading->cancel();
        end();
    };
    QObject::connect(window, &QProgressDialog::canceled, reading, cancel);
    QObject::connect(window, &QDialog::rejected, reading, cancel);
    QObject::connect(reading, &spreadsheet::SheetReading::finished, window,
                     [end, done = std::move(done)](const std::optional<spreadsheet::Sheet> &sheet, const QString &error) {
                         // The window goes first, so that whatever `done` shows does not stand
                         // under it.
                         end();
                         done(sheet, error);
                     });
    // Started after the connections, so that no signal is missed; a read already over when start()
    // returns never shows the window.
    reading->start(platform::shopfiles::toRead(path), 0);
    if (reading->isReading())
        window->show();
}

}  // namespace readingprogress
