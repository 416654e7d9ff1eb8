// The classing and counting of accuracy.h, and the error picture.
#include "reference/accuracy.h"

#include "reference/tracer.h"

#include <cstdio>

namespace {

constexpr int kChannels = 3;
// The error picture's colours, and how far it dims the correct pixels so
// that the two error colours stand out on any of them.
const std::uint8_t kFalseColour[kChannels] = {255, 0, 0};
const std::uint8_t kMissedColour[kChannels] = {0, 0, 255};
constexpr int kDimPercent = 40;

} // namespace

accuracyFigures classifyPixels(const std::vector<std::uint8_t>& technique,
                               const std::vector<std::uint8_t>& none,
                               const std::vector<std::uint8_t>& truth,
                               std::vector<std::uint8_t>* classes) {
    accuracyFigures figures;
    if (classes)
        classes->assign(truth.size(), class_left_out);
    const size_t n = truth.size();
    if (technique.size() < n * kChannels || none.size() < n * kChannels)
        return figures;
    for (size_t i = 0; i < n; i++) {
        const bool shadow = truth[i] == truth_shadow;
        if (!shadow && truth[i] != truth_lit)
            continue;
        int darkening = 0;
        for (int c = 0; c < kChannels; c++)
            darkening += int(none[i * kChannels + size_t(c)]) -
                         int(technique[i * kChannels + size_t(c)]);
        const bool shown = darkening > kShadowedDarkening;
        const pixelClass k = shown ? (shadow ? class_shadowed : class_false_shadow)
                                   : (shadow ? class_missed : class_lit);
        figures.facing++;
        figures.trulyShadowed += shadow;
        figures.falseShadow += k == class_false_shadow;
        figures.missed += k == class_missed;
        if (classes)
            (*classes)[i] = k;
    }
    return figures;
}

void errorPicture(const std::vector<std::uint8_t>& classes, std::vector<std::uint8_t>* rgb) {
    if (rgb->size() < classes.size() * kChannels)
        return;
    for (size_t i = 0; i < classes.size(); i++) {
        std::uint8_t* p = &(*rgb)[i * kChannels];
        const std::uint8_t* colour = classes[i] == class_false_shadow ? kFalseColour
                                     : classes[i] == class_missed     ? kMissedColour
                                                                      : nullptr;
        for (int c = 0; c < kChannels; c++)
            p[c] = colour ? colour[c] : std::uint8_t(p[c] * kDimPercent / 100);
    }
}

std::string accuracyLine(const char* technique, const accuracyFigures& f) {
    char line[256];
    std::snprintf(line, sizeof line, "%s: wrong %.2f %%, false %.2f %%, missed %.2f %% of %ld pixels facing the light",
                  technique, f.wrongPercent(), f.falsePercent(), f.missedPercent(), f.facing);
    return line;
}
