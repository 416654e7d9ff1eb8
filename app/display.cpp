// Start-up, frame dispatch, keys and reshape of display.h: the window, the world,
// the docked control strip with its eleven controls, the camera, and the
// Explore window's sections in their order; each frame draws with the
// technique objects of techniques.h.
#include "app/display.h"

#include "app/pacing.h"
#include "app/usage.h"
#include "frame/compare.h"
#include "frame/move_player.h"
#include "frame/reset.h"
#include "frame/techniques.h"
#include "live/camera.h"
#include "live/detail_boxes.h"
#include "live/settings.h"
#include "measures/accuracy.h"
#include "measures/probe_pick.h"
#include "measures/timings.h"
#include "ogl/allocator.h"
#include "ogl/check.h"
#include "ogl/program.h"
#include "scene/world.h"
#include "sections/accuracy_section.h"
#include "sections/compare_section.h"
#include "sections/help.h"
#include "sections/lab_sections.h"
#include "sections/probe_section.h"
#include "sections/reset_section.h"
#include "sections/scenarios.h"
#include "sections/timings_section.h"
#include "shadows/method.h"
#include "ui/controls.h"
#include "ui/explore.h"
#include "ui/master.h"
#include "ui/rotation.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The probe reads its pixel before the accuracy measure paints over the pane.
void probeThenMeasure(drawWorld& world, int pane) {
    probe_pane(world, pane);
    measure_pane(world, pane);
}

// The 3D view's pointer: the probe's picking press first, else the camera's.
void viewMouse(int button, int state, int x, int y) {
    if (!probe_mouse(button, state, x, y))
        camera_mouse(button, state, x, y);
}
void viewMotion(int x, int y) {
    if (!probe_motion())
        camera_motion(x, y);
}

// False from the driver's failing to make the window's buffers at its size
// until the next reshape: drawing into buffers that are not there would
// crash the driver's rasteriser.
bool windowMade = true;

// Whether the driver has the window's buffers at its size, with what is
// pending at label checked as Check does; when it has not, says so once for
// the size, and the frames draw nothing until the window is resized.
bool windowDrawable(const char* label) {
    static int saidWidth = 0, saidHeight = 0;
    if (windowMade && CheckWindowBuffers(label))
        return true;
    windowMade = false;
    const int w = glutGet(GLUT_WINDOW_WIDTH), h = glutGet(GLUT_WINDOW_HEIGHT);
    if (w != saidWidth || h != saidHeight)
        fprintf(stderr,
                "Umbrarium: the driver cannot make a window of %d x %d; nothing is drawn until "
                "it is smaller\n",
                w, h);
    saidWidth = w;
    saidHeight = h;
    return false;
}

} // namespace

void main_display() {
    shadowMethod* const* shadows = technique_objects();
    if (!windowDrawable("Entering display routine"))
        return;
    // A scripted move puts the camera and the light before the world reads them.
    advance_move();
    set_view_area();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    frame_panes = layoutPanes(compare_mode, shadow_mode, compare_against, viewport[0], viewport[1],
                              viewport[2], viewport[3], shadowmap_res, compare_against_resolution,
                              lab_variants);
    std::vector<int> techniques;
    for (const viewPane& p : frame_panes)
        techniques.push_back(p.technique);
    // The camera reads the clock after the previous frame's work is done.
    // Waiting here, before the clear rather than after it, lets the clear
    // join this frame's drawing instead of running as a pass of its own.
    // The program's own window then waits for its turn at the display's pace.
    finish_and_pace();
    // Timed while the figures are on show: every pass for the Timings
    // section, the panes alone for their labels. The timed frame starts
    // after the wait for the display's pace, which is no work of the frame's.
    frame_timings.beginFrame(strip_master.explore.open     ? timingDetail::passes
                             : compare_mode != compare_off ? timingDetail::panes
                                                           : timingDetail::none,
                             techniques);
    frame_timings.beginPass(0, pass_clear);
    clear_frame();
    if (!windowDrawable("About to draw")) {
        frame_timings.endFrame();
        return;
    }
    // The accuracy figures, while anything shows them, are measured pane by
    // pane as each is drawn.
    const bool measured = begin_accuracy_frame(frame_panes.size());
    // A picked pixel is read right after its pane is drawn.
    const bool probing = probe_active();
    if (compare_mode == compare_off && !measured && !probing) {
        frame_timings.beginPass(0, pass_scene);
        mainObject->draw(*shadows[shadow_mode]);
    } else {
        drawPanes(
            *mainObject, shadows, frame_panes,
            [](int pane) { frame_timings.beginPass(pane, pass_scene); },
            measured && probing ? probeThenMeasure
            : measured          ? measure_pane
            : probing           ? probe_pane
                                : nullptr);
    }
    // The cross belongs to the section: it shows while the section does.
    if (probe_section_shown())
        probe_draw_cross();
    Check("Done drawing");
    // The strip is part of the window's picture, so it goes over every frame.
    // Its pass starts before its widgets are laid out: the GL waits
    // meanwhile, and that wait is the strip's, not the last pane's.
    frame_timings.beginPass(0, pass_strip);
    strip_master.draw();
    set_view_area();
    Check("Drawing control strip");
    frame_timings.endFrame();
    glutSwapBuffers();
}

