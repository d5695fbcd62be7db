// model-info: prints what a .model file holds and validates it; non-zero status for a file the program would refuse.
#include "ModelInspector.h"

#include "cli/CommandLine.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

// Turns the command line into one inspection per file and the results into an exit status. The
// parser may answer first, and its status then ends the run before a file is opened. Otherwise the
// placement is looked up once and the same one serves all the files.
int runInspect(int argc, char** argv)
{
    CommandLine line("model-info", "Prints what .model files hold and whether the program can use them; status 1 "
                                   "when it would refuse one.");
    std::vector<std::string> paths;
    std::string placementName;
    line.options().add_option("files", paths, "the .model files to inspect")->required();
    line.options()
        .add_option("--placement", placementName,
                    "also give the drawn mesh's bounds in the level's metres, placed as this model: " +
                        ModelPlacement::names())
        ->check(CommandLine::oneOf([](const std::string& name) { return ModelPlacement::find(name).has_value(); },
                                   ModelPlacement::names()));
    if (const std::optional<int> answer = line.parse(argc, argv))
        return *answer;

    // A name that reaches this point has passed the option's check, which uses the same find.
    // Without the option the placement stays empty and inspect gets a null pointer.
    const std::optional<ModelPlacement> placement =
        placementName.empty() ? std::nullopt : ModelPlacement::find(placementName);
    // One refused file makes the status 1, yet the files after it are still inspected, because the
    // call comes before the &&.
    bool allUsable = true;
    for (const std::string& path : paths)
        allUsable = ModelInspector::inspect(path, std::cout, placement ? &*placement : nullptr) && allUsable;
    return allUsable ? 0 : 1;
}

int main(int argc, char** argv)
{
    return CommandLine::runGuarded("model-info", runInspect, argc, argv);
}
