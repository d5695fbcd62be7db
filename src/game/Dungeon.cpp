// The level: the shared meshes, the materials and the tiles, built from the level's description.
#include "game/Dungeon.h"

#include "assets/AssetFile.h"
#include "assets/MaterialImages.h"
#include "assets/ModelData.h"
#include "base/PrintableText.h"
#include "game/Placement.h"
#include "game/StepRule.h"
#include "level/LevelCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glm/ext/matrix_transform.hpp>
#include <string>

namespace game {

using namespace placement;

namespace {

// A broken or missing model ends the start-up: the level cannot be drawn without it.
// Many times the largest model of ours, and little enough to hold in memory.
constexpr uint64_t largestModelFileBytes = uint64_t{1} << 30;

static_assert(level::LevelCheck::tileInstances == Tile::maxInstances, "the check must hold a tile to its instances");

// The failure is the level's own text, so it reaches the terminal escaped.
[[noreturn]] void failModel(const level::ModelEntry& source)
{
    // Printed through %s, so that a percent sign in the text is not read as a format.
    std::printf("%s", printableText(source.failure).c_str());
    std::fflush(stdout);
    std::exit(1);
}

// The prop's placement without the translation that puts it in its tile.
glm::mat4 correctionOf(const level::PropEntry& prop)
{
    // The named corrections return from here; only none goes on to the prop's own rotations and
    // scale.
    switch (prop.correction) {
    case level::Correction::portcullis: return portcullisCorrection();
    case level::Correction::torchHolder: return torchHolderCorrection(prop.correctionDegrees);
    case level::Correction::torch: return torchCorrection(prop.correctionDegrees);
    case level::Correction::standing: return standingCorrection();
    case level::Correction::none: break;
    }
    glm::mat4 placed(1.0f);
    // Each turn is multiplied on the right, so a vertex is scaled first, then turned by the last
    // rotation listed, and by the first one at the end.
    for (const level::Rotation& turn : prop.rotations)
        placed = placed * rotation(turn.degrees, turn.axis);
    return placed * glm::scale(glm::mat4(1.0f), glm::vec3(prop.scale));
}

// What the prop stops in the free walk becomes part of its tile.
void block(Tile& tile, level::Blocks blocks)
{
    // Both fields only ever gain: several props on one tile add up, and a later one cannot open
    // what an earlier one closed.
    tile.gates |= StepRule::gateOf(blocks);
    tile.filled = tile.filled || blocks == level::Blocks::tile;
}

}

// The steps build on each other: the tiles need the meshes, props and messages need the tiles, and
// registering needs the links. The two output lists receive plain pointers to objects that the
// dungeon owns, so they hold only as long as it keeps them.
void Dungeon::build(const level::LevelDescription& level, std::vector<Material*>& drawnMaterials,
                    std::vector<Mesh*>& drawnMeshes)
{
    const std::vector<level::ModelEntry>& models = level.models;
    const std::vector<level::MaterialEntry>& materialSources = level.materials;
    std::vector<MaterialImages> images(materialSources.size());
    // Kept across the stages, so that a material used in two of them is loaded and created only in
    // the first.
    std::vector<bool> loaded(materialSources.size(), false);
    std::vector<const Mesh*> meshes(models.size(), nullptr);

    // 1-8: stage by stage, the images of the materials the stage first needs, its models, its materials, its meshes.
    for (size_t first = 0; first < models.size();) {
        // A stage is a run of neighbouring models with the same stage number: stages 1, 1, 2 give
        // the ranges [0, 2) and [2, 3). The same number after a gap would start a new run.
        size_t end = first;
        while (end < models.size() && models[end].stage == models[first].stage)
            ++end;
        // Filled in the order of the level's materials, not of the models, and this order carries
        // over into drawnMaterials.
        std::vector<size_t> stageMaterials;
        for (size_t material = 0; material < materialSources.size(); ++material) {
            const bool used = std::any_of(models.begin() + static_cast<std::ptrdiff_t>(first),
                                          models.begin() + static_cast<std::ptrdiff_t>(end),
                                          [&](const level::ModelEntry& model) {
                                              return model.material == materialSources[material].name;
                                          });
            if (used && !loaded[material]) {
                loaded[material] = true;
                stageMaterials.push_back(material);
            }
        }
        for (size_t material : stageMaterials)
            loadImages(images[material], materialSources[material]);
        // Holds this stage's models only, hence the index model - first, while meshes is indexed
        // over all models.
        std::vector<ModelData> data(end - first);
        for (size_t model = first; model < end; ++model)
            readModel(data[model - first], models[model]);
        // Must come before the meshes, because createMesh looks up each mesh's material in
        // drawnMaterials.
        for (size_t material : stageMaterials)
            createAndAppendMaterial(drawnMaterials, images[material]);
        for (size_t model = first; model < end; ++model)
            meshes[model] = keepMesh(level.pieceModels, models[model],
                                     createMesh(drawnMaterials, data[model - first], models[model]));
        // The geometries have been made from this data, so a stage lets go of its models before
        // the next one reads its own.
        for (ModelData& model : data)
            model.release();
        first = end;
    }

    // 9: the tiles with their geometry, then what stands and is said on them, then the links.
    const auto meshOf = [&](const std::string& name) {
        // The first model of that name wins. The props dereference the result, so the level must
        // list every model that a prop names.
        for (size_t model = 0; model < models.size(); ++model) {
            if (models[model].name == name)
                return meshes[model];
        }
        return static_cast<const Mesh*>(nullptr);
    };
    createTiles(level, meshOf(level.pieceModels.pillar));
    for (const level::PropEntry& prop : level.props) {
        // The correction acts about the model's own origin; only then is the prop moved to its
        // point in the tile.
        const glm::mat4 local = translation(prop.point) * correctionOf(prop);
        // tileAt gives null for a cell without a tile, so a prop's cell, like a message's below,
        // must hold one.
        Tile& tile = *tileAt(prop.cell.column, prop.cell.row);
        tile.addProp(*meshOf(prop.model), local);
        block(tile, prop.blocks);
    }
    for (const level::MessageEntry& message : level.messages) {
        // Each list is a heap object of its own, so the pointer given to the tile stays good while
        // the vector grows.
        messageLists.push_back(std::make_unique<MessageList>());
        for (const level::MessageText& text : message.texts)
            messageLists.back()->addMessage(copyText(text.text), text.y);
        tileAt(message.cell.column, message.cell.row)->addMessageList(messageLists.back().get());
    }
    // registerMeshes starts at firstTile and follows next, both of which are set here.
    linkTiles(level);
    startColumn = level.start.cell.column;
    startRow = level.start.cell.row;
    startFacing = level.start.facing;

    // 10: the renderer draws the tiles' meshes from here on.
    registerMeshes(drawnMeshes);

    // 11: every texture is on the GPU now.
    for (MaterialImages& set : images)
        set.release();
}

// The copy has no terminating zero; length alone says where it ends. Moving the array's owner into
// names does not move the characters, so name.chars stays valid as long as names keeps them.
ResourceName Dungeon::copyName(const std::string& text)
{
    std::unique_ptr<char[]> chars(new char[text.size()]);
    std::memcpy(chars.get(), text.data(), text.size());
    ResourceName name;
    name.length = static_cast<int32_t>(text.size());
    name.chars = chars.get();
    names.push_back(std::move(chars));
    return name;
}

// Unlike copyName this copies the terminating zero too, hence the + 1, as the caller gets a bare
// pointer without a length. names owns the copy.
const char* Dungeon::copyText(const std::string& text)
{
    std::unique_ptr<char[]> chars(new char[text.size() + 1]);
    std::memcpy(chars.get(), text.c_str(), text.size() + 1);
    names.push_back(std::move(chars));
    return names.back().get();
}

void Dungeon::loadImages(MaterialImages& images, const level::MaterialEntry& source)
{
    loadMaterialImages(images, source.diffuse.c_str(), source.normal.c_str(), source.specular.c_str(),
                       copyName(source.name));
}

// Returns only with a model that was read: a file that cannot be opened and one that cannot be
// read both end the program with the entry's failure text.
void Dungeon::readModel(ModelData& model, const level::ModelEntry& entry)
{
    model.meshCount = 0;
    std::string problem;
    FILE* file = openAssetFile(entry.path.c_str(), largestModelFileBytes, problem);
    if (file == nullptr)
        failModel(entry);
    const ResourceName meshName = copyName(entry.mesh);
    const ResourceName materialName = copyName(entry.material);
    if (!model.read(meshName, materialName, file))
        failModel(entry);
}

void Dungeon::createAndAppendMaterial(std::vector<Material*>& drawnMaterials, const MaterialImages& images)
{
    materials.push_back(createMaterial(images));
    // The list borrows the pointer while materials keeps ownership; it comes from back() because
    // the line above has just added it.
    drawnMaterials.push_back(materials.back().get());
}

std::unique_ptr<Mesh> Dungeon::createMesh(const std::vector<Material*>& drawnMaterials, const ModelData& model,
                                          const level::ModelEntry& source)
{
    std::unique_ptr<MeshGeometry> geometry = createModelGeometry(model);
    // A model file without a usable mesh record is as unusable as a missing one.
    if (!geometry)
        failModel(source);
    auto mesh = std::make_unique<Mesh>();
    // The mesh only borrows the geometry, which moves into geometries below and must stay there as
    // long as the mesh is used.
    mesh->geometry = geometry.get();
    mesh->material = findModelMaterial(drawnMaterials, model);
    geometries.push_back(std::move(geometry));
    return mesh;
}

// Gives the mesh its one owner. The first model with the name of the wall, floor or ceiling goes
// to that member, where createTiles finds it; the others, the pillar among them, go to propMeshes.
// The returned pointer stays valid either way.
const Mesh* Dungeon::keepMesh(const level::PieceModels& pieces, const level::ModelEntry& model,
                              std::unique_ptr<Mesh> mesh)
{
    const std::pair<const std::string*, std::unique_ptr<Mesh>*> roles[] = {
        {&pieces.wall, &wallMesh}, {&pieces.floor, &floorMesh}, {&pieces.ceiling, &ceilingMesh}};
    for (const auto& [role, owner] : roles) {
        if (*role == model.name && !*owner) {
            *owner = std::move(mesh);
            return owner->get();
        }
    }
    propMeshes.push_back(std::move(mesh));
    return propMeshes.back().get();
}

// Runs after the last stage because the pieces dereference the shared wall, floor and ceiling
// meshes. The pillar is dereferenced only for walls, so it may be null in a level that has none.
void Dungeon::createTiles(const level::LevelDescription& level, const Mesh* pillar)
{
    for (const level::TileEntry& layout : level.tiles) {
        // One tile per entry in the same order, since linkTiles reads level.tiles[i] for tiles[i].
        tiles.push_back(std::make_unique<Tile>(layout.cell.column, layout.cell.row));
        Tile& tile = *tiles.back();
        for (level::Piece piece : layout.pieces) {
            switch (piece) {
            case level::Piece::floor: tile.addFloor(*floorMesh); break;
            case level::Piece::ceiling: tile.addCeiling(*ceilingMesh); break;
            case level::Piece::wallPlusX: tile.addWallPlusX(*wallMesh, *pillar); break;
            case level::Piece::wallMinusX: tile.addWallMinusX(*wallMesh, *pillar); break;
            case level::Piece::wallPlusZ: tile.addWallPlusZ(*wallMesh, *pillar); break;
            case level::Piece::wallMinusZ: tile.addWallMinusZ(*wallMesh, *pillar); break;
            }
        }
    }
}

void Dungeon::linkTiles(const level::LevelDescription& level)
{
    // The tiles are in row-major order: next is the following tile, nextRow the first tile of the next row with any.
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (i + 1 < tiles.size())
            tiles[i]->next = tiles[i + 1].get();
        // With tiles in rows 0, 0, 2 this stops at index 2 for the first two, passing over the
        // empty row 1; for the last it runs to the end and nextRow is left alone.
        size_t below = i + 1;
        while (below < tiles.size() && tiles[below]->row == tiles[i]->row)
            ++below;
        if (below < tiles.size() && level.tiles[i].linksNextRow)
            tiles[i]->nextRow = tiles[below].get();
    }
    // Null for a level without tiles, which ends the walk in registerMeshes at once.
    firstTile = tiles.empty() ? nullptr : tiles.front().get();
}

// Searches the tiles one by one and gives null when none lies at the cell.
Tile* Dungeon::tileAt(int32_t column, int32_t row) const
{
    for (const std::unique_ptr<Tile>& tile : tiles) {
        if (tile->column == column && tile->row == row)
            return tile.get();
    }
    return nullptr;
}

void Dungeon::registerMeshes(std::vector<Mesh*>& drawnMeshes) const
{
    // Following next reaches every tile, as linkTiles chains them all in order.
    for (Tile* tile = firstTile; tile != nullptr; tile = tile->next) {
        // The list gets addresses inside the tile itself, so the tile must outlive the list's use,
        // and a piece added later is not in it.
        for (int32_t i = 0; i < tile->instanceCount; ++i)
            drawnMeshes.push_back(&tile->instances[i]);
        for (const std::unique_ptr<Mesh>& prop : tile->props)
            drawnMeshes.push_back(prop.get());
    }
}

}
