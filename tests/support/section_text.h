// What an Explore window section shows as text, for tests that check its
// words: the section drawn once in an ImGui frame of the test's own, with
// ImGui's text log capturing every line it emits (wrapped text whole, tree
// nodes opened); and the section of a title.
#pragma once

#include "ui/explore.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <backends/imgui_impl_glut.h>
#include <backends/imgui_impl_opengl2.h>

#include <string>

inline std::string textOf(const exploreWindow::section& s) {
    ImGui_ImplOpenGL2_NewFrame();
    ImGui_ImplGLUT_NewFrame();
    ImGui::Begin("probe");
    ImGui::LogToBuffer();
    s.draw();
    std::string text = GImGui->LogBuffer.c_str();
    ImGui::LogFinish();
    ImGui::End();
    ImGui::EndFrame();
    return text;
}

// The section of window titled title; null if it has none.
inline const exploreWindow::section* sectionTitled(const exploreWindow& window,
                                                   const std::string& title) {
    for (const exploreWindow::section& s : window.sections)
        if (s.title == title)
            return &s;
    return nullptr;
}
