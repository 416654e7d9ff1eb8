// Reset in the running program: after drags, key flights, ball turns and a
// fall, the key r brings back the start-up frame pixel for pixel, under
// several settings that it leaves as they were; each button of the
// Explore window's "Reset" section puts back its own part and nothing else;
// and after any scenario, or every setting changed by hand, "All" brings
// back the start-up picture itself.
#include "support/app_fixture.h"
#include "support/explore_fixture.h"

#include "app/display.h"
#include "frame/reset.h"
#include "live/camera.h"
#include "live/settings.h"
#include "measures/accuracy.h"
#include "measures/probe_pick.h"
#include "scene/world.h"
#include "sections/reset_section.h"
#include "sections/scenarios.h"
#include "support/strip_input.h"
#include "ui/master.h"
#include "ui/panel.h"
#include "ui/rotation.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

exploreWindow& explore() {
    return strip_master.explore;
}

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

stripRotation* ball(const char* name) {
    for (stripControl* c : strip_master.panel->controls)
        if (auto* r = dynamic_cast<stripRotation*>(c); r && r->name == name)
            return r;
    return nullptr;
}

bool sameMatrix(const qel::mat4& a, const qel::mat4& b) {
    return std::memcmp(a.data(), b.data(), 16 * sizeof(float)) == 0;
}

bool sameBodies(const std::vector<drawObject>& a, const std::vector<drawObject>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++)
        for (int k = 0; k < 3; k++)
            if (a[i].pos[k] != b[i].pos[k] || a[i].vel[k] != b[i].vel[k] ||
                a[i].orient[0][k] != b[i].orient[0][k])
                return false;
    return true;
}

// Where the pointer rests while a frame to be compared is drawn: over the
// 3D view, where it changes nothing in the picture.
const int kRestX = 450, kRestY = 100;

// The animation's clock while a test holds it, in whole sixteenths of a
// second: exact in binary, so that each step the program takes is the step
// of the test's own copy of the bodies.
const double kTick = 1.0 / 16;
double heldTime = 0;
double heldClock() {
    return heldTime;
}

// The test's own measure of a body gone from the middle of the ground (the
// model ball unturned): the ball that holds its model, of its radius times
// the model's reach, lies wholly outside the square.
bool goneFromTheMiddle(const drawObject& o) {
    const double r = o.radius * modelReach(model_mode);
    const double beyondX = std::fabs(o.pos.x) - kFallAreaHalfWidth,
                 beyondY = std::fabs(o.pos.y) - kFallAreaHalfWidth;
    if (beyondX <= 0)
        return beyondY > r;
    if (beyondY <= 0)
        return beyondX > r;
    return beyondX * beyondX + beyondY * beyondY > r * r;
}

} // namespace

