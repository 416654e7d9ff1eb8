// A model's own shadow volume without GL (mesh_silhouette.h): welding, the
// edges, the silhouette toward a light and the volume's triangles.
#include "shadows/mesh_silhouette.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <utility>

using V3f = qel::Vector3dT<float>;

namespace {

// The weld's grid: cells this many weld distances wide, so that a vertex's
// partners lie in its own cell or a neighbour.
constexpr float kWeldCells = 4.0f;
// Cell coordinates packed 21 bits each, offset to stay positive: the unit
// models reach 2 units at most, some 50000 cells, far inside 2^20.
constexpr int kCellBits = 21;
constexpr std::int64_t kCellOffset = std::int64_t(1) << (kCellBits - 1);

std::int64_t cellKey(std::int64_t x, std::int64_t y, std::int64_t z) {
    return ((x + kCellOffset) << (2 * kCellBits)) | ((y + kCellOffset) << kCellBits) |
           (z + kCellOffset);
}

std::int64_t cellOf(float v) {
    return std::int64_t(std::floor(v / (kWeldDistance * kWeldCells)));
}

// The index of the welded vertex at p, a new one when none lies near.
int weld(const V3f& p, std::vector<V3f>& vertices,
         std::unordered_map<std::int64_t, std::vector<int>>& grid) {
    const std::int64_t cx = cellOf(p.x), cy = cellOf(p.y), cz = cellOf(p.z);
    for (std::int64_t dx = -1; dx <= 1; dx++)
        for (std::int64_t dy = -1; dy <= 1; dy++)
            for (std::int64_t dz = -1; dz <= 1; dz++) {
                const auto found = grid.find(cellKey(cx + dx, cy + dy, cz + dz));
                if (found == grid.end())
                    continue;
                for (int i : found->second) {
                    const V3f d = vertices[size_t(i)] - p;
                    if (qel::dot(d, d) <= kWeldDistance * kWeldDistance)
                        return i;
                }
            }
    vertices.push_back(p);
    const int index = int(vertices.size() - 1);
    grid[cellKey(cx, cy, cz)].push_back(index);
    return index;
}

// Room for triangles more at the end of a list; where they go.
float* grow(triangleList& list, size_t triangles) {
    const size_t from = list.size();
    list.resize(from + 9 * triangles);
    return list.data() + from;
}

// Writes a triangle's corners; where the next goes.
float* put(float* to, const V3f& a, const V3f& b, const V3f& c) {
    for (const V3f* p : {&a, &b, &c}) {
        *to++ = p->x;
        *to++ = p->y;
        *to++ = p->z;
    }
    return to;
}

} // namespace

weldedMesh weldMesh(const triangleList& triangles, bool sheet) {
    weldedMesh mesh;
    mesh.everyTriangleCasts = sheet;
    std::unordered_map<std::int64_t, std::vector<int>> grid;
    for (size_t t = 0; t + 9 <= triangles.size(); t += 9) {
        int c[3];
        for (int k = 0; k < 3; k++) {
            const float* q = &triangles[t + size_t(3 * k)];
            c[k] = weld(V3f(q[0], q[1], q[2]), mesh.vertices, grid);
        }
        if (c[0] == c[1] || c[1] == c[2] || c[2] == c[0])
            continue; // a sliver that covers nothing, as the teapot's patches end in a point
        mesh.corners.insert(mesh.corners.end(), c, c + 3);
        const V3f& p0 = mesh.vertices[size_t(c[0])];
        mesh.normals.push_back(
            qel::cross(mesh.vertices[size_t(c[1])] - p0, mesh.vertices[size_t(c[2])] - p0));
    }

    // Each vertex pair's record that still has a free slot.
    std::unordered_map<std::int64_t, int> open;
    const int triangleCount = int(mesh.normals.size());
    for (int t = 0; t < triangleCount; t++)
        for (int k = 0; k < 3; k++) {
            const int from = mesh.corners[size_t(3 * t + k)];
            const int to = mesh.corners[size_t(3 * t + (k + 1) % 3)];
            const int a = from < to ? from : to, b = from < to ? to : from;
            const std::int64_t key = (std::int64_t(a) << 32) | std::int64_t(b);
            const auto found = open.find(key);
            const signed char way = from < to ? 1 : -1;
            if (found != open.end() && mesh.edges[size_t(found->second)].triangle[1] < 0) {
                meshEdge& e = mesh.edges[size_t(found->second)];
                e.triangle[1] = t;
                e.way[1] = way;
                continue;
            }
            meshEdge e;
            e.a = a;
            e.b = b;
            e.triangle[0] = t;
            e.way[0] = way;
            open[key] = int(mesh.edges.size());
            mesh.edges.push_back(e);
        }
    // An edge of three or more triangles spans several records; it is open
    // when the triangles are odd in number.
    std::unordered_map<std::int64_t, int> holders;
    for (const meshEdge& e : mesh.edges)
        holders[(std::int64_t(e.a) << 32) | std::int64_t(e.b)] += e.triangle[1] < 0 ? 1 : 2;
    for (const auto& h : holders)
        mesh.openEdges += h.second % 2;
    return mesh;
}

