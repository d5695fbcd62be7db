// The level: the shared meshes, the materials and the tiles, built from the level's description.
#pragma once

#include "assets/Material.h"
#include "assets/Mesh.h"
#include "assets/MeshGeometry.h"
#include "assets/ResourceName.h"
#include "game/MessageList.h"
#include "game/Tile.h"
#include "level/LevelDescription.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

class Dungeon {
public:
    // Loads the level's materials and models, creates and links its tiles, and appends its materials and every tile
    // mesh to the renderer's lists. The level must have passed its check. Needs the GL context; any asset failure
    // ends the process.
    void build(const level::LevelDescription& level, std::vector<Material*>& drawnMaterials,
               std::vector<Mesh*>& drawnMeshes);

    // The shared pieces, unplaced: views of their models' geometry with its material, which the tiles copy.
    std::unique_ptr<Mesh> wallMesh;
    std::unique_ptr<Mesh> ceilingMesh;
    std::unique_ptr<Mesh> floorMesh;
    Tile* firstTile = nullptr;
    // Where the player enters the level, and the eye's yaw there.
    int32_t startColumn = 0;
    int32_t startRow = 0;
    int32_t startFacing = 0;

    // What the level owns; the renderer's lists, the links and every mesh view only point into these. The geometry
    // goes before the materials that its views name.
    std::vector<std::unique_ptr<Tile>> tiles;
    std::vector<std::unique_ptr<MessageList>> messageLists;
    std::vector<std::unique_ptr<Material>> materials;
    // Every model's geometry, in the order they are made.
    std::vector<std::unique_ptr<MeshGeometry>> geometries;
    // The views of every model but the wall's, the floor's and the ceiling's, in the order they are made.
    std::vector<std::unique_ptr<Mesh>> propMeshes;
    std::vector<std::unique_ptr<char[]>> names;

private:
    // A new copy of the text, exactly as long as the text, kept by the dungeon.
    ResourceName copyName(const std::string& text);
    // A new copy with its terminating zero, kept by the dungeon.
    const char* copyText(const std::string& text);
    void loadImages(MaterialImages& images, const level::MaterialEntry& source);
    void readModel(ModelData& model, const level::ModelEntry& source);
    void createAndAppendMaterial(std::vector<Material*>& drawnMaterials, const MaterialImages& images);
    // Keeps the model's geometry and returns its view with the model's material.
    std::unique_ptr<Mesh> createMesh(const std::vector<Material*>& drawnMaterials, const ModelData& model,
                                     const level::ModelEntry& source);
    // Keeps the mesh as the wall, floor or ceiling when the model is that piece's, or among the prop meshes.
    const Mesh* keepMesh(const level::PieceModels& pieces, const level::ModelEntry& model, std::unique_ptr<Mesh> mesh);
    void createTiles(const level::LevelDescription& level, const Mesh* pillar);
    void linkTiles(const level::LevelDescription& level);
    Tile* tileAt(int32_t column, int32_t row) const;
    void registerMeshes(std::vector<Mesh*>& drawnMeshes) const;
};

}
