#include "devices/ui/productscalefiles.h"

#include "core/connection.h"
#include "core/outsideprogram.h"
#include "core/settingskeys.h"
#include "core/ui/msgbox.h"
#include "core/ui/warning.h"
#include "devices/scalefiles.h"

#include <QApplication>

namespace devices::ui {

namespace {

void warnWhenFailed(const scale::Prepared &prepared)
{
    if (prepared.status == scale::Prepared::Status::Failed)
        modulegeneral::ShowWarning(QStringLiteral("Terazi dosyası yazılamadı:\n") + prepared.error,
                                   QApplication::activeWindow());
}

}  // namespace

void ProductScaleFiles::writeScaleFiles()
{
    connection::EnsureOpen();
    warnWhenFailed(scale::writeProductScreenFiles(connection::Db()));
}

void ProductScaleFiles::writeScaleFile(products::ScaleFile file)
{
    connection::EnsureOpen();
    if (file == products::ScaleFile::Rls1000) {
        const scale::Prepared prepared = scale::prepare(connection::Db(), scale::Format::Rls1000,
                                                        scale::kProductScreenFolder, scale::kRlsFileName);
        if (prepared.status == scale::Prepared::Status::NoRows)
            msgbox::show(QApplication::activeWindow(), QMessageBox::NoIcon, modulegeneral::ProgramTitle(),
                         scale::kNoRows);
        warnWhenFailed(prepared);
        return;
    }
    // Without a weighed product nothing is written and nothing started.
    const scale::Prepared prepared = scale::prepare(connection::Db(), scale::Format::CasLp16,
                                                    scale::kProductScreenFolder, scale::kCasLp16FileName);
    warnWhenFailed(prepared);
    if (prepared.status != scale::Prepared::Status::Written)
        return;
    QString ignored;
    outsideprogram::restart(settings::key::CasLpWorksProgram, {}, &ignored);
}

}  // namespace devices::ui
