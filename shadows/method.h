// The interface every shadow technique implements, and "None". A technique's
// draw() finds colour and depth cleared, depth test (GL_LESS) and blending
// (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) on, the camera in the projection matrix,
// the modelview at the identity and the world's lighting program bound. It
// returns with that blend function, depth writes and all colour channels on,
// and the stencil test off.
#pragma once

class drawWorld;

// The parts of a technique's frame that the frame timings tell apart, in the
// order a frame draws them: the lit scene (from the world's clear on), the
// shadow work (the depth pass and its copy, the stencil passes, the blobs,
// the squashed layers), the blur that turns a shadow map's depths into
// filtered moments (the moment filters alone), and the darkening quad or
// shadow-tested lit pass after them.
enum class techniquePass { scene, shadowWork, blur, darkening };
constexpr int kTechniquePassCount = int(techniquePass::darkening) + 1;

// Called where a technique's work moves on to a pass; null, and so free, unless
// the frame timings listen.
extern void (*technique_pass_hook)(techniquePass pass);
inline void beginTechniquePass(techniquePass pass) {
    if (technique_pass_hook)
        technique_pass_hook(pass);
}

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
