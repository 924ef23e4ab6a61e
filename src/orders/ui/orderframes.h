#pragma once

#include "checkout/ui/orderframes.h"

class QWidget;

namespace orders::ui {

// After another till changed the loaded table or waiting order: puts it on
// the sale afresh from its stored rows, this till's own changes on top, and
// tells the cashier what happened on `teller`.
void reloadChangedOrder(checkout::SaleSession &sale, QWidget *teller);

// Makes the held-sales, table and delivery frames of the sales screen.
class OrderFramesMaker : public checkout::ui::OrderFramesPort {
public:
    std::unique_ptr<checkout::ui::OrderFrames> make(checkout::SaleSession &sale,
                                                    const checkout::ui::OrderFrameParts &parts) override;
};

}  // namespace orders::ui
