// Umbrarium's entry point: the usage line when asked for, else start up, pace
// to the display, then GLUT's main loop for good.
#include "app/display.h"
#include "app/pacing.h"
#include "app/usage.h"

#include <GL/freeglut.h>
#include <cstdio>

#ifdef UMBRARIUM_SANITIZE
#include "harness/driver.h"
#endif

int main(int argc, char** argv) {
    // Answered before GLUT sees the arguments: no display is needed for it.
    if (asksForUsage(argc, argv)) {
        std::puts(kUsageLine);
        return 0;
    }
    umbrarium_start(&argc, argv);
#ifdef UMBRARIUM_SANITIZE
    // Under the leak checker only, as the tools and tests do: a driver
    // unloaded at exit leaves its lifelong allocations unnamed and so
    // unsuppressed, and Escape would end the program with a leak report.
    keepDriverLoaded();
#endif
    // The program's own window keeps the display's pace; the tools do not.
    pace_to_display();
    glutMainLoop();
    return 0;
}
