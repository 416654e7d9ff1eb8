// The classing and counting of accuracy.h, and the error picture.
#include "reference/accuracy.h"

#include "reference/tracer.h"

#include <cmath>
#include <cstdio>

namespace {

// Pictures are tightly packed, so pixel i starts at byte i * kChannels and a picture of n pixels
// needs n * 3 bytes.
constexpr int kChannels = 3;
// The error picture's colours, and how far it dims the correct pixels so
// that the two error colours stand out on any of them.
const std::uint8_t kFalseColour[kChannels] = {255, 0, 0};
const std::uint8_t kMissedColour[kChannels] = {0, 0, 255};
constexpr int kDimPercent = 40;
// The soft error ramp's middle, a difference of 0: a mid grey, brighter than
// any dimmed pixel, from which the two ends' colours stand apart.
constexpr float kRampMiddle = 160;

// Counts pixel i, facing the light, in its class from whether it is shown
// and truly shadowed, and records the class when classes are kept.
void countClass(bool shown, bool shadow, size_t i, accuracyFigures* figures,
                std::vector<std::uint8_t>* classes) {
    const pixelClass k = shown ? (shadow ? class_shadowed : class_false_shadow)
                               : (shadow ? class_missed : class_lit);
    // The caller has already ruled out pixels that don't count, so facing grows once per call and
    // falseShadow + missed can never exceed it, which keeps the percentages within 0 to 100.
    figures->facing++;
    figures->trulyShadowed += shadow;
    figures->falseShadow += k == class_false_shadow;
    figures->missed += k == class_missed;
    if (classes)
        (*classes)[i] = k;
}

// The sum of a pixel's red, green and blue.
int brightness(const std::vector<std::uint8_t>& rgb, size_t i) {
    return int(rgb[i * kChannels]) + int(rgb[i * kChannels + 1]) + int(rgb[i * kChannels + 2]);
}

std::uint8_t dimmed(std::uint8_t c) {
    // The product is computed as int, so it cannot wrap in a byte; the division rounds down, and
    // 255 becomes 102.
    return std::uint8_t(c * kDimPercent / 100);
}

// The pictures of one view that every pixel is read from.
struct viewPictures {
    const std::vector<std::uint8_t>& technique;
    const std::vector<std::uint8_t>& none;
    const std::vector<std::uint8_t>& dark;

    bool hold(size_t n) const {
        return technique.size() >= n * kChannels && none.size() >= n * kChannels &&
               dark.size() >= n * kChannels;
    }
};

// Pixel i's visibility as the technique shows it (0 fully shadowed .. 1
// lit), or false where its lit and shadowed colours are too close to read
// it: then the pixel is counted as indistinct.
bool shownVisibility(const viewPictures& p, size_t i, float* visibility) {
    const int range = brightness(p.none, i) - brightness(p.dark, i);
    if (range <= kVisibilityRange)
        return false;
    const float v = 1.0f - float(brightness(p.none, i) - brightness(p.technique, i)) / float(range);
    *visibility = v < 0 ? 0 : v > 1 ? 1 : v;
    return true;
}

// Counts pixel i, facing the light, as indistinct.
void countIndistinct(bool shadow, size_t i, accuracyFigures* figures,
                     std::vector<std::uint8_t>* classes) {
    figures->facing++;
    figures->trulyShadowed += shadow;
    figures->indistinct++;
    if (classes)
        (*classes)[i] = class_indistinct;
}

bool facesLight(std::uint8_t truth) {
    return truth == truth_shadow || truth == truth_lit;
}

} // namespace

accuracyFigures classifyPixels(const std::vector<std::uint8_t>& technique,
                               const std::vector<std::uint8_t>& none,
                               const std::vector<std::uint8_t>& dark,
                               const std::vector<std::uint8_t>& truth,
                               std::vector<std::uint8_t>* classes) {
    accuracyFigures figures;
    const size_t n = truth.size();
    if (classes)
        classes->assign(n, class_left_out);
    const viewPictures pictures{technique, none, dark};
    if (!pictures.hold(n))
        return figures;
    for (size_t i = 0; i < n; i++) {
        if (!facesLight(truth[i]))
            continue;
        const bool shadow = truth[i] == truth_shadow;
        float shown = 0;
        if (shownVisibility(pictures, i, &shown))
            countClass(shown < kHardVisibility, shadow, i, &figures, classes);
        else
            countIndistinct(shadow, i, &figures, classes);
    }
    return figures;
}

