// The level: the shared meshes, the materials and the tiles of the one fixed dungeon, built in code.
#include "game/Dungeon.h"

#include "assets/AssetFile.h"
#include "assets/MaterialImages.h"
#include "assets/ModelData.h"
#include "game/Placement.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace game {

using namespace placement;

namespace {

struct MaterialSource {
    const char* name;
    const char* diffuse;
    const char* normal;
    const char* specular;
};

enum MaterialIndex { wallMaterial, floorMaterial, pillarMaterial, torchHolderMaterial, torchMaterial,
                     portcullisMaterial, goldMaterial, dragonMaterial, materialTotal };

const MaterialSource materialSources[materialTotal] = {
    {"wall", "assets/texture/brickwall_stone_root_dif.png", "assets/texture/brickwall_stone_root_normal.png",
     "assets/texture/brickwall_stone_root_spec.png"},
    // The floor and ceiling models refer to this material by these four characters.
    {"floo", "assets/texture/dungeon_floor_dif.png", "assets/texture/dungeon_floor_normal.png",
     "assets/texture/dungeon_floor_spec.png"},
    {"pillar", "assets/texture/brick_pillar_dif.png", "assets/texture/brick_pillar_normal.png",
     "assets/texture/brick_pillar_spec.png"},
    {"torch_holder", "assets/texture/dungeon_torch_holder_dif.png", "assets/texture/dungeon_torch_holder_normal.png",
     "assets/texture/dungeon_torch_holder_spec.png"},
    {"torch", "assets/texture/torch_dif.png", "assets/texture/torch_normal.png", "assets/texture/torch_spec.png"},
    {"dungeon_portcullis", "assets/texture/dungeon_portcullis_dif.png",
     "assets/texture/dungeon_portcullis_normal.png", "assets/texture/dungeon_portcullis_spec.png"},
    {"gold", "assets/texture/gold_diffuse.png", "assets/texture/gold_normal.png", "assets/texture/gold_specular.png"},
    {"dragon", "assets/texture/dragon_statue_dif.png", "assets/texture/dragon_statue_normal.png",
     "assets/texture/dragon_statue_spec.png"},
};

struct ModelSource {
    const char* path;
    const char* meshName;
    const char* materialName;
    const char* failure;
};

enum ModelIndex { wallModel, floorModel, ceilingModel, pillarModel, torchHolderModel, torchModel, portcullisModel,
                  goldModel, dragonModel, modelTotal };

const ModelSource modelSources[modelTotal] = {
    {"assets/model/dungeon_wall_01.model", "wall", "wall", "Could not read wall model"},
    {"assets/model/floor.model", "floo", "floo", "Could not read floor model"},
    {"assets/model/ceiling.model", "ceiling", "floo", "Could not read ceiling model"},
    {"assets/model/dungeon_pillar.model", "pillar", "pillar", "Could not read pillar model"},
    {"assets/model/torch_holder.model", "torch_holder", "torch_holder", "Could not read torch holder model"},
    {"assets/model/torch.model", "torch", "torch", "Could not read torch model"},
    {"assets/model/iron_portcullis.model", "dungeon_portcullis", "dungeon_portcullis",
     "Could not read portcullis model"},
    {"assets/model/gold.model", "gold", "gold", "Could not read gold model"},
    {"assets/model/dragon_statue.model", "dragon", "dragon", "Could not read dragon model"},
};

enum class Piece { floor, ceiling, wallPlusX, wallMinusX, wallPlusZ, wallMinusZ };

struct Cell {
    int32_t column, row;
};

// A row below every row of the level marks a tile without nextRow.
constexpr Cell noCell{-1, -1};

struct TileLayout {
    Cell cell;
    std::vector<Piece> pieces;
    Cell nextRow;
};

using P = Piece;

// In row-major order, which is also the order along next.
const TileLayout tileLayouts[] = {
    {{0, 0}, {P::floor, P::wallMinusZ, P::wallMinusX, P::wallPlusX, P::ceiling}, {0, 1}},
    {{0, 1}, {P::floor, P::ceiling, P::wallPlusX, P::wallMinusX}, {0, 2}},
    {{2, 1}, {P::floor, P::ceiling, P::wallPlusZ, P::wallMinusZ, P::wallMinusX}, {0, 2}},
    {{3, 1}, {P::floor, P::ceiling, P::wallMinusZ, P::wallPlusX}, {0, 2}},
    {{0, 2}, {P::floor, P::ceiling, P::wallPlusX, P::wallMinusX}, {0, 3}},
    {{3, 2}, {P::floor, P::ceiling, P::wallMinusX, P::wallPlusX}, {0, 3}},
    {{0, 3}, {P::floor, P::ceiling, P::wallMinusX}, {0, 4}},
    {{1, 3}, {P::floor, P::ceiling, P::wallMinusZ, P::wallPlusX}, {0, 4}},
    {{3, 3}, {P::floor, P::ceiling, P::wallPlusX, P::wallMinusX}, {0, 4}},
    {{0, 4}, {P::floor, P::ceiling, P::wallPlusZ, P::wallMinusX}, {1, 5}},
    {{1, 4}, {P::floor, P::ceiling}, {1, 5}},
    {{2, 4}, {P::floor, P::ceiling, P::wallPlusZ, P::wallMinusZ}, {1, 5}},
    {{3, 4}, {P::floor, P::ceiling, P::wallPlusZ}, {1, 5}},
    {{4, 4}, {P::floor, P::ceiling, P::wallPlusZ, P::wallMinusZ}, noCell},
    {{5, 4}, {P::floor, P::ceiling, P::wallPlusZ, P::wallMinusZ}, noCell},
    {{6, 4}, {P::floor, P::ceiling, P::wallPlusZ, P::wallMinusZ}, noCell},
    {{7, 4}, {P::floor, P::ceiling, P::wallMinusZ}, noCell},
    {{8, 4}, {P::floor, P::ceiling, P::wallPlusZ, P::wallPlusX, P::wallMinusZ}, {1, 5}},
    {{1, 5}, {P::ceiling, P::floor, P::wallPlusZ, P::wallPlusX, P::wallMinusX}, {7, 6}},
    {{7, 5}, {P::floor, P::ceiling, P::wallPlusX, P::wallMinusX}, {7, 6}},
    {{7, 6}, {P::floor, P::ceiling, P::wallPlusX, P::wallMinusX}, {6, 7}},
    {{6, 7}, {P::floor, P::ceiling, P::wallMinusZ, P::wallMinusX}, {6, 8}},
    {{7, 7}, {P::floor, P::ceiling}, {6, 8}},
    {{8, 7}, {P::floor, P::ceiling, P::wallMinusZ, P::wallPlusX}, {6, 8}},
    {{6, 8}, {P::floor, P::ceiling, P::wallMinusX}, {6, 9}},
    {{7, 8}, {P::floor, P::ceiling}, {6, 9}},
    {{8, 8}, {P::floor, P::ceiling, P::wallPlusX}, {6, 9}},
    {{6, 9}, {P::floor, P::ceiling, P::wallPlusZ, P::wallMinusX}, noCell},
    {{7, 9}, {P::floor, P::ceiling, P::wallPlusZ}, noCell},
    {{8, 9}, {P::floor, P::ceiling, P::wallPlusZ, P::wallPlusX}, noCell},
};

// A broken or missing model ends the start-up: the level cannot be drawn without it.
// Many times the largest model of ours, and little enough to hold in memory.
constexpr uint64_t largestModelFileBytes = uint64_t{1} << 30;

[[noreturn]] void failModel(const ModelSource& source)
{
    std::printf("%s", source.failure);
    std::fflush(stdout);
    std::exit(1);
}

}

