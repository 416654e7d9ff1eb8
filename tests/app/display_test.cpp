// Real frames of the running program (main_display): the technique table
// built once, the detail labels each technique leaves, the picture with the
// ground above the strip, and the GL state a frame leaves for the next.
#include "frame/techniques.h"
#include "support/app_fixture.h"
#include "support/strip_geometry.h"

#include "app/display.h"
#include "live/camera.h"
#include "live/detail_boxes.h"
#include "live/settings.h"
#include "scene/world.h"
#include "ui/controls.h"
#include "ui/master.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <imgui.h>

#include <string>

namespace {

// Holds copies of the three names, so a value taken after one frame can be compared with the boxes
// several frames later.
struct labels {
    std::string one, two, three;
};

labels detailLabels() {
    return {check_detail1->name, check_detail2->name, check_detail3->name};
}

::testing::AssertionResult labelsAre(const labels& actual, const labels& expected) {
    // The three names must match exactly and in order; on a mismatch the result carries the names
    // found, which EXPECT_TRUE then prints.
    if (actual.one == expected.one && actual.two == expected.two && actual.three == expected.three)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "labels \"" << actual.one << "\", \"" << actual.two
                                         << "\", \"" << actual.three << "\"";
}

// Texture names in use, among the first few hundred the GL hands out.
int texturesInUse() {
    const GLuint kNamesSearched = 512;
    int n = 0;
    // Name 0 is GL's default texture and glIsTexture denies it, so the search starts at 1. A name
    // that was generated but never bound does not count either.
    for (GLuint name = 1; name <= kNamesSearched; name++)
        n += glIsTexture(name) ? 1 : 0;
    return n;
}

// The strip's background as 8-bit RGB.
RGBA stripBackground() {
    ImVec4 c = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    // Adding 0.5 before the cut to int rounds to the nearest step: a channel of 0.5 gives 127.5 +
    // 0.5 = 128. The style's alpha is dropped.
    return RGBA{int(c.x * 255 + 0.5f), int(c.y * 255 + 0.5f), int(c.z * 255 + 0.5f), -1};
}

// The lit ground: 0.6 grey times 0.1 + 0.8 under the overhead light.
const int kGroundGrey = 138;

} // namespace

class Display : public AppTest {};

TEST_F(Display, AfterTheFirstFrameUnderShadowVolumesTheBoxesNameItsSwitches) {
    // No frame has run yet, so these are the boxes' own names; shadowVolumes::draw replaces them
    // in its first frame.
    EXPECT_TRUE(labelsAre(detailLabels(), {"Detail 1:", "Detail 2:", "Detail 3:"}));
    renderFrame(1);
    EXPECT_TRUE(labelsAre(detailLabels(),
                          {"Show shadow volumes", "Use Carmack depth-flip", "Skip back faces"}));
    // Naming the boxes must not tick them.
    EXPECT_EQ(shadow_detail1 + shadow_detail2 + shadow_detail3, 0);
}

TEST_F(Display, DecalAfterProjectedStencilKeepsTheSecondBoxTicked) {
    shadow_mode = kTechniqueProjectedStencil;
    shadow_detail2 = 1;
    renderFrame(1);
    EXPECT_TRUE(labelsAre(detailLabels(), {"Show double-shadow locations", "Show stencil buffer",
                                           "Enable depth writes"}));
    shadow_mode = kTechniqueDecal;
    renderFrame(1);
    EXPECT_TRUE(labelsAre(detailLabels(), {"Show shadow centerline", "", ""}));
    // The detail settings are shared by the techniques: the tick set for the stencil view outlives
    // the switch, although the decal leaves this box without a label.
    EXPECT_EQ(shadow_detail2, 1);
    EXPECT_EQ(shadow_detail1, 0);
    EXPECT_EQ(shadow_detail3, 0);
}

TEST_F(Display, NoneKeepsTheLabelsOfTheTechniqueBefore) {
    for (int before = kTechniqueDecal; before < name_count(shadow_mode_names); before++) {
        SCOPED_TRACE("after technique " + std::to_string(before));
        shadow_mode = before;
        renderFrame(1);
        // Taken before the switch, while the labels are still those of the technique just drawn.
        labels left = detailLabels();
        shadow_mode = kTechniqueNone;
        renderFrame(2);
        EXPECT_TRUE(labelsAre(detailLabels(), left));
    }
}

