// The world (world.h): building the bodies, one frame from the world's side,
// and the ground and objects the techniques draw through.
#include "scene/world.h"

#include "live/camera.h"
#include "live/settings.h"
#include "ogl/check.h"
#include "ogl/program.h"
#include "ogl/readback.h"
#include "qel/random.h"
#include "scene/flatten.h"
#include "shadows/method.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <cmath>

#include <algorithm>
#include <cmath>

// The flattening plane sits this far above the ground, to win the depth test.
static const double kShadowLift = 0.002;
// A stall (a moved window, a slow frame) advances the animation at most this far.
static const double kMaxAnimStep = 0.1;
// "Slow" runs at this fraction of real time.
static const double kSlowFactor = 0.01;

// The spread bodies' moves come from a generator of their own, any seed but
// the bodies' (1).
static const int kSpreadSeed = 2;

static const char* kLightingVertex =
    "/* Vertex program */\nuniform mat4 clipFmWorld;\nvarying vec4 color;\nvarying vec3 "
    "normal;\nvoid main(void) { \n\tvec4 world=gl_ModelViewMatrix*gl_Vertex; /* world coords */ "
    "\n\tgl_Position=gl_ProjectionMatrix*world; "
    "\n\tcolor=gl_Color;\n\tnormal=normalize(gl_NormalMatrix*gl_Normal);\n}\n";
static const char* kLightingFragment =
    "/* Fragment program-- usual per-pixel lighting */\nvarying vec4 color;\nvarying vec3 "
    "normal;\nuniform vec3 lightDir;\nvoid main(void) { \n\tvec3 N=normalize(normal);\n\tfloat "
    "dotNL=clamp(dot(N,lightDir),0.0,1.0);\n\tgl_FragColor=color*(0.1+0.8*dotNL);\n\tgl_"
    "FragColor.a=1.0;\n}\n";

drawWorld::drawWorld() : readback(new oglReadback) {
    initObjects();
}

const groundShape& groundOf(int mode) {
    return kGrounds[mode >= 0 && mode < kGroundKinds ? mode : kGroundStart];
}

double largestSpread(const groundShape& ground) {
    return std::min(-ground.low, ground.high) - kRollReach;
}

double spreadOn(int ground, double spread) {
    return spread != kSpreadOfGround ? spread : groundOf(ground).spread;
}

void drawWorld::initObjects() {
    placeBodies(kBodyCount);
}

void drawWorld::placeBodies(int count) {
    followGround();
    spread = spreadOn(ground_mode, ground_spread);
    objects = makeBodies(count);
    spreadBodies(&objects, spread);
}

void spreadBodies(std::vector<drawObject>* bodies, double spread) {
    const double reach = spread - kFallAreaHalfWidth;
    if (reach <= 0)
        return;
    qel::Random48 random(kSpreadSeed);
    for (drawObject& o : *bodies) {
        o.pos.x += (2 * random.nextFloat() - 1) * reach;
        o.pos.y += (2 * random.nextFloat() - 1) * reach;
    }
}

void drawWorld::followGround() {
    const groundShape& ground = groundOf(ground_mode);
    groundLow = ground.low;
    groundHigh = ground.high;
}

bool drawWorld::allBodiesLeft() const {
    const double reach = modelReach(model_mode);
    for (const drawObject& o : objects) {
        const qel::Vector4dT<float> at = qel::Vector3dT<float>(o.pos) * modelMat;
        // How far the centre lies beyond the square along x and along y.
        const double dx = std::max(std::fabs(at.x) - spread, 0.0);
        const double dy = std::max(std::fabs(at.y) - spread, 0.0);
        const double r = o.radius * reach;
        if (dx * dx + dy * dy <= r * r)
            return false;
    }
    return true;
}

double viewportAspect() {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // A window no higher than the strip leaves a viewport of height 0.
    return double(viewport[2]) / double(viewport[3] > 0 ? viewport[3] : 1);
}

double elapsedSeconds() {
    return glutGet(GLUT_ELAPSED_TIME) * 0.001;
}

void drawWorld::draw(shadowMethod& shadow) {
    beginFrame();
    drawView(shadow);
    endFrame();
}

void drawWorld::beginFrame() {
    oglCheck("start drawWorld::draw");
    // The light ball's image of +z: the identity puts the light overhead.
    const float* light = light1Mat.data();
    lightDir = qel::Vector3dT<float>(light[8], light[9], light[10]);
    flatten = make_flatten(groundHeight + kShadowLift, lightDir);
    modelMat = gui_modelMat;
    followGround();
    oglCameraAdvance(1.0f);
}

