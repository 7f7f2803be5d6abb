/*
 * Builds row-major 4x4 matrices for row vectors. Identity is a unit scaling, translation is added
 * to the last row, and lookAt and perspective build the view and projection from vector
 * arithmetic.
 */
#include "matrices.h"

#include <cmath>

namespace demo {

Matrix identity() { return scaling(1, 1, 1); }

Matrix scaling(float x, float y, float z) {
    Matrix matrix;
    matrix.m[0][0] = x;
    matrix.m[1][1] = y;
    matrix.m[2][2] = z;
    // m[3][3] = 1 keeps w. Every other off-diagonal entry stays zero from Matrix's initializer.
    matrix.m[3][3] = 1;
    return matrix;
}

Matrix translated(Matrix matrix, float x, float y, float z) {
    // Row 3 adds after the existing scale, since row vectors multiply as v*M. For example,
    // scaling(2,2,2) moved +5 in x sends (1,0,0) to (7,0,0).
    matrix.m[3][0] += x;
    matrix.m[3][1] += y;
    matrix.m[3][2] += z;
    return matrix;
}

namespace {

// Needs a nonzero vector. lookAt therefore needs `eye` different from `at` and a view direction
// not parallel to y.
void normalize(float (&v)[3]) {
    float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (float& c : v) c /= length;
}

void cross(const float (&a)[3], const float (&b)[3], float (&out)[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float dot(const float (&a)[3], const float (&b)[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

Matrix lookAt(const float (&eye)[3], const float (&at)[3]) {
    float zAxis[3] = {at[0] - eye[0], at[1] - eye[1], at[2] - eye[2]};
    normalize(zAxis);
    const float up[3] = {0, 1, 0};
    float xAxis[3], yAxis[3];
    // up × z gives the right axis x, and z × x then gives a true up that is orthogonal to both.
    cross(up, zAxis, xAxis);
    normalize(xAxis);
    cross(zAxis, xAxis, yAxis);
    Matrix view = identity();
    for (int i = 0; i < 3; ++i) {
        view.m[i][0] = xAxis[i];
        view.m[i][1] = yAxis[i];
        view.m[i][2] = zAxis[i];
    }
    // The last row holds minus the eye's coordinate along each axis, so the eye maps to the
    // origin.
    view.m[3][0] = -dot(xAxis, eye);
    view.m[3][1] = -dot(yAxis, eye);
    view.m[3][2] = -dot(zAxis, eye);
    return view;
}

Matrix perspective(float fovY, float aspect, float zNear, float zFar) {
    // For example, fovY 1 radian gives yScale = 1/tan(0.5) ≈ 1.83.
    float yScale = 1.0f / std::tan(fovY / 2);
    Matrix projection;
    projection.m[0][0] = yScale / aspect;
    projection.m[1][1] = yScale;
    // With near 1 and far 2000, depth after the divide by w = z is (2000z − 2000)/(1999z). So z =
    // 1 gives 0 and z = 2000 gives 1.
    projection.m[2][2] = zFar / (zFar - zNear);
    projection.m[2][3] = 1;
    projection.m[3][2] = -zNear * zFar / (zFar - zNear);
    return projection;
}

}  // namespace demo
