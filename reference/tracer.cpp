// The ray-traced reference of tracer.h on Embree 3: the scene's geometry,
// the instances' transforms, and the per-pixel queries, spread over rows on
// TBB's threads (Embree's own).
#include "reference/tracer.h"

#include "reference/thread_budget.h"

#include <embree3/rtcore.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <limits>

using V3f = qel::Vector3dT<float>;

namespace {

// Once registered on the device, this handles Embree's failures for the calls below, which is why
// they don't check results: it prints the code and ends the program with status 1.
void reportEmbreeError(void*, RTCError code, const char* message) {
    std::fprintf(stderr, "Umbrarium: the ray tracer (Embree) failed: error %d, %s\n", int(code),
                 message ? message : "no message");
    std::exit(1);
}

// What Embree's error code of a device that was not made says, in words.
const char* deviceErrorText(RTCError code) {
    static const char* const kTexts[] = {
        "it gave no reason",       // RTC_ERROR_NONE
        "an unknown error",        // RTC_ERROR_UNKNOWN
        "an invalid argument",     // RTC_ERROR_INVALID_ARGUMENT
        "an invalid operation",    // RTC_ERROR_INVALID_OPERATION
        "out of memory",           // RTC_ERROR_OUT_OF_MEMORY
        "this CPU is unsupported", // RTC_ERROR_UNSUPPORTED_CPU
        "it was cancelled",        // RTC_ERROR_CANCELLED
    };
    const size_t n = size_t(code);
    return n < std::size(kTexts) ? kTexts[n] : "an error of a code it does not name";
}

// A list is flat, nine floats a triangle and three a corner: corner 1 of triangle 2 starts at
// float 2 * 9 + 1 * 3 = 21. The index isn't checked, so it must lie within the list.
V3f corner(const triangleList& list, unsigned triangle, int k) {
    const float* c = &list[size_t(triangle) * 9 + size_t(k) * 3];
    return V3f(c[0], c[1], c[2]);
}

// The ray runs from its origin to infinity with every mask bit set, so no geometry is masked out.
// Hit distances come in multiples of the direction's length, so they are world lengths only for a
// unit direction.
RTCRay ray(const V3f& from, const V3f& direction) {
    RTCRay r;
    r.org_x = from.x;
    r.org_y = from.y;
    r.org_z = from.z;
    r.dir_x = direction.x;
    r.dir_y = direction.y;
    r.dir_z = direction.z;
    r.tnear = 0;
    r.tfar = std::numeric_limits<float>::infinity();
    r.time = 0;
    r.mask = ~0u;
    r.id = 0;
    r.flags = 0;
    return r;
}

bool finite(const V3f& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Lanes of a packet's valid mask, as Embree takes them.
constexpr int kLaneOn = -1;
constexpr int kLaneOff = 0;

// Lane i of a packet set to the ray from a point along a direction, as ray() makes it.
template <typename Packet> void setLane(Packet* p, int i, const V3f& from, const V3f& direction) {
    p->org_x[i] = from.x;
    p->org_y[i] = from.y;
    p->org_z[i] = from.z;
    p->dir_x[i] = direction.x;
    p->dir_y[i] = direction.y;
    p->dir_z[i] = direction.z;
    p->tnear[i] = 0;
    p->tfar[i] = std::numeric_limits<float>::infinity();
    p->time[i] = 0;
    p->mask[i] = ~0u;
    p->id[i] = 0;
    p->flags[i] = 0;
}

// A crossing's next search starts this far past it, relative and absolute:
// past the rounding of the hit's distance, far short of the thinnest body.
constexpr float kCrossingStep = 1e-5f;
// More crossings than any model gives along one ray (the teapot, the most
// folded, a few dozen): a bound on the search, never reached by the scene.
constexpr size_t kMaxCrossings = 1024;

// coneClear's margins, far beyond the float rounding of a scene a few units
// across: each body's sphere grows by this share of its radius and this much
// more, and the light's cone by this many radians.
constexpr float kBoundMargin = 1e-3f;
constexpr double kConeMargin = 1e-3;

} // namespace

exactScene::exactScene()
    : device(rtcNewDevice(("threads=" + std::to_string(rayTracerThreads())).c_str())),
      scene(nullptr) {
    if (!device) {
        failure = std::string("the ray tracer (Embree) could not start: ") +
                  deviceErrorText(rtcGetDeviceError(nullptr));
        return;
    }
    rtcSetDeviceErrorFunction(device, reportEmbreeError, nullptr);
    scene = rtcNewScene(device);
    // The instances move every frame: a quick rebuild of the top level
    // over twenty-one boxes beats a better tree.
    rtcSetSceneFlags(scene, RTC_SCENE_FLAG_DYNAMIC);
    rtcSetSceneBuildQuality(scene, RTC_BUILD_QUALITY_LOW);
    rtcCommitScene(scene);
}

exactScene::~exactScene() {
    if (!device)
        return;
    for (RTCGeometry g : instances)
        rtcReleaseGeometry(g);
    rtcReleaseScene(scene);
    for (mesh& m : meshes)
        if (m.scene)
            rtcReleaseScene(m.scene);
    rtcReleaseDevice(device);
}

// Setting a high kind first leaves empty slots below it, so being in range isn't enough: the slot
// must also hold a scene.
bool exactScene::hasMesh(int kind) const {
    return kind >= 0 && size_t(kind) < meshes.size() && meshes[size_t(kind)].scene;
}

// Corners are not shared, so Embree's primitive number is also the triangle's place in the list,
// which nearestBeyond relies on to find corners again. Floats short of a whole triangle are
// dropped: 20 floats give 2 triangles. The caller owns the returned reference.
RTCGeometryTy* exactScene::triangles(const triangleList& list) const {
    const unsigned count = unsigned(list.size() / 9);
    RTCGeometry g = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    float* vertices = static_cast<float*>(rtcSetNewGeometryBuffer(
        g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), 3 * size_t(count)));
    unsigned* indices = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
        g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), count));
    for (size_t i = 0; i < size_t(count) * 9; i++)
        vertices[i] = list[i];
    for (unsigned i = 0; i < 3 * count; i++)
        indices[i] = i;
    rtcCommitGeometry(g);
    return g;
}