void drawWorld::drawView(shadowMethod& shadow) {
    static oglProgramObject* simpleP = nullptr;

    // The camera lives in the projection matrix, so the modelview matrix
    // takes models to world coordinates, which the shaders rely on.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    viewNear = nearDistance(camera);
    gluPerspective(kFieldOfViewDegrees, viewportAspect(), viewNear, kFarDistance);
    oglCameraApply();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // No clear of its own: the frame's start has just cleared colour and
    // depth with the stencil, and a second clear would fill every pixel again.

    oglCheck("before uploading simple program");
    if (!simpleP)
        simpleP = oglProgramFromStrings(kLightingVertex, kLightingFragment);
    glUseProgramObjectARB(simpleP->handle);
    oglCheck("during uploading simple program");
    glUniform3fvARB(glGetUniformLocationARB(simpleP->handle, "lightDir"), 1, &lightDir.x);
    oglCheck("after uploading simple program");

    shadow.draw(*this);
    oglCheck("after shadow.draw");
    glUseProgramObjectARB(0);
}

void drawWorld::endFrame() {
    static double lastAnim = 0;
    static bool firstFrame = true;

    if (firstFrame) {
        lastAnim = animationClock();
        firstFrame = false;
    }
    double dt = animationClock() - lastAnim;
    if (dt > kMaxAnimStep)
        dt = kMaxAnimStep;
    lastAnim = animationClock();
    if (model_anim != kAnimationOff) {
        if (model_anim == kAnimationSlow)
            dt = dt * kSlowFactor;
        if (dt > 0) {
            for (drawObject& o : objects)
                o.animate(groundHeight, dt);
            if (dropWhenAllLeft && allBodiesLeft())
                initObjects();
        }
    }

    glutPostRedisplay();
    oglCheck("end drawWorld::draw");
}

void drawWorld::drawScene() const {
    // Blending would read back every pixel the scene covers only to weigh
    // it by 0.
    const GLboolean blend = glIsEnabled(GL_BLEND);
    glDisable(GL_BLEND);
    drawGround();
    if (eyeClearOfBodies(camera, viewportAspect()))
        drawObjectsCulled(GL_BACK);
    else
        drawObjects();
    if (blend)
        glEnable(GL_BLEND);
}

// The near distance along the view, and across it tan(fov / 2) of that up
// and aspect times as much to the side.
double nearCornerDistance(double aspect, double nearDistance) {
    const double halfHeight = std::tan(kFieldOfViewDegrees * 0.5 * qel::kPi / 180.0);
    const double halfWidth = halfHeight * aspect;
    return nearDistance * std::sqrt(1.0 + halfHeight * halfHeight + halfWidth * halfWidth);
}

double drawWorld::nearDistance(const qel::Vector3dT<float>& eye) const {
    double nearest = std::fabs(double(eye.z) - groundHeight);
    const double reach = modelReach(model_mode);
    for (const drawObject& o : objects) {
        const qel::Vector4dT<float> centre = qel::Vector3dT<float>(o.pos) * modelMat;
        const qel::Vector3dT<double> apart(centre.x - eye.x, centre.y - eye.y, centre.z - eye.z);
        nearest =
            std::min(nearest, std::sqrt(qel::dot(apart, apart)) - std::fabs(o.radius) * reach);
    }
    return std::max(kNearDistance, nearest / kNearRatio);
}

bool drawWorld::eyeClearOfBodies(const qel::Vector3dT<float>& eye, double aspect) const {
    const double nearReach = nearCornerDistance(aspect, nearDistance(eye));
    const double reach = modelReach(model_mode);
    for (const drawObject& o : objects) {
        const qel::Vector4dT<float> centre = qel::Vector3dT<float>(o.pos) * modelMat;
        const qel::Vector3dT<double> apart(centre.x - eye.x, centre.y - eye.y, centre.z - eye.z);
        const double clearance = std::fabs(o.radius) * reach + nearReach;
        if (qel::dot(apart, apart) <= clearance * clearance)
            return false;
    }
    return true;
}

void drawWorld::drawObjectsCulled(unsigned int awayFace) const {
    if (!modelIsClosed(model_mode)) {
        drawObjects();
        return;
    }
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
    glEnable(GL_CULL_FACE);
    glCullFace(awayFace);
    drawObjects();
    glPopAttrib();
}

void drawWorld::drawGround() const {
    glColor3f(kGroundReflectance, kGroundReflectance, kGroundReflectance);
    glNormal3f(0, 0, 1);
    glDisable(GL_TEXTURE_2D);
    // One undivided quad, counter-clockwise seen from above.
    const float low = float(groundLow), high = float(groundHigh);
    glBegin(GL_QUAD_STRIP);
    glVertex3f(low, low, 0);
    glVertex3f(high, low, 0);
    glVertex3f(low, high, 0);
    glVertex3f(high, high, 0);
    glEnd();
}

void drawWorld::drawObjects() const {
    glLoadMatrixf(modelMat.data());
    for (const drawObject& o : objects)
        o.draw(*this);
    glLoadIdentity();
}

qel::mat4 bodyPlacement(const drawWorld& world, int body) {
    const drawObject& o = world.objects[size_t(body)];
    qel::mat4 m = qel::mat4::identity();
    // Row i of the turn is the image of axis i: column i of orient's rows,
    // as the drawing's glMultMatrixd lays them out.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            m[i][j] = float(o.orient[j][i] * o.radius);
    m[3] = qel::Vector4dT<float>(float(o.pos.x), float(o.pos.y), float(o.pos.z), 1);
    return m * world.modelMat;
}
