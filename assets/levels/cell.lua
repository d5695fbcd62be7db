-- An example level: one cell, lit by one torch on its wall, with a word for whoever wakes in it.
level "cell"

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

model { "wall", path = "assets/model/dungeon_wall_01.model", material = "wall" }
model { "floor", path = "assets/model/floor.model", mesh = "floo", material = "floo" }
model { "ceiling", path = "assets/model/ceiling.model", material = "floo" }
model { "pillar", path = "assets/model/dungeon_pillar.model", material = "pillar" }
model { "torch_holder", path = "assets/model/torch_holder.model", material = "torch_holder" }
model { "torch", path = "assets/model/torch.model", material = "torch" }

-- One tile: its four walls come from having no neighbours.
map [[
.
]]

-- The torch hangs on the +X wall, as the treasury's does.
prop { "torch_holder", 0, 0, at = { 1.5, 1.8, 0 }, correction = "torch_holder", degrees = 90 }
prop { "torch", 0, 0, at = { 1.2, 1.6, 0.05 }, correction = "torch", degrees = 110 }
torch { at = { 1, 2, 0 }, color = { 255, 147, 41 }, power = 3.5, flicker = true, flame = { 1.1, 2, 0 } }

message { 0, 0, "Nur eine Zelle, und ein Licht." }

-- Facing the torch; the walk reads the word, looks round the cell and casts the spell.
start { 0, 0, facing = 270 }
glitter { 0, 1, 0.8 }
route { default = true, 2, "wait", 1, "dismiss", 4, "turn_right", 1, "cast", 3, "wait" }
