#pragma once

class QWidget;

namespace core {
class Result;
}

namespace devices::ui {

// What a scale list or sheet came to: a failure as a warning, anything else
// said in a plain box with the program's title (nothing for nothing to
// say). True when it was written.
bool tellScaleFile(QWidget *parent, const core::Result &written);

}  // namespace devices::ui
