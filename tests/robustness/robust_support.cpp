// The robustness tests' support (robust_support.h).
#include "robust_support.h"

#include "app/display.h"
#include "frame/techniques.h"
#include "harness/frame_state.h"
#include "harness/session.h"
#include "live/settings.h"
#include "scene/world.h"
#include "shadows/map_params.h"
#include "shadows/silhouette.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <sstream>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of live heap bytes (GCC ships no header
// that declares it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace robust {

namespace {

// Step between two settings' codes in everySetting: coprime with the number
// of settings, so every one is visited once, and 3 + 8 * (1 + 3 * (1 + 4 * 1)),
// so each step moves the details by 3 and the resolution, model and
// animation by 1 each (with carries).
constexpr int kSettingStride = 131;
// Object names searched when counting GL objects: the program makes a few
// dozen at most, and the GL hands out the lowest free names.
constexpr GLuint kNamesSearched = 4096;

// Both public nonFinite overloads come here, so floats and doubles are reported alike. NaN and
// both infinities count as non-finite; {1, inf, 2, inf} gives "element 1 (inf), element 3 (inf)",
// and n of 0 gives an empty string.
template <class T> std::string nonFiniteIn(const T* values, int n) {
    std::ostringstream out;
    for (int i = 0; i < n; i++)
        if (!std::isfinite(values[i]))
            out << (out.tellp() > 0 ? ", " : "") << "element " << i << " (" << values[i] << ")";
    return out.str();
}

// Writes nothing for an empty breach, so a report built only from these calls stays empty when
// every check passes, which is what callers test for.
void note(std::ostringstream& out, const std::string& what, const std::string& breach) {
    if (!breach.empty())
        out << what << ": " << breach << "; ";
}

// Reads three floats in a row starting at x, so it relies on the vector keeping its components
// next to each other.
std::string vectorBreach(const qel::Vector3dT<float>& v) {
    return nonFinite(&v.x, 3);
}

} // namespace

void apply(const setting& s) {
    shadow_mode = s.technique;
    // Details 5 is binary 101: switches 1 and 3 go on and 2 goes off. All three are assigned, so
    // none is left over from the setting before.
    shadow_detail1 = s.details & 1;
    shadow_detail2 = (s.details >> 1) & 1;
    shadow_detail3 = (s.details >> 2) & 1;
    shadowmap_res = s.resolution;
    model_mode = s.model;
    model_anim = s.animation;
}

// The fields index the name tables directly, so each must lie within its table.
std::string describe(const setting& s) {
    std::ostringstream out;
    out << shadow_mode_names[s.technique] << ", details ";
    if (!s.details)
        out << "none";
    for (int bit = 0, first = 1; bit < 3; bit++)
        if (s.details & (1 << bit)) {
            // The plus sign goes before every switch but the first, so details 5 reads "1+3".
            out << (first ? "" : "+") << bit + 1;
            first = 0;
        }
    out << ", " << shadowmap_res_names[s.resolution] << ", " << model_mode_names[s.model] << ", "
        << model_anim_names[s.animation];
    return out.str();
}

std::vector<setting> everySetting(int technique) {
    const int count = kDetailCombinations * kResolutionCount * kModelCount * kAnimationCount;
    std::vector<setting> settings;
    for (int i = 0; i < count; i++) {
        // With i = 1 the code is 131: details 131 % 8 = 3, leaving 16; resolution 16 % 3 = 1,
        // leaving 5; model 5 % 4 = 1 and animation 5 / 4 = 1. As 131 is prime, longer name tables
        // still give every setting once unless the count becomes a multiple of 131.
        int code = (i * kSettingStride) % count;
        setting s{technique, 0, 0, 0, 0};
        s.details = code % kDetailCombinations;
        code /= kDetailCombinations;
        s.resolution = code % kResolutionCount;
        code /= kResolutionCount;
        s.model = code % kModelCount;
        // The last digit needs no modulo: code started below count, so this quotient is below
        // kAnimationCount.
        s.animation = code / kModelCount;
        settings.push_back(s);
    }
    return settings;
}

// Techniques other than the shadow maps get resolution 0 alone, which keeps the list short enough
// to draw at every window size.
std::vector<setting> everyView() {
    std::vector<setting> views;
    for (int technique = 0; technique < kTechniqueCount; technique++)
        for (int details = 0; details < kDetailCombinations; details++)
            for (int res = 0; res < (technique == kTechniqueMaps ? kResolutionCount : 1); res++)
                views.push_back(setting{technique, details, res, kModelSphere, kAnimationOff});
    return views;
}

std::string nonFinite(const float* values, int n) {
    return nonFiniteIn(values, n);
}
std::string nonFinite(const double* values, int n) {
    return nonFiniteIn(values, n);
}

