#pragma once

#include "products/ports.h"

class QWidget;

namespace devices::ui {

// The label-scale files of the product screen: "TERAZİYE AKTAR" (also run
// after every save of a weighed product), "RLS 1000" and "CAS LP 1,6",
// written into C:\aktar. They say nothing when written; a file that could
// not be written says so.
class ProductScaleFiles : public products::DevicesPort {
public:
    bool writesScaleFiles() const override { return true; }
    void writeScaleFiles() override;
    void writeScaleFile(products::ScaleFile file) override;
};

}  // namespace devices::ui
