// The unit quad and the picture of a billboard effect.
#include "particles/BillboardPicture.h"

#include "assets/ImageFile.h"
#include "assets/MaterialImages.h"
#include "assets/QuadVertex.h"

std::unique_ptr<MeshGeometry> createBillboardQuad(float cell)
{
    const glm::vec4 noColor(0.0f, 0.0f, 0.0f, 0.0f);
    const QuadVertex vertices[4] = {
        {glm::vec4(-0.5f, -0.5f, 0.0f, 1.0f), noColor, glm::vec2(0.0f, cell)},
        {glm::vec4(0.5f, -0.5f, 0.0f, 1.0f), noColor, glm::vec2(cell, cell)},
        {glm::vec4(0.5f, 0.5f, 0.0f, 1.0f), noColor, glm::vec2(cell, 0.0f)},
        {glm::vec4(-0.5f, 0.5f, 0.0f, 1.0f), noColor, glm::vec2(0.0f, 0.0f)},
    };
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    return createQuadGeometry(vertices, indices);
}

BillboardPicture loadBillboardPicture(const char* path, ResourceName name, float cell)
{
    BillboardPicture picture;
    MaterialImages images;
    // An effect without its picture would draw garbage: createTexture ends the start-up instead.
    images.diffuse = loadImage(path);
    picture.texture = createTexture(images);
    picture.texture->name = name;
    images.release();
    picture.quad = createBillboardQuad(cell);
    return picture;
}
