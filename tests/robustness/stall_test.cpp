// Time: a stall of seconds between two frames (a moved window, a slow frame)
// advances the animation by exactly the capped step of 0.1 s ("Slow": a
// hundredth of it), compared with a copy of the bodies animated by exactly
// that; with the animation "Off" a stall moves nothing, and switching to
// "Fast" afterwards steps by the time since the last frame, not the stall.
#include "robust_support.h"

#include "app/display.h"
#include "live/settings.h"
#include "scene/world.h"

#include <chrono>
#include <cmath>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using clockType = std::chrono::steady_clock;

// Long against every frame and against the cap.
const std::chrono::seconds kStall(3);
// The animation step's cap, and "Slow"'s fraction of real time.
const double kMaxStep = 0.1;
const double kSlowFactor = 0.01;
// GLUT's clock counts whole milliseconds.
const double kClockResolution = 0.001;

// Every field of every body equal, bit for bit: the same steps from the
// same start give the same numbers.
::testing::AssertionResult sameBodies(const std::vector<drawObject>& actual,
                                      const std::vector<drawObject>& expected) {
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " bodies, not " << expected.size();
    for (size_t i = 0; i < actual.size(); i++) {
        const drawObject &a = actual[i], &e = expected[i];
        const qel::Vector3dT<double>* fieldsA[] = {&a.pos,       &a.vel,       &a.spin,
                                                   &a.orient[0], &a.orient[1], &a.orient[2]};
        const qel::Vector3dT<double>* fieldsE[] = {&e.pos,       &e.vel,       &e.spin,
                                                   &e.orient[0], &e.orient[1], &e.orient[2]};
        const char* names[] = {"pos", "vel", "spin", "orient[0]", "orient[1]", "orient[2]"};
        for (int f = 0; f < 6; f++)
            for (int c = 0; c < 3; c++)
                if ((*fieldsA[f])[c] != (*fieldsE[f])[c])
                    return ::testing::AssertionFailure()
                           << "body " << i << " " << names[f] << "[" << c << "] is "
                           << (*fieldsA[f])[c] << ", not " << (*fieldsE[f])[c];
    }
    return ::testing::AssertionSuccess();
}

struct speedCase {
    const char* name;
    int animation;
    double scale; // of real time
};

void PrintTo(const speedCase& c, std::ostream* out) {
    *out << c.name;
}

class Stall : public robust::RobustTest {
protected:
    void SetUp() override {
        robust::RobustTest::SetUp();
        shadow_mode = kTechniqueNone;
        model_mode = kModelPlane; // the quickest frames
    }
};

class StallAtSpeed : public Stall, public ::testing::WithParamInterface<speedCase> {};

TEST_P(StallAtSpeed, AdvancesTheBodiesByExactlyTheCappedStep) {
    model_anim = GetParam().animation;
    renderFrame(); // the clock's last reading is now
    std::vector<drawObject> expected = mainObject->objects;
    std::this_thread::sleep_for(kStall);
    renderFrame();
    for (drawObject& body : expected)
        body.animate(mainObject->groundHeight, kMaxStep * GetParam().scale);
    EXPECT_TRUE(sameBodies(mainObject->objects, expected));
    EXPECT_EQ(frameStateBreaches(), "");
}

INSTANTIATE_TEST_SUITE_P(Speeds, StallAtSpeed,
                         ::testing::Values(speedCase{"Fast", 1, 1.0},
                                           speedCase{"Slow", 2, kSlowFactor}),
                         [](const ::testing::TestParamInfo<speedCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Stall, WithTheAnimationOffMovesNothingAndTheNextFastStepIsOneFrameLong) {
    model_anim = kAnimationOff;
    renderFrame();
    const std::vector<drawObject> still = mainObject->objects;
    std::this_thread::sleep_for(kStall);
    const clockType::time_point lastOffFrame = clockType::now();
    renderFrame();
    EXPECT_TRUE(sameBodies(mainObject->objects, still));

    model_anim = kAnimationFast;
    renderFrame();
    const double elapsed = std::chrono::duration<double>(clockType::now() - lastOffFrame).count();
    // The step, read off the body that moves fastest along x: its x moves by
    // the step times its speed before any bounce.
    size_t fastest = 0;
    for (size_t i = 1; i < still.size(); i++)
        if (std::fabs(still[i].vel.x) > std::fabs(still[fastest].vel.x))
            fastest = i;
    ASSERT_GT(std::fabs(still[fastest].vel.x), 0.1);
    const double step =
        (mainObject->objects[fastest].pos.x - still[fastest].pos.x) / still[fastest].vel.x;
    EXPECT_GT(step, 0.0);
    EXPECT_LE(step, elapsed + 2 * kClockResolution)
        << "the first step after the stall spans more than the two frames around it";
    RecordProperty("first step (ms)", std::to_string(step * 1000));
}

} // namespace
