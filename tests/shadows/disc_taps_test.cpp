// The disc filters' taps, without GL: for every count the lab offers they lie
// in the unit disc, reach its rim, keep apart as an even spread of that many
// points would, centre on the pixel, and come out the same every time.
#include "shadows/disc_taps.h"

#include "live/lab_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

TEST(DiscTaps, EveryCountSpreadsEvenlyOverTheUnitDisc) {
    for (int count = kMinDiscTaps; count <= kMaxDiscTaps; count++) {
        SCOPED_TRACE(count);
        const std::vector<discTap> taps = discTaps(count);
        ASSERT_EQ(taps.size(), size_t(count));
        // Points packed evenly over the disc's area pi sit about
        // sqrt(2 pi / (sqrt(3) count)), 1.9 / sqrt(count), apart; a grid's
        // rows or a cluster would come far closer.
        const double spacing = 1.0 / std::sqrt(double(count));
        double nearest = 2, farthest = 0, cx = 0, cy = 0;
        for (size_t i = 0; i < taps.size(); i++) {
            const double r = std::hypot(taps[i].x, taps[i].y);
            EXPECT_LE(r, 1.0);
            farthest = std::max(farthest, r);
            cx += taps[i].x / count;
            cy += taps[i].y / count;
            for (size_t j = i + 1; j < taps.size(); j++)
                nearest = std::min(
                    nearest, double(std::hypot(taps[i].x - taps[j].x, taps[i].y - taps[j].y)));
        }
        EXPECT_GT(nearest, 1.5 * spacing);
        EXPECT_GT(farthest, 1 - spacing) << "the taps reach the rim";
        EXPECT_LT(std::hypot(cx, cy), 0.2 * spacing) << "centred on the pixel";
        const std::vector<discTap> again = discTaps(count);
        for (size_t i = 0; i < taps.size(); i++) {
            EXPECT_EQ(again[i].x, taps[i].x);
            EXPECT_EQ(again[i].y, taps[i].y);
        }
    }
}

} // namespace