TEST_F(Display, LaterFramesBuildNothing) {
    renderFrame(1);
    // The first frame may create textures, so the baseline is counted after it; from here on, a
    // frame that makes a texture and keeps it raises the count.
    int textures = texturesInUse();
    EXPECT_GE(textures, 2) << "the decal blob and the strip's font";
    renderFrame(5);
    EXPECT_EQ(texturesInUse(), textures);
    // The decal technique's blob was made with the table, not when it is first drawn.
    shadow_mode = kTechniqueDecal;
    renderFrame(3);
    EXPECT_EQ(texturesInUse(), textures);
    shadow_mode = kTechniqueNone;
    renderFrame(2);
    EXPECT_EQ(texturesInUse(), textures);
}

TEST_F(Display, TheGroundShowsAboveTheStripUnderNoneAndShadowVolumes) {
    // Rows count from the bottom of the window, so the strip fills rows 0 to height - 1 and the
    // height itself is the first row of the scene.
    const int strip = strip_master.panel->height();
    for (int mode : {kTechniqueNone, kTechniqueVolumes}) {
        SCOPED_TRACE("technique " + std::to_string(mode));
        shadow_mode = mode;
        renderFrame(2);
        // Ground far from the bodies, which hang over x and y in [0, 1].
        for (auto ground : {qel::Vector3dT<double>(-1, 1.5, 0), qel::Vector3dT<double>(2.5, 2, 0),
                            qel::Vector3dT<double>(-1.5, 4, 0)}) {
            qel::Vector3dT<double> p = worldToWindow(ground);
            // A point that projects into the strip would read the strip's colour and say nothing
            // about the ground, so the test stops here instead.
            ASSERT_GT(p.y, strip);
            EXPECT_TRUE(greyNear(framePixel(int(p.x), int(p.y)), kGroundGrey))
                << "ground at (" << ground.x << ", " << ground.y << ")";
        }
        // The first row above the strip is near ground, left of the
        // shadows; the strip lies below.
        EXPECT_TRUE(greyNear(framePixel(100, strip), kGroundGrey));
        EXPECT_TRUE(colorNear(framePixel(895, 3), stripBackground(), 2));
        EXPECT_TRUE(colorNear(framePixel(450, strip - 3), stripBackground(), 2));
    }
}

TEST_F(Display, TheFrameReadBackIsTheOneJustPresented) {
    shadow_mode = kTechniqueNone;
    // One window position serves all three readings, since only the light changes between them.
    qel::Vector3dT<double> ground = worldToWindow({-1, 1.5, 0});
    renderFrame(1);
    EXPECT_TRUE(greyNear(framePixel(int(ground.x), int(ground.y)), kGroundGrey));
    // The light turned half round, below the ground: only the ambient
    // tenth of the ground's 0.6 grey is left, in the very next frame.
    light1Mat = qel::mat4::identity();
    // With 1, -1, -1 on the diagonal this is a half turn about the x axis: a light direction of
    // (0, 0, 1) becomes (0, 0, -1).
    light1Mat[1][1] = light1Mat[2][2] = -1;
    // A single frame on purpose: if the pixels read back were a frame late, they would still show
    // the lit ground's 138.
    renderFrame(1);
    // 0.6 times 0.1 of 255 is 15.3, hence 15.
    EXPECT_TRUE(greyNear(framePixel(int(ground.x), int(ground.y)), 15));
    light1Mat = qel::mat4::identity();
    renderFrame(1);
    EXPECT_TRUE(greyNear(framePixel(int(ground.x), int(ground.y)), kGroundGrey));
}

TEST_F(Display, ABodyShowsWhereTheCameraPutsIt) {
    shadow_mode = kTechniqueNone;
    renderFrame(2);
    const drawObject& body = mainObject->objects[0];
    qel::Vector3dT<double> p = worldToWindow(body.pos);
    RGBA seen = framePixel(int(p.x), int(p.y));
    // The body's own shade is not pinned down; together with the next check this shows only that
    // something other than ground or empty background covers its centre.
    EXPECT_FALSE(greyNear(seen, kGroundGrey, 10)) << "not ground";
    EXPECT_FALSE(colorNear(seen, RGBA{51, 76, 102, -1}, 3)) << "not the clear colour";
}

