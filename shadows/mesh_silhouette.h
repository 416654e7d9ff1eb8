// The shadow volume of a model's own triangles, without GL: a kind's drawn
// triangles welded into a mesh with its edges, the edges that outline it
// toward a light, and one body's closed volume built from them (side walls
// from those edges, the caps from the triangles that cast). The volumes'
// "The model's own edges" draw what this builds.
#pragma once

#include "qel/vector.h"
#include "scene/capture.h"

#include <vector>

// Corners of drawn triangles this close (in the unit model's frame) are one
// vertex: the feedback capture hands back a shared vertex bit for bit, and a
// seam's vertices computed twice differ by rounding, some 1e-7, far below
// the smallest facet (the torus's, some 0.03 across).
constexpr float kWeldDistance = 1e-5f;

// An edge between two welded vertices a < b, with up to two of the
// triangles that hold it and the way each runs along it: +1 from a to b,
// -1 from b to a, 0 for no triangle. An edge that more than two triangles
// share is held as several records; as every triangle's record counts on
// its own, the split changes nothing.
struct meshEdge {
    int a = 0, b = 0;
    int triangle[2] = {-1, -1};
    signed char way[2] = {0, 0};
};

// A model kind's mesh. How it casts, so that every volume is closed
// whatever the mesh:
//  - every casting triangle stands for its own prism, the triangle swept
//    away from the light, which is closed; the body's volume is the sum of
//    those prisms, and where two casting triangles share an edge running
//    opposite ways, their two side walls cancel and neither is drawn. What
//    is left are the silhouette edges, each swept with the multiplicity of
//    its casting triangles' ways (as "Per body" counts, a wall drawn twice
//    counts twice), and the caps: each casting triangle (near) and its
//    swept copy (far).
//  - a body with an inside (sphere, torus, and the teapot) casts with its
//    triangles that face the light: a ray that meets the body meets one of
//    those first. The teapot is open, about 144 edges at the lid's rim and
//    the spout's tip: there an open edge's missing neighbour counts as
//    facing away, so an open edge of a lit triangle is a wall and one of an
//    unlit triangle none, and every volume stays closed. Only a ray that
//    slips in through the spout's tip or the lid's seam and meets nothing
//    but the inside is missed, a few pixels in a view.
//  - a single sheet (the square), drawn, seen and met from both sides,
//    casts with every triangle, those facing away turned over: it shadows
//    whichever side it turns to the light.
struct weldedMesh {
    std::vector<qel::Vector3dT<float>> vertices;
    std::vector<int> corners;                   // three per triangle, counter-clockwise outside
    std::vector<qel::Vector3dT<float>> normals; // per triangle, not normalised
    std::vector<meshEdge> edges;
    int openEdges = 0;               // edges that one triangle alone holds
    bool everyTriangleCasts = false; // a single sheet, as above
};

// Welds the corners of triangles (kWeldDistance) and finds their edges;
// a triangle whose corners weld into fewer than three is dropped.
// sheet says whether the model is a single sheet (modelIsSheet).
weldedMesh weldMesh(const triangleList& triangles, bool sheet);

// Which triangles cast toward a light and the edges that outline them.
struct meshSilhouette {
    // Per triangle: +1 casts as wound, -1 casts turned over, 0 casts nothing;
    // and a last 0, for an edge that one triangle alone holds.
    std::vector<signed char> casts;
    // Silhouette edges as vertex pairs (from, to), the way the caps beside
    // them run: the side wall is the edge swept away from the light, seen
    // counter-clockwise from outside. An edge of multiplicity two is twice here.
    std::vector<int> edges;
};

// The silhouette toward the light, towardLight given in the mesh's own frame
// (any length). Reuses out's storage.
void findSilhouette(const weldedMesh& mesh, const qel::Vector3dT<float>& towardLight,
                    meshSilhouette& out);

// The light in a body's frame, from its placement (object to world, row
// vectors, a rotation times a positive scale) and the light in the world's:
// the facing of every triangle is the same in either frame.
qel::Vector3dT<float> lightInModel(const qel::mat4& objectToWorld,
                                   const qel::Vector3dT<float>& towardLight);

// One body's volume in the world's frame, appended to the triangle lists:
// sides (two triangles per silhouette edge), the near cap (each casting
// triangle) and the far cap (its copy moved extrusion units away from the
// light, along -L). Every triangle is counter-clockwise seen from outside
// the volume.
struct volumeTriangles {
    triangleList sides, nearCap, farCap;
};
void appendVolume(const weldedMesh& mesh, const meshSilhouette& silhouette,
                  const qel::mat4& objectToWorld, const qel::Vector3dT<float>& L, float extrusion,
                  volumeTriangles& out);
