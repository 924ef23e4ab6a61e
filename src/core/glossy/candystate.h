#pragma once

// Drawing states of the glossy button.
namespace candy {

inline constexpr int StateNormal = 0;
inline constexpr int StatePressed = 1;
inline constexpr int StateFocused = 2;
inline constexpr int StateHover = 3;
inline constexpr int StateChecked = 4;

}  // namespace candy
