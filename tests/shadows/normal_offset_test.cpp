// The shadow map's normal offset through the real program: with the slope
// bias at the values the lab advises it leaves no acne on the lit side of any start body at "High"
// or "Low" (the bodies hanging, fallen 150 steps, and under a light tilted 45 degrees), while the
// shadow missed in the whole view stays within a few tenths of a point of what the map misses with
// no bias at all; and the wide filters, at their start settings, show no acne either, over the
// middle and in cascades.
#include "measures/accuracy.h"
#include "live/lab_settings.h"
#include "shadows/lab.h"
#include "shadows/map_params.h"

#include "body_scene.h"

#include <GL/glew.h>
#include <string>
#include <vector>

namespace {

// A body's pixel darker than "None" draws it by more than this, summed over
// red, green and blue (0..765), is striped: above the rounding of the lit
// pass (a step or two a channel), below the faintest stripe.
constexpr int kAcneDarkening = 12;

using bodyscene::kPi;
using bodyscene::lightTowardX;

// About a point: how far the missed share may move from bias 0's. The
// pixels counted are those the lighting turns to the light, the facets past
// each body's terminator among them, truly shadowed by their own body: bias
// 0 shadows them, and the offset, looking each point up off its surface,
// lifts part of that shadow. Measured: at most 0.95, at "Low" under the
// tilted light, where a texel is 0.09 units wide; 0.51 or less elsewhere.
constexpr double kMissedTolerance = 1.0;

// One body's own lit side under the map, alone in the scene: a convex body
// casts nothing on the side it turns to the light, so every pixel of it that
// "None" draws lit (brighter than its ambient share by more than the
// accuracy's shown-shadow threshold) and the map draws darker by as much is
// acne.
class NormalOffset : public AppTest {
protected:
    void TearDown() override { accuracy_requested = false; }

    std::vector<unsigned char> frameOf(int technique) {
        shadow_mode = technique;
        renderFrame();
        return viewportPixels();
    }

    // Whether the whole of a body lies inside the map's square, as the light
    // sees it: one that reaches out is streaked by the edge texels, which is
    // no acne.
    static bool wellInsideTheMap(const drawObject& b) {
        const shadowMapParameters view(mainObject->lightDir, kShadowMapBox,
                                       mainObject->groundHeight);
        const qel::Vector4dT<float> c =
            qel::Vector3dT<float>(float(b.pos.x), float(b.pos.y), float(b.pos.z)) * view.texFmWorld;
        // Its reach across the light, in the map's coordinates, with room
        // for the slant of the box under a tilted light.
        const float margin = float(2 * b.radius * modelReach(model_mode)) / (2 * view.extent.x);
        return c.x > margin && c.x < 1 - margin && c.y > margin && c.y < 1 - margin;
    }

    // Acne pixels summed over the bodies well inside the map, each drawn alone.
    long acneOnLitBodies() {
        const std::vector<drawObject> bodies = mainObject->objects;
        long acne = 0;
        place({});
        const std::vector<unsigned char> empty = frameOf(kTechniqueNone);
        for (const drawObject& b : bodies) {
            if (!wellInsideTheMap(b))
                continue;
            place({b});
            const std::vector<unsigned char> none = frameOf(kTechniqueNone);
            const std::vector<unsigned char> maps = frameOf(kTechniqueMaps);
            for (size_t p = 0; p + 2 < none.size(); p += 3) {
                int bodyDiff = 0, darker = 0;
                for (int k = 0; k < 3; k++) {
                    bodyDiff += std::abs(int(none[p + k]) - int(empty[p + k]));
                    darker += int(none[p + k]) - int(maps[p + k]);
                }
                // On the body (it changes the pixel), and darkened.
                if (bodyDiff > 0 && darker > kAcneDarkening)
                    acne++;
            }
        }
        place(bodies);
        return acne;
    }

    double missedPercent() {
        accuracy_requested = true;
        shadow_mode = kTechniqueMaps;
        renderFrame();
        EXPECT_TRUE(pane_accuracy[0].measured);
        accuracy_requested = false;
        return pane_accuracy[0].figures.missedPercent();
    }
};

TEST_F(NormalOffset, TheAdvisedSettingCuresTheAcneOfLitBodies) {
    const struct {
        const char* view;
        int steps;
        double tilt;
    } views[] = {{"start", 0, 0}, {"after 150 steps", 150, 0}, {"tilted 45 degrees", 0, kPi / 4}};
    for (const auto& v : views)
        for (int resolution : {0, 2}) {
            SCOPED_TRACE(std::string(v.view) + " at " + shadowmap_res_names[resolution]);
            mainObject->initObjects();
            for (int i = 0; i < v.steps; i++)
                for (drawObject& o : mainObject->objects)
                    o.animate(mainObject->groundHeight, 0.01);
            light1Mat = lightTowardX(v.tilt);
            shadowmap_res = resolution;
            map_lab = shadowMapLab();
            map_lab.bias = 0;
            const double missedAtZero = missedPercent();
            map_lab = shadowMapLab();
            const long startAcne = acneOnLitBodies();
            map_lab.normalOffset = kAdvisedNormalOffset;
            map_lab.slopeBias = kAdvisedSlopeBias;
            const long curedAcne = acneOnLitBodies();
            const double curedMissed = missedPercent();
            EXPECT_GT(startAcne, 1000) << "the start bias leaves acne to cure";
            EXPECT_EQ(curedAcne, 0);
            EXPECT_NEAR(curedMissed, missedAtZero, kMissedTolerance);
        }
}

// The disc and soft filters at their start settings, under a point-like
// light and one 3 degrees across, the bodies hanging and fallen, leave no
// acne on a lit body where
// the hard map at the start bias leaves thousands of pixels: VSM's and ESM's
// blurred bounds by themselves, the disc filters and Moment (4) with their
// receiver-plane bias and their own normal offsets (map_variants.h), over
// the middle and in every slice of the cascades, whose texels are coarser.
TEST_F(NormalOffset, TheSoftFiltersShowNoAcneWhereTheHardMapDoes) {
    for (int steps : {0, 150}) {
        mainObject->initObjects();
        for (int i = 0; i < steps; i++)
            for (drawObject& o : mainObject->objects)
                o.animate(mainObject->groundHeight, 0.01);
        map_lab = shadowMapLab();
        renderFrame();
        EXPECT_GT(acneOnLitBodies(), 1000) << "the hard map's acne at the start bias";
        for (int covers : {kCoversMiddle, kCoversCascades})
            for (int filter : {kFilterPcfDisc, kFilterPcss, kFilterVsm, kFilterEsm, kFilterMsm})
                for (float lightSize : {0.0f, 3.0f}) {
                    // PCSS at light size 0 is PCF 3 x 3, a hard filter, with its acne.
                    if (filter == kFilterPcss && lightSize == 0)
                        continue;
                    SCOPED_TRACE(std::string(map_filter_names[filter]) + " over " +
                                 map_covers_names[covers] + " after " + std::to_string(steps) +
                                 " steps, light " + std::to_string(lightSize));
                    map_lab = shadowMapLab();
                    map_lab.covers = covers;
                    map_lab.cascades = kMaxCascades;
                    map_lab.stable = kStableOff;
                    map_lab.filter = filter;
                    map_lab.lightSize = lightSize;
                    renderFrame();
                    EXPECT_EQ(acneOnLitBodies(), 0);
                }
    }
}

} // namespace
