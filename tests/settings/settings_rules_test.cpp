/*
 * Tests two settings helpers: the text shown for a page-scale percentage, and the decision whether
 * a settings change alters the preview.
 */
#include "settings/settings_rules.h"

#include <gtest/gtest.h>

using namespace vellora;

// Rounds to two decimals and then strips trailing zeros and the decimal point, so 99.999 gives
// "100", 33.333 gives "33.33" and 50.004 gives "50".
TEST(PageScaleText, DropsZeroDecimals) {
    const std::pair<double, const char*> cases[] = {
        {100.0, "100"}, {12.5, "12.5"},  {12.05, "12.05"}, {33.333, "33.33"},
        {0.0, "0"},     {99.999, "100"}, {7.10, "7.1"},    {50.004, "50"}};
    for (const auto& [percent, shown] : cases) {
        EXPECT_EQ(pageScaleText(percent).toStdString(), shown) << percent;
    }
}

// The preview redraws only when the visible scaling differs. Scaling counts as visible only when
// it is switched on and its scale is neither 100 nor 0, and the position matters only while
// scaling is visible. Going from 80 to 100 redraws because the old 80 was visible.
TEST(PreviewChangesWithSettings, OnlyAScalingThatShowsRedraws) {
    struct Case {
        const char* what;
        int scaledBefore;
        double scaleBefore;
        int posBefore;
        int scaledAfter;
        double scaleAfter;
        int posAfter;
        bool redraw;
    };
    const Case cases[] = {
        {"scaling switched on at 80", 0, 100, 3, 1, 80, 3, true},
        {"scaling switched on at 100", 0, 100, 3, 1, 100, 3, false},
        {"scaling switched off from 80", 1, 80, 3, 0, 80, 3, true},
        {"scaling switched off from 100", 1, 100, 3, 0, 50, 3, false},
        {"scale changed", 1, 80, 3, 1, 70, 3, true},
        {"scale changed to 100", 1, 80, 3, 1, 100, 3, true},
        {"position changed at 80", 1, 80, 3, 1, 80, 6, true},
        {"position changed at 100", 1, 100, 3, 1, 100, 6, false},
        {"scale changed while off", 0, 80, 3, 0, 70, 6, false},
        // A scale of 0 (or one that read as 0) scales nothing, in the run as in the preview.
        {"switched off from a scale of 0", 1, 0, 3, 0, 0, 3, false},
        {"position changed at a scale of 0", 1, 0, 3, 1, 0, 6, false},
        {"scale of 0 replaced by 50", 1, 0, 3, 1, 50, 3, true},
    };
    for (const Case& c : cases) {
        SSetting before, after;
        before.SetGlblPageSc = c.scaledBefore;
        before.SetGlPageSc = c.scaleBefore;
        before.SetGlPos = c.posBefore;
        after.SetGlblPageSc = c.scaledAfter;
        after.SetGlPageSc = c.scaleAfter;
        after.SetGlPos = c.posAfter;
        EXPECT_EQ(previewChangesWithSettings(before, after, true), c.redraw) << c.what;
        // With the last argument false, no settings change ever causes a redraw.
        EXPECT_FALSE(previewChangesWithSettings(before, after, false)) << c.what;
    }
}
