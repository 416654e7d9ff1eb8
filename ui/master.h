// The strip's place in the main window. There is one strip, docked along the
// window's bottom edge, so the glue lives in one global, strip_master: it
// sets up Dear ImGui with its GLUT and OpenGL2 backends, lays the strip out
// when the window is reshaped, tells the 3D drawing which part of the window
// is its own, routes the pointer between the strip and the 3D view, and
// draws the strip and the Explore window over the finished frame.
//
// Pointer routing. GLUT has one mouse and one motion callback per window, and
// the camera registers its own directly with GLUT. The strip therefore takes
// the pointer over afterwards (route_input, given the camera's callbacks):
// its own callbacks replace them and forward to them whatever is not the
// strip's. A press inside the strip, on the Explore window or on an open
// menu of the strip's belongs to ImGui; any other press belongs to the 3D
// view, and closes an open menu on its way. The owner keeps every motion and release until the
// last button is up, so a drag stays where it began. Keys are not the
// strip's: the camera's key callbacks stay installed as they were, and the
// strip takes only the special key F1, which shows and hides the Explore window.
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

    stripPanel* panel = nullptr; // the docked strip
    int window = 0;              // the main window it is docked in
    int width = 0, height = 0;   // the main window's size at the last layout
    exploreWindow explore;       // floats over the 3D area; the strip's button shows it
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
    // The part of the current window above the strip: x 0, y the strip's
    // height, the window's width and its height less the strip's, each
    // raised to 0 if it would be negative.
    void get_viewport_area(int* x, int* y, int* w, int* h) const;
    // Takes the window's pointer over, forwarding to the 3D view's callbacks.
    void route_input(mouseFunc viewMouse, motionFunc viewMotion);
    // Draws the strip over the current frame (the part that stays the same
    // from its cached picture, strip_picture.h) and leaves the GL state as it found it.
    void draw();

    // The routing, called by the GLUT callbacks below.
    void mouse(int button, int state, int x, int y);
    void motion(int x, int y);
    void passiveMotion(int x, int y);
    void special(int key, int x, int y);
    void reshape(int w, int h);

private:
    enum class owner { none, strip, view };
    struct pointerEvent {
        bool isButton;
        int button, state, x, y;
    };

    void (*userReshape)(int, int) = nullptr;
    mouseFunc viewMouse = nullptr;
    motionFunc viewMotion = nullptr;
    owner dragOwner = owner::none;
    int buttonsHeld = 0; // presses of the current owner not yet released
    // Pointer events for ImGui, fed to it at the start of the strip's frames.
    std::deque<pointerEvent> pending;

    bool inStrip(int y) const;
    // Renders ImGui's frame in two parts, the strip's and the Explore window's.
    void renderParts();
    // True when a press at (x, y) is ImGui's: on the strip, the Explore
    // window or the open list menu.
    bool forImGui(int x, int y) const;
    void feedPending();
};

extern stripMaster strip_master;

// The GLUT callbacks that strip_master installs on the main window.
void strip_reshape(int w, int h);
void strip_mouse(int button, int state, int x, int y);
void strip_motion(int x, int y);
void strip_passive_motion(int x, int y);
void strip_special(int key, int x, int y);
