// The strip's glue to the main window (master.h): ImGui set-up, layout on
// reshape, the viewport query, pointer and keyboard routing and the strip's drawing.
#include "ui/master.h"

#include "ui/controls.h"
#include "ui/panel.h"
#include "ogl/limits.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <imgui.h>
#include <backends/imgui_impl_glut.h>
#include <backends/imgui_impl_opengl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

stripMaster strip_master;

// ImGui's display for a window of w x h: the window, or the part of it from
// the bottom left that the driver's largest viewport holds, as the renderer
// draws the display into one viewport and a larger one would squeeze it.
static void setImGuiDisplay(int w, int h) {
    const oglLimits& limits = oglDriverLimits();
    ImGui_ImplGLUT_ReshapeFunc(std::min(w, limits.viewportWidth),
                               std::min(h, limits.viewportHeight));
}

void strip_reshape(int w, int h) {
    strip_master.reshape(w, h);
}
void strip_mouse_wheel(int, int direction, int x, int y) {
    strip_master.wheel(direction, x, y);
}
void strip_motion(int x, int y) {
    strip_master.motion(x, y);
}
void strip_passive_motion(int x, int y) {
    strip_master.passiveMotion(x, y);
}

// The callbacks GLUT calls, which alone may ask it for the modifier keys held.
static void glut_mouse(int button, int state, int x, int y) {
    strip_master.mouse(button, state, x, y, glutGetModifiers());
}
static void glut_keyboard(unsigned char key, int x, int y) {
    strip_master.keyboard(key, true, x, y, glutGetModifiers());
}
static void glut_keyboard_up(unsigned char key, int x, int y) {
    strip_master.keyboard(key, false, x, y, glutGetModifiers());
}
static void glut_special(int key, int x, int y) {
    strip_master.special(key, true, x, y, glutGetModifiers());
}
static void glut_special_up(int key, int x, int y) {
    strip_master.special(key, false, x, y, glutGetModifiers());
}

stripPanel* stripMaster::create_subwindow(int window_) {
    if (panel) {
        fprintf(stderr, "The control strip is already docked in window %d; there is only one.\n",
                window);
        abort();
    }
    window = window_;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // The program writes no files: no saved window layout, no log.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // A drag in the Explore window's body works its widgets and never moves it.
    io.ConfigWindowsMoveFromTitleBarOnly = true;
    // The pointer takes the shapes ImGui asks for (showCursor), which lets
    // ImGui resize a window from its edges: the docked panel by its left one.
    io.BackendFlags |= ImGuiBackendFlags_HasMouseCursors;
    io.Fonts->AddFontDefault();
    // Built now, so the font's size, and with it the strip's height, is
    // known at the window's first reshape, before any frame.
    io.Fonts->Build();
    ImGui::StyleColorsLight();
    ImGui_ImplGLUT_Init();
    ImGui_ImplOpenGL2_Init();
    panel = new stripPanel;
    panel->explore = &explore;
    // Laid out for the window's size now, so the strip can be drawn even
    // before the window's first reshape arrives.
    width = glutGet(GLUT_WINDOW_WIDTH);
    height = glutGet(GLUT_WINDOW_HEIGHT);
    panel->windowWidth = width;
    setImGuiDisplay(width, height);
    return panel;
}

void stripMaster::set_glutReshapeFunc(void (*func)(int, int)) {
    userReshape = func;
    glutReshapeFunc(strip_reshape);
}

void stripMaster::reshape(int w, int h) {
    // Stored first: the program's reshape sets the viewport from it (the
    // strip's height follows the width).
    if (panel)
        panel->windowWidth = w;
    width = w;
    height = h;
    if (userReshape)
        userReshape(w, h);
    setImGuiDisplay(w, h);
}

void stripMaster::get_viewport_area(int* x, int* y, int* w, int* h) const {
    // The size the last reshape stored, not GLUT's: freeglut asks the X
    // server for a window's size, a round trip twice a frame.
    int strip = panel ? panel->height() : 0;
    const int viewWidth = width - explore.dockedWidth(width);
    *x = 0;
    *y = strip;
    // Past the driver's largest viewport only the part that fits is drawn.
    const oglLimits& limits = oglDriverLimits();
    *w = std::min(limits.viewportWidth, viewWidth > 0 ? viewWidth : 0);
    *h = std::min(limits.viewportHeight, height - strip > 0 ? height - strip : 0);
}

