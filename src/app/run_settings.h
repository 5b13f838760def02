#pragma once

namespace app {

// The settings this run plays with, as read from vasul.ini and brought into range.
struct RunSettings {
    int difficulty = 0;
    bool show_fps = false;
    bool your_pictures = false;  // the stages take the player's pictures when there are any
};

}  // namespace app
