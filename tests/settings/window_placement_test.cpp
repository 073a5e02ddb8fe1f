/*
 * Checks initialWindowPlacement against a table of screen sizes: the large 900x740 window is
 * centred when it fits, otherwise the smaller 700x550 one is used and flagged true.
 */
#include "settings/window_placement.h"

#include <gtest/gtest.h>

#include <string>

using namespace vellora;

struct PlacementCase {
    int screenWidth, screenHeight;
    WindowPlacement expected;
};

class WindowPlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPlacementTest, CentresTheLargeWindowOrFallsBackToTheSmallOne) {
    const PlacementCase& c = GetParam();
    const WindowPlacement p = initialWindowPlacement(c.screenWidth, c.screenHeight);
    EXPECT_EQ(p, c.expected) << p.x << "," << p.y << " " << p.width << "x" << p.height;
}

// Worked for 1024x768: x = (1024 - 900) / 2 = 62, y = (768 - 740) / 2 = 14; for 1025x769 the
// halves 62.5 and 14.5 round up to 63 and 15; at 900x740 the window fills the screen from 0,0.
INSTANTIATE_TEST_SUITE_P(Screens, WindowPlacementTest,
                         testing::Values(
                             // too narrow and too low: both corrected
                             PlacementCase{800, 600, {50, 25, 700, 550, true}},
                             PlacementCase{1024, 768, {62, 14, 900, 740, false}},
                             // only the height is short: x keeps the large window's value
                             PlacementCase{1280, 600, {190, 25, 700, 550, true}},
                             // odd sizes round their half up
                             PlacementCase{1025, 769, {63, 15, 900, 740, false}},
                             PlacementCase{900, 740, {0, 0, 900, 740, false}}),
                         [](const testing::TestParamInfo<PlacementCase>& info) {
                             // Names each case after its screen, such as 1024x768.
                             return std::to_string(info.param.screenWidth) + "x" +
                                    std::to_string(info.param.screenHeight);
                         });