void findSilhouette(const weldedMesh& mesh, const V3f& towardLight, meshSilhouette& out) {
    const size_t triangleCount = mesh.normals.size();
    // One more entry, 0, for an edge's missing second triangle.
    out.casts.resize(triangleCount + 1);
    const signed char turned = mesh.everyTriangleCasts ? -1 : 0;
    for (size_t t = 0; t < triangleCount; t++)
        out.casts[t] = qel::dot(mesh.normals[t], towardLight) > 0 ? 1 : turned;
    out.casts[triangleCount] = 0;
    const signed char* casts = out.casts.data();
    out.edges.clear();
    for (const meshEdge& e : mesh.edges) {
        const int second = e.triangle[1] < 0 ? int(triangleCount) : e.triangle[1];
        const int multiplicity = e.way[0] * casts[e.triangle[0]] + e.way[1] * casts[second];
        if (multiplicity == 0)
            continue;
        const int from = multiplicity > 0 ? e.a : e.b, to = multiplicity > 0 ? e.b : e.a;
        for (int i = 0; i < std::abs(multiplicity); i++) {
            out.edges.push_back(from);
            out.edges.push_back(to);
        }
    }
}

V3f lightInModel(const qel::mat4& m, const V3f& L) {
    // The inverse of a turn times a scale is its transpose over the scale
    // squared; the positive factor changes no facing.
    return V3f(m[0][0] * L.x + m[0][1] * L.y + m[0][2] * L.z,
               m[1][0] * L.x + m[1][1] * L.y + m[1][2] * L.z,
               m[2][0] * L.x + m[2][1] * L.y + m[2][2] * L.z);
}

void appendVolume(const weldedMesh& mesh, const meshSilhouette& silhouette,
                  const qel::mat4& objectToWorld, const V3f& L, float extrusion,
                  volumeTriangles& out) {
    // Every vertex in the world, and moved away from the light, formed
    // once, so that the walls and the caps share their corners bit for bit
    // and the rasteriser leaves no crack between them.
    thread_local std::vector<V3f> near, far;
    near.resize(mesh.vertices.size());
    far.resize(mesh.vertices.size());
    const V3f away = L * extrusion;
    const qel::mat4& m = objectToWorld;
    for (size_t i = 0; i < mesh.vertices.size(); i++) {
        const V3f& v = mesh.vertices[i];
        near[i] = V3f(v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + m[3][0],
                      v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + m[3][1],
                      v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + m[3][2]);
        far[i] = near[i] - away;
    }
    // Room for every triangle first, then written in place.
    size_t casting = 0;
    for (signed char c : silhouette.casts)
        casting += c != 0; // the last entry, the missing neighbour's, is 0
    const size_t walls = silhouette.edges.size() / 2;
    float* side = grow(out.sides, 2 * walls);
    float* nearCap = grow(out.nearCap, casting);
    float* farCap = grow(out.farCap, casting);
    for (size_t i = 0; i < walls; i++) {
        const size_t from = size_t(silhouette.edges[2 * i]),
                     to = size_t(silhouette.edges[2 * i + 1]);
        side = put(side, far[to], near[to], far[from]);
        side = put(side, far[from], near[to], near[from]);
    }
    for (size_t t = 0; t + 1 < silhouette.casts.size(); t++) {
        if (!silhouette.casts[t])
            continue;
        size_t a = size_t(mesh.corners[3 * t]), b = size_t(mesh.corners[3 * t + 1]),
               c = size_t(mesh.corners[3 * t + 2]);
        if (silhouette.casts[t] < 0)
            std::swap(b, c);
        nearCap = put(nearCap, near[a], near[b], near[c]);
        farCap = put(farCap, far[a], far[c], far[b]);
    }
}
