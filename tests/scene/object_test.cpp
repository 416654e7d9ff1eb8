// The bodies: building them from seed 1, their time step, and how they are
// drawn (through the real GL).
#include "scene/object.h"

#include "app/settings.h"
#include "qel/random.h"
#include "scene/world.h"

#include "support/gl_window.h"

#include <GL/glew.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using V3d = qel::Vector3dT<double>;

// A Random48 that counts the draws of its bits.
class CountingRandom : public qel::Random48 {
public:
    int draws = 0;
    CountingRandom() : qel::Random48(1) {}
    int next(int bits) override {
        draws++;
        return qel::Random48::next(bits);
    }
};

void expectOrthonormal(const V3d orient[3]) {
    for (int i = 0; i < 3; i++) {
        EXPECT_NEAR(qel::length(orient[i]), 1.0, 1e-12);
        for (int j = i + 1; j < 3; j++)
            EXPECT_NEAR(qel::dot(orient[i], orient[j]), 0.0, 1e-12);
    }
    // Right-handed: row 2 = row 0 x row 1.
    EXPECT_NEAR(qel::dot(qel::cross(orient[0], orient[1]), orient[2]), 1.0, 1e-12);
}

// The world, for its ground height; like the program's, it lives to the end
// (it owns a read-back buffer that it never gives back).
const drawWorld& world() {
    static const drawWorld* w = new drawWorld;
    return *w;
}

drawObject restingBody() {
    drawObject o{};
    o.radius = 0.1;
    o.pos = V3d(0, 0, 1.0);
    o.vel = V3d(0, 0, 0);
    o.color = V3d(1, 1, 1);
    o.orient[0] = V3d(1, 0, 0);
    o.orient[1] = V3d(0, 1, 0);
    o.orient[2] = V3d(0, 0, 1);
    o.spin = V3d(0, 0, 0);
    return o;
}

TEST(Bodies, FirstBodyFromSeedOne) {
    qel::Random48 r(1);
    drawObject o = makeBody(r);
    EXPECT_NEAR(o.radius, 0.173088, 1e-6);
    EXPECT_NEAR(o.pos.x, 0.407440, 1e-6);
    EXPECT_NEAR(o.pos.y, 0.410081, 1e-6);
    EXPECT_NEAR(o.pos.z, 1.273561, 1e-6);
    EXPECT_NEAR(o.vel.x, 0.970064, 1e-6);
    EXPECT_NEAR(o.vel.y, -0.240958, 1e-6);
    EXPECT_NEAR(o.vel.z, -0.030259, 1e-6);
    EXPECT_NEAR(o.color.x, 0.294057, 1e-6);
    EXPECT_NEAR(o.color.y, 0.159340, 1e-6);
    EXPECT_NEAR(o.color.z, 0.347518, 1e-6);
    EXPECT_NEAR(o.spin.x, 0.864463, 1e-6);
    EXPECT_NEAR(o.spin.y, 0.506484, 1e-6);
    EXPECT_NEAR(o.spin.z, 0.369003, 1e-6);
}

TEST(Bodies, FirstBodyAcceptsItsSixthVelocityCandidate) {
    CountingRandom r;
    makeBody(r);
    EXPECT_EQ(r.draws, 16 + 5 * 3);
}

// The ranges every new body lies in, by the building rules.
void expectInRanges(const drawObject& o) {
    EXPECT_GE(o.radius, 0.1);
    EXPECT_LT(o.radius, 0.2);
    EXPECT_GE(o.pos.z, 1.1);
    EXPECT_LT(o.pos.z, 2.2);
    EXPECT_GE(o.pos.x, 0.0);
    EXPECT_LT(o.pos.x, 1.0);
    EXPECT_NEAR(qel::length(o.vel), 1.0, 1e-12);
    expectOrthonormal(o.orient);
}

