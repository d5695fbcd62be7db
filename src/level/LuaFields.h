// Reads the fields of a level's Lua tables without running any of its code, and words each one of the wrong shape.
#pragma once

#include "level/LevelDescription.h"
#include "level/MistakeLines.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct lua_State;

namespace level {

class LuaFields {
public:
    LuaFields(lua_State* state, std::string file, std::vector<std::string>& errors);

    // One line in the errors: the file, the line, the entry and what is wrong with it. Past the first few mistakes
    // the lines are only counted.
    void fail(int line, const std::string& entry, const std::string& what);
    // Ends the errors with the count of the mistakes not shown, if any.
    void finish();
    // The level's file as the lines name it.
    const std::string& fileName() const { return file; }

    // Counts a text of this length against the level's allowance of texts; false, with one line the first time,
    // once the allowance is spent.
    bool takeText(size_t length, int line, const std::string& entry);
    // Whether the allowance of texts is spent, after which nothing more is read.
    bool spent() const { return textsSpent; }
    // Copies the string at the index, counted against the allowance.
    bool textAt(int index, std::string& out, int line, const std::string& entry);

    const char* typeAt(int index) const;
    // Pushes t[key] or t[index] without metamethods.
    void field(int table, const char* key);
    void item(int table, int index);

    bool textField(int table, const char* key, std::string& out, bool required, int line, const std::string& entry);
    bool numberField(int table, const char* key, float& out, bool required, int line, const std::string& entry);
    bool integerAt(int table, int index, int32_t& out, const char* what, int line, const std::string& entry);
    bool flagField(int table, const char* key, bool& out, int line, const std::string& entry);
    bool pointField(int table, const char* key, glm::vec3& out, bool required, int line, const std::string& entry);
    bool colorField(int table, const char* key, glm::vec3& out, int line, const std::string& entry);
    bool cellAt(int table, int first, Cell& out, int line, const std::string& entry);
    bool isTable(int index, int line, const std::string& entry, const char* example);
    // The entry's first item, the name of what it declares or uses.
    bool firstName(int table, const char* whose, std::string& out, int line, const std::string& entry);

protected:
    // The entries' readers work on the stack themselves too.
    lua_State* state;

private:
    std::string file;
    MistakeLines mistakes;
    size_t textTaken = 0;
    bool textsSpent = false;
};

} // namespace level
