// Vectors and matrices: the row-vector convention, evaluation orders, and one
// GL check that a mat4 means to the GL what p * m means here.
#include "qel/vector.h"

#include "support/gl_window.h"

#include <GL/glew.h>
#include <cmath>
#include <cstring>

using qel::mat4;
using V3 = qel::Vector3dT<float>;
using V4 = qel::Vector4dT<float>;

static mat4 translation(float x, float y, float z) {
    mat4 m = mat4::identity();
    m[3] = V4(x, y, z, 1);
    return m;
}

// Rotation by angle about z, for row vectors.
static mat4 rotationZ(float angle) {
    mat4 m = mat4::identity();
    m[0] = V4(std::cos(angle), std::sin(angle), 0, 0);
    m[1] = V4(-std::sin(angle), std::cos(angle), 0, 0);
    return m;
}

TEST(Vector3, ArithmeticAndProducts) {
    V3 a(1, 2, 3), b(4, 5, 6);
    V3 sum = a + b, diff = b - a, scaled = a * 2.0f, left = 2.0f * a;
    EXPECT_EQ(sum.x, 5);
    EXPECT_EQ(sum.z, 9);
    EXPECT_EQ(diff.y, 3);
    EXPECT_EQ(scaled.z, 6);
    EXPECT_EQ(left.x, 2);
    EXPECT_EQ(qel::dot(a, b), 32);
    V3 z = qel::cross(V3(1, 0, 0), V3(0, 1, 0));
    V3 minusZ = qel::cross(V3(0, 1, 0), V3(1, 0, 0));
    EXPECT_EQ(z.z, 1);
    EXPECT_EQ(minusZ.z, -1);
    EXPECT_EQ(z.x, 0);
    a += b;
    a -= V3(1, 1, 1);
    a *= 0.5f;
    EXPECT_EQ(a[0], 2);
    EXPECT_EQ(a[1], 3);
    EXPECT_EQ(a[2], 4);
}

TEST(Vector3, DivisionIsMultiplicationByTheReciprocal) {
    V3 v = V3(2, 4, 6) / 2.0f;
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.y, 2);
    EXPECT_EQ(v.z, 3);
    // 1/3 rounded, then the product rounded: not always the correctly rounded quotient.
    qel::Vector3dT<double> d(1.0, 10.0, 7.0);
    qel::Vector3dT<double> q = d / 3.0;
    const double r = 1.0 / 3.0;
    EXPECT_EQ(q.x, 1.0 * r);
    EXPECT_EQ(q.y, 10.0 * r);
    EXPECT_EQ(q.z, 7.0 * r);
}

TEST(Vector3, NormalizeAndLength) {
    V3 v(3, 0, 4);
    EXPECT_EQ(qel::length(v), 5);
    V3 n = qel::normalize(v);
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_EQ(n.y, 0);
    EXPECT_FLOAT_EQ(n.z, 0.8f);
    // One reciprocal square root, then three multiplies.
    V3 w(1, 2, 2);
    float r = 1.0f / std::sqrt(9.0f);
    EXPECT_EQ(qel::normalize(w).y, 2.0f * r);
    EXPECT_FALSE(std::isfinite(qel::normalize(V3(0, 0, 0)).x));
}

TEST(Vector3, ConvertsBetweenElementTypesAndIsContiguous) {
    qel::Vector3dT<double> d(0.1, 0.2, 0.3);
    V3 f(d);
    EXPECT_EQ(f.x, 0.1f);
    EXPECT_EQ(f.z, 0.3f);
    static_assert(sizeof(V3) == 3 * sizeof(float), "a vector is three floats");
    static_assert(sizeof(mat4) == 16 * sizeof(float), "a matrix is sixteen floats");
    EXPECT_EQ(&f[2], &f.x + 2);
}

TEST(Mat4, ZeroIdentityAndLayout) {
    mat4 zero;
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(zero.data()[i], 0.0f);
    mat4 id = mat4::identity();
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(id.data()[i], (i == 0 || i == 5 || i == 10 || i == 15) ? 1.0f : 0.0f);
    mat4 m;
    m[2][1] = 7;
    EXPECT_EQ(m.data()[4 * 2 + 1], 7);
}

