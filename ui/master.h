// The strip's place in the main window. There is one strip, docked along the
// window's bottom edge, so the glue lives in one global, strip_master: it
// sets up Dear ImGui with its GLUT and OpenGL2 backends, lays the strip out
// when the window is reshaped, tells the 3D drawing which part of the window
// is its own (above the strip, left of the docked Explore panel), routes the
// pointer and the keyboard between ImGui and the 3D view, and draws the strip
// and the Explore window over the finished frame.
//
// Pointer routing. GLUT has one mouse and one motion callback per window, and
// the camera registers its own directly with GLUT. The strip therefore takes
// the pointer over afterwards (route_input, given the camera's callbacks):
// its own callbacks replace them and forward to them whatever is not the
// strip's. A press inside the strip, on the Explore window or on an open
// menu of the strip's belongs to ImGui; any other press belongs to the 3D
// view, and closes an open menu on its way. The owner keeps every motion and release until the
// last button is up, so a drag stays where it began. The mouse wheel is
// ImGui's where ImGui has the pointer (it scrolls what lies under it) and
// nobody's elsewhere: the camera takes no wheel.
//
// Keyboard routing. The keys are the 3D view's (the camera's and r), but
// while one of ImGui's text fields is being edited (a value typed after
// Ctrl+click on a slider), when the characters and the editing keys go to
// the field instead; a key's release goes wherever its press went. The
// special key F1 is the strip's at all times: it shows and hides the
// Explore window.
//
// Names: set_glutReshapeFunc, get_viewport_area, create_subwindow and route_input
// keep the older toolkit's snake case (see panel.h).
#pragma once

#include "ui/explore.h"

#include <deque>

class stripPanel;

class stripMaster {
public:
    using mouseFunc = void (*)(int button, int state, int x, int y);
    using motionFunc = void (*)(int x, int y);
    using keyFunc = void (*)(unsigned char key, int x, int y);

    stripPanel* panel = nullptr; // the docked strip
    int window = 0;              // the main window it is docked in
    // The main window's size at the last layout (reshape), which every
    // frame reads instead of asking the window system.
    int width = 0, height = 0;
    exploreWindow explore; // docked or floating; the strip's button shows it
    int viewModifiers = 0; // GLUT_ACTIVE_* bits of the press or release last handed to the 3D view
    // Called in every ImGui frame before the strip, to draw over the 3D view
    // behind every window; may be null.
    void (*overlay)() = nullptr;
    // Called after the GL has drawn the strip and before it draws the
    // Explore window and what lies above it; may be null.
    void (*beforeExplore)() = nullptr;

    // Docks a new strip along the bottom of window, which must be current.
    stripPanel* create_subwindow(int window);
    // Installs the reshape handler: func runs first, then the strip lays itself out.
    void set_glutReshapeFunc(void (*func)(int w, int h));
    // The part of the main window (of width x height) above the strip and
    // left of the docked Explore panel: x 0, y the strip's height, the window's width less the
    // panel's and its height less the strip's, each raised to 0 if it would
    // be negative.
    void get_viewport_area(int* x, int* y, int* w, int* h) const;
    // Takes the window's pointer and keyboard over, forwarding to the 3D
    // view's callbacks what is not ImGui's.
    void route_input(mouseFunc viewMouse, motionFunc viewMotion, keyFunc viewKey,
                     keyFunc viewKeyUp);
    // Draws the strip over the current frame (the part that stays the same
    // from its cached picture, strip_picture.h) and leaves the GL state as it found it.
    void draw();

    // The routing, called by the GLUT callbacks below; modifiers are GLUT's
    // GLUT_ACTIVE_* bits of the keys held with the event.
    void mouse(int button, int state, int x, int y, int modifiers = 0);
    void wheel(int direction, int x, int y);
    void motion(int x, int y);
    void passiveMotion(int x, int y);
    void keyboard(unsigned char key, bool down, int x, int y, int modifiers = 0);
    void special(int key, bool down, int x, int y, int modifiers = 0);
    void reshape(int w, int h);

private:
    enum class owner { none, strip, view };
    struct inputEvent {
        enum kind { move, button, wheel, key } what;
        // button: code and state are GLUT's button and state; wheel: state
        // is the direction; key: code is ImGui's key code (a character, or
        // kSpecialKeys plus GLUT's special key) and state 1 for a press, 0
        // for a release.
        int code, state, x, y;
        int modifiers; // GLUT_ACTIVE_* bits, for button and key events
    };
    // ImGui's key codes from the GLUT backend: the characters, then GLUT's
    // special keys from 256 on, within ImGui's 512 keys.
    static constexpr int kSpecialKeys = 256;
    static constexpr int kKeyCodes = 512;

    void (*userReshape)(int, int) = nullptr;
    mouseFunc viewMouse = nullptr;
    motionFunc viewMotion = nullptr;
    keyFunc viewKey = nullptr, viewKeyUp = nullptr;
    bool keyForImGui[kKeyCodes] = {}; // the key's press went to ImGui, so its release does
    owner dragOwner = owner::none;
    int buttonsHeld = 0; // presses of the current owner not yet released
    // Pointer and key events for ImGui, fed to it at the start of the strip's frames.
    std::deque<inputEvent> pending;
    int cursorShown = -1; // the GLUT cursor last set for ImGui's; none yet

    bool inStrip(int y) const;
    // Renders ImGui's frame in two parts, the strip's and the Explore window's.
    void renderParts();
    // True when a press at (x, y) is ImGui's: on the strip, the Explore
    // window or the open list menu.
    bool forImGui(int x, int y) const;
    void feedPending();
    // Queues a key event of ImGui code `code` for ImGui's text field, if it
    // is ImGui's (a press while a field is edited, or the release of such a
    // press): true then; false when it is the view's.
    bool keyForField(int code, bool down, int x, int y, int modifiers);
    // The pointer's shape that ImGui asks for (a resize arrow over a window's edge).
    void showCursor();
};

extern stripMaster strip_master;

// The GLUT callbacks of strip_master's that take no modifier keys: the
// reshape, the wheel and the pointer's motion.
void strip_reshape(int w, int h);
void strip_mouse_wheel(int wheel, int direction, int x, int y);
void strip_motion(int x, int y);
void strip_passive_motion(int x, int y);
