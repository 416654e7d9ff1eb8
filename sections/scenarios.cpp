// The scenarios of scenarios.h and the Explore window's "Scenarios" section.
#include "sections/scenarios.h"

#include "frame/compare.h"
#include "frame/move_player.h"
#include "frame/moves.h"
#include "frame/techniques.h"
#include "measures/accuracy.h"
#include "reference/accuracy.h"
#include "shadows/soft_filters.h"
#include "ui/explore.h"

#include <GL/freeglut.h>
#include <imgui.h>

#include <cctype>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

// The light leaning 30 degrees from overhead toward the back left, as in the
// gallery: the shadows fall forward and to the right.
static viewSetup leaningLight() {
    // A default viewSetup is the start view, and changing just the light on top of it lets a
    // scenario add its own eye, technique and steps to the result. What the caller sets afterwards
    // wins, so the light too could still be replaced there.
    viewSetup v;
    v.live.light1Mat = lightRotation(30, 120);
    return v;
}

// The light sizes of the soft scenarios: 1 degree keeps the penumbrae
// narrow beside the light-bleeding rings, so that the rings are most of the
// error inside the shadows; 6 makes the far shadows of the contact scenario
// wide enough to tell from the near ones at a glance.
constexpr float kBleedingLightSize = 1;
constexpr float kContactLightSize = 6;

// Each scenario's set-up names only the fields it changes from the start view.
// The low flight over the large ground: the bodies dropped over its middle
// 12 x 12 units, so that they come to rest 3 to 15 units out, beyond the
// fixed box yet close enough together that a low view meets most of them;
// the eye under a unit up, south of them, looking a little down along +y
// toward them and the far ground; six seconds of fall by the set-up's
// steps, then ten seconds of flight at the "fly" move's half a unit a second.
constexpr double kLowFlightSpread = 6.0;
constexpr qel::Vector3dT<float> kLowFlightEye{0.5f, -9.0f, 0.8f};
// From 0.8 up, a view 6 degrees below level meets the ground 0.8 / tan 6 = 7.6 units ahead, at
// about y = -1.4, so the middle of the picture lies among the resting bodies. Raising the eye or
// flattening the pitch moves that point away quickly.
constexpr double kLowFlightPitch = -6;
// Six seconds in 600 steps make a step of the fall a hundredth of a second, the rate that also
// gives 300 steps for 3 s and 50 for half a second in the scenarios below.
constexpr int kLowFlightSteps = 600;
// The flight's steps are not the fall's: ten seconds in 600 steps are 60 a second. At half a unit
// a second the camera covers 5 units, so from y = -9 it ends near y = -4.
constexpr int kLowFlightMoveSteps = 600;