TEST(Mat4, TranslationLivesInRowThree) {
    V4 p = V3(1, 2, 3) * translation(10, 20, 30);
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 22);
    EXPECT_EQ(p.z, 33);
    EXPECT_EQ(p.w, 1);
}

TEST(Mat4, TheLeftFactorActsFirst) {
    mat4 rt = rotationZ(float(M_PI / 2)) * translation(10, 0, 0);
    V4 p = V3(1, 0, 0) * rt;
    // Rotate (1,0,0) to (0,1,0), then translate.
    EXPECT_NEAR(p.x, 10, 1e-6);
    EXPECT_NEAR(p.y, 1, 1e-6);
    V4 q = (V3(1, 0, 0) * rotationZ(float(M_PI / 2))) * translation(10, 0, 0);
    EXPECT_EQ(p.x, q.x);
    EXPECT_EQ(p.y, q.y);
    // The product sums A[i][k] * B[k][j] over k in order.
    mat4 a, b;
    for (int i = 0; i < 16; i++) {
        a.data()[i] = float(i + 1);
        b.data()[i] = float(16 - i) * 0.5f;
    }
    mat4 c = a * b;
    EXPECT_EQ(c[1][2],
              a[1][0] * b[0][2] + a[1][1] * b[1][2] + a[1][2] * b[2][2] + a[1][3] * b[3][2]);
}

// A perspective times a turn and a shift, as a camera's projection holds
// them, times its inverse gives the identity; a singular matrix gives zero.
TEST(Mat4, InverseUndoesACameraProjection) {
    mat4 perspective;
    const float f = 1.4f, nearZ = 0.1f, farZ = 1000.0f;
    perspective[0][0] = f;
    perspective[1][1] = f * 1.2f;
    perspective[2][2] = (farZ + nearZ) / (nearZ - farZ);
    perspective[2][3] = -1;
    perspective[3][2] = 2 * farZ * nearZ / (nearZ - farZ);
    const mat4 m = translation(-0.5f, 2, -3) * rotationZ(0.7f) * perspective;
    const mat4 product = m * qel::inverse(m);
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            EXPECT_NEAR(product[i][j], i == j ? 1.0 : 0.0, 1e-4) << i << ", " << j;
    const mat4 singular = qel::inverse(mat4());
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(singular.data()[i], 0.0f);
}

TEST(Vector4, ComponentwiseOperations) {
    V4 a(1, 2, 3, 4), b(4, 3, 2, 1);
    V4 s = a + b, d = a - b, m = a * 2.0f;
    EXPECT_EQ(s.w, 5);
    EXPECT_EQ(d.x, -3);
    EXPECT_EQ(m.z, 6);
    a += b;
    a -= V4(1, 1, 1, 1);
    EXPECT_EQ(a[3], 4);
}

class Mat4GL : public GLTest {};

TEST_F(Mat4GL, LoadMatrixfPlacesAPointWherePTimesMSays) {
    mat4 m = rotationZ(0.3f) * translation(0.25f, -0.1f, 0.2f);
    m[0][3] = 0.05f; // a little projective part, so w matters as well
    GLfloat feedback[64];
    glFeedbackBuffer(64, GL_3D, feedback);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(m.data());
    glRenderMode(GL_FEEDBACK);
    glBegin(GL_POINTS);
    glVertex3f(0.4f, 0.2f, -0.3f);
    glEnd();
    ASSERT_GT(glRenderMode(GL_RENDER), 0);
    glLoadIdentity();
    V4 p = V3(0.4f, 0.2f, -0.3f) * m;
    // Feedback reports the point token, then window x, y and depth.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    float ndcX = p.x / p.w, ndcY = p.y / p.w;
    EXPECT_NEAR(feedback[1], viewport[0] + (ndcX + 1) * 0.5f * viewport[2], 1e-2);
    EXPECT_NEAR(feedback[2], viewport[1] + (ndcY + 1) * 0.5f * viewport[3], 1e-2);
    EXPECT_NEAR(feedback[3], (p.z / p.w + 1) * 0.5f, 1e-4);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
