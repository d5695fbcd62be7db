// Small level texts for the level tests: a two-cell level on the generated assets, and what a case adds to it.
#pragma once

#include <string>

namespace leveltexts {

// Lines 1 to 11: the name, the four piece materials and models, and a map of cells (0, 0) and (1, 0).
inline std::string header()
{
    return "level \"cell\"\n"
           "material { \"wall\", diffuse = \"assets/texture/brickwall_stone_root_dif.png\", "
           "normal = \"assets/texture/brickwall_stone_root_normal.png\", "
           "specular = \"assets/texture/brickwall_stone_root_spec.png\" }\n"
           "material { \"floo\", diffuse = \"assets/texture/dungeon_floor_dif.png\", "
           "normal = \"assets/texture/dungeon_floor_normal.png\", "
           "specular = \"assets/texture/dungeon_floor_spec.png\" }\n"
           "material { \"pillar\", diffuse = \"assets/texture/brick_pillar_dif.png\", "
           "normal = \"assets/texture/brick_pillar_normal.png\", "
           "specular = \"assets/texture/brick_pillar_spec.png\" }\n"
           "model { \"wall\", path = \"assets/model/dungeon_wall_01.model\", material = \"wall\" }\n"
           "model { \"floor\", path = \"assets/model/floor.model\", mesh = \"floo\", material = \"floo\" }\n"
           "model { \"ceiling\", path = \"assets/model/ceiling.model\", material = \"floo\" }\n"
           "model { \"pillar\", path = \"assets/model/dungeon_pillar.model\", material = \"pillar\" }\n"
           "map [[\n"
           "..\n"
           "]]\n";
}

// The header, the start on line 12, and the case's own lines from line 13 on.
inline std::string withStart(const std::string& extra)
{
    return header() + "start { 0, 0 }\n" + extra;
}

} // namespace leveltexts
