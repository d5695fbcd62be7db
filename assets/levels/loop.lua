-- An example level: a loop of corridors round a block of rock, lit by two torches, with gold halfway round.
level "loop"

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
material { "gold", diffuse = "assets/texture/gold_diffuse.png", normal = "assets/texture/gold_normal.png",
           specular = "assets/texture/gold_specular.png" }

model { "wall", path = "assets/model/dungeon_wall_01.model", material = "wall" }
model { "floor", path = "assets/model/floor.model", mesh = "floo", material = "floo" }
model { "ceiling", path = "assets/model/ceiling.model", material = "floo" }
model { "pillar", path = "assets/model/dungeon_pillar.model", material = "pillar" }
model { "torch_holder", path = "assets/model/torch_holder.model", material = "torch_holder" }
model { "torch", path = "assets/model/torch.model", material = "torch" }
model { "gold", path = "assets/model/gold.model", material = "gold" }

-- Four cells along, three down; the walls come from the rock around the corridors.
map [[
....
.  .
....
]]

-- One torch on the -X wall where the walk starts, one on the +X wall of the far corner.
prop { "torch_holder", 0, 0, at = { -1.5, 1.7, 0 }, correction = "torch_holder", degrees = -90 }
prop { "torch", 0, 0, at = { -1.2, 1.5, 0.05 }, correction = "torch", degrees = -110 }
torch { at = { -1, 2, 0 }, color = { 255, 147, 41 }, power = 4, flicker = true, flame = { -1.1, 2, 0 } }
prop { "torch_holder", 3, 2, at = { 1.5, 1.8, 0 }, correction = "torch_holder", degrees = 90 }
prop { "torch", 3, 2, at = { 1.2, 1.6, 0.05 }, correction = "torch", degrees = 110 }
torch { at = { 10, 2, 6 }, color = { 255, 160, 60 }, power = 4, flicker = true, flame = { 10.1, 2, 6 } }

prop { "gold", 3, 2, correction = "standing" }
message { 3, 1, "Gold, und kein Drache weit und breit." }

-- Round the loop once, turning right at each corner.
start { 0, 0, facing = 270 }
glitter { 9, 1, 3.8 }
route { default = true,
    3, "forward", 1, "turn_right", 1, "forward", 2, "wait", 1, "dismiss", 1, "forward", 1, "turn_right",
    3, "forward", 1, "turn_right", 2, "forward", 1, "turn_right",
}
