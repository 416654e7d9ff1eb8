// The world's frame through the real program: lighting, the light and model
// matrices taken from the strip, the projection, and the animation clock.
#include "scene/world.h"

#include "app/display.h"
#include "live/camera.h"
#include "live/settings.h"
#include "scene/object.h"
#include "shadows/method.h"

#include "shadows/body_scene.h"
#include "support/app_fixture.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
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

// Window sizes for the projection: the start size, narrower, lower, and
// lower than the strip (a 3D viewport of height 0).
struct sizeCase {
    int width, height;
};
const sizeCase kSizes[] = {{900, 750}, {600, 750}, {900, 400}, {900, 60}};

std::array<GLint, 4> viewport() {
    std::array<GLint, 4> v;
    glGetIntegerv(GL_VIEWPORT, v.data());
    return v;
}

TEST_F(World, AspectIsTheViewportsWidthOverHeight) {
    shadow_mode = kTechniqueNone;
    for (const sizeCase& size : kSizes) {
        resizeWindow(size.width, size.height);
        renderFrame();
        const std::array<GLint, 4> v = viewport();
        // Looking along +y with +z up: clip x grows with world x by f / aspect,
        // clip y with world z by f.
        GLfloat p[16];
        glGetFloatv(GL_PROJECTION_MATRIX, p);
        const double aspect = double(v[2]) / double(v[3] > 0 ? v[3] : 1);
        EXPECT_NEAR(p[9] / p[0], aspect, 1e-4 * aspect) << size.width << " x " << size.height;
    }
}

