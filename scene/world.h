// The scene: ground, bodies, the light direction, the matrices taken from the
// control strip, the animation clock and the shared lighting program. draw()
// is one frame from the world's side; the shadow techniques draw through
// drawScene / drawObjects and read the public fields.
#pragma once

#include "live/camera.h"
#include "live/settings.h"
#include "qel/vector.h"
#include "scene/object.h"

#include <vector>

class shadowMethod;
class oglReadback;

// The perspective every frame starts from: the vertical field of view in
// degrees and the near (drawWorld::nearDistance) and far clipping distances,
// wide and deep enough for
// the whole ground seen from anywhere above it (the large ground's farthest
// corner lies within some 930 units of the farthest eye the tools take, 500
// units out along each axis).
constexpr double kFieldOfViewDegrees = 70.0;
constexpr double kNearDistance = 0.1;
constexpr double kFarDistance = 1000.0;
// An eye farther than kNearDistance * kNearRatio from everything the world
// draws moves its near plane out to that distance over kNearRatio: a 24-bit
// depth buffer then steps by about distance * kNearRatio / 2^24 where the
// nearest surface lies, a hundredth of a unit at 1000 units, and at the 60
// units from which a view straight down takes in the large ground it
// resolves the planar shadows' lift of 0.002 above the ground, which the
// near plane at kNearDistance loses beyond some 55 units. Within 16 units
// of a body or the ground, every view the start ground is seen in, the near
// plane stays at kNearDistance.
constexpr double kNearRatio = 160.0;

// The middle of the ground, x and y from -kFallAreaHalfWidth to
// kFallAreaHalfWidth: on the start ground the twenty bodies start over it and
// fall and bounce on it (spread, each falls over a square of this size about
// its own drop point), and the shadow map covers it. On "Fast" they roll off it within about
// four and a half seconds and come to rest 3 to 9 units out.
constexpr double kFallAreaHalfWidth = 1.5;

// The start ground's square, x and y from kStartGroundLow to kStartGroundHigh:
// 41 units across, reaching far past where any body comes to rest.
constexpr double kStartGroundLow = -20.0;
constexpr double kStartGroundHigh = 21.0;

// How far past its own fall area a body may roll before it comes to rest on
// "Fast": 9 units out from the middle, where the fall area reaches 1.5.
constexpr double kRollReach = 7.5;

// The large ground's half-width: 100 x 100 units. A view flying low over it
// sees ground some 70 units away in every direction, over a thousand times
// the area of the shadow map's fixed 3 x 3 box; and its farthest corner,
// seen from above its middle, stays within about 100 units, where a 24-bit
// depth buffer with the near plane at nearDistance still steps by less than
// the planar shadows' lift, and
// where the ray tracer's floats resolve a thousandth of a body's radius.
constexpr double kLargeGroundHalfWidth = 50.0;

// How far the large ground spreads the bodies: as far as they may be spread
// and still come to rest on it (largestSpread, 42.5), less a margin of 2.5
// units for a roll longer than any of the twenty makes.
constexpr double kLargeGroundSpread = 40.0;

// A ground of the "Ground:" list: its square, how far the bodies are
// spread over it unless ground_spread says otherwise, and where the
// camera's reset puts the eye.
struct groundShape {
    double low, high;          // x and y from low to high
    double spread;             // the bodies' placement half-width about the middle
    qel::Vector3dT<float> eye; // the camera's reset: the eye, looking along +y
    double pitch;              // this many degrees above the horizon
};
// The grounds in the list's order (ground_mode_names). The large ground's
// eye stands 10 units up over its near half, looking 30 degrees down: its
// view reaches from 25 units before the middle to the far edge, the nearer
// bodies some 20 units away and a few pixels across.
constexpr groundShape kGrounds[kGroundKinds] = {
    {kStartGroundLow, kStartGroundHigh, kFallAreaHalfWidth, kStartEye, 0},
    {-kLargeGroundHalfWidth, kLargeGroundHalfWidth, kLargeGroundSpread, {0.3f, -30.0f, 10.0f}, -30},
};
// The ground of a ground_mode value (the start ground for any other).
const groundShape& groundOf(int mode);
// The largest spread whose bodies stay on the ground when they come to rest.
double largestSpread(const groundShape& ground);
// The spread a ground_mode and a ground_spread value ask for: that spread,
// or for kSpreadOfGround the ground's own.
double spreadOn(int ground, double spread);

// The lighting program's terms: a colour shows kAmbientShare of itself
// wherever it is, and kDiffuseShare more times N.L where the light reaches
// it (the programs' GLSL spells the same numbers). The ground is this grey (each channel).
constexpr float kAmbientShare = 0.1f;
constexpr float kDiffuseShare = 0.8f;
constexpr float kGroundReflectance = 0.6f;

// The program's animation clock: GLUT's elapsed time, in seconds.
double elapsedSeconds();

// The perspective's aspect: width over height of the current GL viewport, the
// part of the window the picture fills (the strip excluded); a viewport of
// height 0 counts as 1 high.
double viewportAspect();

// How far the corners of the near clipping plane's rectangle lie from the
// eye in a viewport of the given aspect (width over height), the plane that
// far from the eye: a ball of that radius about the eye holds the whole
// rectangle.
double nearCornerDistance(double aspect, double nearDistance);

