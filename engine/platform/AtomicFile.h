#pragma once
#include <optional>
#include <string>

namespace eng {

// Replaces the file's contents so that, whatever happens midway (a crash, power loss), the file
// holds either the old contents or the new ones: write "<path>.tmp", flush it to disk, rename it
// over the file, then flush the folder. False when any step fails, the old file then untouched;
// the reason goes to the debug output, or into error when given (off the game thread).
bool writeFileAtomically(const std::string& path, const std::string& contents, std::string* error = nullptr);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

// Creates the folder and its parents; true when it exists afterwards.
bool makeFolders(const std::string& path);

}  // namespace eng
