// The --move option of move_option.h.
#include "tools/move_option.h"

#include "frame/moves.h"

#include <string>

// Looks the given name up among the scripted moves; an unknown one leaves *move negative and gives
// an error listing the names.
optionRead readMove(int* move) {
    return [move](optionReader& in, const std::string& o, std::string* e) {
        std::string name;
        if (!in.value(o, &name, e))
            return false;
        *move = scriptedMoveNamed(name.c_str());
        if (*move < 0)
            *e = o + ": no move is named \"" + name + "\" (" + scriptedMoveNames() + ")";
        return *move >= 0;
    };
}
