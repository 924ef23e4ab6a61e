/*
 * Prepares scale files for the product screen from the current database and raises a message only
 * when there is a problem to tell. A full write and a CAS file report real failures alone, while
 * the RLS 1000 file reports every result that is not a success.
 */
#include "devices/ui/productscalefiles.h"

#include "core/db/connection.h"
#include "core/outsideprogram.h"
#include "core/settingskeys.h"
#include "devices/scalefiles.h"
#include "devices/ui/scalefilemessage.h"

#include <QApplication>

namespace devices::ui {

namespace {

void warnWhenFailed(const scale::Prepared &prepared)
{
    if (prepared.result.hasFailed())
        tellScaleFile(QApplication::activeWindow(), prepared.result);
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
        const scale::Prepared prepared =
            scale::prepare(connection::Db(), scale::Format::Rls1000, scale::kProductScreenFolder, scale::kRlsFileName,
                           {}, scale::kScaleFileNotWritten);
        // Tested with ok() rather than hasFailed(), so a result that wrote nothing without failing
        // is told as well.
        if (!prepared.result.ok())
            tellScaleFile(QApplication::activeWindow(), prepared.result);
        return;
    }
    // Without a weighed product nothing is written and nothing started.
    const scale::Prepared prepared =
        scale::prepare(connection::Db(), scale::Format::CasLp16, scale::kProductScreenFolder, scale::kCasLp16FileName,
                       {}, scale::kScaleFileNotWritten);
    warnWhenFailed(prepared);
    if (!prepared.result.ok())
        return;
    // The reason for a failed restart is collected but not shown; the file itself is already
    // prepared by then.
    QString ignored;
    outsideprogram::restart(settings::key::CasLpWorksProgram, {}, &ignored);
}

}  // namespace devices::ui
