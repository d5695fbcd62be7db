// The level: the shared meshes, the materials and the tiles of the one fixed dungeon, built in code.
#pragma once

#include "assets/Material.h"
#include "assets/Mesh.h"
#include "assets/ResourceName.h"
#include "game/MessageList.h"
#include "game/Placement.h"
#include "game/Tile.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

class Dungeon {
public:
    // Releases the meshes and materials that build made; the tiles' copies only name them.
    ~Dungeon();

    // Loads the level's materials and models, creates and links its tiles, and appends its materials and every tile
    // mesh to the renderer's lists. Needs the GL context; any asset failure ends the process.
    void build(std::vector<Material*>& drawnMaterials, std::vector<Mesh*>& drawnMeshes);

    std::unique_ptr<Mesh> wallMesh;
    std::unique_ptr<Mesh> ceilingMesh;
    std::unique_ptr<Mesh> floorMesh;
    Tile* firstTile = nullptr;

    // What the level owns beside the shared meshes; the renderer's lists and the links only point into these.
    std::vector<std::unique_ptr<Tile>> tiles;
    std::vector<std::unique_ptr<MessageList>> messageLists;
    std::vector<std::unique_ptr<Material>> materials;
    // Pillar, torch holder, torch, portcullis, gold and dragon statue, in the order they are made.
    std::vector<std::unique_ptr<Mesh>> propMeshes;
    std::vector<std::unique_ptr<char[]>> names;

private:
    // A new copy of the text, exactly as long as the text, kept by the dungeon.
    ResourceName copyName(const char* text);
    void loadImages(MaterialImages& images, int material);
    void readModel(ModelData& model, int source);
    void createAndAppendMaterial(std::vector<Material*>& drawnMaterials, const MaterialImages& images);
    std::unique_ptr<Mesh> createMesh(const std::vector<Material*>& drawnMaterials, const ModelData& model, int source);
    Mesh* keepPropMesh(std::unique_ptr<Mesh> mesh);
    void createTiles(const Mesh& pillar);
    Tile* tileAt(int32_t column, int32_t row) const;
    // Stands the mesh at the spot's point in its tile, after the correction.
    void addProp(const Mesh& mesh, const placement::PropSpot& spot, const glm::mat4& correction);
    void addMessage(int32_t column, int32_t row, const char* text, int32_t y);
    void registerMeshes(std::vector<Mesh*>& drawnMeshes) const;
};

// The cell lookup through the links: down the rows along nextRow, then along the row along next.
// Returns null when no tile lies at (column, row) or a needed link is missing.
Tile* findTile(Tile* first, int32_t column, int32_t row);

}
