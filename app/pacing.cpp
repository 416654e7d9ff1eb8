// Display pacing of pacing.h: the GLX swap-control extensions, else a sleep
// until the frame's turn on a steady clock.
#include "app/pacing.h"

#include "ui/master.h"
#include "ui/panel.h"

#include <GL/glew.h>
#include <GL/glx.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

using paceClock = std::chrono::steady_clock;

// The pace where no swap interval is to be had: a common display's refresh.
const paceClock::duration kFramePeriod = std::chrono::microseconds(1000000 / 60);

// How the program's window keeps the display's pace: not at all (the tools),
// by the swap waiting for the display, or by a sleep until the frame's turn.
enum class paceMode { none, swap, sleep };
paceMode mode = paceMode::none;
paceClock::time_point nextFrame;

// Whether the space-separated list holds the name as a whole word.
bool listed(const char* list, const char* name) {
    const size_t n = std::strlen(name);
    for (const char* p = list; p && (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0'))
            return true;
    return false;
}

// A swap interval of 1 through whichever swap-control extension the GLX
// offers; false when none does or the one offered refuses.
bool setSwapInterval() {
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || !drawable)
        return false;
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    auto entry = [](const char* name) {
        return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
    };
    if (listed(extensions, "GLX_EXT_swap_control")) {
        if (auto set = reinterpret_cast<PFNGLXSWAPINTERVALEXTPROC>(entry("glXSwapIntervalEXT"))) {
            set(display, drawable, 1);
            return true;
        }
    }
    if (listed(extensions, "GLX_MESA_swap_control")) {
        if (auto set = reinterpret_cast<PFNGLXSWAPINTERVALMESAPROC>(entry("glXSwapIntervalMESA")))
            return set(1) == 0;
    }
    if (listed(extensions, "GLX_SGI_swap_control")) {
        if (auto set = reinterpret_cast<PFNGLXSWAPINTERVALSGIPROC>(entry("glXSwapIntervalSGI")))
            return set(1) == 0;
    }
    return false;
}

// Tells the strip's readout that the frame being made waited this long.
void reportWait(paceClock::duration wait) {
    if (strip_master.panel)
        strip_master.panel->meter.waited(std::chrono::duration<double>(wait).count());
}

} // namespace

void pace_to_display() {
    mode = setSwapInterval() ? paceMode::swap : paceMode::sleep;
    nextFrame = paceClock::now();
}

bool paced_by_sleep() {
    return mode == paceMode::sleep;
}

void finish_and_pace() {
    const paceClock::time_point start = paceClock::now();
    glFinish();
    if (mode == paceMode::swap) {
        // The finish waited for the last swap, and so for the display: all
        // of it counts as waiting, the frame's own work was done before it.
        reportWait(paceClock::now() - start);
        return;
    }
    if (mode == paceMode::none)
        return;
    const paceClock::time_point now = paceClock::now();
    if (now < nextFrame) {
        std::this_thread::sleep_until(nextFrame);
        reportWait(paceClock::now() - now);
    }
    // A late frame starts the count anew instead of hurrying the next ones.
    nextFrame = std::max(nextFrame, now) + kFramePeriod;
}
