// The pass timer against the real driver: frames of blended quads over squares of
// known sizes, marked into passes. Results are read only once the driver reports
// them available, every frame is answered in the end, passes add up to the
// query around the whole frame, a slot marked twice adds up, and a bigger
// pass costs more than a smaller one.
#include "ogl/timer.h"

#include "support/gl_window.h"
#include "support/query_spy.h"

#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// Blends n quads over a square of side pixels at the window's bottom left.
void fillSquare(int side, int n) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glViewport(0, 0, side, side);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (int i = 0; i < n; i++) {
        glColor4f(float(i % 2), 0.5f, 0.25f, 0.5f);
        glRectf(-1, -1, 1, 1);
    }
    glDisable(GL_BLEND);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// One frame of three passes: a small fill, a large one, the small one again
// under the first pass's slot.
void timedFrame(oglPassTimer& timer) {
    timer.beginFrame();
    timer.mark(0);
    fillSquare(64, 4);
    timer.mark(2);
    fillSquare(700, 40);
    timer.mark(0);
    fillSquare(64, 4);
    timer.endFrame();
}

// The rounding a pass boundary may add: the driver's timer resolution and
// the stamp a driver takes when the work of many threads has reached it.
constexpr double kRoundingMs = 0.5;
constexpr double kRoundingShare = 0.1;

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

} // namespace

class PassTimer : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ASSERT_TRUE(oglPassTimer::available()) << "the test driver offers timer queries";
    }
};

TEST_F(PassTimer, ReadsOnlyAnsweredFramesAndAnswersThemAll) {
    oglPassTimer timer;
    queryReadSpy spy;
    std::vector<oglPassTimer::frameResult> results;
    const int kFrames = 30;
    int timed = 0;
    for (int frame = 0; frame < kFrames; frame++) {
        const size_t before = timer.unanswered();
        timedFrame(timer);
        const bool wasTimed = timer.unanswered() > before;
        timed += wasTimed ? 1 : 0;
        EXPECT_EQ(wasTimed, before < oglPassTimer::kMaxUnanswered)
            << "a frame goes untimed only while the most frames are owed";
        for (const auto& r : timer.collect())
            results.push_back(r);
        EXPECT_LE(timer.unanswered(), oglPassTimer::kMaxUnanswered)
            << "unanswered frames do not pile up";
        // The rest of a frame's time, which a program spends on its own work.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    glFinish();
    for (const auto& r : timer.collect())
        results.push_back(r);
    EXPECT_EQ(timer.unanswered(), 0u);
    EXPECT_EQ(int(results.size()) + timer.dropped(), timed) << "every timed frame is answered once";
    // Without answers during the run, only the first few frames were timed.
    EXPECT_GT(timed, int(oglPassTimer::kMaxUnanswered)) << "answers come while the frames go on";
    EXPECT_GT(spy.results, 0);
    EXPECT_EQ(spy.prematureReads, 0) << "no result read before the driver had it";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(PassTimer, PassesAddUpToTheWholeFrame) {
    oglPassTimer timer;
    std::vector<oglPassTimer::frameResult> results;
    for (int frame = 0; frame < 20; frame++) {
        timedFrame(timer);
        glFinish();
        for (const auto& r : timer.collect())
            results.push_back(r);
    }
    ASSERT_GE(results.size(), 10u);
    // A machine busy with other work may hold the driver's threads back
    // between the frame's start and its first stamp now and then, so the
    // typical frame is judged: the median of each figure.
    std::vector<double> gap, small, large;
    for (const auto& r : results) {
        ASSERT_EQ(r.passMs.size(), 3u);
        EXPECT_EQ(r.passMs[1], 0) << "a slot never marked has no time";
        EXPECT_GT(r.frameMs, 0);
        gap.push_back(std::abs(r.passMs[0] + r.passMs[2] - r.frameMs) - kRoundingShare * r.frameMs);
        small.push_back(r.passMs[0]);
        large.push_back(r.passMs[2]);
    }
    EXPECT_LE(median(gap), kRoundingMs) << "the passes add up to the whole frame";
    EXPECT_LE(timer.dropped(), 2) << "an impossible answer is rare";
    // Forty fills of most of the window outweigh eight small ones.
    EXPECT_GT(median(large), median(small));
}
