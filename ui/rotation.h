// The rotation ball: a labelled disc that the user turns by dragging it like
// a trackball. It writes its rotation into 16 live floats in glLoadMatrixf's
// order, and it starts every drag from what those floats hold, so a rotation
// set elsewhere is where the next drag begins.
#pragma once

#include "ui/arcball.h"
#include "ui/panel.h"
#include "ui/ball_picture.h"

#include <string>

class stripRotation : public stripControl {
public:
    std::string name; // the label above the ball
    float* live;      // 16 floats, a pure rotation
    arcball ball;
    float centreX = 0, centreY = 0; // where the ball was last drawn, ImGui pixels
    float radius = 0;

    stripRotation(stripPanel* parent, const char* label, float* live);

    float height() const override;
    float width() const override;
    void draw() override;

private:
    ballPicture picture; // the ball as last painted

    // The ball as a shaded disc with its turned equators and its pole marked.
    void paint(bool active) const;
};

// The ball's diameter in pixels.
constexpr float kRotationBallSize = 64;