class Reset : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        explore().open = false;
        strip_passive_motion(kRestX, kRestY);
    }
    void TearDown() override { explore().open = false; }

    // The frame last presented, all but the strip's right end, where the
    // frame-rate readout changes from frame to frame.
    std::vector<unsigned char> picture() {
        const stripRotation* light = ball("Light:");
        const int h = glutGet(GLUT_WINDOW_HEIGHT), strip = strip_master.panel->height();
        std::vector<unsigned char> view =
            frameArea(0, strip, glutGet(GLUT_WINDOW_WIDTH), h - strip);
        // The strip up to the right edge of its last column, the light ball's.
        const int controls = int(light->area.left + light->area.width) + 1;
        std::vector<unsigned char> left = frameArea(0, 0, controls, strip);
        view.insert(view.end(), left.begin(), left.end());
        return view;
    }
    // A press, a drag of dx pixels to the right in steps, and a release.
    void drag(int x, int y, int dx) {
        strip_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
        renderFrame(1);
        for (int step = 1; step <= 4; step++) {
            strip_motion(x + dx * step / 4, y + step);
            renderFrame(1);
        }
        strip_mouse(GLUT_LEFT_BUTTON, GLUT_UP, x + dx, y + 4);
        renderFrame(1);
    }
    // Holds key for a few frames with real time passing.
    void fly(unsigned char key) {
        main_keyboard(key, 0, 0);
        for (int i = 0; i < 4; i++) {
            renderFrame(1);
            sleepMs(30);
        }
        camera_keyboardUp(key, 0, 0);
    }
    // A click in the Explore window, opened for it and closed after it, at x
    // from the left edge of the "Reset" section's rows and in its row `row`
    // (0: the buttons' row under the "Reset" header), the section alone open.
    void clickInSection(float x, int row) {
        const ImGuiStyle& style = ImGui::GetStyle();
        // A panel wide enough for the row's five buttons.
        explore().dockWidth = 500;
        explore().open = true;
        renderFrame(1);
        const int before = openAlone("Reset");
        ASSERT_GE(before, 0);
        renderFrame(2);
        // Below the title bar: the closed headers before it, its own, then its rows.
        const float rowTop = explore().area.top + stripFrameHeight() + style.WindowPadding.y +
                             float(before + 1 + row) * (stripFrameHeight() + style.ItemSpacing.y);
        const int px = int(explore().area.left + style.WindowPadding.x + x);
        const int py = int(rowTop + stripFrameHeight() / 2);
        strip_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, px, py);
        renderFrame(1);
        strip_mouse(GLUT_LEFT_BUTTON, GLUT_UP, px, py);
        renderFrame(1);
        explore().open = false;
        EXPECT_EQ(mouse_down_count, 0) << "the click was the window's";
    }
    // Clicks the section's button `label`, the buttons before it in the row
    // counted from labels.
    void clickButton(const std::vector<const char*>& labels, const char* label) {
        const ImGuiStyle& style = ImGui::GetStyle();
        float x = 0;
        for (const char* before : labels) {
            const float width = ImGui::CalcTextSize(before).x + 2 * style.FramePadding.x;
            if (std::strcmp(before, label) == 0) {
                clickInSection(x + width / 2, 0);
                return;
            }
            x += width + style.ItemSpacing.x;
        }
        FAIL() << "no button " << label;
    }
    // Everything moved away from the start: the view dragged, the eye flown,
    // both balls turned and the bodies fallen with the animation on.
    void messUp() {
        drag(kRestX, kRestY, 60);
        fly('w');
        fly('a');
        fly('q');
        for (const char* name : {"Light:", "Model:"}) {
            const stripRotation* b = ball(name);
            drag(int(b->centreX), int(b->centreY), int(b->radius / 2));
        }
        const int animation = model_anim;
        model_anim = kAnimationFast;
        for (int i = 0; i < 5; i++) {
            renderFrame(1);
            sleepMs(40);
        }
        model_anim = animation;
        strip_passive_motion(kRestX, kRestY);
        renderFrame(2);
    }
};

TEST_F(Reset, TheKeyRBringsBackTheStartUpFrameExactlyAndKeepsTheSettings) {
    struct settingsCase {
        const char* name;
        int technique, detail1, resolution, model, animation;
    };
    const settingsCase cases[] = {
        {"start-up settings", kStartShadowMode, 0, kResolutionHigh, kModelSphere, kAnimationOff},
        {"shadow maps, low, teapots", kTechniqueMaps, 0, kResolutionLow, kModelTeapot,
         kAnimationOff},
        {"projected stencil, double shadows, animated", kTechniqueProjectedStencil, 1,
         kResolutionHigh, kModelSphere, kAnimationFast},
        {"decal, centre lines, slow", kTechniqueDecal, 1, kResolutionMed, kModelTorus,
         kAnimationSlow},
    };
    for (const settingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetAll();
        shadow_mode = c.technique;
        shadow_detail1 = c.detail1;
        shadowmap_res = c.resolution;
        model_mode = c.model;
        model_anim = c.animation;
        renderFrame(1);
        const std::vector<unsigned char> start = picture();
        const std::vector<drawObject> startBodies = mainObject->objects;

        messUp();
        ASSERT_NE(picture(), start) << "the mess shows";
        EXPECT_FALSE(sameMatrix(light1Mat, qel::mat4::identity()));
        EXPECT_FALSE(sameMatrix(gui_modelMat, qel::mat4::identity()));

        main_keyboard('r', 0, 0);
        camera_keyboardUp('r', 0, 0);
        renderFrame(1);
        EXPECT_EQ(picture(), start) << "the next frame is the start-up frame";
        EXPECT_EQ(shadow_mode, c.technique);
        EXPECT_EQ(shadow_detail1, c.detail1);
        EXPECT_EQ(shadowmap_res, c.resolution);
        EXPECT_EQ(model_mode, c.model);
        EXPECT_EQ(model_anim, c.animation) << "the animation stays as it was";
        if (c.animation == kAnimationOff) {
            EXPECT_TRUE(sameBodies(mainObject->objects, startBodies));
        }
    }
}

