#include "app/startup.h"

#include "core/ayarmodul.h"
#include "core/connection.h"
#include "core/programsetup.h"
#include "core/ui/warning.h"

#include <QMessageBox>
#include <QTextStream>

namespace startup {

namespace {
void showError(const QString &text)
{
    QMessageBox::critical(nullptr, modulegeneral::ProgramTitle(), text);
}
}  // namespace

bool prepareProgramFolder(const QString &folder)
{
    const programsetup::Result result = programsetup::ensureProgramFolder(folder);
    if (!result.ok) {
        showError(result.error);
        return false;
    }
    if (result.created) {
        const QString text = QStringLiteral("Program klasörü oluşturuldu:\n%1\n\n"
                                            "İlk yönetici şifresi: %2\n"
                                            "Bu şifreyi not edin ve kullanıcı ekranından değiştirin.")
                                 .arg(folder, result.firstManagerPassword);
        QTextStream(stdout) << text << Qt::endl;
        QMessageBox::information(nullptr, modulegeneral::ProgramTitle(), text);
    }
    return true;
}

bool openMainDatabase()
{
    connection::OpenDatabase();
    if (connection::IsOpen())
        return true;
    const QString where = ayarmodul::ReadSetting(QStringLiteral("ayar"), QStringLiteral("ip"),
                                                 ayarmodul::SettingsFile());
    showError(QStringLiteral("Veritabanı açılamadı:\n%1\n\n%2").arg(where, connection::LastOpenError()));
    return false;
}

}  // namespace startup
