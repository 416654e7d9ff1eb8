// The interface every shadow technique implements, and "None". A technique's
// draw() finds colour and depth cleared, depth test (GL_LESS) and blending
// (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) on, the camera in the projection matrix,
// the modelview at the identity and the world's lighting program bound. It
// returns with that blend function, depth writes and all colour channels on,
// and the stencil test off.
#pragma once

class drawWorld;

class shadowMethod {
public:
    virtual ~shadowMethod() = default;
    virtual void draw(const drawWorld& world) = 0;
};

// The lit scene alone; leaves the detail labels as the previous technique set them.
class noShadows : public shadowMethod {
public:
    void draw(const drawWorld& world) override;
};