TEST_F(Reset, EachButtonPutsBackItsOwnPart) {
    struct part {
        bool camera, light, model, bodies;
    };
    const struct {
        const char* label;
        part reset;
    } buttons[] = {
        {"Camera", {true, false, false, false}}, {"Light", {false, true, false, false}},
        {"Model", {false, false, true, false}},  {"Drop bodies", {false, false, false, true}},
        {"All", {true, true, true, true}},
    };
    renderFrame(1);
    const std::vector<drawObject> startBodies = mainObject->objects;
    const ImGuiStyle& style = ImGui::GetStyle();
    float buttonX = 0; // left edge of the next button, from the window's left
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.label);
        resetAll();
        renderFrame(1);
        messUp();
        const qel::Vector3dT<float> eye = camera;
        const cameraFrame orient = camera_orient;
        const qel::mat4 light = light1Mat, model = gui_modelMat;
        const std::vector<drawObject> bodies = mainObject->objects;
        ASSERT_FALSE(sameBodies(bodies, startBodies)) << "the bodies fell";

        const float width = ImGui::CalcTextSize(b.label).x + 2 * style.FramePadding.x;
        clickInSection(buttonX + width / 2, 0);
        buttonX += width + style.ItemSpacing.x;

        EXPECT_EQ(b.reset.camera, camera.x == kStartEye.x && camera.y == kStartEye.y &&
                                      camera.z == kStartEye.z &&
                                      sameOrientation(camera_orient, kStartOrientation));
        if (!b.reset.camera) {
            EXPECT_TRUE(sameOrientation(camera_orient, orient));
            EXPECT_EQ(camera.x, eye.x);
        }
        EXPECT_TRUE(sameMatrix(light1Mat, b.reset.light ? qel::mat4::identity() : light));
        EXPECT_TRUE(sameMatrix(gui_modelMat, b.reset.model ? qel::mat4::identity() : model));
        // The frame after the click has advanced nothing: the animation is off.
        EXPECT_TRUE(sameBodies(mainObject->objects, b.reset.bodies ? startBodies : bodies));
    }
}