void Dungeon::build(std::vector<Material*>& drawnMaterials, std::vector<Mesh*>& drawnMeshes)
{
    MaterialImages images[materialTotal];

    // 1-4: wall, floor, ceiling and pillar, whose meshes every tile needs.
    for (int material : {wallMaterial, floorMaterial, pillarMaterial})
        loadImages(images[material], material);
    ModelData firstModels[4];
    for (int model : {wallModel, floorModel, ceilingModel, pillarModel})
        readModel(firstModels[model], model);
    for (int material : {wallMaterial, floorMaterial, pillarMaterial})
        createAndAppendMaterial(drawnMaterials, images[material]);
    wallMesh = createMesh(drawnMaterials, firstModels[wallModel], wallModel);
    floorMesh = createMesh(drawnMaterials, firstModels[floorModel], floorModel);
    ceilingMesh = createMesh(drawnMaterials, firstModels[ceilingModel], ceilingModel);
    const Mesh* pillar = keepPropMesh(createMesh(drawnMaterials, firstModels[pillarModel], pillarModel));
    for (ModelData& model : firstModels)
        model.release();

    // 5-6: torch holder, torch and portcullis.
    for (int material : {torchHolderMaterial, torchMaterial, portcullisMaterial})
        loadImages(images[material], material);
    for (int material : {torchHolderMaterial, torchMaterial, portcullisMaterial})
        createAndAppendMaterial(drawnMaterials, images[material]);
    ModelData propModels[3];
    const int propSources[3] = {torchHolderModel, torchModel, portcullisModel};
    for (int i = 0; i < 3; ++i)
        readModel(propModels[i], propSources[i]);
    const Mesh* torchHolder = keepPropMesh(createMesh(drawnMaterials, propModels[0], torchHolderModel));
    const Mesh* torch = keepPropMesh(createMesh(drawnMaterials, propModels[1], torchModel));
    const Mesh* portcullis = keepPropMesh(createMesh(drawnMaterials, propModels[2], portcullisModel));
    for (ModelData& model : propModels)
        model.release();

    // 7: gold.
    loadImages(images[goldMaterial], goldMaterial);
    ModelData goldData;
    readModel(goldData, goldModel);
    createAndAppendMaterial(drawnMaterials, images[goldMaterial]);
    const Mesh* gold = keepPropMesh(createMesh(drawnMaterials, goldData, goldModel));
    goldData.release();

    // 8: the dragon statue.
    loadImages(images[dragonMaterial], dragonMaterial);
    ModelData dragonData;
    readModel(dragonData, dragonModel);
    createAndAppendMaterial(drawnMaterials, images[dragonMaterial]);
    const Mesh* dragon = keepPropMesh(createMesh(drawnMaterials, dragonData, dragonModel));
    dragonData.release();

    // 9: the tiles with their geometry, then what stands and is said on them, then the links.
    createTiles(*pillar);
    addProp(*portcullis, portcullisSpot, portcullisCorrection());
    // The holders hang on the +X wall of the treasury and on the -X wall of the torch's tile.
    addProp(*torchHolder, treasuryTorchHolderSpot, torchHolderCorrection(plusXWallTurn));
    addProp(*torch, treasuryTorchSpot, torchCorrection(plusXTorchLean));
    addProp(*gold, goldSpot, standingCorrection());
    addProp(*torchHolder, minusXTorchHolderSpot, torchHolderCorrection(-plusXWallTurn));
    addProp(*torch, minusXTorchSpot, torchCorrection(-plusXTorchLean));
    addProp(*dragon, dragonSpot, standingCorrection());
    tileAt(portcullisSpot.column, portcullisSpot.row)->gates |= Tile::sidePlusZ;
    tileAt(dragonSpot.column, dragonSpot.row)->filled = true;

    addMessage(0, 1, "Ganz schoen muffig hier unten", 620);
    addMessage(0, 3, "Ooooh!! Da ist er!", 640);
    addMessage(1, 4, "Der Schatz!!", 640);
    addMessage(3, 4, "Etwas mehr Licht waere gut.", 640);
    // A list without entries: the tile shows nothing and does not block the player.
    messageLists.push_back(std::make_unique<MessageList>());
    tileAt(4, 4)->addMessageList(messageLists.back().get());
    addMessage(7, 5, "Ein Drache!", 640);
    addMessage(7, 6, "Und ein Feuerball!", 640);

    for (size_t i = 0; i < tiles.size(); ++i) {
        if (i + 1 < tiles.size())
            tiles[i]->next = tiles[i + 1].get();
        const Cell& nextRow = tileLayouts[i].nextRow;
        if (nextRow.row != noCell.row)
            tiles[i]->nextRow = tileAt(nextRow.column, nextRow.row);
    }
    firstTile = tiles.front().get();

    // 10: the renderer draws the tiles' meshes from here on.
    registerMeshes(drawnMeshes);

    // 11: every texture is on the GPU now.
    for (MaterialImages& set : images)
        set.release();
}

