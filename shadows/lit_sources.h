// The GLSL the shadow map's lit-pass variants share: the plain lit pass's
// declarations and lighting, between which each variant (the lab's PCF and
// depth view, the soft filters) computes its own shadow term.
#pragma once

// The plain lit pass's declarations and lighting (maps.cpp), around the
// variants' own shadow term: the declarations open a fragment source, the
// lighting closes its main() after the variant has set its float shadow
// (0 shadowed, 1 lit).
extern const char* const kLitDeclarations;
extern const char* const kLitLighting;
// The lit pass's vertex stage with no shadow coordinates (they stay 0),
// for the scene drawn with a fragment stage of kLitDeclarations and its own.
extern const char* const kLitVertexUnshadowed;

// The lit pass's vertex source for the lab's variants: the plain one
// (maps.cpp) with the point looked up in the map moved along its normal by
// the uniform normalShift (scene units) times the sine of the angle between
// the normal and the light, so that a surface facing the light, which has no
// slope in the map and no acne, is not moved at all. At 0 every variant
// looks up what the plain vertex source does.
extern const char* const kOffsetLitVertex;
