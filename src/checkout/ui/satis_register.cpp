// The sales screen's "YAZARKASA" keys: the sale is handed to the register,
// payment terminal or e-archive program of the settings, then posted as
// "KAY DET" posts it.

#include "checkout/ports.h"
#include "checkout/saleposting.h"
#include "checkout/salesession.h"
#include "checkout/ui/changeframe.h"
#include "checkout/ui/satis.h"
#include "core/glossy/candybutton.h"
#include "core/ui/warning.h"

namespace {

const QString kNotHandedOver =
    QStringLiteral("SATIŞ YAZARKASAYA AKTARILAMADI. Satış kaydedilmedi, ekranda duruyor.\n\n");

}  // namespace

void satis::connectRegister()
{
    connect(kaydetveyazarkasa, &CandyButton::clicked, this, &satis::handOffToRegister);
    // The change frame has checked the money given and closed.
    connect(paraustuframesi, &checkout::ui::ChangeFrame::registerRequested, this, &satis::handOffToRegister);
}

// A sale that did not reach the register is not posted; one that reached it
// and could not be posted is taken back from it.
void satis::handOffToRegister()
{
    if (m_session.isEmpty())
        return;
    if (!checkout::SaleSession::canPost()) {
        modulegeneral::ShowWarning(checkout::kNoSaleRoleRefusal, this);
        return;
    }
    using Status = checkout::RegisterOutcome::Status;
    const checkout::RegisterOutcome outcome = checkout::devices().handOffToRegister(m_session);
    if (outcome.status != Status::Written) {
        if (outcome.status == Status::Failed)
            modulegeneral::ShowWarning(kNotHandedOver + outcome.message, this);
        else if (!outcome.message.isEmpty())
            modulegeneral::ShowWarning(outcome.message, this);
        focusBarcode();
        return;
    }
    const bool posted = postSale(false);
    const QString problem = checkout::devices().finishRegisterHandOff(posted);
    if (!problem.isEmpty())
        modulegeneral::ShowWarning(problem, this);
}
