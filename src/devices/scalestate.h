#pragma once

namespace devices {

// What the scale's lamp on the sales screen shows.
enum class ScaleState {
    Waiting,    // the port is open; no reading has come since it opened
    Answering,  // a reading came within the silence limit
    Silent,     // the port is closed, or no reading came within the limit
};

}  // namespace devices