TEST_F(Reset, AllBringsBackTheStartUpPictureAfterAnyScenarioOrAnySetting) {
    const std::vector<const char*> kButtons = {"Camera", "Light", "Model", "Drop bodies", "All"};
    renderFrame(1);
    const std::vector<unsigned char> start = picture();
    const std::vector<drawObject> startBodies = mainObject->objects;
    // Every scenario (each sets the technique, the light, the camera, the
    // bodies' fall, and some the Compare section and the shadow lab), then
    // every setting the user has changed by hand on top of the mess.
    std::vector<std::string> cases;
    for (int i = 0; i < kScenarioCount; i++)
        cases.push_back(kScenarios[i].key);
    cases.push_back("by hand");
    for (const std::string& c : cases) {
        SCOPED_TRACE(c);
        if (c == "by hand") {
            messUp();
            shadow_mode = kTechniqueMaps;
            shadow_detail2 = 1;
            shadowmap_res = kResolutionMed;
            model_mode = kModelTorus;
            model_anim = kAnimationSlow;
            compare_mode = compare_all_six;
            map_lab.bias = 0.01f;
            map_lab.lightSize = 2;
            volume_lab.showOverdraw = true;
            accuracy_show_errors = 1;
            mainObject->dropWhenAllLeft = true;
            probe_pick(kRestX, glutGet(GLUT_WINDOW_HEIGHT) - kRestY);
        } else {
            const int index = findScenario(c.c_str());
            if (!scenarioRefusal(index).empty())
                continue; // not drawn on this driver: nothing to reset from
            chooseScenario(index);
        }
        renderFrame(2);
        ASSERT_NE(picture(), start) << "the change shows";

        clickButton(kButtons, "All");
        renderFrame(1);
        EXPECT_EQ(picture(), start) << "the frame after \"All\" is the start-up frame";
        EXPECT_TRUE(live_settings == liveSettings()) << "every live setting at its start";
        EXPECT_TRUE(sameBodies(mainObject->objects, startBodies));
        EXPECT_EQ(accuracy_show_errors, 0);
        EXPECT_FALSE(probe_active());
        EXPECT_FALSE(mainObject->dropWhenAllLeft);
        EXPECT_EQ(scenario_chosen, -1);
    }
}

TEST_F(Reset, DropAgainBringsTheBodiesBackEachTimeAllHaveLeftTheMiddle) {
    // Ten seconds of "Fast" on the held clock: the bodies leave the middle
    // in about four and a half; with the box ticked they are dropped again
    // in the step they leave it, twice, and otherwise they stay away.
    const double seconds = 10;
    for (bool ticked : {false, true}) {
        SCOPED_TRACE(ticked ? "ticked" : "not ticked");
        resetAll();
        renderFrame(1);
        const std::vector<unsigned char> start = viewportPixels();
        if (ticked)
            clickInSection(stripFrameHeight() / 2, 1);
        EXPECT_EQ(mainObject->dropWhenAllLeft, ticked) << "the box is off at start";
        heldTime = 1000;
        mainObject->animationClock = heldClock;
        renderFrame(1); // the clock's jump, taken with the animation off
        model_anim = kAnimationFast;

        std::vector<drawObject> expected = makeBodies(drawWorld::kBodyCount);
        ASSERT_TRUE(sameBodies(mainObject->objects, expected));
        int firstGone = -1, drops = 0, comeBack = 0;
        for (int frame = 0; frame < int(seconds / kTick); frame++) {
            heldTime += kTick;
            renderFrame(1);
            // The frame after a drop shows the bodies where they start.
            if (drops > 0 && sameBodies(expected, makeBodies(drawWorld::kBodyCount))) {
                EXPECT_EQ(viewportPixels(), start) << "frame " << frame;
                comeBack++;
            }
            for (drawObject& o : expected)
                o.animate(mainObject->groundHeight, kTick);
            if (std::all_of(expected.begin(), expected.end(), goneFromTheMiddle)) {
                if (firstGone < 0)
                    firstGone = frame;
                if (ticked) {
                    expected = makeBodies(drawWorld::kBodyCount);
                    drops++;
                }
            }
            ASSERT_TRUE(sameBodies(mainObject->objects, expected)) << "frame " << frame;
        }
        EXPECT_GT(firstGone * kTick, 3.0) << "the bodies take a few seconds to leave";
        EXPECT_LT(firstGone * kTick, 5.0);
        EXPECT_EQ(drops, ticked ? 2 : 0);
        EXPECT_EQ(comeBack, drops) << "each drop shows";
        EXPECT_EQ(mainObject->allBodiesLeft(), !ticked);
        if (!ticked) {
            EXPECT_NE(viewportPixels(), start) << "the middle stays empty";
        }
        mainObject->animationClock = elapsedSeconds;
        mainObject->dropWhenAllLeft = false;
        model_anim = kAnimationOff;
    }
}