void stripMaster::route_input(mouseFunc viewMouse_, motionFunc viewMotion_, keyFunc viewKey_,
                              keyFunc viewKeyUp_) {
    viewMouse = viewMouse_;
    viewMotion = viewMotion_;
    viewKey = viewKey_;
    viewKeyUp = viewKeyUp_;
    glutMouseFunc(glut_mouse);
    glutMouseWheelFunc(strip_mouse_wheel);
    glutMotionFunc(strip_motion);
    glutPassiveMotionFunc(strip_passive_motion);
    glutKeyboardFunc(glut_keyboard);
    glutKeyboardUpFunc(glut_keyboard_up);
    glutSpecialFunc(glut_special);
    glutSpecialUpFunc(glut_special_up);
}

bool stripMaster::inStrip(int y) const {
    return panel && y >= height - panel->height();
}

bool stripMaster::forImGui(int x, int y) const {
    return inStrip(y) || explore.contains(x, y) || (list_menu.area.contains(x, y));
}

void stripMaster::mouse(int button, int state, int x, int y, int modifiers) {
    if (state == GLUT_DOWN) {
        if (dragOwner == owner::none) {
            dragOwner = forImGui(x, y) ? owner::strip : owner::view;
            // A press in the 3D view closes an open menu and still turns the
            // view, as it would with no menu open.
            if (dragOwner == owner::view && panel && panel->popupOpen) {
                list_menu.close = true;
                glutPostRedisplay();
            }
        }
        buttonsHeld++;
    }
    owner to = dragOwner;
    if (to == owner::none) // a release whose press this window never saw
        to = inStrip(y) || explore.contains(x, y) ? owner::strip : owner::view;
    if (state != GLUT_DOWN && buttonsHeld > 0 && --buttonsHeld == 0)
        dragOwner = owner::none;

    if (to == owner::strip) {
        pending.push_back(inputEvent{inputEvent::button, button, state, x, y, modifiers});
        glutPostRedisplay();
    } else if (viewMouse) {
        viewModifiers = modifiers;
        viewMouse(button, state, x, y);
    }
}

void stripMaster::wheel(int direction, int x, int y) {
    if (direction == 0 || !forImGui(x, y))
        return;
    pending.push_back(inputEvent{inputEvent::wheel, 0, direction, x, y, 0});
    glutPostRedisplay();
}

void stripMaster::motion(int x, int y) {
    if (dragOwner == owner::view) {
        if (viewMotion)
            viewMotion(x, y);
    } else {
        passiveMotion(x, y);
    }
}

void stripMaster::passiveMotion(int x, int y) {
    // Only the latest position matters between two button events.
    const inputEvent move{inputEvent::move, 0, 0, x, y, 0};
    if (!pending.empty() && pending.back().what == inputEvent::move)
        pending.back() = move;
    else
        pending.push_back(move);
    glutPostRedisplay();
}

bool stripMaster::keyForField(int code, bool down, int x, int y, int modifiers) {
    if (code < 0 || code >= kKeyCodes)
        return false;
    if (down ? !ImGui::GetIO().WantTextInput : !keyForImGui[code])
        return false;
    keyForImGui[code] = down;
    pending.push_back(inputEvent{inputEvent::key, code, down ? 1 : 0, x, y, modifiers});
    glutPostRedisplay();
    return true;
}

void stripMaster::keyboard(unsigned char key, bool down, int x, int y, int modifiers) {
    if (keyForField(key, down, x, y, modifiers))
        return;
    keyFunc view = down ? viewKey : viewKeyUp;
    if (view)
        view(key, x, y);
}

void stripMaster::special(int key, bool down, int x, int y, int modifiers) {
    if (key == GLUT_KEY_F1) {
        if (down) {
            explore.toggle();
            glutPostRedisplay();
        }
        return;
    }
    keyForField(kSpecialKeys + key, down, x, y, modifiers);
}

// Hands ImGui the modifier keys held with an event.
static void feedModifiers(int modifiers) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyCtrl = (modifiers & GLUT_ACTIVE_CTRL) != 0;
    io.KeyShift = (modifiers & GLUT_ACTIVE_SHIFT) != 0;
    io.KeyAlt = (modifiers & GLUT_ACTIVE_ALT) != 0;
}

// The first printable character and the delete key (GLUT sends it as a
// character), which edits and types nothing.
static const int kFirstPrintable = 32;
static const int kDeleteCharacter = 127;

