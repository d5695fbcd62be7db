// The camera's orientation, movement in its own frame and its lazily rebuilt matrices.
#include "game/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

// Turns the camera's angles and position into a view matrix, a projection matrix and directions
// for walking. Each matrix is rebuilt only when its dirty flag is set, and move sets the view's.
// Code that writes the public position, angles, offset, field of view or viewport itself must set
// the matching flag, or the old matrix stays in use.
Camera::Camera() = default;

glm::mat4 Camera::orientation() const
{
    const glm::mat4 identity(1.0f);
    return glm::rotate(identity, glm::radians(-rotation.x), glm::vec3(1.0f, 0.0f, 0.0f)) *
           glm::rotate(identity, glm::radians(-rotation.y), glm::vec3(0.0f, 1.0f, 0.0f)) *
           glm::rotate(identity, glm::radians(-rotation.z), glm::vec3(0.0f, 0.0f, 1.0f));
}

void Camera::updateView()
{
    if (!viewDirty)
        return;
    viewDirty = false;
    const glm::vec3 look(orientation()[2]);
    const glm::vec3 eye = position + viewOffset;
    view = glm::lookAt(eye, eye + look, glm::vec3(0.0f, 1.0f, 0.0f));
}

const glm::mat4& Camera::getProjection()
{
    if (projectionDirty) {
        projectionDirty = false;
        // Without the casts 1024 / 768 would divide as integers and give 1 instead of about 1.33.
        const float aspect = static_cast<float>(viewportWidth) / static_cast<float>(viewportHeight);
        projection = glm::perspective(glm::radians(fieldOfView), aspect, nearPlane, farPlane);
    }
    return projection;
}

void Camera::move(float back, float left)
{
    const glm::mat4 r = orientation();
    const glm::vec3 look(r[2]);
    const glm::vec3 side(r[0]);
    // With no rotation the look is +Z and the side +X, so move(1, 0) adds (0, 0, -1).
    position += left * side - back * look;
    viewDirty = true;
}

glm::vec3 Camera::backVector() const
{
    return -glm::vec3(orientation()[2]);
}
