// Decal shadows: the blob block itself, and the blobs as the real program
// draws them: where they land, how dark they are, how they overlap, the
// centre line of detail 1, and what a tilted or grazing light does to them.
#include "shadows/decal.h"

#include "body_scene.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using bodyscene::body;
using bodyscene::groundGrey;
using bodyscene::V3d;

// Luminance of the blob's core: the ground under a body keeps a fifth.
const double kCore = 0.2;
// Where the blob's filtered luminance crosses one half, in body radii from the
// blob centre: the ramp from 0.2 at texture radius 0.2 to 1 at 0.4 reaches 0.5
// at 0.275, and the quad maps one texture unit onto 3.4 radii.
const double kHalfShadeRadius = 0.275 * 3.4;

std::vector<unsigned char> blobBlock() {
    std::vector<unsigned char> block(kBlobSize * kBlobSize);
    makeBlobBlock(block.data());
    return block;
}

TEST(BlobBlock, CoreRimAndCounts) {
    std::vector<unsigned char> block = blobBlock();
    EXPECT_EQ(block[16 * kBlobSize + 16], 51);
    EXPECT_EQ(block[0], 255);
    EXPECT_EQ(std::count(block.begin(), block.end(), 51), 137);
    EXPECT_EQ(std::count(block.begin(), block.end(), 255), 515);
}

TEST(BlobBlock, MiddleRowRampsDownToTheCoreAndBack) {
    const unsigned char row16[kBlobSize] = {255, 255, 255, 255, 229, 197, 165, 133, 101, 70, 51,
                                            51,  51,  51,  51,  51,  51,  51,  51,  51,  51, 51,
                                            51,  70,  101, 133, 165, 197, 229, 255, 255, 255};
    std::vector<unsigned char> block = blobBlock();
    for (int j = 0; j < kBlobSize; j++)
        EXPECT_EQ(block[16 * kBlobSize + j], row16[j]) << "column " << j;
}

TEST(BlobBlock, RowsAndColumnsPlayTheSameRole) {
    std::vector<unsigned char> block = blobBlock();
    for (int i = 0; i < kBlobSize; i++)
        for (int j = 0; j < kBlobSize; j++)
            ASSERT_EQ(block[i * kBlobSize + j], block[j * kBlobSize + i]) << i << ", " << j;
}

class DecalShadows : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        shadow_mode = kTechniqueDecal;
    }

    // First and last column of the run of pixels darker than threshold that
    // contains column x, on window row y.
    void darkRun(int x, int y, double threshold, int& first, int& last) {
        const int width = 900;
        std::vector<unsigned char> row = frameArea(0, y, width, 1);
        auto dark = [&](int i) {
            return (row[4 * i] + row[4 * i + 1] + row[4 * i + 2]) / 3.0 < threshold;
        };
        first = last = x;
        ASSERT_TRUE(dark(x)) << "column " << x << " of row " << y << " is not in shadow";
        while (first > 0 && dark(first - 1))
            first--;
        while (last < width - 1 && dark(last + 1))
            last++;
    }
};

TEST_F(DecalShadows, OverheadLightPutsEachBlobUnderItsBody) {
    const std::vector<drawObject> bodies = {body(V3d(0.3, 1.5, 0.6), 0.15),
                                            body(V3d(-0.6, 2.0, 1.0), 0.2),
                                            body(V3d(1.2, 1.2, 0.5), 0.12)};
    place(bodies);
    renderFrame();
    for (const drawObject& o : bodies) {
        SCOPED_TRACE(::testing::Message() << "body at " << o.pos.x << ", " << o.pos.y);
        const double r = o.radius;
        // The core reaches 0.68 radii, the shade fades out at 1.36.
        for (V3d offset : {V3d(0, 0, 0), V3d(0.3 * r, 0, 0), V3d(0, -0.3 * r, 0)})
            EXPECT_NEAR(greyAt(V3d(o.pos.x, o.pos.y, 0) + offset), kCore * groundGrey(), 3);
        for (V3d offset : {V3d(1.6 * r, 0, 0), V3d(-1.6 * r, 0, 0), V3d(0, -1.6 * r, 0)})
            EXPECT_NEAR(greyAt(V3d(o.pos.x, o.pos.y, 0) + offset), groundGrey(), 3);
    }
}

TEST_F(DecalShadows, OverlappingCoresMultiply) {
    place({body(V3d(0.25, 1.5, 0.6), 0.2), body(V3d(0.35, 1.5, 0.9), 0.2)});
    renderFrame();
    EXPECT_NEAR(greyAt(V3d(0.3, 1.5, 0)), kCore * kCore * groundGrey(), 3);
}