// A row holds a key, a name, the note, the view, the flip that the note suggests and, optionally,
// a move with its steps. Each view comes from a lambda called on the spot, so it is built once
// with the table. The flip's last number is the way its figure should go: -1 falls, 0 stays, 1
// rises. Note, flip and view describe the same experiment, so a change to one needs the other two
// checked.
const scenario kScenarios[] = {
    {"eye-inside",
     "Eye inside a shadow volume",
     "The eye is under the hanging bodies, inside the prisms of those above it, looking down. "
     "Depth-pass counting misses the prisms the eye is in: much of the ground that should be "
     "dark stays lit. Tick \"Use Carmack depth-flip\": counted behind the surfaces, the shadows "
     "come back, and the missed shadow below falls to nothing.",
     [] {
         // No steps are set here, so the bodies still hang where they start. The eye must stay
         // below some of them and within their shadow prisms: moved out into the light, depth-pass
         // counting would miss nothing and the flip would have no figure to lower.
         viewSetup v;
         v.live.shadow_mode = kTechniqueVolumes;
         v.eye = {0.41f, 0.41f, 0.6f};
         v.pitch = -70;
         return v;
     }(),
     {[](viewSetup& v) { v.live.shadow_detail2 = 1; }, 0, noteFigure::missed, -1}},
    {"grazing-light",
     "Grazing light on Shadow Maps",
     "The light comes in low from the left, 75 degrees from overhead, and the shadows run long "
     "to the right. The map covers only the ground from -1.5 to 1.5; beyond it every point "
     "reads the map's edge texel, so each shadow that crosses the edge runs on as a dark "
     "streak to the horizon. The bodies' round sides shadow themselves in ragged bands where "
     "they turn from the light. Set \"Outside the map:\" to \"Lit\" (the \"Shadow map\" "
     "section): the streaks go, the shadows end at the map's edge and the wrong share below "
     "falls. Pick \"Shadow Volumes\" for the true shadows: past the edge they run on only as "
     "far as the bodies cast them, and the bands go.",
     [] {
         // At 75 degrees from overhead a shadow lands tan 75 = 3.7 times the body's height away. A
         // body half a unit above the middle thus throws its shadow 1.9 units to the side, already
         // past the map's edge at 1.5, which is what makes the streaks.
         viewSetup v;
         v.live.shadow_mode = kTechniqueMaps;
         v.live.light1Mat = lightRotation(75, 180);
         v.eye = {-0.9f, -0.8f, 0.6f};
         v.yaw = -45;
         v.pitch = -18;
         v.steps = 60;
         return v;
     }(),
     {[](viewSetup& v) { v.live.map_lab.outside = kOutsideLit; }, 0, noteFigure::wrong, -1}},
    {"low-map",
     "Coarse shadow map (\"Low\")",
     "Side by side (the Compare section): \"Shadow Maps\" at \"Low\" on the left, at "
     "\"High\" on the right (\"Against resolution:\"). The left map has only 32 x 32 texels "
     "over the 3 x 3 square of ground, so every shadow is made of blocks a tenth of a unit "
     "wide, blurred at their edges; the right one's 512 x 512 texels give round shadows. Set "
     "\"Resolution:\" to \"High\": the two panes match, and the left pane's wrong share "
     "below falls to the right one's.",
     [] {
         // The 3 units of ground over 32 texels give 0.094 of a unit a texel, the note's tenth;
         // over 512 they give 0.006. shadowmap_res belongs to the left pane and
         // compare_against_resolution to the right one, so the flip changes only the left and both
         // panes end up alike.
         viewSetup v = leaningLight();
         v.live.shadow_mode = kTechniqueMaps;
         v.eye = {0.9f, -0.9f, 1.0f};
         v.yaw = 20;
         v.pitch = -50;
         v.steps = 150;
         v.live.shadowmap_res = kResolutionLow;
         v.live.compare_mode = compare_side_by_side;
         v.live.compare_against = kTechniqueMaps;
         v.live.compare_against_resolution = kResolutionHigh;
         return v;
     }(),
     {[](viewSetup& v) { v.live.shadowmap_res = kResolutionHigh; }, 0, noteFigure::wrong, -1}},
    {"outside-map",
     "Bodies outside the shadow map's box",
     "The bodies have rolled away after 3 s; the map covers only the ground from -1.5 to 1.5 "
     "and 3 units up along the light. Bodies outside that box cast no shadow, and where a body "
     "lies across its edge the edge texels are repeated outward as a streak. Pick \"Shadow "
     "Volumes\" to see every shadow: the wrong share below falls to a small part of it.",
     [] {
         // The 300 steps let the bodies roll beyond the box, and the eye stands high enough to see
         // them there. Looking down 55 degrees from 5 units up, its centre ray goes 5 / tan 55 =
         // 3.5 units forward, from y = -3.5 back to the middle of the ground.
         viewSetup v = leaningLight();
         v.live.shadow_mode = kTechniqueMaps;
         v.eye = {0.3f, -3.5f, 5.0f};
         v.pitch = -55;
         v.steps = 300;
         return v;
     }(),
     {[](viewSetup& v) { v.live.shadow_mode = kTechniqueVolumes; }, 0, noteFigure::wrong, -1}},
    {"planar-layers",
     "Overlapping planar layers",
     "The bodies hang close together and their squashed copies overlap on the ground: without "
     "the stencil every layer darkens again, so overlaps and each body's near and far side come "
     "out darker. Pick \"Projected (stencil)\" for even shadows, then tick \"Show double-shadow "
     "locations\": the pixels counted exactly twice stay bright. The wrong share below stays "
     "the same with the stencil: a pixel under one layer is already as dark as the measure "
     "reads a shadow, so the darker overlaps count alike.",
     [] {
         // The bodies must still hang close together for their flattened copies to overlap, so no
         // steps are set. The flip's expected change is 0: a pixel under two layers is darker than
         // under one, yet both already count as shadow.
         viewSetup v = leaningLight();
         v.live.shadow_mode = kTechniqueProjected;
         v.eye = {0.5f, -1.0f, 2.0f};
         v.pitch = -60;
         return v;
     }(),
     {[](viewSetup& v) { v.live.shadow_mode = kTechniqueProjectedStencil; }, 0, noteFigure::wrong,
      0}},
    {"decal-high",
     "Decal blob under a high body",
     "Side by side (the Compare section): \"Decal\" on the left, \"Shadow Volumes\" on the "
     "right, the bodies hanging high above the ground. The decal lays each blob on the ground "
     "along the light whatever lies between: the blobs of the high bodies hide under the low "
     "ones, and no body darkens another. On the right the high bodies' shadows fall on the "
     "bodies below them. Pick \"Shadow Volumes\" for the left pane too: its wrong share below "
     "falls to the right one's.",
     [] {
         // This one keeps the start view's light and hanging bodies, since the point is bodies
         // above one another. The right pane's technique is set apart from shadow_mode, so the
         // flip turns only the left pane into volumes and the right stays as the yardstick.
         viewSetup v;
         v.live.shadow_mode = kTechniqueDecal;
         v.eye = {0.5f, -0.6f, 2.8f};
         v.pitch = -60;
         v.live.compare_mode = compare_side_by_side;
         v.live.compare_against = kTechniqueVolumes;
         return v;
     }(),
     {[](viewSetup& v) { v.live.shadow_mode = kTechniqueVolumes; }, 0, noteFigure::wrong, -1}},
    {"light-bleeding",
     "Light bleeding (VSM)",
     "\"Shadow Maps\" with the \"VSM\" filter under a light 1 degree across, half a second "
     "into the fall, looking down at the shadows where the bodies still high above the ground "
     "cast theirs over those of the bodies already down. Where a high body's blurred shadow "
     "edge crosses a lower body's shadow, the blur mixes the two depths, the variance is large "
     "and Chebyshev's bound lights the ground inside the lower shadow: pale rings within the "
     "dark patches. \"Light-bleeding reduction\" is at 0 here; raise it to 0.5 (the \"Shadow "
     "map\" section): the rings go dark, and the mean error in the shadows below (against the "
     "soft reference, over its shadow and penumbra) falls, while the harder penumbrae add "
     "false shadow in the Accuracy section.",
     [] {
         // The 50 steps catch the moment when some bodies are down and others still high, which
         // the rings need: two casters at different depths over the same ground. The flip is
         // judged by the error inside the shadows, because the whole mean would also take in the
         // false shadow that the reduction adds to the penumbrae.
         viewSetup v;
         v.live.shadow_mode = kTechniqueMaps;
         v.live.light1Mat = lightRotation(30, 120);
         v.eye = {0.75f, -0.2f, 0.6f};
         v.pitch = -60;
         v.steps = 50;
         v.live.map_lab.filter = kFilterVsm;
         v.live.map_lab.lightSize = kBleedingLightSize;
         // The rings at their full.
         v.live.map_lab.bleedingReduction = 0;
         // The streak of the edge texels would cross the view.
         v.live.map_lab.outside = kOutsideLit;
         return v;
     }(),
     {[](viewSetup& v) { v.live.map_lab.bleedingReduction = 0.5f; }, 0, noteFigure::shadeError,
      -1}},
    {"contact-hardening",
     "Contact hardening (PCSS)",
     "\"Shadow Maps\" with the \"PCSS\" filter under a light 6 degrees across, half a second "
     "into the fall: some bodies are down on the ground, others still high above it. The "
     "blocker search finds each shadow's caster near or far, so the shadows of the bodies on "
     "the ground are sharp at their contacts and those of the high bodies in front are wide "
     "and soft. Pick \"PCF 5 x 5\" (the \"Shadow map\" section): every edge gets the same "
     "blur of two texels, near the contacts and far from them alike, and the mean error below "
     "rises.",
     [] {
         // A penumbra grows with the caster's distance. Under a light 6 degrees across it is about
         // 2 x tan 3 = 0.1 of that distance: 0.1 of a unit for a body one unit away along the
         // light, but 0.005 at 0.05. The flip to a fixed blur loses this difference, so its figure
         // is expected to rise.
         viewSetup v;
         v.live.shadow_mode = kTechniqueMaps;
         v.live.light1Mat = lightRotation(40, 150);
         v.eye = {0.2f, -1.9f, 1.3f};
         v.pitch = -32;
         v.steps = 50;
         v.live.map_lab.filter = kFilterPcss;
         v.live.map_lab.lightSize = kContactLightSize;
         // The streak of the edge texels would cross the view.
         v.live.map_lab.outside = kOutsideLit;
         return v;
     }(),
     {[](viewSetup& v) { v.live.map_lab.filter = kFilterPcf5; }, 0, noteFigure::meanError, 1}},
    {"acne",
     "Acne cured by the normal offset",
     "\"Lab variants\" (the Compare section): \"Shadow Maps\" at \"High\" under a light 45 "
     "degrees from overhead, on the left with no bias at all, on the right cured. On the left "
     "every lit body is striped with shadow where its own surface, rounded to the map's "
     "texels, lies just above the point looked up. The right pane looks each point up a texel "
     "and a half off its surface (\"Normal offset\" 1.5, \"Slope bias\" 1): no stripes, and "
     "the shadows on the ground keep their contacts. Set those two in the \"Shadow map\" "
     "section, which the left pane draws with: it matches the right one, and its wrong share "
     "below falls to the right one's.",
     [] {
         viewSetup v;
         v.live.shadow_mode = kTechniqueMaps;
         v.live.light1Mat = lightRotation(45, 0);
         // The bias goes to zero before the copy is taken, so the cured settings have none either.
         // The two panes then differ in the normal offset and slope bias alone, and the cure
         // cannot be put down to the constant bias.
         v.live.map_lab.bias = 0;
         shadowMapLab cured = v.live.map_lab;
         cured.normalOffset = kAdvisedNormalOffset;
         cured.slopeBias = kAdvisedSlopeBias;
         v.live.compare_mode = compare_lab_variants;
         char curedName[64];
         // The label is made from the constants, so it follows them if the advice changes; with
         // 1.5 and 1 it reads "normal offset 1.5, slope bias 1". The size argument cuts a longer
         // text short instead of writing past the buffer.
         std::snprintf(curedName, sizeof curedName, "normal offset %g, slope bias %g",
                       double(kAdvisedNormalOffset), double(kAdvisedSlopeBias));
         // A variant with nullopt has no settings of its own and is drawn with the live map_lab.
         // That is why the flip, or the user's edits in the "Shadow map" section, change the left
         // pane while the right keeps its copy.
         v.live.lab_variants = {{"bias 0", std::nullopt}, {curedName, cured}};
         return v;
     }(),
     {[](viewSetup& v) {
          v.live.map_lab.normalOffset = kAdvisedNormalOffset;
          v.live.map_lab.slopeBias = kAdvisedSlopeBias;
      },
      0, noteFigure::wrong, -1}},
    {"tori-holes",
     "Tori: bounding spheres or their own edges",
     "Twenty tori under a light leaning 30 degrees, seen from above, \"Shadow Volumes\" on the "
     "left and the exact shadow on the right. \"Volumes from:\" (the \"Shadow volumes\" section) "
     "is at "
     "\"The model's own edges\": each torus's volume is swept from the silhouette of its own "
     "triangles, so every shadow is a ring with the light through its hole, as on the right. "
     "Set it to \"Bounding sphere\": every torus casts the round disc of its sphere, the holes "
     "fill, the discs reach past the rings, and the wrong share below rises.",
     [] {
         // shadow_mode is not set here, so the left pane that the note calls "Shadow Volumes"
         // rests on the start view's technique. The exact shadow on the right does not depend on
         // the volumes' source, so the flip moves the left pane only.
         viewSetup v = leaningLight();
         v.eye = {0.6f, -1.2f, 3.2f};
         v.pitch = -55;
         v.live.model_mode = kModelTorus;
         v.live.volume_lab.source = kVolumesFromMesh;
         v.live.compare_mode = compare_side_by_side;
         v.live.compare_against = kTechniqueExact;
         return v;
     }(),
     {[](viewSetup& v) { v.live.volume_lab.source = kVolumesFromSphere; }, 0, noteFigure::wrong,
      1}},
    {"low-flight",
     "Flying low over the large ground",
     "\"Lab variants\" (the Compare section): \"Shadow Maps\" at \"High\" on the large ground, "
     "the camera flying low toward bodies resting far out from the middle. On the left the map "
     "covers the middle of the ground, as at start: the bodies out here cast no shadow at all. "
     "In the middle one map is fitted to what the camera sees, its texels spread over the whole "
     "view: one of them spans some hundred pixels of the near ground (the Accuracy section's "
     "texel figures). On the right four cascades give the near ground fine texels and the far "
     "ground coarse ones, under ten pixels a texel, and their stable texels hold each shadow "
     "edge still as the camera flies (the section's flicker, beside the wrong share). Set \"Map "
     "covers:\" to \"Cascades\" with 4 of them (the \"Shadow map\" "
     "section, which the left pane draws with): the left pane matches the right one, and its "
     "wrong share below falls.",
     [] {
         // A spread of 6 reaches to both sides of the middle, hence the 12 x 12 square. The ground
         // and its spread are set together, as the spread replaces the one that would otherwise
         // come with the ground.
         viewSetup v;
         v.live.shadow_mode = kTechniqueMaps;
         v.live.ground_mode = kGroundLarge;
         v.live.ground_spread = kLowFlightSpread;
         v.live.light1Mat = lightRotation(30, 120);
         v.eye = kLowFlightEye;
         v.pitch = kLowFlightPitch;
         v.steps = kLowFlightSteps;
         // Both copies start from the same map settings, which makes what the map covers the one
         // thing compared. They are snapshots: a setting common to all three panes has to be set
         // on v before this line, or only the left pane gets it.
         shadowMapLab fitted = v.live.map_lab;
         fitted.covers = kCoversView;
         shadowMapLab cascaded = v.live.map_lab;
         cascaded.covers = kCoversCascades;
         cascaded.cascades = kMaxCascades;
         v.live.compare_mode = compare_lab_variants;
         v.live.lab_variants = {{"the middle of the ground", std::nullopt},
                                {"fitted to the view", fitted},
                                {"four cascades", cascaded}};
         return v;
     }(),
     {[](viewSetup& v) {
          // Both fields must be set for the left pane to match the right: choosing cascades alone
          // would leave their number at whatever the live settings hold.
          v.live.map_lab.covers = kCoversCascades;
          v.live.map_lab.cascades = kMaxCascades;
      },
      0, noteFigure::wrong, -1},
     "fly",
     kLowFlightMoveSteps},
};
// The count follows the table, so a new row needs no other edit. Valid indices run from 0 to
// kScenarioCount - 1.
const int kScenarioCount = int(sizeof kScenarios / sizeof kScenarios[0]);

