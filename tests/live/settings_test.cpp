// The live state as one struct: every setting counts when two states are
// compared, the names the code reads refer into the one instance, and a view
// set-up puts every setting it does not name back to its start value.
#include "support/app_fixture.h"

#include "frame/view_setup.h"
#include "live/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// One change of each setting away from its start value.
const struct {
    // Printed when a check on the row fails. Both tests that loop over this table see just the
    // settings with a row here, so a new setting needs its own.
    const char* setting;
    // Must write a value unlike the start value: both loops first expect the changed state to
    // differ from a fresh one, so a row that writes the start value fails.
    std::function<void(liveSettings&)> change;
} kChanges[] = {
    {"shadow_mode", [](liveSettings& s) { s.shadow_mode = kTechniqueMaps; }},
    {"shadow_detail1", [](liveSettings& s) { s.shadow_detail1 = 1; }},
    {"shadow_detail2", [](liveSettings& s) { s.shadow_detail2 = 1; }},
    {"shadow_detail3", [](liveSettings& s) { s.shadow_detail3 = 1; }},
    {"shadowmap_res", [](liveSettings& s) { s.shadowmap_res = kResolutionLow; }},
    {"model_mode", [](liveSettings& s) { s.model_mode = kModelTorus; }},
    {"model_anim", [](liveSettings& s) { s.model_anim = kAnimationFast; }},
    {"gui_modelMat", [](liveSettings& s) { s.gui_modelMat[0][1] = 0.5f; }},
    {"light1Mat", [](liveSettings& s) { s.light1Mat[2][0] = 0.5f; }},
    {"compare_mode", [](liveSettings& s) { s.compare_mode = compare_all_six; }},
    {"compare_against", [](liveSettings& s) { s.compare_against = kTechniqueDecal; }},
    {"compare_against_resolution",
     [](liveSettings& s) { s.compare_against_resolution = kResolutionMed; }},
    {"map_lab.bias", [](liveSettings& s) { s.map_lab.bias = 0.05f; }},
    {"map_lab.slopeBias", [](liveSettings& s) { s.map_lab.slopeBias = 2; }},
    {"map_lab.outside", [](liveSettings& s) { s.map_lab.outside = kOutsideLit; }},
    {"map_lab.filter", [](liveSettings& s) { s.map_lab.filter = kFilterPcf5; }},
    {"map_lab.mapSize", [](liveSettings& s) { s.map_lab.mapSize = kLabMapSizes[0]; }},
    {"map_lab.lightSize", [](liveSettings& s) { s.map_lab.lightSize = 3; }},
    {"map_lab.bleedingReduction", [](liveSettings& s) { s.map_lab.bleedingReduction = 0.5f; }},
    {"map_lab.showBox", [](liveSettings& s) { s.map_lab.showBox = true; }},
    {"map_lab.showDepth", [](liveSettings& s) { s.map_lab.showDepth = true; }},
    {"volume_lab.showLoops", [](liveSettings& s) { s.volume_lab.showLoops = true; }},
    {"volume_lab.showPrisms", [](liveSettings& s) { s.volume_lab.showPrisms = true; }},
    {"volume_lab.showOverdraw", [](liveSettings& s) { s.volume_lab.showOverdraw = true; }},
};

// Each row changes a fresh state, so a difference can come from that row's field alone; a field
// the comparison skipped would leave the two states equal and fail under its name.
TEST(LiveSettings, EverySettingCountsWhenTwoStatesAreCompared) {
    const liveSettings start;
    // Without this, a comparison that called any two states different would pass the whole loop.
    EXPECT_EQ(start, liveSettings());
    for (const auto& c : kChanges) {
        liveSettings changed;
        c.change(changed);
        EXPECT_NE(changed, start) << c.setting;
    }
}

// Compares addresses, not values: a separate copy holding the same value would pass a comparison
// of values, yet miss later writes to the state. A lab is one row, since its fields lie inside it.
TEST(LiveSettings, TheNamesTheCodeReadsReferIntoTheOneState) {
    const struct {
        const char* name;
        // Untyped pointers let ints, matrices and whole labs share one table.
        const void *global, *field;
    } names[] = {
        {"shadow_mode", &shadow_mode, &live_settings.shadow_mode},
        {"shadow_detail1", &shadow_detail1, &live_settings.shadow_detail1},
        {"shadow_detail2", &shadow_detail2, &live_settings.shadow_detail2},
        {"shadow_detail3", &shadow_detail3, &live_settings.shadow_detail3},
        {"shadowmap_res", &shadowmap_res, &live_settings.shadowmap_res},
        {"model_mode", &model_mode, &live_settings.model_mode},
        {"model_anim", &model_anim, &live_settings.model_anim},
        {"gui_modelMat", &gui_modelMat, &live_settings.gui_modelMat},
        {"light1Mat", &light1Mat, &live_settings.light1Mat},
        {"compare_mode", &compare_mode, &live_settings.compare_mode},
        {"compare_against", &compare_against, &live_settings.compare_against},
        {"compare_against_resolution", &compare_against_resolution,
         &live_settings.compare_against_resolution},
        {"map_lab", &map_lab, &live_settings.map_lab},
        {"volume_lab", &volume_lab, &live_settings.volume_lab},
    };
    for (const auto& n : names)
        EXPECT_EQ(n.global, n.field) << n.name;
}

class LiveState : public AppTest {};

// The rows share the one global state, with no reset between them but applyView itself. A setting
// that stays changed can therefore fail later rows too, so read the first failure first.
TEST_F(LiveState, AViewSetUpPutsEverySettingItDoesNotNameBackToItsStart) {
    for (const auto& c : kChanges) {
        c.change(live_settings);
        // Stops the test if the change did nothing, as the check after applyView would then pass
        // without proving anything.
        ASSERT_NE(live_settings, liveSettings()) << c.setting;
        // A default set-up names no setting, so the whole state must equal a fresh one: a bias set
        // to 0.05 has to return to its start value.
        applyView(viewSetup());
        EXPECT_EQ(live_settings, liveSettings()) << c.setting << " stayed changed";
    }
    renderFrame(1);
}

} // namespace
