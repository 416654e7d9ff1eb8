// One body of the scene: its state, how it is drawn as the model kind chosen
// in the control strip, and one time step of its fall, bounce and tumble.
// A plain value type, copied into the world's list.
#pragma once

#include "qel/vector.h"

#include <vector>

class drawWorld;
class silhoutteConsumer;

namespace qel {
class Random;
}

class drawObject {
public:
    double radius;                    // scale of the unit model, height above the ground at contact
    qel::Vector3dT<double> pos;       // centre, in the scene's model frame
    qel::Vector3dT<double> vel;       // units per second
    qel::Vector3dT<double> color;     // red, green, blue
    qel::Vector3dT<double> orient[3]; // rows of the rotation from the model's frame to the scene's
    qel::Vector3dT<double>
        spin; // x turns row 0 toward row 2, y row 1 toward row 2; z turns nothing

    // Draws the body with the current GL state; leaves the modelview matrix as it was.
    void draw(const drawWorld& world) const;
    // Advances rotation, velocity and position by dt seconds, bouncing on the
    // ground at height groundHeight (the world's).
    void animate(double groundHeight, double dt);
    // Hands one closed 17-point loop, the outline toward the light L, to out.
    void getSilhouette(const drawWorld& world, const qel::Vector3dT<float>& L,
                       silhoutteConsumer& out) const;
};

// The smallest radius makeBody gives a body; its radii spread from this to twice it.
constexpr double kSmallestBodyRadius = 0.1;

// One body from 16 draws of r's nextFloat, plus 3 for each rejected velocity.
drawObject makeBody(qel::Random& r);

// The first count bodies that makeBody draws from one generator of seed 1:
// the program's twenty are the first twenty of any longer list, and the rest
// continue the same sequence by the same rules.
std::vector<drawObject> makeBodies(int count);

// Keeps row 0's direction and rebuilds rows 1 and 2 from it; changedRow1 enters
// only the first cross product.
void reorthonormalize(qel::Vector3dT<double> orient[3], const qel::Vector3dT<double>& changedRow1);

// Whether the unit model of a kind (a model_mode value) is a closed surface
// wound counter-clockwise seen from outside: in a depth-tested view none of
// its back faces shows, so culling them changes no pixel.
bool modelIsClosed(int kind);

// Whether the unit model of a kind is a single sheet, with no inside: the
// square, whose both sides are drawn, seen and lit alike.
bool modelIsSheet(int kind);

// The radius of a ball about the origin that holds the whole unit model of a
// kind (a model_mode value); 0 for a kind that draws nothing. A body holds
// its model scaled by its radius, so it lies within radius * modelReach of pos.
double modelReach(int kind);

// The model kinds, the values of model_mode that draw something.
constexpr int kModelKinds = 4;

// The unit model of a kind as every body draws it, scaled and placed by the
// current modelview (from a display list made at its first use); nothing
// for a value that is not a kind.
void drawUnitModel(int kind);

// The unit models of the four kinds.
void drawSphere();
void drawTeapot();
void drawTorus();
void drawPlane();
