// The camera's orientation convention, movement and lazily rebuilt matrices.
#include "game/Camera.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace {

// The tolerance takes up float rounding: the cosine of 90 degrees, for one, does not come out as
// an exact zero.
void expectNear(const glm::vec3& actual, const glm::vec3& expected)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "component " << i;
}

// GLM indexes the column first, so the message names `c` as the column.
void expectNear(const glm::mat4& actual, const glm::mat4& expected)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(actual[c][r], expected[c][r], 1e-5f) << "column " << c << " row " << r;
}

// The look direction in world space: the view's third row is the negated forward axis.
glm::vec3 lookDirection(const Camera& camera)
{
    // Reads the matrix as it was last built, so `updateView` must run after a change of rotation
    // and before this.
    return -glm::vec3(camera.view[0][2], camera.view[1][2], camera.view[2][2]);
}

} // namespace

TEST(Camera, FreshViewLooksAlongPlusZ)
{
    Camera camera;
    camera.updateView();
    EXPECT_FALSE(camera.viewDirty);
    expectNear(camera.view, glm::lookAt(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
}

TEST(Camera, YawTurnsTheViewToTheRight)
{
    struct Case { float yaw; glm::vec3 look; };
    // Looking along +z with y up, the right-hand side is -x, so a yaw of 90 looks along -x. A yaw
    // of 30 gives (-sin 30, 0, cos 30) = (-0.5, 0, 0.866).
    const Case cases[] = {
        {0.0f, {0.0f, 0.0f, 1.0f}},
        {90.0f, {-1.0f, 0.0f, 0.0f}},
        {-90.0f, {1.0f, 0.0f, 0.0f}},
        {180.0f, {0.0f, 0.0f, -1.0f}},
        {30.0f, {-0.5f, 0.0f, 0.8660254f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        Camera camera;
        camera.rotation.y = c.yaw;
        camera.updateView();
        expectNear(lookDirection(camera), c.look);
        expectNear(camera.backVector(), -c.look);
    }
}

TEST(Camera, AnglesComposeAsPitchYawRoll)
{
    // The orientation is Rx(-pitch) * Ry(-yaw) * Rz(-roll): the yaw turns the look first, the pitch then
    // turns about the world's X axis, so a pitch leaves a look along -x untouched.
    struct Case { glm::vec3 rotation; glm::vec3 look; };
    // For pitch 30 and yaw 180, the yaw first turns the look to -z, then the pitch tips it to (0,
    // -0.5, -0.866).
    const Case cases[] = {
        {{90.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        {{-90.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}},
        {{45.0f, 90.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
        {{30.0f, 180.0f, 0.0f}, {0.0f, -0.5f, -0.8660254f}},
        {{0.0f, 0.0f, 70.0f}, {0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotation.x << " " << c.rotation.y << " " << c.rotation.z);
        Camera camera;
        camera.rotation = c.rotation;
        // No `updateView` comes before this, so `backVector` has to follow the rotation without a
        // rebuilt view.
        expectNear(camera.backVector(), -c.look);
    }
}

TEST(Camera, MoveInItsOwnFrame)
{
    struct Case { float yaw; float back; float left; glm::vec3 delta; };
    // A negative `back` moves forward. At yaw -90 the look is +x and left is -z, so 2 to the left
    // gives (0, 0, -2).
    const Case cases[] = {
        {90.0f, -3.0f, 0.0f, {-3.0f, 0.0f, 0.0f}},
        {0.0f, 0.0f, 3.0f, {3.0f, 0.0f, 0.0f}},
        {0.0f, 3.0f, 0.0f, {0.0f, 0.0f, -3.0f}},
        {-90.0f, 0.0f, 2.0f, {0.0f, 0.0f, -2.0f}},
        {180.0f, -1.0f, 1.0f, {-1.0f, 0.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " back " << c.back << " left " << c.left);
        Camera camera;
        camera.position = glm::vec3(3.0f, 1.2f, 6.0f);
        camera.rotation.y = c.yaw;
        // Clears the dirty flag first, so the check after the move proves that `move` sets it.
        camera.updateView();
        camera.move(c.back, c.left);
        EXPECT_TRUE(camera.viewDirty);
        expectNear(camera.position, glm::vec3(3.0f, 1.2f, 6.0f) + c.delta);
    }
}

TEST(Camera, MovedViewFollowsTheEye)
{
    Camera camera;
    camera.rotation.y = 90.0f;
    camera.move(-3.0f, 0.0f);
    camera.updateView();
    // The eye's own position must land on the view's origin; a view built from the old position
    // would leave it 3 units away.
    const glm::vec4 eyeInView = camera.view * glm::vec4(-3.0f, 0.0f, 0.0f, 1.0f);
    expectNear(glm::vec3(eyeInView), glm::vec3(0.0f));
}

TEST(Camera, ProjectionEntries)
{
    Camera camera;
    camera.viewportWidth = 1280;
    camera.viewportHeight = 800;
    const glm::mat4& p = camera.getProjection();
    EXPECT_FALSE(camera.projectionDirty);
    const float n = 0.1f;
    const float f = 50.0f;
    // The tangent takes half the vertical field of view, so 40 degrees here stands for a full
    // angle of 80.
    const float t = std::tan(glm::radians(40.0f));
    const float aspect = 1.6f;
    EXPECT_FLOAT_EQ(p[1][1] / p[0][0], aspect);
    // The OpenGL form with depth from -1 to 1. At the near plane, z = -0.1 gives about 0.1004 -
    // 0.2004 = -0.1, which divided by w = 0.1 is -1.
    glm::mat4 expected(0.0f);
    expected[0][0] = 1.0f / (aspect * t);
    expected[1][1] = 1.0f / t;
    expected[2][2] = -(f + n) / (f - n);
    expected[2][3] = -1.0f;
    expected[3][2] = -2.0f * f * n / (f - n);
    expectNear(p, expected);
}

TEST(Camera, MatricesKeptWhileFlagsAreClear)
{
    Camera camera;
    camera.updateView();
    // Both matrices are copied, so a later rebuild cannot change the values compared against.
    const glm::mat4 projection = camera.getProjection();
    const glm::mat4 view = camera.view;

    // Plain writes to the fields raise no flag, so the old matrices must come back exactly,
    // without a tolerance.
    camera.viewportWidth = 1280;
    camera.fieldOfView = 45.0f;
    camera.position = glm::vec3(5.0f, 0.0f, 0.0f);
    camera.rotation.y = 90.0f;
    camera.updateView();
    EXPECT_EQ(camera.getProjection(), projection);
    EXPECT_EQ(camera.view, view);

    // Code that writes these fields directly must raise the flags itself; only then do the new
    // values reach the matrices.
    camera.projectionDirty = true;
    camera.viewDirty = true;
    camera.updateView();
    EXPECT_NE(camera.getProjection(), projection);
    EXPECT_NE(camera.view, view);
}
