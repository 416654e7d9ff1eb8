// The exact shadow by ray queries, with no GL: the scene's triangles in
// Embree 3 (one mesh per model kind, instanced once per body with its
// transform, and the ground), and per pixel of a view the visible surface,
// its side toward the light and whether a ray from it reaches the light.
// Its inputs are plain arrays and matrices, so it runs without a GL context.
#pragma once

#include "qel/vector.h"
#include "scene/capture.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

struct RTCDeviceTy;
struct RTCSceneTy;
struct RTCGeometryTy;

// What the reference finds at one pixel of a view.
enum pixelTruth : std::uint8_t {
    truth_sky,       // no surface there: the depth buffer holds the far plane
    truth_unmatched, // the ray's nearest surface is not the depth buffer's (a pixel on an edge)
    truth_away,      // the surface turns from the light (N.L <= 0): every technique shades it dark
    truth_lit,       // the ray toward the light leaves the scene
    truth_shadow,    // something lies between the surface and the light
};

// One view to trace: clip = (world point, 1) * clipFromWorld, as the GL's
// projection matrix holds the camera with the modelview at the identity,
// over width x height pixels, rows from the bottom.
struct traceView {
    qel::mat4 clipFromWorld;
    int width = 0, height = 0;
    // When given, per pixel: nonzero where the surface faces the light by the
    // normal its lighting uses (interpolated across the triangle), which then
    // decides truth_away in place of the triangle's own normal, so that the
    // pixels counted are those the lighting shades as facing the light.
    const std::uint8_t* facing = nullptr;
};

// The ray toward the light starts this far off its surface, along the
// surface's normal on the side it is seen from: far enough that rounding
// (about 1e-6 at the scene's few units) cannot put it back under its own
// triangle, near enough that it cannot pass under a body that rests on the
// ground, whose gap there is far below the bodies' smallest radius of 0.1.
constexpr float kShadowRayLift = 1e-4f;

// Two depths of one pixel agree (the ray found the surface the depth buffer
// holds) when their points lie within this fraction of the distance from the
// eye: a 24-bit depth buffer resolves far better than that within the scene,
// and a miss at an edge lands on another surface, far off.
constexpr float kDepthAgreement = 0.01f;

// Rays go to Embree in packets of this many: its 16-wide queries trace a
// packet of neighbouring rays well over twice as fast as one ray at a time.
constexpr int kRayPacket = 16;

class exactScene {
public:
    // Starts Embree. Where its device cannot be made the scene is not
    // started (startFailure says why) and nothing else may be called on it.
    exactScene();
    ~exactScene();
    exactScene(const exactScene&) = delete;
    exactScene& operator=(const exactScene&) = delete;

    // Why Embree did not start, or "" where it did.
    const std::string& startFailure() const { return failure; }

    // Whether the mesh of a kind is known.
    bool hasMesh(int kind) const;
    // The unit model of a kind (its own frame); set once per kind.
    void setMesh(int kind, const triangleList& triangles);
    // The ground, in world coordinates.
    void setGround(const triangleList& triangles);
    // One body per matrix (object to world, row vectors), each an instance of
    // kind's mesh: the instances are moved, the meshes stay. Commits the scene.
    void setBodies(int kind, const std::vector<qel::mat4>& objectToWorld);

    // Per pixel of the view, bottom row first, what the reference finds there,
    // from the pixel's depth (0..1, as the GL's depth buffer holds it) and a
    // ray through the pixel's centre; towardLight is a unit vector. A pixel
    // whose ray is not finite (a degenerate camera) is truth_unmatched.
    // With origins, also where each pixel's rays toward the light start (its
    // surface point lifted by kShadowRayLift), for the pixels found lit or
    // shadowed; the others' entries are left as they are.
    void trace(const traceView& view, const float* depth, const qel::Vector3dT<float>& towardLight,
               std::vector<std::uint8_t>* truth,
               std::vector<qel::Vector3dT<float>>* origins = nullptr) const;
    // Whether a ray from a point along a direction hits anything (true for a
    // ray that is not finite, which is never traced; see blockedRays).
    bool blocked(const qel::Vector3dT<float>& from, const qel::Vector3dT<float>& direction) const;
    // Of n rays (at most kRayPacket), ray i from from[i] along direction[i],
    // which hit anything: bit i of the answer. A ray whose origin or
    // direction is not finite is never handed to Embree (whose checks would
    // end the program) and counts as blocked: it reaches no light.
    unsigned blockedRays(const qel::Vector3dT<float>* from, const qel::Vector3dT<float>* direction,
                         int n) const;

    // Whether no ray from a point within halfAngle (radians, under a right
    // angle) of the unit axis can hit anything: the cone goes wholly upward
    // from above the ground, and every body's bounding sphere lies off it.
    // Conservative, with a margin for rounding: true only where every such
    // ray misses, false wherever one might hit.
    bool coneClear(const qel::Vector3dT<float>& from, const qel::Vector3dT<float>& axis,
                   float halfAngle) const;

    // The nearest surface along a ray: how far, what it belongs to (a body's
    // index in the order setBodies took them, or kHitGround) and its
    // triangle's normal in world coordinates (not unit, either side).
    struct surface {
        float distance;
        int body;
        qel::Vector3dT<float> normal;
    };
    static constexpr int kHitGround = -1;
    // The nearest surface along a ray from a point, if any (none along a ray
    // that is not finite).
    bool nearest(const qel::Vector3dT<float>& from, const qel::Vector3dT<float>& direction,
                 surface* hit) const;
    // Every body surface the ray crosses, nearest first: one entry (the
    // body's index) per triangle crossed, the ground left out.
    std::vector<int> bodyCrossings(const qel::Vector3dT<float>& from,
                                   const qel::Vector3dT<float>& direction) const;

private:
    // The surface a ray's query found, in the ray's primitive, geometry and
    // instance, at distance t.
    surface surfaceOf(unsigned primID, unsigned instID, float t) const;
    // The truth of n pixels (at most kRayPacket) of row y from column x0,
    // their rays traced as one packet.
    void tracePacket(const traceView& view, const qel::mat4& worldFromClip, const float* depth,
                     int x0, int y, int n, const qel::Vector3dT<float>& towardLight,
                     std::uint8_t* truth, qel::Vector3dT<float>* origins) const;
    // nearest, with the search starting tnear along the ray.
    bool nearestBeyond(const qel::Vector3dT<float>& from, const qel::Vector3dT<float>& direction,
                       float tnear, surface* hit) const;
    struct mesh {
        RTCSceneTy* scene = nullptr;
        triangleList triangles;
    };
    RTCGeometryTy* triangles(const triangleList& list) const;

    RTCDeviceTy* device;
    RTCSceneTy* scene;
    std::string failure;
    std::vector<mesh> meshes; // by kind
    triangleList ground;
    unsigned groundId = ~0u;
    std::vector<RTCGeometryTy*> instances; // one per body slot, attached in order
    std::vector<unsigned> instanceIds;
    std::vector<qel::mat4> bodies; // their transforms, for the normals
    // What coneClear tests against: the ground's highest point, and a sphere
    // around each enabled body, made with its transform.
    float groundTop = -std::numeric_limits<float>::infinity();
    struct bound {
        qel::Vector3dT<float> centre;
        float radius;
    };
    std::vector<bound> bounds;
    int bodyKind = -1;
    int bodyCount = 0; // the instances enabled
};
