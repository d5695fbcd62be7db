// Small pictures made by a test in a run tree of its own, so that effects load known colours.
#pragma once

#include "picture/PngWriter.h"

#include <SDL.h>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

class ScratchImages {
public:
    // Paints one texel: red, green, blue, alpha.
    using Painter = std::function<SDL_Color(int x, int y)>;

    ScratchImages()
    {
        char pattern[] = "/tmp/scratch_images_XXXXXX";
        root = mkdtemp(pattern);
        std::system(("mkdir -p " + root + "/assets/texture").c_str());
    }
    ~ScratchImages() { std::system(("rm -rf " + root).c_str()); }

    ScratchImages(const ScratchImages&) = delete;
    ScratchImages& operator=(const ScratchImages&) = delete;

    // Writes assets/texture/<name> and returns its full path.
    std::string write(const std::string& name, int width, int height, const Painter& paint)
    {
        const std::string path = root + "/assets/texture/" + name;
        Picture picture(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const SDL_Color c = paint(x, y);
                uint8_t* texel = picture.pixel(x, y);
                texel[0] = c.r;
                texel[1] = c.g;
                texel[2] = c.b;
                texel[3] = c.a;
            }
        }
        EXPECT_TRUE(writePng(picture, path)) << path;
        return path;
    }

    std::string writeSolid(const std::string& name, int width, int height, SDL_Color color)
    {
        return write(name, width, height, [color](int, int) { return color; });
    }

    // Builds an effect that loads its image from a fixed path under the working directory.
    template <typename Effect>
    std::unique_ptr<Effect> makeInside()
    {
        char* previous = getcwd(nullptr, 0);
        EXPECT_EQ(chdir(root.c_str()), 0);
        auto effect = std::make_unique<Effect>();
        EXPECT_EQ(chdir(previous), 0);
        std::free(previous);
        return effect;
    }

    std::string root;
};