// Reads the GL's current matrices as well as the world, so it needs a current context and belongs
// right after a drawn frame, as in drawChecked.
std::string nonFiniteWorldMatrices(const drawWorld& world) {
    std::ostringstream out;
    note(out, "lightDir", vectorBreach(world.lightDir));
    note(out, "flatten", nonFinite(world.flatten.data(), 16));
    note(out, "modelMat", nonFinite(world.modelMat.data(), 16));

    const shadowMapParameters view(world.lightDir, kShadowMapBox, world.groundHeight);
    note(out, "light view texFmWorld", nonFinite(view.texFmWorld.data(), 16));
    note(out, "light view lightOffset", vectorBreach(view.lightOffset));
    note(out, "light view lightCorner", vectorBreach(view.lightCorner));

    for (size_t i = 0; i < world.objects.size(); i++) {
        const drawObject& body = world.objects[i];
        silhoutteAccum loop;
        body.getSilhouette(world, world.lightDir, loop);
        for (const qel::Vector3dT<float>& p : loop.points)
            if (!vectorBreach(p).empty()) {
                // One bad point condemns the loop; stopping here keeps a broken body from flooding
                // the report.
                out << "silhouette of body " << i << ": non-finite point; ";
                break;
            }
        // Where the decal technique centres the body's blob.
        const qel::Vector4dT<float> centre = qel::Vector3dT<float>(body.pos) * world.modelMat;
        // The vector stands on the left, so the model matrix applies first and the flattening
        // second. All four components are checked, w included, before any division by it.
        const qel::Vector4dT<float> blob = centre * world.flatten;
        note(out, "blob centre of body " + std::to_string(i), nonFinite(&blob.x, 4));
    }

    GLfloat matrix[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    note(out, "GL modelview", nonFinite(matrix, 16));
    glGetFloatv(GL_PROJECTION_MATRIX, matrix);
    note(out, "GL projection", nonFinite(matrix, 16));
    return out.str();
}

std::string pictureDifference(const std::vector<unsigned char>& before,
                              const std::vector<unsigned char>& after, int width, int tolerance) {
    // The loop below indexes both pictures by the size of the first, so unequal sizes must end
    // here.
    if (before.size() != after.size())
        return "pictures of different sizes";
    size_t differing = 0, first = 0;
    for (size_t p = 0; p + 3 < before.size(); p += 4) {
        bool differs = false;
        // The bytes are promoted to int before subtracting, so 10 - 12 is -2 rather than a wrapped
        // value, and passes a tolerance of 2. Alpha is not compared.
        for (int c = 0; c < 3; c++)
            differs = differs || std::abs(before[p + c] - after[p + c]) > tolerance;
        // Only the first differing pixel finds the count still at 0, so its offset is the one
        // kept.
        if (differs && differing++ == 0)
            first = p;
    }
    if (!differing)
        return "";
    std::ostringstream out;
    // Byte offset to pixel to column and row: at width 400, offset 4820 is pixel 1205, shown as
    // (5, 3).
    const size_t pixel = first / 4;
    out << differing << " pixels differ; the first at (" << pixel % width << ", " << pixel / width
        << ") of the viewport: (" << int(before[first]) << ", " << int(before[first + 1]) << ", "
        << int(before[first + 2]) << ") became (" << int(after[first]) << ", "
        << int(after[first + 1]) << ", " << int(after[first + 2]) << ")";
    return out.str();
}

// The leading :: picks the program's global function; without it this one would call itself.
windowSize requestWindowSize(int w, int h) {
    ::requestWindowSize(w, h);
    return windowSize{glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT)};
}

long residentBytes() {
    malloc_trim(0);
    long size = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return -1;
    // Both fields count pages, and the total size is read only to reach the resident count behind
    // it.
    const int read = std::fscanf(statm, "%ld %ld", &size, &resident);
    std::fclose(statm);
    // A failed read gives -1, as a failed open does. Otherwise pages become bytes: 25000 pages of
    // 4096 bytes are 102400000.
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : -1;
}

long liveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 heap = mallinfo2();
    // Large blocks that malloc maps separately are missing from uordblks, so hblkhd is added to
    // count them.
    return static_cast<long>(heap.uordblks + heap.hblkhd);
#endif
}

glObjectCounts glObjectsInUse() {
    // Frame-buffer objects come with GL 3.0, ARB_framebuffer_object or
    // EXT_framebuffer_object; a driver with none of them has none to count.
    using isName = GLboolean(GLAPIENTRY*)(GLuint);
    // GLEW leaves the pointer of an unavailable function null, so the result may be null too and
    // is tested before each call below.
    const isName isFramebuffer =
        glIsFramebuffer ? isName(glIsFramebuffer) : isName(glIsFramebufferEXT);
    const isName isRenderbuffer =
        glIsRenderbuffer ? isName(glIsRenderbuffer) : isName(glIsRenderbufferEXT);
    glObjectCounts counts{0, 0, 0, 0, 0};
    for (GLuint name = 1; name <= kNamesSearched; name++) {
        // A texture name counts only once it has been bound; one merely generated is not yet a
        // texture to the GL.
        counts.textures += glIsTexture(name) ? 1 : 0;
        counts.shaders += glIsShader(name) ? 1 : 0;
        counts.programs += glIsProgram(name) ? 1 : 0;
        counts.framebuffers += isFramebuffer && isFramebuffer(name) ? 1 : 0;
        counts.renderbuffers += isRenderbuffer && isRenderbuffer(name) ? 1 : 0;
    }
    return counts;
}

::testing::AssertionResult RobustTest::drawChecked(const setting& s, int frames, bool matrices) {
    // Applied once, before the loop: the frames all draw the same setting, while an animation
    // moves on between them.
    apply(s);
    for (int i = 0; i < frames; i++) {
        renderFrame();
        framesDrawn++;
        std::string breaches = frameStateBreaches();
        if (matrices)
            breaches += nonFiniteWorldMatrices(*mainObject);
        // Returns at the first bad frame, so the message names the frame that broke the state and
        // not a later one. That frame is already in framesDrawn.
        if (!breaches.empty())
            return ::testing::AssertionFailure()
                   << "after frame " << i + 1 << " of " << describe(s) << " in a "
                   << glutGet(GLUT_WINDOW_WIDTH) << " x " << glutGet(GLUT_WINDOW_HEIGHT)
                   << " window: " << breaches;
    }
    return ::testing::AssertionSuccess();
}

} // namespace robust