Dungeon::~Dungeon()
{
    // The meshes point at the materials, so they go first; each list goes last made first.
    for (auto prop = propMeshes.rbegin(); prop != propMeshes.rend(); ++prop)
        releaseMesh(**prop);
    for (const std::unique_ptr<Mesh>* mesh : {&ceilingMesh, &floorMesh, &wallMesh}) {
        if (*mesh)
            releaseMesh(**mesh);
    }
    for (auto material = materials.rbegin(); material != materials.rend(); ++material)
        releaseMaterial(**material);
}

ResourceName Dungeon::copyName(const char* text)
{
    const size_t length = std::strlen(text);
    std::unique_ptr<char[]> chars(new char[length]);
    std::memcpy(chars.get(), text, length);
    ResourceName name;
    name.length = static_cast<int32_t>(length);
    name.chars = chars.get();
    names.push_back(std::move(chars));
    return name;
}

void Dungeon::loadImages(MaterialImages& images, int material)
{
    const MaterialSource& source = materialSources[material];
    loadMaterialImages(images, source.diffuse, source.normal, source.specular, copyName(source.name));
}

void Dungeon::readModel(ModelData& model, int source)
{
    const ModelSource& entry = modelSources[source];
    model.meshCount = 0;
    std::string problem;
    FILE* file = openAssetFile(entry.path, largestModelFileBytes, problem);
    if (file == nullptr)
        failModel(entry);
    const ResourceName meshName = copyName(entry.meshName);
    const ResourceName materialName = copyName(entry.materialName);
    if (!model.read(meshName, materialName, file))
        failModel(entry);
}

