-- The built-in level: the dungeon the programs play when no other level is given.
level "dungeon"

-- The floor and the ceiling models name their material by its first four letters.
material { "wall", diffuse = "assets/texture/brickwall_stone_root_dif.png",
           normal = "assets/texture/brickwall_stone_root_normal.png",
           specular = "assets/texture/brickwall_stone_root_spec.png" }
material { "floo", diffuse = "assets/texture/dungeon_floor_dif.png", normal = "assets/texture/dungeon_floor_normal.png",
           specular = "assets/texture/dungeon_floor_spec.png" }
material { "pillar", diffuse = "assets/texture/brick_pillar_dif.png", normal = "assets/texture/brick_pillar_normal.png",
           specular = "assets/texture/brick_pillar_spec.png" }
material { "torch_holder", diffuse = "assets/texture/dungeon_torch_holder_dif.png",
           normal = "assets/texture/dungeon_torch_holder_normal.png",
           specular = "assets/texture/dungeon_torch_holder_spec.png" }
material { "torch", diffuse = "assets/texture/torch_dif.png", normal = "assets/texture/torch_normal.png",
           specular = "assets/texture/torch_spec.png" }
material { "dungeon_portcullis", diffuse = "assets/texture/dungeon_portcullis_dif.png",
           normal = "assets/texture/dungeon_portcullis_normal.png",
           specular = "assets/texture/dungeon_portcullis_spec.png" }
material { "gold", diffuse = "assets/texture/gold_diffuse.png", normal = "assets/texture/gold_normal.png",
           specular = "assets/texture/gold_specular.png" }
material { "dragon", diffuse = "assets/texture/dragon_statue_dif.png",
           normal = "assets/texture/dragon_statue_normal.png", specular = "assets/texture/dragon_statue_spec.png" }

-- Stage 1 holds what every tile needs; the props follow in three more stages.
model { "wall", path = "assets/model/dungeon_wall_01.model", material = "wall", stage = 1 }
model { "floor", path = "assets/model/floor.model", mesh = "floo", material = "floo" }
model { "ceiling", path = "assets/model/ceiling.model", material = "floo" }
model { "pillar", path = "assets/model/dungeon_pillar.model", material = "pillar" }
model { "torch_holder", path = "assets/model/torch_holder.model", material = "torch_holder", stage = 2,
        failure = "Could not read torch holder model" }
model { "torch", path = "assets/model/torch.model", material = "torch" }
model { "portcullis", path = "assets/model/iron_portcullis.model", mesh = "dungeon_portcullis",
        material = "dungeon_portcullis" }
model { "gold", path = "assets/model/gold.model", material = "gold", stage = 3 }
model { "dragon", path = "assets/model/dragon_statue.model", material = "dragon", stage = 4 }

map [[
.
. ..
.  .
.. .
.........
 .     .
       .
      ...
      ...
      ...
]]

-- Every tile's pieces in the order they have always been added, which is the order they are drawn in.
-- Along row 4, only the cells up to the gate's and the last link down to the treasury's row.
tile { 0, 0, pieces = { "floor", "-z", "-x", "+x", "ceiling" } }
tile { 0, 1, pieces = { "floor", "ceiling", "+x", "-x" } }
tile { 2, 1, pieces = { "floor", "ceiling", "+z", "-z", "-x" } }
tile { 3, 1, pieces = { "floor", "ceiling", "-z", "+x" } }
tile { 0, 2, pieces = { "floor", "ceiling", "+x", "-x" } }
tile { 3, 2, pieces = { "floor", "ceiling", "-x", "+x" } }
tile { 0, 3, pieces = { "floor", "ceiling", "-x" } }
tile { 1, 3, pieces = { "floor", "ceiling", "-z", "+x" } }
tile { 3, 3, pieces = { "floor", "ceiling", "+x", "-x" } }
tile { 0, 4, pieces = { "floor", "ceiling", "+z", "-x" } }
tile { 1, 4, pieces = { "floor", "ceiling" } }
tile { 2, 4, pieces = { "floor", "ceiling", "+z", "-z" } }
tile { 3, 4, pieces = { "floor", "ceiling", "+z" } }
tile { 4, 4, pieces = { "floor", "ceiling", "+z", "-z" }, nextRow = false }
tile { 5, 4, pieces = { "floor", "ceiling", "+z", "-z" }, nextRow = false }
tile { 6, 4, pieces = { "floor", "ceiling", "+z", "-z" }, nextRow = false }
tile { 7, 4, pieces = { "floor", "ceiling", "-z" }, nextRow = false }
tile { 8, 4, pieces = { "floor", "ceiling", "+z", "+x", "-z" } }
tile { 1, 5, pieces = { "ceiling", "floor", "+z", "+x", "-x" } }
tile { 7, 5, pieces = { "floor", "ceiling", "+x", "-x" } }
tile { 7, 6, pieces = { "floor", "ceiling", "+x", "-x" } }
tile { 6, 7, pieces = { "floor", "ceiling", "-z", "-x" } }
tile { 7, 7, pieces = { "floor", "ceiling" } }
tile { 8, 7, pieces = { "floor", "ceiling", "-z", "+x" } }
tile { 6, 8, pieces = { "floor", "ceiling", "-x" } }
tile { 7, 8, pieces = { "floor", "ceiling" } }
tile { 8, 8, pieces = { "floor", "ceiling", "+x" } }
tile { 6, 9, pieces = { "floor", "ceiling", "+z", "-x" }, nextRow = false }
tile { 7, 9, pieces = { "floor", "ceiling", "+z" }, nextRow = false }
tile { 8, 9, pieces = { "floor", "ceiling", "+z", "+x" }, nextRow = false }

