// The world's frame through the real program: lighting, the light and model
// matrices taken from the strip, the projection, and the animation clock.
#include "scene/world.h"

#include "app/display.h"
#include "app/settings.h"
#include "scene/object.h"

#include "support/app_fixture.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

using V3d = qel::Vector3dT<double>;

// A ground point well away from the bodies, in front of the start camera.
const V3d kOpenGround(-1.0, 3.0, 0.0);

class World : public AppTest {
protected:
    RGBA pixelAt(const V3d& p) {
        V3d w = worldToWindow(p);
        return framePixel(int(std::lround(w.x)), int(std::lround(w.y)));
    }
    void sleepSeconds(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }
};

TEST_F(World, NoneShadesTheGroundAtNineTenthsUnderTheOverheadLight) {
    shadow_mode = kTechniqueNone;
    renderFrame();
    EXPECT_TRUE(greyNear(pixelAt(kOpenGround), 138, 2));
    EXPECT_EQ(mainObject->lightDir.x, 0.0f);
    EXPECT_EQ(mainObject->lightDir.z, 1.0f);
}

TEST_F(World, SurfaceFacingAwayKeepsTheAmbientTenth) {
    shadow_mode = kTechniqueNone;
    // The light ball turned half a turn about x: the light comes from below.
    light1Mat = qel::mat4::identity();
    light1Mat[1][1] = -1;
    light1Mat[2][2] = -1;
    renderFrame();
    EXPECT_TRUE(greyNear(pixelAt(kOpenGround), 15, 2)); // 0.6 * 0.1
}

TEST_F(World, LightAndModelMatricesComeFromTheStripEachFrame) {
    shadow_mode = kTechniqueNone;
    for (int i = 0; i < 16; i++)
        light1Mat.data()[i] = 0.5f + i;
    gui_modelMat = qel::mat4::identity();
    gui_modelMat[3][0] = 0.25f;
    renderFrame();
    EXPECT_EQ(mainObject->lightDir.x, 8.5f);
    EXPECT_EQ(mainObject->lightDir.y, 9.5f);
    EXPECT_EQ(mainObject->lightDir.z, 10.5f);
    EXPECT_EQ(mainObject->modelMat[3][0], 0.25f);
    EXPECT_EQ(mainObject->modelMat[0][0], 1.0f);
    // The flattening plane rides 0.002 above the ground.
    light1Mat = qel::mat4::identity();
    renderFrame();
    qel::Vector4dT<float> onPlane = qel::Vector3dT<float>(3, 4, 5) * mainObject->flatten;
    EXPECT_FLOAT_EQ(onPlane.z, 0.002f);
}

TEST_F(World, AspectIsTheWholeWindowsWidthOverHeight) {
    shadow_mode = kTechniqueNone;
    for (int width : {900, 600}) {
        resizeWindow(width, 750);
        renderFrame();
        // Looking along +y with +z up: clip x grows with world x by f / aspect,
        // clip y with world z by f.
        GLfloat p[16];
        glGetFloatv(GL_PROJECTION_MATRIX, p);
        EXPECT_NEAR(p[9] / p[0], double(width) / 750.0, 1e-4);
    }
}

TEST_F(World, DrawObjectsLeavesTheIdentityWhateverWasLoaded) {
    glMatrixMode(GL_MODELVIEW);
    GLfloat odd[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1};
    glLoadMatrixf(odd);
    mainObject->drawObjects();
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(World, OffMovesNothingHoweverLongItRuns) {
    model_anim = kAnimationOff;
    drawObject before = mainObject->objects[0];
    renderFrame();
    sleepSeconds(0.3);
    renderFrame(3);
    EXPECT_EQ(mainObject->objects[0].pos.z, before.pos.z);
    EXPECT_EQ(mainObject->objects[0].orient[0].x, before.orient[0].x);
}

TEST_F(World, FastStartsFromWhereTheBodiesStoodWithAtMostATenthOfASecond) {
    renderFrame(); // Off: the clock still advances
    sleepSeconds(0.3);
    renderFrame();
    std::vector<drawObject> expected = mainObject->objects;
    model_anim = kAnimationFast;
    sleepSeconds(0.3); // a stall: the step is capped
    renderFrame();
    for (drawObject& o : expected)
        o.animate(*mainObject, 0.1);
    for (size_t i = 0; i < expected.size(); i++) {
        EXPECT_EQ(mainObject->objects[i].pos.z, expected[i].pos.z) << "body " << i;
        EXPECT_EQ(mainObject->objects[i].orient[1].y, expected[i].orient[1].y) << "body " << i;
    }
}

TEST_F(World, SlowRunsAtAHundredth) {
    renderFrame();
    std::vector<drawObject> expected = mainObject->objects;
    model_anim = kAnimationSlow;
    sleepSeconds(0.3);
    renderFrame();
    for (drawObject& o : expected)
        o.animate(*mainObject, 0.1 * 0.01);
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_EQ(mainObject->objects[i].pos.z, expected[i].pos.z) << "body " << i;
}

TEST_F(World, AnEmptySceneDrawsTheGroundAndAnimatesNothing) {
    mainObject->objects.clear();
    model_anim = kAnimationFast;
    shadow_mode = kTechniqueNone;
    renderFrame(2);
    EXPECT_TRUE(mainObject->objects.empty());
    EXPECT_TRUE(greyNear(pixelAt(V3d(0.5, 1.0, 0.0)), 138, 2));
}

} // namespace
