#pragma once

#include <QPushButton>

// The glossy touch button of keypads and button arrays.
class CandyButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};
