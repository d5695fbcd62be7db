// model-import: converts an OBJ, glTF 2.0 or other common model file into the .model format of the level.
#include "ImportBudget.h"
#include "ModelImporter.h"

#include "base/PrintableText.h"
#include "cli/CommandLine.h"
#include "cli/SameFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns the command line into import options, runs the import under a memory and time budget, and
// writes the resulting model to the output path. The argument texts are checked while parsing and
// converted to values afterwards by the same functions. Standard error is silenced only while the
// import runs, and is back before any result is reported. The output is written only after the
// import succeeded, so a refused input leaves an existing output file as it was.
struct Arguments {
    std::string input;
    std::string output;
    std::string placement;
    std::string up = "y";
    std::string units;
    double scale = 1.0;
    bool floor = false;
};

// A returned value is the exit status to end with; nothing returned means that the arguments are
// filled in and the run goes on. The checks on --placement, --up and --units call the lookups that
// runImport repeats, so a name accepted here is also found there.
std::optional<int> parse(int argc, char** argv, Arguments& arguments)
{
    CommandLine line("model-import",
                     "Converts a model of the common formats (OBJ, glTF, FBX, PLY, STL, COLLADA, 3DS and the others "
                     "the import library reads) into the level's .model format, in one mesh. Replace a model of "
                     "build/run/assets/model/ with the result, giving --placement of the model it replaces.");
    CLI::App& app = line.options();
    app.add_option("input", arguments.input, "the model file to read")->required();
    app.add_option("output", arguments.output, "the .model file to write (never the input)")->required();
    app.add_option("--placement", arguments.placement,
                   "the level's model this one replaces, so that it stands upright where that one stands: " +
                       ModelPlacement::names())
        ->check(CommandLine::oneOf([](const std::string& name) { return ModelPlacement::find(name).has_value(); },
                                   ModelPlacement::names()));
    app.add_option("--up", arguments.up, "the file's axis that points up: x, y, z, -x, -y or -z")
        ->capture_default_str()
        ->check(CommandLine::oneOf([](const std::string& axis) { return ModelImporter::upRotation(axis).has_value(); },
                                   "x, y, z, -x, -y, -z"));
    app.add_option("--units", arguments.units,
                   "the length of the file's unit: m, cm, mm, in, ft or a number of metres (default: the unit the "
                   "file declares, or metres)")
        ->check(CommandLine::oneOf([](const std::string& unit) { return ModelImporter::unitLength(unit).has_value(); },
                                   "m, cm, mm, in, ft or a length in metres above 0"));
    app.add_option("--scale", arguments.scale, "a further uniform scale")->capture_default_str()->check(
        CommandLine::positiveNumber());
    app.add_flag("--floor", arguments.floor,
                 "stand the model's lowest point on the floor and centre it where the level puts the model");
    return line.parse(argc, argv);
}

} // namespace

int runImport(int argc, char** argv)
{
    Arguments arguments;
    if (const std::optional<int> answer = parse(argc, argv, arguments))
        return *answer;
    // The files' names, as the lines show them: a name came with its file and may hold what a terminal acts on.
    const std::string shownInput = printableText(arguments.input);
    const std::string shownOutput = printableText(arguments.output);
    // Tested before the import, since writing the result would otherwise replace the very model it
    // was made from.
    if (sameFile(arguments.input, arguments.output)) {
        fprintf(stderr, "model-import: %s is the input; give another file to write\n", shownOutput.c_str());
        return 1;
    }
    // The new model is renamed into place, which must never replace a device or a directory.
    struct stat existing = {};
    // An output that does not exist yet makes stat fail and is accepted. Since stat follows
    // symbolic links, a link is judged by what it leads to.
    if (stat(arguments.output.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        fprintf(stderr, "model-import: %s is not a regular file; give a file to write\n", shownOutput.c_str());
        return 1;
    }

    ImportOptions options;
    // Dereferenced without a test because parse let through only axes that upRotation knows, and
    // the default "y" is one of them.
    options.up = *ModelImporter::upRotation(arguments.up);
    // Left unset, metresPerUnit lets the importer take the unit the file declares, or 1 metre when
    // it declares none.
    if (!arguments.units.empty())
        options.metresPerUnit = ModelImporter::unitLength(arguments.units);
    // Multiplies the unit instead of replacing it: --units cm with --scale 2 makes one unit of the
    // file 0.01 * 2 = 0.02 m.
    options.scale = arguments.scale;
    options.floor = arguments.floor;
    if (!arguments.placement.empty())
        options.placement = ModelPlacement::find(arguments.placement);

    // The import library may believe a file that claims more than it holds; the budget ends such an import.
    const ImportBudget budget("model-import", shownInput);
    // Some of the library's readers print half-lines of their own; what the user reads is our one line.
    fflush(stderr);
    // The budget must be constructed before this redirection: it duplicates descriptor 2 in its
    // constructor, so its message still reaches the user while the import's own output goes to
    // /dev/null.
    const int keptError = dup(2);
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, 2);
    close(nowhere);
    std::string error;
    const std::optional<ImportedModel> model = ModelImporter::import(arguments.input, options, error);
    // Restored before the result is tested, because the failure line below goes to standard error
    // too.
    dup2(keptError, 2);
    close(keptError);
    if (!model) {
        fprintf(stderr, "model-import: %s\n", printableText(error).c_str());
        return 1;
    }
    // The reason is taken from errno, so no call that may change it belongs between the failed
    // write and the message. The budget lives until this function returns, so writing counts
    // against its time as well.
    if (!replaceModel(model->file, arguments.output)) {
        fprintf(stderr, "model-import: cannot write %s (%s)\n", shownOutput.c_str(), std::strerror(errno));
        return 1;
    }

    // A successful import holds exactly one mesh, so front() is valid. Its indices come in threes:
    // 36 indices are printed as 12 triangles.
    const ModelFileMesh& mesh = model->file.meshes.front();
    printf("%s: %zu vertices, %zu triangles", shownOutput.c_str(), mesh.vertices.size(), mesh.indices.size() / 3);
    if (model->rebuiltNormals > 0)
        printf(", %zu normals made from the faces", model->rebuiltNormals);
    // True only when --units was not given and the file declared a unit, so the default of 1 m is
    // not shown as the file's.
    if (model->unitFromFile)
        printf(", the file's unit of %g m", model->metresPerUnit);
    printf("\n");
    if (options.placement) {
        printf("  %s\n", options.placement->describe(model->storedLow, model->storedHigh).c_str());
        printf("  to use it, put it at build/run/assets/model/%s%s%s\n", options.placement->file.c_str(),
               options.placement->note.empty() ? "" : "; ", options.placement->note.c_str());
    } else {
        // Without a placement the vertices stay in metres with Y up, so the bounds give the size
        // directly: from -0.5 to 1.5 in x is 2.00 m wide.
        const glm::vec3 size = model->storedHigh - model->storedLow;
        printf("  %.2f m wide (x), %.2f m high (y), %.2f m deep (z) as stored; give --placement to see where it "
               "stands in the level\n",
               size.x, size.y, size.z);
    }
    return 0;
}

int main(int argc, char** argv)
{
    return CommandLine::runGuarded("model-import", runImport, argc, argv);
}
