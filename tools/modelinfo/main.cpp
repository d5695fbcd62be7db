// model-info: prints what a .model file holds and validates it; non-zero status for a file the program would refuse.
#include "ModelInspector.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: model-info <file.model> ...\n");
        return 2;
    }
    bool allUsable = true;
    for (int i = 1; i < argc; ++i)
        allUsable = ModelInspector::inspect(argv[i], std::cout) && allUsable;
    return allUsable ? 0 : 1;
}