void exactScene::setMesh(int kind, const triangleList& list) {
    if (kind < 0)
        return;
    if (meshes.size() <= size_t(kind))
        meshes.resize(size_t(kind) + 1);
    mesh& m = meshes[size_t(kind)];
    if (m.scene)
        rtcReleaseScene(m.scene);
    m.scene = rtcNewScene(device);
    // The list is kept beside Embree's copy because nearestBeyond computes normals from it.
    m.triangles = list;
    RTCGeometry g = triangles(list);
    rtcAttachGeometry(m.scene, g);
    // The scene holds its own reference after attaching, so this one can go.
    rtcReleaseGeometry(g);
    rtcCommitScene(m.scene);
}

void exactScene::setGround(const triangleList& list) {
    if (groundId != ~0u)
        rtcDetachGeometry(scene, groundId);
    ground = list;
    groundTop = -std::numeric_limits<float>::infinity();
    for (size_t i = 2; i < list.size(); i += 3)
        groundTop = std::max(groundTop, list[i]);
    RTCGeometry g = triangles(list);
    groundId = rtcAttachGeometry(scene, g);
    rtcReleaseGeometry(g);
    rtcCommitScene(scene);
}

void exactScene::setBodies(int kind, const std::vector<qel::mat4>& objectToWorld) {
    const bool meshed = hasMesh(kind) && !meshes[size_t(kind)].triangles.empty();
    const size_t count = meshed ? objectToWorld.size() : 0;
    // Unmoved bodies keep the scene as it is, committed: a still view's
    // frames rebuild nothing.
    if (kind == bodyKind && int(count) == bodyCount &&
        std::equal(bodies.begin(), bodies.end(), objectToWorld.begin(),
                   [](const qel::mat4& a, const qel::mat4& b) {
                       return std::equal(a.data(), a.data() + 16, b.data());
                   }))
        return;
    while (instances.size() < count) {
        RTCGeometry g = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_INSTANCE);
        rtcSetGeometryTimeStepCount(g, 1);
        rtcSetGeometryInstancedScene(g, meshes[size_t(kind)].scene);
        instanceIds.push_back(rtcAttachGeometry(scene, g));
        instances.push_back(g);
    }
    for (size_t i = 0; i < instances.size(); i++) {
        RTCGeometry g = instances[i];
        if (i >= count) {
            if (int(i) < bodyCount)
                rtcDisableGeometry(g);
            continue;
        }
        if (int(i) >= bodyCount)
            rtcEnableGeometry(g);
        if (kind != bodyKind)
            rtcSetGeometryInstancedScene(g, meshes[size_t(kind)].scene);
        // A mat4's floats are the column-major array of the column-vector
        // matrix, as the GL takes it.
        rtcSetGeometryTransform(g, 0, RTC_FORMAT_FLOAT4X4_COLUMN_MAJOR, objectToWorld[i].data());
        rtcCommitGeometry(g);
    }
    if (count > 0)
        bodyKind = kind;
    bodyCount = int(count);
    bodies.assign(objectToWorld.begin(), objectToWorld.begin() + long(count));
    rtcCommitScene(scene);
    bounds.clear();
    if (count == 0)
        return;
    // Each body's sphere: around its placed model's box centre, out to its
    // farthest placed corner, whatever the transform does to the model.
    const triangleList& list = meshes[size_t(kind)].triangles;
    const float far = std::numeric_limits<float>::max();
    V3f low(far, far, far), high(-far, -far, -far);
    for (size_t i = 0; i + 2 < list.size(); i += 3) {
        const V3f p(list[i], list[i + 1], list[i + 2]);
        low = V3f(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = V3f(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    const V3f middle = (low + high) * 0.5f;
    for (const qel::mat4& m : bodies) {
        bound b{qel::transformPoint(middle, m), 0};
        for (size_t i = 0; i + 2 < list.size(); i += 3) {
            const V3f p = qel::transformPoint(V3f(list[i], list[i + 1], list[i + 2]), m) - b.centre;
            b.radius = std::max(b.radius, qel::dot(p, p));
        }
        b.radius = std::sqrt(b.radius) * (1 + kBoundMargin) + kBoundMargin;
        bounds.push_back(b);
    }
}

bool exactScene::coneClear(const V3f& from, const V3f& axis, float halfAngle) const {
    const double h = double(halfAngle) + kConeMargin;
    const double sinH = std::sin(h), cosH = std::cos(h);
    // Every ray of the cone climbs, from above the ground's highest point.
    if (!(double(axis.z) > sinH) || !(from.z > groundTop))
        return false;
    for (const bound& b : bounds) {
        const V3f v = b.centre - from;
        const double d2 = double(qel::dot(v, v)), r = double(b.radius);
        if (!(d2 > r * r))
            return false;
        // The sphere fills a cone of half-angle a around v, sin a = r / |v|:
        // it is off the light's cone when v lies farther than h + a from the
        // axis, cos(angle to the axis) < cos(h + a).
        const double d = std::sqrt(d2), sinA = r / d, cosA = std::sqrt(1 - sinA * sinA);
        if (double(qel::dot(axis, v)) / d >= cosH * cosA - sinH * sinA)
            return false;
    }
    return true;
}

bool exactScene::nearest(const V3f& from, const V3f& direction, surface* hit) const {
    return nearestBeyond(from, direction, 0, hit);
}

bool exactScene::nearestBeyond(const V3f& from, const V3f& direction, float tnear,
                               surface* hit) const {
    if (!finite(from) || !finite(direction))
        return false;
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    RTCRayHit rh;
    rh.ray = ray(from, direction);
    rh.ray.tnear = tnear;
    rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    rh.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
    rtcIntersect1(scene, &context, &rh);
    if (rh.hit.geomID == RTC_INVALID_GEOMETRY_ID)
        return false;
    *hit = surfaceOf(rh.hit.primID, rh.hit.instID[0], rh.ray.tfar);
    return true;
}

exactScene::surface exactScene::surfaceOf(unsigned primID, unsigned instID, float t) const {
    surface hit;
    hit.distance = t;
    V3f a, b, c;
    hit.body = kHitGround;
    if (instID == RTC_INVALID_GEOMETRY_ID) {
        a = corner(ground, primID, 0);
        b = corner(ground, primID, 1);
        c = corner(ground, primID, 2);
    } else {
        size_t body = 0;
        while (body + 1 < instanceIds.size() && instanceIds[body] != instID)
            body++;
        hit.body = int(body);
        const triangleList& list = meshes[size_t(bodyKind)].triangles;
        a = qel::transformPoint(corner(list, primID, 0), bodies[body]);
        b = qel::transformPoint(corner(list, primID, 1), bodies[body]);
        c = qel::transformPoint(corner(list, primID, 2), bodies[body]);
    }
    hit.normal = qel::cross(b - a, c - a);
    return hit;
}

// Lists the bodies in order of distance, once per surface crossed, so a ray passing through a
// closed body names it at least twice. Ground hits are left out but still move the search on.
std::vector<int> exactScene::bodyCrossings(const V3f& from, const V3f& direction) const {
    std::vector<int> bodies;
    surface hit;
    float beyond = 0;
    while (bodies.size() < kMaxCrossings && nearestBeyond(from, direction, beyond, &hit)) {
        if (hit.body != kHitGround)
            bodies.push_back(hit.body);
        // A hit at distance 10 resumes at about 10.00011. The absolute part keeps the search
        // moving when the distance is 0.
        beyond = hit.distance * (1 + kCrossingStep) + kCrossingStep;
    }
    return bodies;
}

bool exactScene::blocked(const V3f& from, const V3f& direction) const {
    if (!finite(from) || !finite(direction))
        return true; // as blockedRays counts it
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    RTCRay r = ray(from, direction);
    rtcOccluded1(scene, &context, &r);
    return r.tfar < 0;
}

unsigned exactScene::blockedRays(const V3f* from, const V3f* direction, int n) const {
    // Incoherent, Embree's default: with its coherent flag the 16-wide
    // occlusion query was seen to spin for minutes.
    if (n <= 0)
        return 0;
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    RTCRay16 packet{}; // the lanes left out hold zeros, never garbage
    int valid[kRayPacket];
    unsigned blockedBits = 0;
    for (int i = 0; i < kRayPacket; i++) {
        const bool traced = i < n && finite(from[i]) && finite(direction[i]);
        valid[i] = traced ? kLaneOn : kLaneOff;
        if (traced)
            setLane(&packet, i, from[i], direction[i]);
        else if (i < n)
            blockedBits |= 1u << i;
    }
    rtcOccluded16(valid, scene, &context, &packet);
    for (int i = 0; i < n; i++)
        if (valid[i] == kLaneOn && packet.tfar[i] < 0)
            blockedBits |= 1u << i;
    return blockedBits;
}

void exactScene::tracePacket(const traceView& view, const qel::mat4& worldFromClip,
                             const float* depth, int x0, int y, int n, const V3f& towardLight,
                             std::uint8_t* truth, V3f* origins) const {
    const int w = view.width, h = view.height;
    RTCRayHit16 eye{}; // the lanes left out hold zeros, never garbage
    int valid[kRayPacket];
    V3f nearPoint[kRayPacket], direction[kRayPacket];
    float depthDistance[kRayPacket];
    for (int i = 0; i < kRayPacket; i++) {
        valid[i] = kLaneOff;
        if (i >= n)
            continue;
        const size_t pixel = size_t(y) * size_t(w) + size_t(x0 + i);
        const float d = depth[pixel];
        if (d >= 1.0f)
            continue; // sky
        // The pixel's centre in normalised device coordinates.
        const float nx = (float(x0 + i) + 0.5f) / float(w) * 2 - 1;
        const float ny = (float(y) + 0.5f) / float(h) * 2 - 1;
        nearPoint[i] = qel::transformPoint(V3f(nx, ny, -1), worldFromClip);
        const V3f farPoint = qel::transformPoint(V3f(nx, ny, 1), worldFromClip);
        const V3f seen = qel::transformPoint(V3f(nx, ny, 2 * d - 1), worldFromClip);
        direction[i] = qel::normalize(farPoint - nearPoint[i]);
        // How far along the ray the depth buffer's surface lies.
        depthDistance[i] = qel::dot(seen - nearPoint[i], direction[i]);
        if (!finite(nearPoint[i]) || !finite(direction[i])) {
            truth[pixel] = truth_unmatched;
            continue;
        }
        valid[i] = kLaneOn;
        setLane(&eye.ray, i, nearPoint[i], direction[i]);
        eye.hit.geomID[i] = RTC_INVALID_GEOMETRY_ID;
        eye.hit.instID[0][i] = RTC_INVALID_GEOMETRY_ID;
    }
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    rtcIntersect16(valid, scene, &context, &eye);

    // The pixels lit from the eye's side, whose rays toward the light follow.
    V3f from[kRayPacket], toward[kRayPacket];
    size_t lit[kRayPacket];
    int shadowRays = 0;
    for (int i = 0; i < n; i++) {
        if (valid[i] != kLaneOn)
            continue;
        const size_t pixel = size_t(y) * size_t(w) + size_t(x0 + i);
        if (eye.hit.geomID[i] == RTC_INVALID_GEOMETRY_ID) {
            truth[pixel] = truth_unmatched;
            continue;
        }
        const surface hit = surfaceOf(eye.hit.primID[i], eye.hit.instID[0][i], eye.ray.tfar[i]);
        if (std::fabs(hit.distance - depthDistance[i]) > kDepthAgreement * depthDistance[i]) {
            truth[pixel] = truth_unmatched;
            continue;
        }
        // The normal on the side the eye sees.
        V3f normal = qel::normalize(hit.normal);
        if (qel::dot(normal, direction[i]) > 0)
            normal = normal * -1.0f;
        const bool facing =
            view.facing ? view.facing[pixel] != 0 : qel::dot(normal, towardLight) > 0;
        if (!facing) {
            truth[pixel] = truth_away;
            continue;
        }
        from[shadowRays] = nearPoint[i] + direction[i] * hit.distance + normal * kShadowRayLift;
        toward[shadowRays] = towardLight;
        lit[shadowRays++] = pixel;
    }
    const unsigned blockedBits = blockedRays(from, toward, shadowRays);
    for (int k = 0; k < shadowRays; k++) {
        truth[lit[k]] = blockedBits & (1u << k) ? truth_shadow : truth_lit;
        if (origins)
            origins[lit[k]] = from[k];
    }
}

void exactScene::trace(const traceView& view, const float* depth, const V3f& towardLight,
                       std::vector<std::uint8_t>* truth, std::vector<V3f>* origins) const {
    const int w = view.width, h = view.height;
    truth->assign(size_t(w) * size_t(h), truth_sky);
    if (origins)
        origins->resize(truth->size());
    if (w <= 0 || h <= 0)
        return;
    const qel::mat4 worldFromClip = qel::inverse(view.clipFromWorld);
    std::uint8_t* out = truth->data();
    V3f* starts = origins ? origins->data() : nullptr;
    tbb::parallel_for(tbb::blocked_range<int>(0, h), [&](const tbb::blocked_range<int>& rows) {
        for (int y = rows.begin(); y < rows.end(); y++)
            for (int x = 0; x < w; x += kRayPacket)
                tracePacket(view, worldFromClip, depth, x, y, std::min(kRayPacket, w - x),
                            towardLight, out, starts);
    });
}
