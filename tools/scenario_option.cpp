// The tools' --scenario (scenario_option.h).
#include "tools/scenario_option.h"

#include "sections/scenarios.h"

std::string scenarioKeys() {
    std::string out;
    for (int i = 0; i < kScenarioCount; i++)
        out += std::string(i ? ", " : "") + kScenarios[i].key;
    return out;
}

// The reader keeps the scenario pointer, so the int must outlive the returned entry and every
// table it is copied into.
optionEntry scenarioOption(int* scenario, const std::string& what) {
    return {"--scenario", nullptr, "NAME",
            "one of the Explore window's scenarios, by key or name: " + scenarioKeys() + "; " +
                what,
            [scenario](optionReader& in, const std::string& o, std::string* e) {
                std::string name;
                if (!in.value(o, &name, e))
                    return false;
                *scenario = findScenario(name.c_str());
                // An unknown name leaves *scenario negative, which also stands for no scenario
                // chosen; only the false return and the message tell the two apart.
                if (*scenario < 0)
                    *e = o + ": unknown scenario '" + name + "' (" + scenarioKeys() + ")";
                return *scenario >= 0;
            }};
}
