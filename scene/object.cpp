// One body (object.h): the four unit models, drawing with its placement, and
// the time step of its fall, bounce and tumble.
#include "scene/object.h"

#include "live/settings.h"
#include "qel/random.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <cmath>

// Gravity along -z, units per second squared.
static const double kGravity = -9.8;
// A bounce keeps this much of the vertical speed...
static const double kRestitution = 0.93;
// ...and every bounce (also every step of a body at rest) keeps this much speed.
static const double kFriction = 0.98;
// Spin kept at a bounce.
static const double kSpinDamping = 0.4;

// Accepted velocity candidates lie in the shell between these radii (squared),
// so the direction is uniform and its normalisation well conditioned.
static const double kMaxCandidate2 = 0.25;
static const double kMinCandidate2 = 0.2 * 0.2;
// The bodies are the same on every run.
static const int kBodySeed = 1;

void drawSphere() {
    glutSolidSphere(1.0, 10, 5);
}

void drawTeapot() {
    glutSolidTeapot(1.0);
}

void drawTorus() {
    glutSolidTorus(0.2, 0.5, 40, 60);
}

void drawPlane() {
    glBegin(GL_TRIANGLE_FAN);
    glNormal3f(0, 0, 1);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
}

// Indexed by model_mode; any other value draws nothing.
static void (*const kModels[])() = {drawSphere, drawTeapot, drawTorus, drawPlane};
static_assert(sizeof kModels / sizeof kModels[0] == kModelKinds, "one model per kind");
// Whether each kind is a closed surface wound counter-clockwise seen from
// outside. The teapot is open at its spout's mouth, through which a view
// can reach its inside; the square is seen from both sides.
static const bool kClosedModels[kModelKinds] = {true, false, true, false};

bool modelIsClosed(int kind) {
    return kind >= 0 && kind < kModelKinds && kClosedModels[kind];
}

bool modelIsSheet(int kind) {
    return kind == kModelPlane;
}

// How far each kind's unit model reaches from its origin, a little over its
// farthest vertex: the sphere's vertices lie on the unit sphere, the torus's
// tube of radius 0.2 runs round at 0.5, the square's corners lie sqrt 2 out,
// and the teapot's farthest vertex, at the tip of its spout, 1.775 out.
static const double kModelReach[kModelKinds] = {1.001, 1.78, 0.701, 1.415};

double modelReach(int kind) {
    return kind >= 0 && kind < kModelKinds ? kModelReach[kind] : 0.0;
}

// Draws the unit model of a kind from a display list made at its first use:
// freeglut computes the teapot's and the torus's vertices anew at every call
// and hands them over one by one, which costs more than drawing them.
void drawUnitModel(int kind) {
    if (kind < 0 || kind >= kModelKinds)
        return;
    static GLuint lists[kModelKinds] = {};
    if (!lists[kind]) {
        lists[kind] = glGenLists(1);
        if (!lists[kind]) { // no list to be had: drawn directly
            kModels[kind]();
            return;
        }
        glNewList(lists[kind], GL_COMPILE);
        kModels[kind]();
        glEndList();
    }
    glCallList(lists[kind]);
}

void drawObject::draw(const drawWorld&) const {
    glPushMatrix();
    glTranslated(pos.x, pos.y, pos.z);
    // The rows of orient become the rows of the upper 3 x 3 block.
    const GLdouble m[16] = {orient[0].x, orient[1].x, orient[2].x, 0, //
                            orient[0].y, orient[1].y, orient[2].y, 0, //
                            orient[0].z, orient[1].z, orient[2].z, 0, //
                            0,           0,           0,           1};
    glMultMatrixd(m);
    float s = float(radius);
    glScalef(s, s, s);
    glDisable(GL_TEXTURE_2D);
    glColor3f(float(color.x), float(color.y), float(color.z));
    drawUnitModel(model_mode);
    glPopMatrix();
}

void reorthonormalize(qel::Vector3dT<double> orient[3], const qel::Vector3dT<double>& changedRow1) {
    orient[2] = qel::cross(orient[0], changedRow1);
    orient[1] = qel::cross(orient[2], orient[0]);
    for (int i = 0; i < 3; i++)
        orient[i] = qel::normalize(orient[i]);
}

drawObject makeBody(qel::Random& r) {
    drawObject o;
    o.radius = kSmallestBodyRadius * r.nextFloat() + kSmallestBodyRadius;
    o.pos.z = (o.radius + 1.0) + r.nextFloat();
    o.pos.y = r.nextFloat();
    o.pos.x = r.nextFloat();
    double a, b, c, s;
    do {
        a = r.nextFloat() - 0.5;
        b = r.nextFloat() - 0.5;
        c = r.nextFloat() - 0.5;
        s = c * c + b * b + a * a;
    } while (s > kMaxCandidate2 || s < kMinCandidate2);
    o.vel = qel::Vector3dT<double>(c, b, a) * (1.0 / std::sqrt(s));
    double blue = r.nextFloat(), green = r.nextFloat(), red = r.nextFloat();
    o.color = qel::Vector3dT<double>(red, green, blue);
    o.orient[0] = qel::Vector3dT<double>(1, 0, 0);
    o.orient[1] = qel::Vector3dT<double>(0, 1, 0);
    o.orient[2] = qel::Vector3dT<double>(0, 0, 1);
    o.spin.z = r.nextFloat();
    o.spin.y = r.nextFloat();
    o.spin.x = r.nextFloat();
    // A random tilt...
    double t1 = 2.0 * (r.nextFloat() - 0.5);
    double t2 = 2.0 * (r.nextFloat() - 0.5);
    o.orient[0] = o.orient[0] + o.orient[2] * t2;
    reorthonormalize(o.orient, o.orient[1] + o.orient[2] * t1);
    // ...and a random turn about the scene's z axis.
    double n = 2.0 * (r.nextFloat() - 0.5);
    o.orient[0] = o.orient[0] + o.orient[1] * n;
    reorthonormalize(o.orient, o.orient[1] - o.orient[0] * n);
    return o;
}

std::vector<drawObject> makeBodies(int count) {
    std::vector<drawObject> bodies;
    bodies.reserve(count > 0 ? size_t(count) : 0);
    qel::Random48 random(kBodySeed);
    for (int i = 0; i < count; i++)
        bodies.push_back(makeBody(random));
    return bodies;
}

void drawObject::animate(double groundHeight, double dt) {
    // Turning: row 0 toward row 2 by spin.x, row 1 toward row 2 by spin.y.
    double p = dt * spin.x, q = dt * spin.y;
    orient[0] = orient[0] + orient[2] * p;
    reorthonormalize(orient, orient[1] + orient[2] * q);

    vel.z = vel.z + dt * kGravity;
    pos.x += dt * vel.x;
    pos.y += dt * vel.y;
    pos.z += dt * vel.z;

    double floor = groundHeight + radius;
    if (pos.z < floor && vel.z < 0) {
        pos.z = floor;
        vel.x = vel.x * kFriction;
        vel.y = vel.y * kFriction;
        vel.z = (vel.z * -kRestitution) * kFriction;
        spin.x = spin.x * kSpinDamping;
        spin.y = (-spin.y) * kSpinDamping;
        spin.z = spin.z * kSpinDamping;
    }
}
