// Making the diffuse, normal and specular textures of one material.
#include "assets/Material.h"

#include "assets/ImageFile.h"
#include "assets/MaterialImages.h"
#include "platform/GlDiagnostics.h"

std::unique_ptr<Material> createMaterial(const MaterialImages& images)
{
    // A material needs all three images; a missing one ends the process as an unreadable image does.
    if (images.diffuse == nullptr || images.normal == nullptr || images.specular == nullptr)
        imageLoadFault();
    auto material = std::make_unique<Material>();
    material->name = images.name;
    material->id = uploadSurface(images.diffuse);
    reportGlError(__LINE__);
    material->normal = uploadSurface(images.normal);
    reportGlError(__LINE__);
    material->specular = uploadSurface(images.specular);
    reportGlError(__LINE__);
    return material;
}