void stripMaster::feedPending() {
    // This ImGui samples the mouse buttons and the keys once per frame, so a
    // press and its release arriving together would cancel out. Each frame
    // therefore takes either the moves up to the next other event or that
    // one event alone.
    if (!pending.empty() && pending.front().what != inputEvent::move) {
        const inputEvent& e = pending.front();
        ImGuiIO& io = ImGui::GetIO();
        switch (e.what) {
        case inputEvent::button:
            feedModifiers(e.modifiers);
            ImGui_ImplGLUT_MouseFunc(e.code, e.state, e.x, e.y);
            break;
        case inputEvent::wheel:
            ImGui_ImplGLUT_MouseWheelFunc(0, e.state, e.x, e.y);
            break;
        case inputEvent::key:
            feedModifiers(e.modifiers);
            io.KeysDown[e.code] = e.state != 0;
            if (e.state && e.code >= kFirstPrintable && e.code < kDeleteCharacter)
                io.AddInputCharacter(unsigned(e.code));
            break;
        case inputEvent::move:
            break;
        }
        pending.pop_front();
        if (!pending.empty())
            glutPostRedisplay();
        return;
    }
    while (!pending.empty() && pending.front().what == inputEvent::move) {
        ImGui_ImplGLUT_MotionFunc(pending.front().x, pending.front().y);
        pending.pop_front();
    }
    if (!pending.empty())
        glutPostRedisplay();
}

void stripMaster::renderParts() {
    // ImGui's lists run back to front: the strip's (and whatever lies under
    // the Explore window) first, then the Explore window's and its popups'.
    ImDrawData* all = ImGui::GetDrawData();
    int split = all->CmdListsCount;
    for (int i = 0; i < all->CmdListsCount; i++)
        if (all->CmdLists[i] == explore.drawList)
            split = i;
    ImDrawData part = *all;
    part.CmdListsCount = split;
    ImGui_ImplOpenGL2_RenderDrawData(&part);
    if (split == all->CmdListsCount)
        return;
    part.CmdLists = all->CmdLists + split;
    part.CmdListsCount = all->CmdListsCount - split;
    if (beforeExplore)
        beforeExplore();
    ImGui_ImplOpenGL2_RenderDrawData(&part);
}

void stripMaster::showCursor() {
    int cursor = GLUT_CURSOR_INHERIT; // the window's own arrow, as before any ImGui shape
    switch (ImGui::GetMouseCursor()) {
    case ImGuiMouseCursor_TextInput:
        cursor = GLUT_CURSOR_TEXT;
        break;
    case ImGuiMouseCursor_ResizeAll:
        cursor = GLUT_CURSOR_CROSSHAIR;
        break;
    case ImGuiMouseCursor_ResizeNS:
        cursor = GLUT_CURSOR_UP_DOWN;
        break;
    case ImGuiMouseCursor_ResizeEW:
        cursor = GLUT_CURSOR_LEFT_RIGHT;
        break;
    case ImGuiMouseCursor_ResizeNESW:
        cursor = GLUT_CURSOR_BOTTOM_LEFT_CORNER;
        break;
    case ImGuiMouseCursor_ResizeNWSE:
        cursor = GLUT_CURSOR_BOTTOM_RIGHT_CORNER;
        break;
    case ImGuiMouseCursor_Hand:
        cursor = GLUT_CURSOR_INFO;
        break;
    case ImGuiMouseCursor_NotAllowed:
        cursor = GLUT_CURSOR_DESTROY;
        break;
    default:
        break;
    }
    if (cursor != cursorShown) {
        glutSetCursor(cursor);
        cursorShown = cursor;
    }
}

void stripMaster::draw() {
    // Back up everything ImGui's fixed-function renderer may touch.
    GLhandleARB program = glGetHandleARB(GL_PROGRAM_OBJECT_ARB);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    const GLenum kStacks[] = {GL_PROJECTION, GL_MODELVIEW, GL_TEXTURE};
    for (GLenum stack : kStacks) {
        glMatrixMode(stack);
        glPushMatrix();
    }

    // Set up: ImGui draws with the fixed-function pipeline.
    glUseProgramObjectARB(0);
    feedPending();
    ImGui_ImplOpenGL2_NewFrame();
    ImGui_ImplGLUT_NewFrame(); // begins the ImGui frame
    double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (overlay)
        overlay();
    // The open list menu, the strip's or the Explore window's, records its
    // area as it is drawn, and closes there if asked to.
    list_menu.area = windowRect();
    panel->draw(width, height, now);
    explore.draw(float(width), float(height - panel->height()));
    list_menu.close = false;
    ImGui::Render();
    showCursor();
    panel->cache.substitute(*ImGui::GetDrawData());
    explore.cache.substitute(*ImGui::GetDrawData());
    renderParts();

    // Restore.
    for (int i = 2; i >= 0; i--) {
        glMatrixMode(kStacks[i]);
        glPopMatrix();
    }
    glPopClientAttrib();
    glPopAttrib();
    glUseProgramObjectARB(program);
}
