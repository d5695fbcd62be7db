// The first-person eye: a position and Euler angles with lazily rebuilt view and projection matrices.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

class Camera
{
public:
    Camera();

    void updateView();
    const glm::mat4& getProjection();
    void move(float back, float left);
    glm::vec3 backVector() const;

    glm::mat4 view;
    glm::mat4 projection;
    glm::vec3 position;
    // The view is drawn from this far off the position, which stays where the eye stands: a nudge of the picture.
    glm::vec3 viewOffset = glm::vec3(0.0f);
    // Degrees: x = pitch, y = yaw (grows when turning right), z = roll.
    glm::vec3 rotation;
    float fieldOfView = 80.0f;
    float nearPlane = 0.1f;
    float farPlane = 50.0f;
    int32_t viewportWidth = 1024;
    int32_t viewportHeight = 768;
    bool viewDirty = true;
    bool projectionDirty = true;

private:
    glm::mat4 orientation() const;
};
