/*
 * Hands a sale to the chosen register in two steps around its posting. handOff() writes a file or
 * outbox rows and remembers what it wrote; finish() then either starts what follows a posted sale
 * or takes the written sale back. m_pending links the two: it is set once the writing has
 * succeeded and cleared by the first finish(). The model, path and key are kept in members because
 * finish() gets nothing but the posting's outcome.
 */
#include "devices/registerhandoff.h"

#include "core/ayarmodul.h"
#include "core/outsideprogram.h"
#include "core/settingschoices.h"
#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "devices/registeroutbox.h"
#include "devices/scalefields.h"
#include "platform/programfolder.h"

#include <QDir>

namespace devices::cashregister {

// Reads the settings afresh at each call. The rates keep their order, so the rate numbered 1 is at
// index 0 and the one numbered 8 at index 7.
HandOffSettings settingsNow()
{
    HandOffSettings now;
    now.registerOn = !settings::port(settings::key::CashRegisterPort).isClosed();
    now.model = settings::position(settings::key::CashRegisterModel);
    for (int k = 1; k <= 8; ++k)
        now.vatRates << ayarmodul::ReadProgramSetting(settings::key::VatRate(k));
    now.terminalSerialNumber = ayarmodul::ReadProgramSetting(settings::key::PaymentTerminalSerial);
    now.programFolder = platform::programFolder().absolutePath();
    return now;
}

core::Result RegisterHandOff::handOff(const Sale &sale, const HandOffSettings &settings, const QDateTime &now)
{
    // Cleared before any check, so that a refused or failed hand-off leaves nothing of the sale
    // before it for finish() to act on.
    m_pending = false;
    m_drawerAfterPosting = false;
    m_file.reset();
    if (sale.lines.isEmpty() || !settings.registerOn)
        return core::Result::refused({});
    m_model = static_cast<Model>(settings.model);
    const QDir folder(settings.programFolder);
    QString error;
    switch (m_model) {
    case Model::Perkon:
    case Model::HuginT300: {
        m_path = folder.filePath(kRegisterFolder + QLatin1Char('/')
                                 + fileName(m_model, sale.tab, now, sale.todaysReceiptCount));
        // A file of its own name for each sale: made, never written over.
        const platform::shopfiles::Checked file = platform::shopfiles::toWrite(
            m_path, platform::shopfiles::Place::ownFolder(kRegisterFolder).unrecorded());
        if (!file)
            return core::Result::failedAs(QStringLiteral("Yazarkasa dosyası yazılamadı: ") + file.refusal());
        if (!scalefields::writeFileText(file.path(), fileText(m_model, sale, settings.vatRates), &error))
            return core::Result::failedAs(QStringLiteral("Yazarkasa dosyası yazılamadı: ") + error);
        // Set after the write has succeeded, so finish() removes a file that this hand-off really
        // made.
        m_file = file.path();
        m_drawerAfterPosting = m_model == Model::Perkon && sale.tab == Tab::Cash;
        break;
    }
    case Model::PaymentTerminal: {
        m_path = folder.filePath(kTerminalOutboxFile);
        const std::optional<QString> code =
            writeTerminalOutbox(m_path, sale, now, settings.terminalSerialNumber, &error);
        if (!code)
            return core::Result::failedAs(error);
        // The code may differ from the time in `now`, so the one actually used is kept for the
        // withdrawal.
        m_orderCode = *code;
        break;
    }
    case Model::EArchive: {
        m_path = folder.filePath(kEArchiveOutboxFile);
        const std::optional<qint64> id = writeEArchiveOutbox(m_path, sale, now, &error);
        if (!id)
            return core::Result::failedAs(error);
        m_invoiceId = *id;
        break;
    }
    default:
        return core::Result::refused(kNoHandOffModel);
    }
    // Every refusal and failure above has returned by now; finish() therefore acts on a completed
    // hand-off alone.
    m_pending = true;
    return core::Result::done();
}

core::Result RegisterHandOff::finish(bool posted)
{
    if (!m_pending)
        return core::Result::done();
    // Cleared before the work starts: a second finish() neither starts a program again nor repeats
    // a withdrawal, even when the first one failed.
    m_pending = false;
    QString error;
    if (!posted) {
        // Each kind is taken back by what handOff() kept: the order code, the invoice id, or the
        // file itself.
        bool withdrawn = true;
        if (m_model == Model::PaymentTerminal)
            withdrawn = withdrawTerminalOutbox(m_path, m_orderCode, &error);
        else if (m_model == Model::EArchive)
            withdrawn = withdrawEArchiveOutbox(m_path, m_invoiceId, &error);
        else
            withdrawn = m_file && platform::shopfiles::removeWritten(*m_file);
        if (withdrawn)
            return core::Result::done();
        // Removing a register file gives no reason text, so the message names the path instead.
        return core::Result::failedAs(QStringLiteral("Kaydedilemeyen satış aktarımdan geri alınamadı: %1")
                                            .arg(error.isEmpty() ? QDir::toNativeSeparators(m_path) : error));
    }
    // The drawer opens only for a cash sale the register has and the till posted.
    if (m_drawerAfterPosting) {
        // A drawer program that does not start is not reported, as the sale is already posted and
        // handed over.
        QString ignored;
        outsideprogram::start(settings::key::CashDrawerProgram, {}, &ignored);
    }
    // Stays true for the file-driven models, which have no companion program to start here and so
    // end in the plain done() below.
    bool started = true;
    if (m_model == Model::PaymentTerminal)
        started = outsideprogram::start(settings::key::PaymentTerminalProgram, {QStringLiteral("gonder")}, &error);
    else if (m_model == Model::EArchive)
        started = outsideprogram::start(settings::key::EArchiveProgram, {}, &error);
    if (started)
        return core::Result::done();
    // Reached by the two outbox models only, so anything but the payment terminal is the e-archive
    // program.
    const QString program = m_model == Model::PaymentTerminal ? QStringLiteral("Ödeme terminali programı")
                                                              : QStringLiteral("E-arşiv programı");
    // The sale stands: what did not start is said, nothing is undone.
    return core::Result::done(QStringLiteral("Satış kaydedildi ve aktarıldı, ancak %1 başlatılamadı:\n%2").arg(program, error));
}

}  // namespace devices::cashregister
