// The scenarios of scenarios.h and the Explore window's "Scenarios" section.
#include "sections/scenarios.h"

#include "shadows/soft_filters.h"
#include "ui/explore.h"

#include <GL/freeglut.h>
#include <imgui.h>

#include <cctype>
#include <string>
#include <vector>

// The light leaning 30 degrees from overhead toward the back left, as in the
// gallery: the shadows fall forward and to the right.
static viewSetup leaningLight() {
    viewSetup v;
    v.live.light1Mat = lightRotation(30, 120);
    return v;
}

// The light sizes of the soft scenarios: 3 degrees, the gallery's, softens
// the shadows without washing out the smallest bodies'; 6 makes the far
// shadows of the contact scenario wide enough to tell from the near ones at
// a glance.
constexpr float kSoftGalleryLightSize = 3;
constexpr float kContactLightSize = 6;

// Each scenario's set-up names only the fields it changes from the start view.
const scenario kScenarios[] = {
    {"eye-inside", "Eye inside a shadow volume",
     "The eye is under the hanging bodies, inside the prisms of those above it, looking down. "
     "Depth-pass counting misses the prisms the eye is in: much of the ground that should be "
     "dark stays lit. Tick \"Use Carmack depth-flip\": counted behind the surfaces, the shadows "
     "come back. "
     "Against the exact shadow: depth-pass 44 % missed here; depth-fail 0.0 %.",
     [] {
         viewSetup v;
         v.live.shadow_mode = kTechniqueVolumes;
         v.eye = {0.41f, 0.41f, 0.6f};
         v.pitch = -70;
         return v;
     }()},
    {"grazing-light", "Grazing light on Shadow Maps",
     "The light comes in low from the left, 75 degrees from overhead, and the shadows run long "
     "to the right. The map covers only the ground from -1.5 to 1.5; beyond it every point "
     "reads the map's edge texel, so each shadow that crosses the edge runs on as a dark "
     "streak to the horizon. The bodies' round sides shadow themselves in ragged bands where "
     "they turn from the light. Set \"Outside the map:\" to \"Lit\" (the \"Shadow map\" "
     "section): the streaks go and the shadows end at the map's edge. Pick \"Shadow Volumes\" "
     "for the true shadows: past the edge they run on only as far as the bodies cast them, "
     "and the bands go. "
     "Against the exact shadow: 6.1 % wrong here, 2.1 % with \"Lit\", 0.6 % with "
     "\"Shadow Volumes\".",
     [] {
         viewSetup v;
         v.live.shadow_mode = kTechniqueMaps;
         v.live.light1Mat = lightRotation(75, 180);
         v.eye = {-0.9f, -0.8f, 0.6f};
         v.yaw = -45;
         v.pitch = -18;
         v.steps = 60;
         return v;
     }()},
    {"low-map", "Coarse shadow map (\"Low\")",
     "Side by side (the Compare section): \"Shadow Maps\" at \"Low\" on the left, at "
     "\"High\" on the right (\"Against resolution:\"). The left map has only 32 x 32 texels "
     "over the 3 x 3 square of ground, so every shadow is made of blocks a tenth of a unit "
     "wide, blurred at their edges; the right one's 512 x 512 texels give round shadows. Set "
     "\"Resolution:\" to \"High\" and the two panes match. "
     "Against the exact shadow: the left pane 6.1 % wrong, the right 0.9 %.",
     [] {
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
     }()},
    {"outside-map", "Bodies outside the shadow map's box",
     "The bodies have rolled away after 3 s; the map covers only the ground from -1.5 to 1.5 "
     "and 3 units up along the light. Bodies outside that box cast no shadow, and where a body "
     "lies across its edge the edge texels are repeated outward as a streak. Pick \"Shadow "
     "Volumes\" to see every shadow. "
     "Against the exact shadow: 31 % wrong here, nearly all false shadow; \"Shadow "
     "Volumes\" 0.2 %.",
     [] {
         viewSetup v = leaningLight();
         v.live.shadow_mode = kTechniqueMaps;
         v.eye = {0.3f, -3.5f, 5.0f};
         v.pitch = -55;
         v.steps = 300;
         return v;
     }()},
    {"planar-layers", "Overlapping planar layers",
     "The bodies hang close together and their squashed copies overlap on the ground: without "
     "the stencil every layer darkens again, so overlaps and each body's near and far side come "
     "out darker. Pick \"Projected (stencil)\" for even shadows, then tick \"Show double-shadow "
     "locations\": the pixels counted exactly twice stay bright. "
     "Against the exact shadow: 0.4 % wrong here, 0.4 % with the stencil; the figures count a "
     "pixel as shadowed however many layers darken it.",
     [] {
         viewSetup v = leaningLight();
         v.live.shadow_mode = kTechniqueProjected;
         v.eye = {0.5f, -1.0f, 2.0f};
         v.pitch = -60;
         return v;
     }()},
    {"decal-high", "Decal blob under a high body",
     "Side by side (the Compare section): \"Decal\" on the left, \"Shadow Volumes\" on the "
     "right, the bodies hanging high above the ground. The decal lays each blob on the ground "
     "along the light whatever lies between: the blobs of the high bodies hide under the low "
     "ones, and no body darkens another. On the right the high bodies' shadows fall on the "
     "bodies below them. "
     "Against the exact shadow: the decal 5.2 % wrong, \"Shadow Volumes\" 1.3 %.",
     [] {
         viewSetup v;
         v.live.shadow_mode = kTechniqueDecal;
         v.eye = {0.5f, -0.6f, 2.8f};
         v.pitch = -60;
         v.live.compare_mode = compare_side_by_side;
         v.live.compare_against = kTechniqueVolumes;
         return v;
     }()},
    {"light-bleeding", "Light bleeding (VSM)",
     "\"Shadow Maps\" with the \"VSM\" filter under a light 3 degrees across, looking down on "
     "the shadows of the hanging bodies, many of them stacked along the light. Where a high "
     "body's blurred shadow edge crosses a lower body's shadow, the blur mixes the two depths, "
     "the variance is large and Chebyshev's bound lights the ground inside the lower shadow: "
     "pale halos within the dark patches. \"Light-bleeding reduction\" is at 0 here; raise it "
     "to 0.5 (the \"Shadow map\" section) and the halos go dark, at the price of harder "
     "penumbrae. The Accuracy section counts the halos as missed shadow against the soft "
     "reference. "
     "Against the soft reference: mean error 0.002, rmse 0.014 and 0.05 % missed here; with "
     "0.5, mean error 0.008, rmse 0.053 and 0.00 % missed, the darker penumbrae 0.81 % false.",
     [] {
         viewSetup v;
         v.live.shadow_mode = kTechniqueMaps;
         v.eye = {0.0f, -1.3f, 1.6f};
         v.pitch = -55;
         v.live.map_lab.filter = kFilterVsm;
         v.live.map_lab.lightSize = kSoftGalleryLightSize;
         // The halos at their full.
         v.live.map_lab.bleedingReduction = 0;
         return v;
     }()},
    {"contact-hardening", "Contact hardening (PCSS)",
     "\"Shadow Maps\" with the \"PCSS\" filter under a light 6 degrees across, half a second "
     "into the fall: some bodies are down on the ground, others still high above it. The "
     "blocker search finds each shadow's caster near or far, so the shadows of the bodies on "
     "the ground are sharp at their contacts and those of the high bodies in front are wide "
     "and soft. Pick \"PCF 5 x 5\" (the \"Shadow map\" section): every edge gets the same "
     "blur of two texels, near the contacts and far from them alike. "
     "Against the soft reference: mean error 0.002, rmse 0.016 here; with \"PCF 5 x 5\", "
     "mean error 0.012, rmse 0.060.",
     [] {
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
     }()},
    {"acne", "Acne cured by the normal offset",
     "\"Shadow Maps\" at \"High\" with no bias at all, the light 45 degrees from overhead: "
     "every lit body is striped with shadow where its own surface, rounded to the map's "
     "texels, lies just above the point looked up. Set \"Normal offset\" to 1.5 and \"Slope "
     "bias\" to 1 (the \"Shadow map\" section): each point is looked up a texel and a half "
     "off its surface, the stripes go, and the shadows on the ground keep their contacts. "
     "Against the exact shadow: 3.0 % false here; 0.6 % with the cure.",
     [] {
         viewSetup v;
         v.live.shadow_mode = kTechniqueMaps;
         v.live.light1Mat = lightRotation(45, 0);
         v.live.map_lab.bias = 0;
         return v;
     }()},
};
const int kScenarioCount = int(sizeof kScenarios / sizeof kScenarios[0]);

