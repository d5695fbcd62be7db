// Uploading SDL surfaces into GL textures.
#include "assets/Texture.h"

#include "assets/ImageFile.h"
#include "assets/MaterialImages.h"
#include "platform/GlDiagnostics.h"
#include "platform/GlDialect.h"

#include <SDL.h>

namespace {

// Every single texture carries this name until its caller renames it.
const char fontName[] = "Font";

constexpr Uint32 redFirstMask = 0x000000FF;
constexpr Uint32 blueFirstRedMask = 0x00FF0000;

void setSampling()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Rows may be padded beyond width x 4 bytes; GL is told the row length in pixels.
void uploadPixels(const SDL_Surface* surface, GLenum format)
{
    glPixelStorei(GL_UNPACK_ROW_LENGTH, surface->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, surface->w, surface->h, 0, format, GL_UNSIGNED_BYTE, surface->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// Four bytes in RGBA or BGRA order with a real alpha byte; a padding byte would become random transparency.
bool hasUploadableLayout(const SDL_Surface* surface)
{
    const SDL_PixelFormat* format = surface->format;
    return format->BytesPerPixel == 4 && format->Amask != 0 &&
           (format->Rmask == redFirstMask || (platform::uploadsBgra && format->Rmask == blueFirstRedMask));
}

} // namespace

GlTexture uploadSurface(SDL_Surface* surface)
{
    GlTexture id = GlTexture::generate();
    glBindTexture(GL_TEXTURE_2D, id.get());
    setSampling();
    if (hasUploadableLayout(surface)) {
        uploadPixels(surface, surface->format->Rmask == redFirstMask ? GL_RGBA : GL_BGRA);
        return id;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (converted == nullptr)
        imageLoadFault();
    uploadPixels(converted, GL_RGBA);
    SDL_FreeSurface(converted);
    return id;
}

std::unique_ptr<Texture> createTexture(const MaterialImages& images)
{
    if (images.diffuse == nullptr)
        imageLoadFault();
    auto texture = std::make_unique<Texture>();
    texture->name = ResourceName{4, fontName};
    texture->id = uploadSurface(images.diffuse);
    reportGlError(__LINE__);
    return texture;
}
