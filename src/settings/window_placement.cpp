/*
 * Centres the main window on the screen, using half sizes rounded up. It falls back to the small
 * size when the large one would start left of or above the screen's edge.
 */
#include "settings/window_placement.h"

namespace vellora {

namespace {

int halfRoundedUp(int length) {
    // 1001 gives 501. A negative -3 gives -1, rounding toward zero.
    return length >= 0 ? (length + 1) / 2 : -((-length) / 2);
}

}  // namespace

WindowPlacement initialWindowPlacement(int screenWidth, int screenHeight) {
    const int cx = halfRoundedUp(screenWidth);
    const int cy = halfRoundedUp(screenHeight);
    WindowPlacement p;
    p.x = cx - 450;
    p.y = cy - 370;
    // Example: a width of 800 gives cx 400 and x -50, so x becomes 50 and the small size is used.
    if (p.x < 0) {
        p.x = cx - 350;
        p.small = true;
    }
    if (p.y < 0) {
        p.y = cy - 275;
        p.small = true;
    }
    p.width = p.small ? 700 : 900;
    p.height = p.small ? 550 : 740;
    return p;
}

}  // namespace vellora