int scenario_chosen = -1;

static std::string lower(const char* text) {
    std::string out = text;
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int findScenario(const char* keyOrName) {
    const std::string wanted = lower(keyOrName);
    for (int i = 0; i < kScenarioCount; i++)
        if (lower(kScenarios[i].key) == wanted || lower(kScenarios[i].name) == wanted)
            return i;
    return -1;
}

std::string scenarioRefusal(int index) {
    return filterUnavailable(kScenarios[index].view.live.map_lab.filter);
}

void chooseScenario(int index) {
    applyView(kScenarios[index].view);
    scenario_chosen = index;
}

static void drawScenarios() {
    // A scenario this driver cannot draw stays in the list, greyed, with
    // the reason in its tooltip and below the list.
    std::vector<std::string> refusals;
    for (int i = 0; i < kScenarioCount; i++) {
        const std::string& refusal = refusals.emplace_back(scenarioRefusal(i));
        const int flags = refusal.empty() ? 0 : ImGuiSelectableFlags_Disabled;
        if (ImGui::Selectable(kScenarios[i].name, scenario_chosen == i, flags)) {
            chooseScenario(i);
            glutPostRedisplay();
        }
        if (!refusal.empty() && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            ImGui::SetTooltip("%s", refusal.c_str());
    }
    for (int i = 0; i < kScenarioCount; i++)
        if (!refusals[size_t(i)].empty())
            ImGui::TextDisabled("%s: %s", kScenarios[i].name, refusals[size_t(i)].c_str());
    if (scenario_chosen < 0)
        return;
    ImGui::Separator();
    ImGui::PushTextWrapPos(sectionWrapPos(kProseWidthInFonts));
    ImGui::TextUnformatted(kScenarios[scenario_chosen].note);
    ImGui::PopTextWrapPos();
}

void addScenariosSection(exploreWindow& window) {
    window.addSection("Scenarios", drawScenarios);
}
