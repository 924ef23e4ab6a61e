#pragma once

#include <memory>

// What the purchase screens call of the product picker, a screen of the
// products: the program installs the real port; the default does nothing.
namespace accounts {

class ProductPickerPort {
public:
    virtual ~ProductPickerPort() = default;
    // Shows the product picker in front in its purchase mode; a pick comes
    // back through the products' pick target of that mode.
    virtual void openForPurchase() {}
};

ProductPickerPort &productPicker();
void installProductPicker(std::unique_ptr<ProductPickerPort> port);

}  // namespace accounts
