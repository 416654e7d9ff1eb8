// The rotation ball of rotation.h: ImGui input on an invisible button the
// size of the ball, the arcball math of arcball.h, and a painted ball.
#include "ui/rotation.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <vector>

// Segments of each drawn equator; smooth at the ball's size.
static const int kCircleSegments = 48;
// Rings of the disc's shading, from the rim to the highlight.
static const int kShadingRings = 12;
// The radius of the dot that marks the pole.
static const float kPoleRadius = 3.5f;
// How far the painting reaches beyond the ball: the pole's dot on the rim,
// and ImGui's one-pixel anti-aliased fringe around it.
static const float kPaintMargin = kPoleRadius + 1.5f;

stripRotation::stripRotation(stripPanel* parent, const char* label, float* live_)
    : stripControl(parent), name(label), live(live_) {}

float stripRotation::height() const {
    return stripFontSize() + ImGui::GetStyle().ItemSpacing.y + kRotationBallSize;
}

float stripRotation::width() const {
    return std::max(stripTextWidth(name.c_str()), kRotationBallSize);
}

void stripRotation::draw() {
    ImGui::PushID(this);
    ImGui::TextUnformatted(name.c_str());
    ImGui::InvisibleButton("##ball", ImVec2(kRotationBallSize, kRotationBallSize));
    ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
    centreX = (lo.x + hi.x) / 2;
    centreY = (lo.y + hi.y) / 2;
    radius = (hi.x - lo.x) / 2;

    // The pointer in ball units: x to the right, y up.
    ImVec2 mouse = ImGui::GetIO().MousePos;
    float bx = (mouse.x - centreX) / radius, by = (centreY - mouse.y) / radius;
    if (ImGui::IsItemActivated()) {
        ball.rotation = rotationOf(live);
        ball.begin(bx, by);
    } else if (ImGui::IsItemActive()) {
        ball.drag(bx, by);
        float m[16];
        rotationMatrix(ball.rotation, m);
        bool differs = false;
        for (int i = 0; i < 16; i++)
            differs = differs || m[i] != live[i];
        if (differs) {
            for (int i = 0; i < 16; i++)
                live[i] = m[i];
            parent->changed();
        }
    }
    // The picture depends on where the ball is, how it is turned and
    // whether it is held; for the same, the cached picture will do.
    const bool active = ImGui::IsItemActive();
    std::vector<float> key = {lo.x, lo.y, hi.x, hi.y, active ? 1.0f : 0.0f};
    key.insert(key.end(), live, live + 16);
    if (picture.holds(key)) {
        picture.show(ImGui::GetWindowDrawList());
    } else {
        paint(active);
        picture.capture(ImGui::GetWindowDrawList(),
                        ImVec2(lo.x - kPaintMargin, lo.y - kPaintMargin),
                        ImVec2(hi.x + kPaintMargin, hi.y + kPaintMargin), key);
    }
    ImGui::PopID();
}

void stripRotation::paint(bool active) const {
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 centre(centreX, centreY);

    // A lit sphere: rings shrinking toward a highlight up and to the left.
    for (int k = 0; k < kShadingRings; k++) {
        float t = float(k) / kShadingRings;
        float grey = 0.35f + 0.55f * t;
        ImVec2 c(centre.x - 0.3f * radius * t, centre.y - 0.3f * radius * t);
        list->AddCircleFilled(c, radius * (1 - 0.85f * t),
                              ImGui::GetColorU32(ImVec4(grey, grey, grey * 1.05f, 1)));
    }

    // The ball's three equators, turned with it; the near halves dark and
    // bold, the far halves faint, so the turn reads in depth.
    quaternion q = rotationOf(live);
    const ImU32 nearColour = ImGui::GetColorU32(ImVec4(0.1f, 0.1f, 0.2f, 1));
    const ImU32 farColour = ImGui::GetColorU32(ImVec4(0.1f, 0.1f, 0.2f, 0.25f));
    const float kTwoPi = 6.28318530718f;
    for (int axis = 0; axis < 3; axis++) {
        // Point s of the equator perpendicular to the given axis, turned.
        auto at = [&](int s) {
            float a = kTwoPi * s / kCircleSegments;
            float u = std::cos(a), v = std::sin(a);
            return rotate(q, axis == 0   ? qel::Vector3dT<float>(0, u, v)
                             : axis == 1 ? qel::Vector3dT<float>(u, 0, v)
                                         : qel::Vector3dT<float>(u, v, 0));
        };
        qel::Vector3dT<float> previous = at(0);
        for (int s = 1; s <= kCircleSegments; s++) {
            qel::Vector3dT<float> p = at(s);
            bool nearSide = previous.z + p.z >= 0;
            list->AddLine(ImVec2(centre.x + radius * previous.x, centre.y - radius * previous.y),
                          ImVec2(centre.x + radius * p.x, centre.y - radius * p.y),
                          nearSide ? nearColour : farColour, nearSide ? 1.5f : 1.0f);
            previous = p;
        }
    }

    // The image of +z, the axis the light ball points the light along.
    qel::Vector3dT<float> pole = rotate(q, qel::Vector3dT<float>(0, 0, 1));
    list->AddCircleFilled(ImVec2(centre.x + radius * pole.x, centre.y - radius * pole.y),
                          kPoleRadius,
                          pole.z >= 0 ? ImGui::GetColorU32(ImVec4(0.9f, 0.2f, 0.1f, 1))
                                      : ImGui::GetColorU32(ImVec4(0.9f, 0.2f, 0.1f, 0.35f)));
    list->AddCircle(centre, radius,
                    ImGui::GetColorU32(active ? ImGuiCol_ButtonActive : ImGuiCol_Border), 0,
                    active ? 2.0f : 1.0f);
}
