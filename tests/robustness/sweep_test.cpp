// The sweep: the real frame through every combination of technique, detail
// switches, resolution, model kind and animation speed, a few frames each.
// Every GL error is fatal in this program, so a state slip anywhere aborts
// the test process; besides that, after every frame the state the
// techniques' contract promises must hold, and a switch to another technique
// (with other switches, resolution and model) and back must leave no trace
// in the picture. The pictures to compare with are taken first, while no
// other technique has drawn yet in the process, so that a trace that stays
// for good shows as well as one that lasts a frame.
#include "robust_support.h"

#include "app/display.h"
#include "live/settings.h"
#include "scene/world.h"

#include <GL/glew.h>

#include <array>
#include <string>
#include <vector>

namespace {

using robust::setting;

// Frames drawn in a setting before its reference picture is taken: the
// first one of a setting may still build programs, textures and buffers.
const int kFramesBeforeReference = 2;
// Two frames of the same setting, with nothing moving, are the same picture
// up to this many 1/255 steps per channel.
const int kPictureTolerance = 2;
// The models of the frames away: the two quick ones (freeglut builds the
// teapot's and the torus's geometry anew at every call, several times
// slower), one of them always other than the setting's.

class Sweep : public robust::RobustTest, public ::testing::WithParamInterface<int> {
protected:
    // The 3D viewport of the frame last presented: the strip below it shows
    // the frame rate, which changes from frame to frame.
    std::vector<unsigned char> viewportPicture(int& width) {
        std::array<GLint, 4> v;
        glGetIntegerv(GL_VIEWPORT, v.data());
        width = v[2];
        return frameArea(v[0], v[1], v[2], v[3]);
    }
};

TEST_P(Sweep, EverySettingDrawsCleanlyAndASwitchAwayAndBackLeavesNoTrace) {
    const int technique = GetParam();
    const std::vector<setting> settings = robust::everySetting(technique);
    // Motionless bodies give the same picture in every frame; they start
    // from seed 1 again for each such setting, wherever the animated
    // settings took them.
    auto still = [](const setting& s) { return s.animation == 0; };

    // The reference pictures, with this technique alone.
    std::vector<std::vector<unsigned char>> reference(settings.size());
    int width = 0;
    for (size_t i = 0; i < settings.size(); i++)
        if (still(settings[i])) {
            mainObject->initObjects();
            ASSERT_TRUE(drawChecked(settings[i], kFramesBeforeReference, false));
            reference[i] = viewportPicture(width);
        }

    // Every setting, then away to each other technique in turn, with every
    // switch flipped and another resolution and model, and back.
    int comparisons = 0;
    for (size_t i = 0; i < settings.size(); i++) {
        const setting& s = settings[i];
        if (still(s))
            mainObject->initObjects();
        ASSERT_TRUE(drawChecked(s, 1, false));
        setting away = s;
        away.technique =
            (technique + 1 + int(i) % (robust::kTechniqueCount - 1)) % robust::kTechniqueCount;
        away.details = ~s.details & (robust::kDetailCombinations - 1);
        away.resolution = (s.resolution + 1) % robust::kResolutionCount;
        away.model = s.model == kModelSphere ? kModelPlane : kModelSphere;
        ASSERT_TRUE(drawChecked(away, 1, false));
        ASSERT_TRUE(drawChecked(s, 1, false));
        if (still(s)) {
            const std::string difference = robust::pictureDifference(
                reference[i], viewportPicture(width), width, kPictureTolerance);
            EXPECT_TRUE(difference.empty()) << robust::describe(s) << ", after one frame of "
                                            << robust::describe(away) << ": " << difference;
            comparisons++;
        }
    }
    EXPECT_EQ(comparisons,
              robust::kDetailCombinations * robust::kResolutionCount * robust::kModelCount);
    RecordProperty("frames", framesDrawn);
}

std::string techniqueName(const ::testing::TestParamInfo<int>& info) {
    static const char* const names[] = {
        "None", "Decal", "Projected", "ProjectedStencil", "ShadowVolumes", "ShadowMaps"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(EachTechnique, Sweep, ::testing::Range(0, robust::kTechniqueCount),
                         techniqueName);

} // namespace