TEST_F(DecalShadows, NoBodiesLeaveTheGroundUntouched) {
    place({});
    renderFrame();
    for (V3d p : {V3d(0.3, 1.5, 0), V3d(-1.0, 3.0, 0), V3d(1.0, 1.0, 0)})
        EXPECT_NEAR(greyAt(p), groundGrey(), 2);
}

TEST_F(DecalShadows, CentreLineOnlyWithDetailOne) {
    // The line runs from the body's centre down to its blob; halfway it crosses
    // open ground seen behind it. Yellow at half alpha over grey is far from grey.
    const V3d centre(0.3, 1.5, 0.8);
    place({body(centre, 0.15)});
    int x, y;
    windowPixel(V3d(centre.x, centre.y, centre.z / 2), x, y);
    struct Case {
        int detail1, detail2, detail3;
        bool line;
    };
    for (Case c : {Case{0, 0, 0, false}, Case{1, 0, 0, true}, Case{1, 1, 1, true}}) {
        SCOPED_TRACE(::testing::Message() << "details " << c.detail1 << c.detail2 << c.detail3);
        shadow_detail1 = c.detail1;
        shadow_detail2 = c.detail2;
        shadow_detail3 = c.detail3;
        renderFrame();
        std::vector<unsigned char> span = frameArea(x - 4, y, 9, 1);
        int yellow = 0;
        for (int i = 0; i < 9; i++) {
            int r = span[4 * i], g = span[4 * i + 1], b = span[4 * i + 2];
            if (r - b > 100 && std::abs(r - g) <= 3)
                yellow++;
            else
                EXPECT_NEAR((r + g + b) / 3.0, groundGrey(), 3) << "column " << x - 4 + i;
        }
        EXPECT_EQ(yellow > 0, c.line) << yellow << " yellow pixels";
    }
}

TEST_F(DecalShadows, DetailsTwoAndThreeChangeNothing) {
    place({body(V3d(0.3, 1.5, 0.6), 0.15), body(V3d(-0.6, 2.0, 1.0), 0.2)});
    renderFrame();
    std::vector<unsigned char> plain = viewportPixels();
    shadow_detail2 = shadow_detail3 = 1;
    renderFrame();
    EXPECT_TRUE(viewportPixels() == plain);
}

TEST_F(DecalShadows, HigherBodyKeepsItsBlobSizeAndSlidesAwayFromTheLight) {
    // Light tilted toward +x: the blob moves toward -x by the body's height
    // above the flattening plane times tan(theta), and keeps its width.
    const double theta = 30.0 * bodyscene::kPi / 180.0;
    const double r = 0.18, plane = 0.002;
    light1Mat = bodyscene::lightTowardX(theta);
    const double threshold = 0.5 * groundGrey(theta);
    int widths[2] = {0, 0};
    const double heights[2] = {0.4, 1.0};
    for (int k = 0; k < 2; k++) {
        SCOPED_TRACE(::testing::Message() << "height " << heights[k]);
        const V3d centre(0.8, 1.5, heights[k]);
        place({body(centre, r)});
        renderFrame();
        const double bx = centre.x - (centre.z - plane) * std::tan(theta);
        int x, y, leftX, leftY, rightX, rightY;
        windowPixel(V3d(bx, centre.y, 0), x, y);
        windowPixel(V3d(bx - kHalfShadeRadius * r, centre.y, 0), leftX, leftY);
        windowPixel(V3d(bx + kHalfShadeRadius * r, centre.y, 0), rightX, rightY);
        int first = 0, last = 0;
        darkRun(x, y, threshold, first, last);
        EXPECT_NEAR(first, leftX, 2);
        EXPECT_NEAR(last, rightX, 2);
        widths[k] = last - first;
    }
    EXPECT_NEAR(widths[0], widths[1], 1);
}

TEST_F(DecalShadows, RelabelsTheDetailBoxes) {
    renderFrame();
    bodyscene::expectDetailLabels("Show shadow centerline", "", "");
}

TEST_F(DecalShadows, GrazingLightStaysFiniteAndErrorFree) {
    bodyscene::expectGrazingLightHarmless(kTechniqueDecal);
}

TEST_F(DecalShadows, LeavesTheTechniqueContractState) {
    place({body(V3d(0.3, 1.5, 0.6), 0.15), body(V3d(-0.6, 2.0, 1.0), 0.2)});
    for (int detail1 : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << "detail 1 " << detail1);
        shadow_detail1 = detail1;
        renderFrame(2);
        EXPECT_EQ(frameStateBreaches(), "");
    }
}

} // namespace