// An index into kScenarios, or -1 when the view is no longer a scenario's. The reset buttons and
// the ground choice write -1 here as well, so whoever uses it as an index has to test it first.
int scenario_chosen = -1;

namespace {

// How the section shows each note figure, in noteFigure's order.
struct noteFigureEntry {
    // The text must take exactly one double, since noteFigureText passes it one; a percent sign to
    // be shown is written twice.
    const char* format;
    double (accuracyFigures::*of)() const;
};
// The enum's value is the row's index, so the rows have to keep the enum's order.
const noteFigureEntry kNoteFigures[] = {
    {"%.2f %% wrong", &accuracyFigures::wrongPercent},
    {"%.2f %% missed", &accuracyFigures::missedPercent},
    {"mean error %.3f", &accuracyFigures::meanError},
    {"mean error %.3f in the shadows", &accuracyFigures::meanShadeError},
};
// This compares the number of rows only, with shadeError taken as the last figure. Two rows in the
// wrong order would still compile and show one figure under the other's words.
static_assert(std::size(kNoteFigures) == size_t(noteFigure::shadeError) + 1);

} // namespace

// The row holds a pointer to a member function, which is called on the figures given. For
// noteFigure::missed that is missedPercent, so the section's text and any test of a flip can read
// the same number.
double noteFigureValue(noteFigure figure, const accuracyFigures& figures) {
    return (figures.*kNoteFigures[int(figure)].of)();
}