TEST(Bodies, TwentyBodiesTake380DrawsAndStayInTheirRanges) {
    CountingRandom r;
    for (int i = 0; i < 20; i++)
        expectInRanges(makeBody(r));
    EXPECT_EQ(r.draws, 380);
}

TEST(Bodies, TheWorldHoldsTheTwentyBodiesOfSeedOne) {
    static drawWorld* scene = new drawWorld; // its constructor makes no GL call
    ASSERT_EQ(scene->objects.size(), 20u);
    qel::Random48 r(1);
    for (const drawObject& o : scene->objects) {
        drawObject expected = makeBody(r);
        EXPECT_EQ(o.pos.x, expected.pos.x);
        EXPECT_EQ(o.orient[2].y, expected.orient[2].y);
    }
    scene->objects.resize(3);
    scene->initObjects();
    EXPECT_EQ(scene->objects.size(), 20u);
}

bool same(const V3d& a, const V3d& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Every field equal, bit for bit.
::testing::AssertionResult sameBody(const drawObject& a, const drawObject& b) {
    bool equal = a.radius == b.radius && same(a.pos, b.pos) && same(a.vel, b.vel) &&
                 same(a.color, b.color) && same(a.spin, b.spin);
    for (int i = 0; i < 3; i++)
        equal = equal && same(a.orient[i], b.orient[i]);
    if (equal)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "bodies differ: radius " << a.radius << " / "
                                         << b.radius << ", pos.x " << a.pos.x << " / " << b.pos.x;
}

// The benchmark's longer lists: the program's twenty first, then the same
// generator continued by the same rules, not started again.
TEST(Bodies, LongerListsContinueTheProgramsSequence) {
    const int kMany = 64 * drawWorld::kBodyCount;
    const std::vector<drawObject> many = makeBodies(kMany);
    ASSERT_EQ(many.size(), size_t(kMany));

    const std::vector<drawObject>& program = world().objects;
    ASSERT_EQ(program.size(), size_t(drawWorld::kBodyCount));
    for (size_t i = 0; i < program.size(); i++)
        EXPECT_TRUE(sameBody(many[i], program[i])) << "body " << i;

    CountingRandom r;
    for (int i = 0; i < kMany; i++) {
        const drawObject expected = makeBody(r);
        ASSERT_TRUE(sameBody(many[i], expected)) << "body " << i;
        expectInRanges(many[i]);
        for (int c = 0; c < 3; c++) {
            EXPECT_GE(many[i].color[c], 0.0);
            EXPECT_LT(many[i].color[c], 1.0);
            EXPECT_GE(many[i].spin[c], 0.0);
            EXPECT_LT(many[i].spin[c], 1.0);
        }
    }
    // A generator started again for each twenty would repeat them.
    for (int i = drawWorld::kBodyCount; i < kMany; i++)
        EXPECT_FALSE(sameBody(many[i], many[i % drawWorld::kBodyCount])) << "body " << i;

    // A shorter list is the start of a longer one; none is empty.
    const std::vector<drawObject> few = makeBodies(3);
    ASSERT_EQ(few.size(), 3u);
    for (size_t i = 0; i < few.size(); i++)
        EXPECT_TRUE(sameBody(few[i], many[i])) << "body " << i;
    EXPECT_TRUE(makeBodies(0).empty());
}

TEST(Animation, DroppedBodyBouncesAtTheFloor) {
    drawObject o = restingBody();
    double before = 0;
    for (int step = 0; step < 1000; step++) {
        before = o.vel.z + 0.01 * -9.8; // the speed just before the bounce test
        o.animate(world(), 0.01);
        if (o.vel.z > 0)
            break;
    }
    ASSERT_GT(o.vel.z, 0) << "never bounced";
    EXPECT_EQ(o.pos.z, 0.1);
    EXPECT_DOUBLE_EQ(o.vel.z, before * -0.93 * 0.98);
}

TEST(Animation, BodyOnTheFloorStaysAndLosesTwoPercentAStep) {
    drawObject o = restingBody();
    o.pos.z = 0.1;
    o.vel = V3d(1, 0, 0);
    double speed = 1;
    for (int step = 0; step < 10; step++) {
        o.animate(world(), 0.01);
        speed *= 0.98;
        EXPECT_EQ(o.pos.z, 0.1);
        EXPECT_DOUBLE_EQ(o.vel.x, speed);
    }
}

TEST(Animation, SpinTurnsRowZeroTowardRowTwo) {
    drawObject o = restingBody();
    o.pos.z = 5; // far from the floor
    o.spin = V3d(1, 0, 0);
    o.animate(world(), 0.01);
    V3d row0 = qel::normalize(V3d(1, 0, 0.01));
    V3d row2 = qel::normalize(V3d(-0.01, 0, 1));
    for (int i = 0; i < 3; i++) {
        EXPECT_NEAR(o.orient[0][i], row0[i], 1e-12);
        EXPECT_NEAR(o.orient[2][i], row2[i], 1e-12);
    }
    expectOrthonormal(o.orient);
}

TEST(Animation, BounceDampsAndFlipsTheSpin) {
    drawObject o = restingBody();
    o.pos.z = 0.1;
    o.spin = V3d(1, 2, 3);
    o.animate(world(), 0.001);
    EXPECT_DOUBLE_EQ(o.spin.x, 0.4);
    EXPECT_DOUBLE_EQ(o.spin.y, -0.8);
    EXPECT_DOUBLE_EQ(o.spin.z, 1.2);
}

// Drawing, through the real GL: an orthographic view straight down the z axis
// of the scene, so window position is world x and y.
class BodyDrawing : public GLTest {
protected:
    static constexpr double kHalf = 2.0; // the view spans -2..2 in x and y
    void SetUp() override {
        GLTest::SetUp();
        glViewport(0, 0, 900, 750);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-kHalf * 900 / 750, kHalf * 900 / 750, -kHalf, kHalf, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        model_mode = kModelSphere;
    }
    void TearDown() override {
        model_mode = kModelSphere;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    // Window pixel of world point (x, y).
    static int px(double x) { return int(450 + x / (kHalf * 900 / 750) * 450); }
    static int py(double y) { return int(375 + y / kHalf * 375); }
    bool lit(double x, double y) { return readPixel(px(x), py(y)).r > 0; }
};

TEST_F(BodyDrawing, PlaneIsASquareOfTwiceTheRadiusAtPos) {
    drawObject o = restingBody();
    o.pos = V3d(0.5, -0.25, 0);
    o.radius = 0.4;
    model_mode = kModelPlane;
    o.draw(world());
    EXPECT_TRUE(lit(0.5, -0.25));
    EXPECT_TRUE(lit(0.5 + 0.37, -0.25 + 0.37));
    EXPECT_TRUE(lit(0.5 - 0.37, -0.25 - 0.37));
    EXPECT_FALSE(lit(0.5 + 0.43, -0.25));
    EXPECT_FALSE(lit(0.5, -0.25 - 0.43));
    // It faces along its own z: the colour is the body's, unlit.
    EXPECT_TRUE(colorNear(readPixel(px(0.5), py(-0.25)), RGBA{255, 255, 255, 255}, 1));
}

TEST_F(BodyDrawing, OrientTurnsTheModel) {
    drawObject o = restingBody();
    o.radius = 0.5;
    // Turned 45 degrees about z: the square's corners now lie on the axes.
    double c = std::sqrt(0.5);
    o.orient[0] = V3d(c, -c, 0);
    o.orient[1] = V3d(c, c, 0);
    model_mode = kModelPlane;
    o.draw(world());
    EXPECT_TRUE(lit(0.68, 0)); // beyond the unturned edge at 0.5
    EXPECT_TRUE(lit(0, 0.68));
    EXPECT_FALSE(lit(0.45, 0.45)); // the unturned corner is now outside
}

TEST_F(BodyDrawing, EveryModelKindDrawsSomethingDifferent) {
    drawObject o = restingBody();
    o.pos = V3d(0, 0, 0);
    o.radius = 1.0;
    std::vector<std::vector<unsigned char>> pictures;
    for (int mode = 0; mode < name_count(model_mode_names); mode++) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        model_mode = mode;
        o.draw(world());
        pictures.push_back(readArea(0, 0, 900, 750));
        size_t covered = 0;
        for (size_t i = 0; i < pictures.back().size(); i += 4)
            covered += pictures.back()[i] > 0;
        EXPECT_GT(covered, 1000u) << "model kind " << mode << " drew nothing";
    }
    for (size_t a = 0; a < pictures.size(); a++)
        for (size_t b = a + 1; b < pictures.size(); b++)
            EXPECT_NE(pictures[a], pictures[b]) << "kinds " << a << " and " << b;
    // The torus has a hole at its centre, the sphere does not.
    model_mode = kModelTorus;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    o.draw(world());
    EXPECT_FALSE(lit(0, 0));
    EXPECT_TRUE(lit(0.5, 0));
}

// Every vertex a body draws lies within radius * modelReach of its centre,
// whatever its turn, and the reach is close: the farthest vertex comes within
// a hundredth of it. The vertices come from the GL's feedback mode through an
// orthographic view of -4..4 on every axis.
TEST_F(BodyDrawing, EveryVertexLiesWithinTheModelsReach) {
    drawObject o = makeBodies(1)[0]; // tilted and turned
    o.pos = V3d(0.5, -0.25, 0.3);
    o.radius = 0.8;
    const double kSpan = 4;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-kSpan, kSpan, -kSpan, kSpan, -kSpan, kSpan);
    glMatrixMode(GL_MODELVIEW);
    std::vector<GLfloat> feedback(1 << 20);
    for (int kind = 0; kind < name_count(model_mode_names); kind++) {
        SCOPED_TRACE(::testing::Message() << "model kind " << kind);
        model_mode = kind;
        glFeedbackBuffer(GLsizei(feedback.size()), GL_3D, feedback.data());
        glRenderMode(GL_FEEDBACK);
        o.draw(world());
        const int n = glRenderMode(GL_RENDER);
        ASSERT_GT(n, 0);
        double farthest = 0;
        for (int i = 0; i < n;) {
            const GLenum token = GLenum(feedback[i++]);
            ASSERT_EQ(token, GLenum(GL_POLYGON_TOKEN));
            const int vertices = int(feedback[i++]);
            for (int k = 0; k < vertices; k++, i += 3) {
                // Window x and y over 900 x 750 pixels, depth over 0..1 (near at +4).
                const V3d p(feedback[i] / 900.0 * 2 * kSpan - kSpan,
                            feedback[i + 1] / 750.0 * 2 * kSpan - kSpan,
                            kSpan - feedback[i + 2] * 2 * kSpan);
                farthest = std::max(farthest, qel::length(p - o.pos));
            }
        }
        EXPECT_LE(farthest, o.radius * modelReach(kind));
        EXPECT_GT(farthest, 0.99 * o.radius * modelReach(kind));
    }
    for (int kind : {-1, name_count(model_mode_names)})
        EXPECT_EQ(modelReach(kind), 0.0);
}

TEST_F(BodyDrawing, UnknownModelKindDrawsNothingAndKeepsTheMatrixStack) {
    drawObject o = restingBody();
    o.pos = V3d(0, 0, 0);
    o.radius = 1.0;
    GLint depthBefore = 0, depthAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    for (int mode : {-1, name_count(model_mode_names), 99}) {
        model_mode = mode;
        o.draw(world());
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
        EXPECT_EQ(depthAfter, depthBefore);
        EXPECT_FALSE(lit(0, 0));
    }
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f);
}

} // namespace
