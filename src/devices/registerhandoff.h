#pragma once

#include "core/result.h"
#include "devices/registersale.h"
#include "platform/shopfiles.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The register key of the sales screen: the sale goes to the register model
// chosen in the settings before it is posted. The file-driven registers
// (PERKON, HUGİNT300) get a text file in the program folder's
// "yazarkasa/fis"; the payment terminal and the e-archive program get rows
// in their outboxes, and their companion program is started once the sale
// is posted. A sale that was written but could not be posted is taken back
// from the outbox or the folder, so that pressing the key again does not
// hand it over twice.
namespace devices::cashregister {

inline const QString kRegisterFolder = QStringLiteral("yazarkasa/fis");

// What the settings say at the press.
struct HandOffSettings {
    bool registerOn = false;           // YAZARKASA not "KAPALI"
    int model = -1;                    // YAZARKASAADI position
    QStringList vatRates;              // KDV1 .. KDV8
    QString terminalSerialNumber;      // Paycell_serinosu
    QString programFolder;
};
HandOffSettings settingsNow();

class RegisterHandOff {
public:
    // Writes the sale as the model asks. Done: handed over, post the sale,
    // then finish(). Refused: no register, or a model without a hand-off
    // (with why): nothing written, nothing to post. Failed: nothing handed
    // over, the sale must not be posted.
    core::Result handOff(const Sale &sale, const HandOffSettings &settings, const QDateTime &now);

    // After the posting of a written sale: a posted sale starts the model's
    // companion program (the PERKON model opens the cash drawer for a cash
    // sale); one that was not posted is taken back. Done, with what did not
    // start when the companion program did not; failed when what was
    // handed over could not be taken back.
    core::Result finish(bool posted);

    // The file or outbox entry of the pending sale (for the tests).
    QString writtenPath() const { return m_path; }

private:
    Model m_model = Model::Teknokasa;
    QString m_path;        // the register file or the outbox
    std::optional<platform::shopfiles::CheckedPath> m_file;  // the register file, as written
    QString m_orderCode;   // payment terminal
    qint64 m_invoiceId = 0;
    bool m_pending = false;
    bool m_drawerAfterPosting = false;
};

inline const QString kNoHandOffModel =
    QStringLiteral("Seçili yazarkasa modeline satış aktarılmaz. Satış kaydedilmedi, ekranda duruyor.");

}  // namespace devices::cashregister