std::string noteFigureText(noteFigure figure, const accuracyFigures& figures) {
    // The buffer is far longer than the formats with ordinary figures, and snprintf would cut off
    // anything beyond it. A wrong share of 12.3 comes out as "12.30 % wrong".
    char text[64];
    std::snprintf(text, sizeof text, kNoteFigures[int(figure)].format,
                  noteFigureValue(figure, figures));
    return text;
}

static std::string lower(const char* text) {
    std::string out = text;
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // negative for bytes above 127, hence the cast to unsigned char. The change is made byte by
    // byte, in the copy.
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The whole key or the whole name has to match, whatever its case: "ACNE" gives 8, while "acn"
// gives -1. The first match wins, so a new key must not repeat another row's key or name. The
// argument must not be null, as a std::string is made from it.
int findScenario(const char* keyOrName) {
    const std::string wanted = lower(keyOrName);
    for (int i = 0; i < kScenarioCount; i++)
        if (lower(kScenarios[i].key) == wanted || lower(kScenarios[i].name) == wanted)
            return i;
    // This -1 is no index: callers have to catch it before they pass the result to scenarioRefusal
    // or chooseScenario, which use theirs unchecked.
    return -1;
}

// An empty result means that no filter of the scenario was refused. The view's own filter is asked
// about first, then those of the variants, because a comparison can need a filter that the live
// settings do not use.
std::string scenarioRefusal(int index) {
    const liveSettings& live = kScenarios[index].view.live;
    std::string refusal = filterUnavailable(live.map_lab.filter);
    // The first reason found is kept. A variant without its own settings is skipped, both because
    // its optional must not be read and because it draws with the live filter, already checked
    // above.
    for (const labVariant& v : live.lab_variants)
        if (refusal.empty() && v.lab)
            refusal = filterUnavailable(v.lab->filter);
    return refusal;
}

// The view is applied before the move starts, as the move is played from that view. Refusals are
// not checked here: the list greys such scenarios out, and another caller has to ask
// scenarioRefusal first. No redraw is requested either; that too is the caller's task.
void chooseScenario(int index) {
    const scenario& chosen = kScenarios[index];
    applyView(chosen.view);
    // A row that names no move leaves the pointer null, and its view simply stands. Only
    // "low-flight" names one at present.
    if (chosen.move)
        play_move(scriptedMoveNamed(chosen.move), chosen.view, chosen.moveSteps);
    scenario_chosen = index;
}

static void drawScenarios() {
    // A scenario this driver cannot draw stays in the list, greyed, with
    // the reason in its tooltip and below the list.
    std::vector<std::string> refusals;
    // The reasons are stored one for each scenario, empty ones too, so that the second loop can
    // find them by the same index.
    for (int i = 0; i < kScenarioCount; i++) {
        // The reference points into the vector, and the next emplace_back may move the elements,
        // so it must not be used beyond this turn of the loop.
        const std::string& refusal = refusals.emplace_back(scenarioRefusal(i));
        const int flags = refusal.empty() ? 0 : ImGuiSelectableFlags_Disabled;
        // A disabled entry cannot be clicked, so chooseScenario is not reached from here for a
        // refused scenario.
        if (ImGui::Selectable(kScenarios[i].name, scenario_chosen == i, flags)) {
            chooseScenario(i);
            glutPostRedisplay();
        }
        // ImGui reports a disabled item as not hovered unless the flag is given; without it the
        // tooltip would stay away from exactly the entries that have a reason to show.
        if (!refusal.empty() && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            ImGui::SetTooltip("%s", refusal.c_str());
    }
    for (int i = 0; i < kScenarioCount; i++)
        if (!refusals[size_t(i)].empty())
            ImGui::TextDisabled("%s: %s", kScenarios[i].name, refusals[size_t(i)].c_str());
    // Besides ending the section, this keeps -1 from being used as an index below. A scenario
    // clicked in the loop above has already set scenario_chosen, so its note appears in the same
    // frame.
    if (scenario_chosen < 0)
        return;
    ImGui::Separator();
    // The push needs its pop at the end. The loop below leaves with break and not with return, so
    // the pop is reached even while a measurement is pending.
    ImGui::PushTextWrapPos(sectionWrapPos(kProseWidthInFonts));
    const scenario& chosen = kScenarios[scenario_chosen];
    flowText(chosen.note);
    // The figure the note speaks of, live: the view as it is shown now.
    accuracy_section_shown = true;
    // The first pane's figures decide the heading for all panes; with no pane measured yet the
    // list may be empty, and the exact wording is used.
    const bool soft = !pane_accuracy.empty() && pane_accuracy[0].figures.soft;
    ImGui::TextUnformatted(soft ? "Now, against the soft reference:"
                                : "Now, against the exact shadow:");
    // The figures and the panes are separate lists whose lengths may differ for a while, for
    // instance when a comparison has just been switched, so the loop stops at the shorter one.
    for (size_t i = 0; i < pane_accuracy.size() && i < frame_panes.size(); i++) {
        // One pane still waiting ends the list, so "Measuring..." stands once, below the panes
        // that already have their figures.
        if (!pane_accuracy[i].measured) {
            ImGui::TextUnformatted("Measuring...");
            break;
        }
        const paneAccuracy& pane = pane_accuracy[i];
        // notScored is null for a scored pane and otherwise holds the reason, shown in place of a
        // number. The figure is the one the flip is judged by, so the user sees here the value
        // that the note says will change.
        const std::string figure = pane.notScored
                                       ? std::string("not scored, ") + pane.notScored
                                       : noteFigureText(chosen.flip.figure, pane.figures);
        // Both c_str pointers hold for the length of the call: the temporary pane name lives until
        // the statement ends, and figure until the end of this turn.
        flowTextF("%s: %s", paneName(frame_panes, i, shadowmap_res).c_str(), figure.c_str());
    }
    ImGui::PopTextWrapPos();
}

// drawScenarios takes no state from here; what it shows comes from scenario_chosen and the latest
// pane figures each time it runs.
void addScenariosSection(exploreWindow& window) {
    window.addSection("Scenarios", drawScenarios);
}
