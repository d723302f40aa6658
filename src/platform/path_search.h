#pragma once
// Looking for files along ":"-separated search paths such as PATH.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

// The elements of a ":"-separated list; empty elements are left out.
std::vector<std::string> SplitPathList(std::string_view list);

// The first of `directories` that holds `name` (anything that stat reaches);
// directories too long to join safely are skipped.
std::optional<std::string> FindInDirectories(const std::vector<std::string>& directories,
                                             const std::string& name);

// The first element of the ":"-separated list in `variable` that holds `name`.
std::optional<std::string> FindOnEnvPath(const char* variable, const std::string& name);

// A program named without a directory, found as the shell finds it: the first
// regular file along PATH that may be executed. When there is none, the first
// file of that name of any kind, so that a check can say why it cannot run.
std::optional<std::string> FindProgramOnPath(const std::string& name);

// Whether the name leads to something; a link counts by what it points to.
bool PathExists(const std::string& path);

// Whether the name leads to a regular file (through links).
bool IsRegularFile(const std::string& path);

}  // namespace qx
