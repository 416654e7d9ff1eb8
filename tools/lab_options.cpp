// Reading the shadow lab's options by its table (lab_options.h).
#include "tools/lab_options.h"

#include "live/settings.h"

#include <algorithm>
#include <utility>

optionRead labFloat(const labParameter& p, float* out) {
    const double largest = std::stod(formatNumber(double(p.max)));
    const char* unit = p.unit;
    return [largest, unit, out](optionReader& in, const std::string& o, std::string* e) {
        double b = 0;
        if (!in.number(o, {0, largest}, unit, &b, e))
            return false;
        *out = float(b);
        return true;
    };
}

optionRead labChoice(const labParameter& p, int* out) {
    return [&p, out](optionReader& in, const std::string& o, std::string* e) {
        int i = 0;
        if (!in.choice(o, p.names ? p.names : p.keys, p.keys, &i, e))
            return false;
        *out = p.values ? p.values[i] : i;
        return true;
    };
}

std::string labHelp(const labParameter& p, const std::string& help) {
    const liveSettings start;
    // A choice whose start no key stores (the counting the depth-flip box
    // decides) shows its first key, the one the start draws as.
    const std::string startText = p.kind == labKind::choice
                                      ? p.keys[std::max(labChoiceIndex(p, start), 0)]
                                      : formatNumber(labValue(p, start));
    const std::pair<const char*, std::string> fills[] = {
        {"{max}", formatNumber(double(p.max))},
        {"{start}", startText},
        {"{keys}", p.keys ? listOf(p.keys) : ""},
    };
    std::string out = help;
    for (const auto& [mark, text] : fills)
        for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark))
            out.replace(at, std::string(mark).size(), text);
    return out;
}