TEST_F(Display, AFrameLeavesTheStateTheNextFrameReliesOn) {
    renderFrame(2);
    expectViewportAboveStrip(kStartWindowWidth, kStartWindowHeight);
    EXPECT_EQ(glGetHandleARB(GL_PROGRAM_OBJECT_ARB), GLhandleARB(0));
    // Starts at 0, which is not GL_MODELVIEW, so a query that failed to write could not pass the
    // check below.
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    // drawShadows turns the stencil test on for its counting and must turn it off again, or the
    // next frame's scene would be drawn through it.
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Display, DrawingTheStripRestoresWhatItFound) {
    renderFrame(1);
    // A state unlike anything ImGui wants.
    glViewport(10, 20, 300, 200);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Each matrix stack gets a different transform, so a matrix that is lost, reset to identity or
    // put back on the wrong stack shows up in the snapshot.
    glTranslatef(1, 2, 3);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(2, 3, 4);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glRotatef(30, 0, 0, 1);
    // Leaves the projection stack current, unlike the GL_MODELVIEW that a frame ends with, so that
    // the matrix mode is tested too.
    glMatrixMode(GL_PROJECTION);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_GREATER);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    // A vertex shader alone is enough to link here; the fixed-function pipeline still shades the
    // fragments.
    const char* vs = "void main() { gl_Position = ftransform(); }";
    GLhandleARB shader = glCreateShaderObjectARB(GL_VERTEX_SHADER_ARB);
    glShaderSourceARB(shader, 1, &vs, nullptr);
    glCompileShaderARB(shader);
    GLhandleARB program = glCreateProgramObjectARB();
    glAttachObjectARB(program, shader);
    glLinkProgramARB(program);
    glUseProgramObjectARB(program);
    // Using a program that failed to link raises an error, so this also proves that the program is
    // really in force. Reading the error clears it, which leaves the later check to what follows.
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Flattens the state into one list of floats, so that two snapshots compare with a single ==.
    // Enums and small handles are exact as floats.
    auto snapshot = [] {
        std::vector<float> s;
        auto floats = [&s](GLenum what, int n) {
            // Sixteen floats hold the largest answer, a matrix. The count n must be the number GL
            // writes for that query: a larger one would copy uninitialised values and make the
            // comparison random.
            float v[16];
            glGetFloatv(what, v);
            s.insert(s.end(), v, v + n);
        };
        floats(GL_VIEWPORT, 4);
        floats(GL_PROJECTION_MATRIX, 16);
        floats(GL_MODELVIEW_MATRIX, 16);
        floats(GL_TEXTURE_MATRIX, 16);
        floats(GL_MATRIX_MODE, 1);
        floats(GL_DEPTH_FUNC, 1);
        floats(GL_BLEND_SRC, 1);
        floats(GL_BLEND_DST, 1);
        floats(GL_POLYGON_MODE, 2);
        floats(GL_TEXTURE_BINDING_2D, 1);
        for (GLenum cap :
             {GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND, GL_SCISSOR_TEST, GL_TEXTURE_2D, GL_LIGHTING})
            s.push_back(glIsEnabled(cap));
        s.push_back(float(glGetHandleARB(GL_PROGRAM_OBJECT_ARB)));
        return s;
    };
    std::vector<float> before = snapshot();
    strip_master.draw();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // The comparison is exact, so state that comes back only nearly right fails.
    EXPECT_EQ(snapshot(), before);

    // A program in use is only marked for deletion, so it is unbound first; deleting it then also
    // detaches the shader.
    glUseProgramObjectARB(0);
    glDeleteObjectARB(program);
    glDeleteObjectARB(shader);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glDepthFunc(GL_LESS);
    // Texture coordinates pass through this matrix in the fixed-function pipeline, so the 30
    // degree turn left here would rotate later textures.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // Ends in the matrix mode that a frame leaves for the next.
    glMatrixMode(GL_MODELVIEW);
}
