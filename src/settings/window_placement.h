#pragma once

namespace vellora {

// Where the main window opens on a screen of the given size: 900 x 740 centred, or 700 x 550
// when the large window would reach past the top or the left edge. Relative to the screen's
// top-left corner.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool small = false;

    bool operator==(const WindowPlacement&) const = default;
};

WindowPlacement initialWindowPlacement(int screenWidth, int screenHeight);

}  // namespace vellora