-- The gate between the hall and the treasury, the treasury's torch and gold, a torch without a flame on (2, 1),
-- and the dragon.
prop { "portcullis", 1, 4, at = { 0, 0, 1.5 }, correction = "portcullis", blocks = "+z" }
prop { "torch_holder", 1, 5, at = { 1.5, 1.8, 0 }, correction = "torch_holder", degrees = 90 }
prop { "torch", 1, 5, at = { 1.2, 1.6, 0.05 }, correction = "torch", degrees = 110 }
prop { "gold", 1, 5, correction = "standing" }
prop { "torch_holder", 2, 1, at = { -1.5, 1.7, 0 }, correction = "torch_holder", degrees = -90 }
prop { "torch", 2, 1, at = { -1.2, 1.5, 0.05 }, correction = "torch", degrees = -110 }
prop { "dragon", 7, 8, correction = "standing", blocks = "tile" }

-- The treasury's torch casts the shadows, until the fireball's room is near.
torch { at = { 4, 2, 15 }, color = { 255, 147, 41 }, power = 4.5, flicker = true, flame = { 4.1, 2, 15 } }
fireball {
    corners = {
        { at = { 24, 1.2, 27 }, flame = { -1.5, -0.2, 0 }, smoke = { -1.4, -0.15, 0 } },
        { at = { 18, 0.4, 27 }, flame = { 0, 0.2, -1.5 }, smoke = { 0, 0.15, -1.4 } },
        { at = { 18, 1.2, 21 }, flame = { 1.5, -0.2, 0 }, smoke = { 1.4, -0.15, 0 } },
        { at = { 24, 0.4, 21 }, flame = { 0, 0.2, 1.5 }, smoke = { 0, 0.15, 1.4 } },
    },
    light = { 0, 1.2, 12 }, color = { 255, 147, 71 }, power = 7.5, shadowFromX = 17,
}

message { 0, 1, "Ganz schoen muffig hier unten", 620 }
message { 0, 3, "Ooooh!! Da ist er!", 640 }
message { 1, 4, "Der Schatz!!", 640 }
message { 3, 4, "Etwas mehr Licht waere gut." }
-- Without a text: the tile shows nothing and does not block the player.
message { 4, 4 }
message { 7, 5, "Ein Drache!" }
message { 7, 6, "Und ein Feuerball!" }

start { 0, 0, facing = 0 }
glitter { 0, 1, 0.8 }

route { default = true,
    4, "dismiss", 1, "forward", 3, "dismiss", 1, "wait", 2, "forward", 2, "dismiss", 1, "wait", 1, "turn_left",
    2, "dismiss", 1, "forward", 2, "dismiss", 1, "turn_right", 2, "dismiss", 1, "forward", 4, "dismiss", 1, "wait",
    1, "turn_left", 2, "dismiss", 1, "forward", 2, "dismiss", 1, "forward", 4, "dismiss", 1, "wait", 1, "cast",
    1, "dismiss", 1, "turn_left", 2, "dismiss", 1, "turn_right", 5, "forward", 1, "dismiss", 2, "turn_right",
    1, "dismiss", 1, "end_light", 1, "forward", 1, "dismiss", 1, "turn_left", 1, "dismiss", 1, "forward",
    3, "dismiss", 1, "wait", 1, "forward", 3, "dismiss", 1, "wait", 3, "dismiss", 1, "forward", 3, "dismiss",
    1, "right", 26, "dismiss", 1, "forward", 3, "dismiss", 1, "turn_left", 6, "dismiss",
}