accuracyFigures
classifySoftPixels(const std::vector<std::uint8_t>& technique,
                   const std::vector<std::uint8_t>& none, const std::vector<std::uint8_t>& dark,
                   const std::vector<std::uint8_t>& truth, const std::vector<float>& reference,
                   std::vector<std::uint8_t>* classes, std::vector<float>* differences) {
    accuracyFigures figures;
    figures.soft = true;
    const size_t n = truth.size();
    if (classes)
        classes->assign(n, class_left_out);
    if (differences)
        differences->assign(n, 0.0f);
    const viewPictures pictures{technique, none, dark};
    if (!pictures.hold(n) || reference.size() < n)
        return figures;
    for (size_t i = 0; i < n; i++) {
        if (!facesLight(truth[i]))
            continue;
        const bool shadow = reference[i] < kHardVisibility;
        float shown = 0;
        if (!shownVisibility(pictures, i, &shown)) {
            countIndistinct(shadow, i, &figures, classes);
            continue;
        }
        const float difference = shown - reference[i];
        countClass(shown < kHardVisibility, shadow, i, &figures, classes);
        figures.scored++;
        figures.absError += std::fabs(difference);
        figures.squaredError += double(difference) * double(difference);
        figures.tooLight += difference > 0 ? difference : 0;
        if (reference[i] < 1) {
            figures.shadeScored++;
            figures.shadeAbsError += std::fabs(difference);
        }
        if (differences)
            (*differences)[i] = difference;
    }
    return figures;
}

void divergingColour(float difference, std::uint8_t rgb[3]) {
    const float t = std::fabs(difference) > 1 ? 1.0f : std::fabs(difference);
    const std::uint8_t* end = difference < 0 ? kFalseColour : kMissedColour;
    // A difference of 0.5 goes halfway from grey to blue: 80, 80, 208. With t at most 1 the result
    // stays within a byte.
    for (int c = 0; c < kChannels; c++)
        rgb[c] = std::uint8_t(std::lround(kRampMiddle + (end[c] - kRampMiddle) * t));
}

void softErrorPicture(const std::vector<std::uint8_t>& classes,
                      const std::vector<float>& differences, std::vector<std::uint8_t>* rgb) {
    if (rgb->size() < classes.size() * kChannels || differences.size() < classes.size())
        return;
    for (size_t i = 0; i < classes.size(); i++) {
        std::uint8_t* p = &(*rgb)[i * kChannels];
        if (classes[i] == class_left_out || classes[i] == class_indistinct)
            for (int c = 0; c < kChannels; c++)
                p[c] = dimmed(p[c]);
        else
            divergingColour(differences[i], p);
    }
}

void errorPicture(const std::vector<std::uint8_t>& classes, std::vector<std::uint8_t>* rgb) {
    if (rgb->size() < classes.size() * kChannels)
        return;
    for (size_t i = 0; i < classes.size(); i++) {
        std::uint8_t* p = &(*rgb)[i * kChannels];
        // Null stands for the correct and the left-out pixels, which are dimmed alike.
        const std::uint8_t* colour = classes[i] == class_false_shadow ? kFalseColour
                                     : classes[i] == class_missed     ? kMissedColour
                                                                      : nullptr;
        for (int c = 0; c < kChannels; c++)
            p[c] = colour ? colour[c] : dimmed(p[c]);
    }
}

std::string accuracyLine(const char* technique, const accuracyFigures& f) {
    char soft[128] = "";
    if (f.soft)
        std::snprintf(soft, sizeof soft, "mean error %.3f, rmse %.3f, in shade %.3f, ",
                      f.meanError(), f.rmse(), f.meanShadeError());
    char line[384];
    std::snprintf(line, sizeof line,
                  "%s: %swrong %.2f %%, false %.2f %%, missed %.2f %%, indistinct %.2f %% of %ld "
                  "pixels facing the light",
                  technique, soft, f.wrongPercent(), f.falsePercent(), f.missedPercent(),
                  f.indistinctPercent(), f.facing);
    return line;
}