class drawWorld {
public:
    // The program's bodies: the first twenty of seed 1 (makeBodies).
    static constexpr int kBodyCount = 20;

    qel::Vector3dT<float> lightDir;       // toward the light, world coordinates; set every frame
    qel::mat4 flatten;                    // planar shadow onto z = groundHeight + 0.002
    double groundHeight = 0;              // z of the ground plane
    double groundLow = kStartGroundLow;   // the ground's square: x and y from groundLow
    double groundHigh = kStartGroundHigh; // to groundHigh
    // The near clipping distance of the view being drawn (nearDistance of
    // the camera's eye); drawView sets it.
    double viewNear = kNearDistance;
    // The half-width of the square about the ground's middle the bodies were
    // last dropped over: the fall area, unless they were spread.
    double spread = kFallAreaHalfWidth;
    qel::mat4 modelMat;    // object-to-world, copied from the model ball each frame
    oglReadback* readback; // read-back buffer of the shadow maps, owned, never freed
    std::vector<drawObject> objects;
    // While true, an animation step after which every body has left the fall
    // area drops the bodies again (initObjects); false at start. The Explore
    // window's "Reset" section sets it.
    bool dropWhenAllLeft = false;
    // Where the animation step reads the time, in seconds: elapsedSeconds,
    // unless a harness puts a clock of its own in its place.
    double (*animationClock)() = elapsedSeconds;

    drawWorld();
    drawWorld(const drawWorld&) = delete;
    drawWorld& operator=(const drawWorld&) = delete;

    // One frame with the given technique: the three steps below.
    void draw(shadowMethod& shadow);
    // A frame's start: the light, the flattening and model matrices from the
    // strip, and the camera's move; once per frame, however many views it shows.
    void beginFrame();
    // The world in the current viewport with the given technique: perspective
    // of the viewport's shape and the camera, the lighting program bound for
    // the technique, and unbound afterwards. It clears nothing: the frame's
    // start has cleared the window.
    void drawView(shadowMethod& shadow);
    // A frame's end: the animation step and the request for the next frame.
    void endFrame();
    // The ground and the bodies seen by the camera, depth-tested: while the
    // camera's eye is clear of every body (eyeClearOfBodies), the back faces
    // of closed models are culled, which leaves the picture as it is; with the
    // eye inside a body, or a body cut open by the near clipping plane, its
    // back faces are what the eye sees, and nothing is culled.
    // Every program it is drawn with writes alpha 1, so it draws with
    // blending off (a blend at alpha 1 gives the fragment's own colour) and
    // puts blending back as it found it.
    void drawScene() const;
    void drawGround() const;
    // Loads modelMat into the current matrix, draws every body, loads the identity.
    void drawObjects() const;
    // drawObjects with the back faces of closed models culled, for a
    // depth-tested pass that writes only what lies nearest; awayFace is the
    // GL face (GL_BACK, or GL_FRONT in a mirroring view) that turns away
    // from the viewer. Culling and its face are put back afterwards.
    void drawObjectsCulled(unsigned int awayFace) const;
    // The near clipping distance of a view from eye: kNearDistance, or
    // the distance to the nearest of the ground's plane and the balls that
    // hold the bodies' models over kNearRatio where that is more.
    double nearDistance(const qel::Vector3dT<float>& eye) const;
    // Whether, seen from eye through a perspective of kFieldOfViewDegrees and
    // nearDistance in a viewport of the given aspect (width over height),
    // no body reaches the eye or the near clipping plane's rectangle: each
    // body's ball of radius * modelReach about its centre (placed by modelMat,
    // a rotation) lies wholly farther from the eye than that rectangle's corners.
    // Then every ray of the view enters each closed body through its front
    // faces, and no back face of one shows. Pure arithmetic, no GL.
    bool eyeClearOfBodies(const qel::Vector3dT<float>& eye, double aspect) const;
    // Replaces objects with the kBodyCount bodies of seed 1 (placeBodies).
    void initObjects();
    // The ground as the live settings choose it (ground_mode), and objects
    // replaced with the first count bodies of seed 1 spread over it as far
    // as they ask (spreadOn, spreadBodies).
    void placeBodies(int count);
    // The ground's square as ground_mode chooses it; the bodies stay.
    void followGround();
    // Whether every body lies wholly outside the square of half-width spread
    // the bodies were dropped over (the fall area, unless they were spread):
    // the ball that holds its model (its radius times modelReach of the kind
    // shown), where the model ball puts it, meets no point of the square.
    // True with no bodies.
    bool allBodiesLeft() const;
};

// Moves each body's start, from where makeBody puts it over the fall area
// (x and y within kFallAreaHalfWidth of the middle), by as much as
// spread - kFallAreaHalfWidth along x and along y, drawn from a generator of
// its own so that the bodies keep every other draw: each body's fall area
// then lies within spread of the middle. A spread no wider than the fall
// area moves nothing.
void spreadBodies(std::vector<drawObject>* bodies, double spread);

// A body's placement, object to world (row vectors), as its drawing and
// drawObjects put it in the modelview matrix: scaled by its radius, turned by
// its orientation, moved to its centre, then turned by the model ball.
qel::mat4 bodyPlacement(const drawWorld& world, int body);
