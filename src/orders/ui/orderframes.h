#pragma once

#include "checkout/ui/orderframes.h"

namespace orders::ui {

// Makes the held-sales, table and delivery frames of the sales screen.
class OrderFramesMaker : public checkout::ui::OrderFramesPort {
public:
    std::unique_ptr<checkout::ui::OrderFrames> make(checkout::SaleSession &sale,
                                                    const checkout::ui::OrderFrameParts &parts) override;
};

}  // namespace orders::ui