// The key that resets the camera, the balls and the bodies; not one of the
// camera's.
static const unsigned char kResetKey = 'r';

void main_keyboard(unsigned char key, int x, int y) {
    // The camera counts every key, this one too, for its redisplays.
    camera_keyboard(key, x, y);
    if (key == kResetKey) {
        resetScene();
        scenario_chosen = -1;
    }
}

void main_reshape(int, int h) {
    win_h = h;
    // A new size: the driver makes the window's buffers anew.
    windowMade = true;
    windowDrawable("Before glViewport");
    set_view_area();
    Check("After glViewport");
}

void make_list(stripPanel* glui, const char* label, int* live, const char* const* names) {
    stripListbox* box = new stripListbox(glui, label, live);
    for (int i = 0; names[i]; i++)
        box->add_item(i, names[i]);
    box->do_selection(*live);
}

void requireWindowBuffers(int stencilBits, int depthBits) {
    if (stencilBits >= kMinStencilBits && depthBits >= kMinDepthBits)
        return;
    fprintf(stderr,
            "Umbrarium needs a window with at least %d stencil bits and %d depth bits; the "
            "display gave it %d stencil and %d depth bits.\n",
            kMinStencilBits, kMinDepthBits, stencilBits, depthBits);
    exit(1);
}

// The Explore window's sections, top to bottom in the order a user needs
// them: what is what, the comparisons and their costs, the prepared views and
// the way back, then the shadow lab's settings, then the figures against the
// exact shadow and the probe that says why a pixel looks as it does. A new
// section takes its place in this list.
static void addExploreSections(exploreWindow& explore) {
    addHelpSection(explore);
    addCompareSection(explore);
    addTimingsSection(explore);
    addScenariosSection(explore);
    addResetSection(explore);
    addLabSections(explore); // "Shadow map", "Shadow volumes"
    addAccuracySection(explore);
    addProbeSection(explore);
}

std::vector<std::string> exploreSectionTitles() {
    // A window of its own, never drawn: adding a section draws nothing.
    exploreWindow listed;
    addExploreSections(listed);
    std::vector<std::string> titles;
    for (const exploreWindow::section& s : listed.sections)
        titles.push_back(s.title);
    return titles;
}

int umbrarium_start(int* argc, char** argv) {
    oglKeepFreedMemory();
    // Read before GLUT takes its arguments out of argv, and applied after:
    // GLUT keeps no size of its own where the geometry gives only a place.
    const windowGeometry geometry = geometryArgument(*argc, argv);
    glutInit(argc, argv);
    const int width = geometry.sized ? geometry.width : kStartWindowWidth;
    const int height = geometry.sized ? geometry.height : kStartWindowHeight;
    glutInitWindowSize(width, height);
    if (geometry.placed)
        glutInitWindowPosition(
            geometry.fromRight ? glutGet(GLUT_SCREEN_WIDTH) - width - geometry.x : geometry.x,
            geometry.fromBottom ? glutGet(GLUT_SCREEN_HEIGHT) - height - geometry.y : geometry.y);
    glutInitDisplayMode(50); // GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL
    int window = glutCreateWindow("Umbrarium");
    // A window without them would draw silently wrong pictures.
    requireWindowBuffers(glutGet(GLUT_WINDOW_STENCIL_SIZE), glutGet(GLUT_WINDOW_DEPTH_SIZE));
    if (glewInit() != GLEW_OK) {
        fprintf(stderr, "Umbrarium cannot load the driver's OpenGL entry points (GLEW).\n");
        exit(1);
    }
    // Every technique but "None" draws with GLSL: a driver without it is
    // named now, before any window content, rather than at the first frame.
    checkGLSL();
    mainObject = new drawWorld;

    stripPanel* glui = strip_master.create_subwindow(window);
    glui->set_main_gfx_window(window);
    glutDisplayFunc(main_display);
    strip_master.set_glutReshapeFunc(main_reshape);

    make_list(glui, "Shadows:", &shadow_mode, shadow_mode_names);
    check_detail1 = new stripCheckbox(glui, "Detail 1:", &shadow_detail1);
    check_detail2 = new stripCheckbox(glui, "Detail 2:", &shadow_detail2);
    check_detail3 = new stripCheckbox(glui, "Detail 3:", &shadow_detail3);
    make_list(glui, "Resolution:", &shadowmap_res, shadowmap_res_names);
    new stripColumn(glui, true);
    new stripRotation(glui, "Model:", gui_modelMat.data());
    make_list(glui, "Type:", &model_mode, model_mode_names);
    make_list(glui, "Animate:", &model_anim, model_anim_names);
    new stripColumn(glui, false);
    new stripRotation(glui, "Light:", light1Mat.data());
    attachTooltips(*glui);

    oglCameraInit();
    // The camera has registered its pointer and key callbacks; the strip now
    // takes them over and hands the camera what is not ImGui's, the keys
    // through the camera's key callback with r for resetting the camera, the
    // balls and the bodies.
    strip_master.route_input(viewMouse, viewMotion, main_keyboard, camera_keyboardUp);
    addExploreSections(strip_master.explore);
    strip_master.overlay = paneLabels;
    strip_master.beforeExplore = timeExplorePart;
    camera = kStartEye;
    return window;
}
