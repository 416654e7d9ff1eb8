// The strip's routing called with no modifier key held (strip_input.h).
#include "support/strip_input.h"

#include "ui/master.h"

// Passes presses, releases and keys on to the strip's master unchanged, adding for keys the flag
// its handlers take: true when the key goes down, false when it comes up.
void strip_mouse(int button, int state, int x, int y) {
    strip_master.mouse(button, state, x, y);
}
void strip_keyboard(unsigned char key, int x, int y) {
    strip_master.keyboard(key, true, x, y);
}
void strip_keyboard_up(unsigned char key, int x, int y) {
    strip_master.keyboard(key, false, x, y);
}
void strip_special(int key, int x, int y) {
    strip_master.special(key, true, x, y);
}
void strip_special_up(int key, int x, int y) {
    strip_master.special(key, false, x, y);
}
