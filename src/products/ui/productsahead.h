#pragma once

// What the product screens make ready after a sign-in, while the cashier
// gets to the sales screen: the products read in the background at once,
// the picker built a moment later and the product list after it (for a
// user who may open it), so that their first opens find them ready.
namespace products::ui {

void prepareAfterSignIn();

}  // namespace products::ui
