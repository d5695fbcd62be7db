// level-info: prints what a level file holds, its mistakes and its warnings, and draws its plan with --png.
#include "LevelReport.h"
#include "PlanFile.h"
#include "PlanPicture.h"

#include "base/PrintableText.h"
#include "cli/CommandLine.h"
#include "game/WalkCheck.h"
#include "level/ContainedLevel.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

// Prints a report of one level file to standard output and, when --png is given, also draws its
// plan into a picture file. The picture's path is vetted before the level is read, and the report
// is out before drawing starts, so a plan that cannot be drawn still leaves the full report. Each
// refusal or failure after parsing ends with status 1.
int runLevelInfo(int argc, char** argv)
{
    CommandLine line("level-info", "Prints a level file's tiles, props, lights, messages and warnings, and draws its "
                                   "plan; status 1 when the program would refuse the level.");
    std::string levelPath;
    std::string pngPath;
    bool overwrite = false;
    line.options().add_option("file", levelPath, "the level file to read")->required();
    line.options().add_option("--png", pngPath, "draw the level from above into this PNG file")->type_name("FILE");
    line.options().add_flag("--overwrite", overwrite, "let --png replace a file that is no PNG picture");
    if (const std::optional<int> answer = line.parse(argc, argv))
        return *answer;
    // Counting the option tells an empty name from no option: --png "" is refused below, while a
    // run without --png ends after the report.
    const bool drawing = line.options().count("--png") > 0;
    if (drawing && pngPath.empty())
        return line.refuse("--png needs a file name");
    if (drawing) {
        // An empty string means no objection; anything else is the reason, and ends the run before
        // the level is read.
        const std::string refusal = PlanFile::refusal(pngPath, levelPath, overwrite);
        if (!refusal.empty()) {
            fprintf(stderr, "level-info: cannot write %s: %s\n", pngPath.c_str(), refusal.c_str());
            return 1;
        }
    }

    level::LevelDescription level;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    if (!level::ContainedLevel::read(levelPath, level, errors, warnings, game::WalkCheck::warn)) {
        for (const std::string& error : errors)
            fprintf(stderr, "%s\n", printableText(error).c_str());
        return 1;
    }
    LevelReport::print(level, warnings, std::cout);
    // The report goes through std::cout and later lines through stdio, so it is pushed out first
    // to keep the order.
    std::cout.flush();
    if (!drawing)
        return 0;

    // A plan that could not be made says so in problem(), which is tested before picture() is
    // used.
    const PlanPicture plan(level, warnings);
    if (!plan.problem().empty()) {
        fprintf(stderr, "level-info: cannot draw the plan of %s: %s\n", levelPath.c_str(), plan.problem().c_str());
        return 1;
    }
    std::string problem;
    if (!PlanFile::write(plan.picture(), pngPath, problem)) {
        fprintf(stderr, "level-info: cannot write %s: %s\n", pngPath.c_str(), problem.c_str());
        return 1;
    }
    printf("plan: %s, %d x %d pixels\n", pngPath.c_str(), plan.picture().width, plan.picture().height);
    return 0;
}

int main(int argc, char** argv)
{
    return CommandLine::runGuarded("level-info", runLevelInfo, argc, argv);
}