TEST_F(World, GroundSeenFromStraightAboveIsSquare) {
    shadow_mode = kTechniqueNone;
    mainObject->objects.clear();
    // High over the ground's centre, looking straight down with +y up: the
    // whole 41 x 41 ground fits in the view.
    const float kCentre = 0.5f, kHeight = 40.0f;
    const int kGroundGrey = 138; // 0.6 lit at 0.9 from straight overhead
    placeCamera(qel::Vector3dT<float>(kCentre, kCentre, kHeight),
                cameraFrame{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    for (const sizeCase& size : kSizes) {
        resizeWindow(size.width, size.height);
        renderFrame();
        const std::array<GLint, 4> v = viewport();
        if (v[3] == 0)
            continue; // nothing of the ground to measure
        // The ground's bounding box in the picture.
        const std::vector<unsigned char> frame = frameArea(v[0], v[1], v[2], v[3]);
        int left = v[2], right = -1, bottom = v[3], top = -1;
        for (int y = 0; y < v[3]; y++)
            for (int x = 0; x < v[2]; x++) {
                const unsigned char* p = &frame[(size_t(y) * v[2] + x) * 4];
                if (std::abs(p[0] - kGroundGrey) <= 2 && std::abs(p[1] - kGroundGrey) <= 2 &&
                    std::abs(p[2] - kGroundGrey) <= 2) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    bottom = std::min(bottom, y);
                    top = std::max(top, y);
                }
            }
        ASSERT_GE(right, left) << "no ground at " << size.width << " x " << size.height;
        EXPECT_GT(left, 0) << "the whole ground is in view";
        EXPECT_GT(bottom, 0) << "the whole ground is in view";
        EXPECT_LT(right, v[2] - 1);
        EXPECT_LT(top, v[3] - 1);
        EXPECT_NEAR(right - left, top - bottom, 2) << size.width << " x " << size.height;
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

// The scene draws its opaque surfaces unblended; the blending its caller had
// set, on or off, is what the caller's next draws find.
TEST_F(World, DrawSceneLeavesBlendingAsItFoundIt) {
    for (bool blending : {true, false}) {
        if (blending)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        mainObject->drawScene();
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, blending);
    }
    glEnable(GL_BLEND);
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
        o.animate(mainObject->groundHeight, 0.1);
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
        o.animate(mainObject->groundHeight, 0.1 * 0.01);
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

// The ground and the bodies drawn three ways: as the scene draws them, with
// no body culled, or with the back faces of closed bodies culled wherever
// the eye is.
enum class bodyFaces { asTheSceneDraws, unculled, alwaysCulled };

class sceneDraw : public shadowMethod {
public:
    explicit sceneDraw(bodyFaces f) : faces(f) {}
    void draw(const drawWorld& world) override {
        if (faces == bodyFaces::asTheSceneDraws) {
            world.drawScene();
            return;
        }
        glDisable(GL_BLEND); // as drawScene draws; the contract has it on
        world.drawGround();
        if (faces == bodyFaces::unculled)
            world.drawObjects();
        else
            world.drawObjectsCulled(GL_BACK);
        glEnable(GL_BLEND);
    }

private:
    bodyFaces faces;
};

// Where the eye stands against the one body, its centre kBodyCentre and
// its radius kBodyRadius: inside it, in front of its surface by less than
// the near clipping distance (so that the near plane cuts it open), or well
// outside; for each model kind, in the body's own frame, with the direction
// it looks along.
const V3d kBodyCentre(0.3, 1.0, 1.0);
const double kBodyRadius = 0.3;
// How far before the surface the eye stands in front of it: half the near distance.
const double kInFront = 0.5 * kNearDistance;
// How far before the surface the eye stands outside: ten near distances.
const double kOutside = 10 * kNearDistance;
enum class eyeAt { inside, inFront, outside };
struct eyePose {
    int model;
    eyeAt where;
    const char* what;
    V3d offset; // from the body's centre, in units of its radius
    float lookX, lookY;
};
// The torus's tube (radius 0.2) runs round the z axis at 0.5: inside the
// tube the eye looks along it, outside it looks at the tube's outer side.
const double kTorusOuter = 0.7;
const eyePose kEyePoses[] = {
    {kModelSphere, eyeAt::inside, "sphere, eye at its centre", V3d(0, 0, 0), 0, 1},
    {kModelSphere, eyeAt::inFront, "sphere, eye just in front of it",
     V3d(0, -1 - kInFront / kBodyRadius, 0), 0, 1},
    {kModelSphere, eyeAt::outside, "sphere, eye outside", V3d(0, -1 - kOutside / kBodyRadius, 0), 0,
     1},
    {kModelTorus, eyeAt::inside, "torus, eye in its tube", V3d(0.5, 0, 0), 0, 1},
    {kModelTorus, eyeAt::inFront, "torus, eye just in front of its tube",
     V3d(kTorusOuter + kInFront / kBodyRadius, 0, 0), -1, 0},
    {kModelTorus, eyeAt::outside, "torus, eye outside",
     V3d(kTorusOuter + kOutside / kBodyRadius, 0, 0), -1, 0},
};

// The model ball at rest, and turned a quarter about z (x to y): the body's
// place in the model frame is turned back, so that it stands where it did.
struct ballPose {
    const char* what;
    bool turned;
};
const ballPose kBallPoses[] = {{"model ball at rest", false}, {"model ball turned", true}};

qel::mat4 quarterAboutZ() {
    qel::mat4 m = qel::mat4::identity();
    m[0] = qel::Vector4dT<float>(0, 1, 0, 0);
    m[1] = qel::Vector4dT<float>(-1, 0, 0, 0);
    return m;
}

std::vector<unsigned char> drawnViewport(bodyFaces faces) {
    sceneDraw technique(faces);
    AppTest::drawWith(technique);
    const std::array<GLint, 4> v = AppTest::viewportBox();
    return readArea(v[0], v[1], v[2], v[3]);
}

// However near the eye comes to a body, or inside it, the scene shows what
// the unculled draw shows; the back faces are culled only where that
// changes nothing, and the poses near the body are ones where culling would.
TEST_F(World, ABodyTheEyeIsInOrCloseToDrawsAsUnculled) {
    const V3d& c = kBodyCentre;
    for (const ballPose& ball : kBallPoses)
        for (const eyePose& pose : kEyePoses) {
            SCOPED_TRACE(std::string(pose.what) + ", " + ball.what);
            model_mode = pose.model;
            gui_modelMat = ball.turned ? quarterAboutZ() : qel::mat4::identity();
            // The quarter turn takes (x, y, z) to (-y, x, z): the body's model
            // place is the turn of kBodyCentre back.
            place({bodyscene::body(ball.turned ? V3d(c.y, -c.x, c.z) : c, kBodyRadius)});
            const V3d eye = c + pose.offset * kBodyRadius;
            const qel::Vector3dT<float> look(pose.lookX, pose.lookY, 0);
            const qel::Vector3dT<float> right(look.y, -look.x, 0), up(0, 0, 1);
            placeCamera(qel::Vector3dT<float>(eye), cameraFrame{right, up, look * -1.0f});

            const std::vector<unsigned char> unculled = drawnViewport(bodyFaces::unculled);
            EXPECT_EQ(differingPixels(drawnViewport(bodyFaces::asTheSceneDraws), unculled), 0);
            const int culledOff = differingPixels(drawnViewport(bodyFaces::alwaysCulled), unculled);
            const bool clear = mainObject->eyeClearOfBodies(camera, viewportAspect());
            if (pose.where == eyeAt::outside) {
                EXPECT_TRUE(clear) << "culling is kept where it changes nothing";
                EXPECT_EQ(culledOff, 0);
            } else {
                EXPECT_FALSE(clear);
                // Culled, the body would lose much of its picture here.
                EXPECT_GT(culledOff, 1000);
            }
        }
}

} // namespace

TEST_F(World, ABodyHasLeftTheDropSquareWhenTheBallOfItsModelNoLongerMeetsIt) {
    const double h = kFallAreaHalfWidth, r = 0.2;
    // The model ball turned a quarter about y: model z goes to world x.
    qel::mat4 quarterAboutY = qel::mat4::identity();
    quarterAboutY[0] = qel::Vector4dT<float>(0, 0, -1, 0);
    quarterAboutY[2] = qel::Vector4dT<float>(1, 0, 0, 0);
    const struct {
        const char* name;
        int model;
        std::vector<qel::Vector3dT<double>> at; // the bodies' centres, radius r
        bool turned;
        bool left;
        double spread = kFallAreaHalfWidth; // the square the bodies were dropped over
    } cases[] = {
        {"a sphere just beyond an edge", kModelSphere, {{h + r + 0.01, 0, r}}, false, true},
        {"a sphere over an edge", kModelSphere, {{-(h + r - 0.01), 0.5, r}}, false, false},
        {"a sphere beyond a corner", kModelSphere, {{h + 0.15, -(h + 0.15), r}}, false, true},
        {"a sphere touching a corner", kModelSphere, {{h + 0.14, h + 0.14, r}}, false, false},
        {"a teapot, wider than its sphere", kModelTeapot, {{h + r + 0.01, 0, r}}, false, false},
        {"a torus, narrower than its sphere", kModelTorus, {{h + 0.8 * r, 0, r}}, false, true},
        {"one body left, one not", kModelSphere, {{h + 1, 0, r}, {0, 0, r}}, false, false},
        {"high over the middle", kModelSphere, {{0, 0, 2}}, false, false},
        {"high over the middle, the model ball turned", kModelSphere, {{0, 0, 2}}, true, true},
        {"no bodies", kModelSphere, {}, false, true},
        {"a sphere 10 out, within a spread of 12", kModelSphere, {{10, -3, r}}, false, false, 12},
        {"a sphere 10 out, beyond a spread of 9", kModelSphere, {{10, -3, r}}, false, true, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model_mode = c.model;
        mainObject->modelMat = c.turned ? quarterAboutY : qel::mat4::identity();
        std::vector<drawObject> bodies;
        for (const qel::Vector3dT<double>& p : c.at) {
            drawObject o = makeBodies(1)[0];
            o.radius = r;
            o.pos = p;
            bodies.push_back(o);
        }
        place(bodies);
        mainObject->spread = c.spread;
        EXPECT_EQ(mainObject->allBodiesLeft(), c.left);
    }
}
