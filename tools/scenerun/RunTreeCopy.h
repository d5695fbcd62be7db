// A throw-away copy of the run tree in which single files can be removed or replaced, to run the program against it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class RunTreeCopy {
public:
    // Every file of the run tree appears in the copy as a link to the original, a hard link for the data of assets/;
    // changed files become files of their own.
    explicit RunTreeCopy(std::string runTree);
    ~RunTreeCopy();

    RunTreeCopy(const RunTreeCopy&) = delete;
    RunTreeCopy& operator=(const RunTreeCopy&) = delete;

    const std::string& directory() const { return root; }
    // Paths are relative to the run tree, e.g. "assets/model/gold.model".
    void remove(const std::string& path);
    void replace(const std::string& path, const std::vector<uint8_t>& bytes);
    void replace(const std::string& path, const std::string& text);
    // The bytes of a file of the original run tree.
    std::vector<uint8_t> original(const std::string& path) const;

    // A level may name only files that lie inside the run tree, links followed, so a copy's data are a second name
    // of the same file, or a copy of it where the two trees lie on different file systems.
    static void linkData(const std::string& from, const std::string& to);

private:
    std::string source;
    std::string root;
};