void Dungeon::createAndAppendMaterial(std::vector<Material*>& drawnMaterials, const MaterialImages& images)
{
    materials.push_back(createMaterial(images));
    drawnMaterials.push_back(materials.back().get());
}

std::unique_ptr<Mesh> Dungeon::createMesh(const std::vector<Material*>& drawnMaterials, const ModelData& model,
                                          int source)
{
    std::unique_ptr<Mesh> mesh = createModelMesh(drawnMaterials, model);
    // A model file without a usable mesh record is as unusable as a missing one.
    if (!mesh)
        failModel(modelSources[source]);
    return mesh;
}

Mesh* Dungeon::keepPropMesh(std::unique_ptr<Mesh> mesh)
{
    propMeshes.push_back(std::move(mesh));
    return propMeshes.back().get();
}

void Dungeon::createTiles(const Mesh& pillar)
{
    const Mesh& wall = *wallMesh;
    for (const TileLayout& layout : tileLayouts) {
        tiles.push_back(std::make_unique<Tile>(layout.cell.column, layout.cell.row));
        Tile& tile = *tiles.back();
        for (Piece piece : layout.pieces) {
            switch (piece) {
            case Piece::floor: tile.addFloor(*floorMesh); break;
            case Piece::ceiling: tile.addCeiling(*ceilingMesh); break;
            case Piece::wallPlusX: tile.addWallPlusX(wall, pillar); break;
            case Piece::wallMinusX: tile.addWallMinusX(wall, pillar); break;
            case Piece::wallPlusZ: tile.addWallPlusZ(wall, pillar); break;
            case Piece::wallMinusZ: tile.addWallMinusZ(wall, pillar); break;
            }
        }
    }
}

Tile* Dungeon::tileAt(int32_t column, int32_t row) const
{
    for (const std::unique_ptr<Tile>& tile : tiles) {
        if (tile->column == column && tile->row == row)
            return tile.get();
    }
    return nullptr;
}

void Dungeon::addProp(const Mesh& mesh, const PropSpot& spot, const glm::mat4& correction)
{
    tileAt(spot.column, spot.row)->addProp(mesh, translation(spot.point) * correction);
}

void Dungeon::addMessage(int32_t column, int32_t row, const char* text, int32_t y)
{
    messageLists.push_back(std::make_unique<MessageList>());
    messageLists.back()->addMessage(text, y);
    tileAt(column, row)->addMessageList(messageLists.back().get());
}

void Dungeon::registerMeshes(std::vector<Mesh*>& drawnMeshes) const
{
    for (Tile* tile = firstTile; tile != nullptr; tile = tile->next) {
        for (int32_t i = 0; i < tile->instanceCount; ++i)
            drawnMeshes.push_back(&tile->instances[i]);
        for (const std::unique_ptr<Mesh>& prop : tile->props)
            drawnMeshes.push_back(prop.get());
    }
}

Tile* findTile(Tile* first, int32_t column, int32_t row)
{
    Tile* tile = first;
    while (tile != nullptr && tile->row < row)
        tile = tile->nextRow;
    while (tile != nullptr && tile->column < column)
        tile = tile->next;
    if (tile != nullptr && tile->column == column && tile->row == row)
        return tile;
    return nullptr;
}

}
