// Test support for the robustness tests: the live settings as one value that
// can be applied and named, finiteness of what the world hands the GL,
// comparison of two pictures, window sizes as the X server grants them, the
// process's memory and GL objects, and RobustTest, the fixture for drawing
// many frames of many settings: AppTest plus frames checked after each one
// for the state they leave behind (harness/frame_state.h) and for finite
// values, with the setting, frame and window named in the failure.
#pragma once

#include "support/app_fixture.h"

#include "frame/techniques.h"
#include "live/settings.h"

#include "qel/vector.h"

#include <string>
#include <vector>

class drawWorld;

namespace robust {

// The entries of the list boxes, counted from their name tables.
inline const int kTechniqueCount = name_count(shadow_mode_names);
inline const int kResolutionCount = name_count(shadowmap_res_names);
inline const int kModelCount = name_count(model_mode_names);
inline const int kAnimationCount = name_count(model_anim_names);
constexpr int kDetailCombinations = 1 << 3; // the three detail switches

// Everything the control strip sets apart from the two rotation balls.
struct setting {
    int technique;
    int details; // bit 0: detail 1, bit 1: detail 2, bit 2: detail 3
    int resolution;
    int model;
    int animation;
};

// Writes the setting into the live variables.
void apply(const setting& s);
// "Shadow Maps, details 1+3, Low, Torus, Off", for failure messages.
std::string describe(const setting& s);

// Every combination of details, resolution, model and animation for one
// technique, in an order where consecutive settings differ in several places.
std::vector<setting> everySetting(int technique);

// Every technique with every combination of its switches, the shadow maps
// also at every resolution; model "Sphere", animation "Off".
std::vector<setting> everyView();

// The indices of non-finite values among n floats or doubles, empty when all
// are finite, as "element 3, element 7".
std::string nonFinite(const float* values, int n);
std::string nonFinite(const double* values, int n);

// Everything the world computes from the light and hands the GL, checked for
// finiteness: the flattening matrix, the shadow-map light view for every
// resolution, every body's silhouette loop, and the GL's own modelview and
// projection matrices as the frame left them. Empty when all are finite.
std::string nonFiniteWorldMatrices(const drawWorld& world);

// Compares two pictures of the same size (RGBA bytes): empty when every
// channel of every pixel lies within tolerance, else how many pixels differ
// and the first of them.
std::string pictureDifference(const std::vector<unsigned char>& before,
                              const std::vector<unsigned char>& after, int width, int tolerance);

// Asks the X server for a w x h window, waits for it to settle and runs the
// reshape with the size it granted; returns that size.
struct windowSize {
    int width, height;
};
windowSize requestWindowSize(int w, int h);

// Built with AddressSanitizer.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The resident set size of this process in bytes, from /proc/self/statm,
// taken after the C library has handed its free pages back to the system
// (so that fragmentation of the heap does not count as growth).
long residentBytes();
// Bytes the heap holds for the program right now: the sanitizer allocator's
// count of live bytes in a sanitizer build (its quarantine keeps freed blocks
// resident), the C library's count of bytes in use otherwise.
long liveHeapBytes();

// GL object names in use among the first few thousand, per kind.
struct glObjectCounts {
    int textures, shaders, programs, framebuffers, renderbuffers;
};
glObjectCounts glObjectsInUse();

// The running program with frames drawn in a setting and checked.
class RobustTest : public AppTest {
protected:
    int framesDrawn = 0;

    // Draws frames of the setting; after each, the state it leaves behind
    // must be as promised and, with matrices set, everything the world
    // hands the GL finite. The failure names the frame, setting and window.
    ::testing::AssertionResult drawChecked(const setting& s, int frames, bool matrices = true);
};

} // namespace robust
