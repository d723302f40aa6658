#pragma once
// Making sure a directory exists, creating it (with every missing parent) on
// request.
#include <string>

#include "platform/desktop.h"

namespace qx {

enum EnsureDirectoryResult {
  kDirectoryReady = 0,      // the path is an existing directory now
  kDirectoryNotMade = -1,   // creating it failed
  kNotADirectory = -2,      // it exists and is something else
  kDirectoryDeclined = -3,  // the user did not want it created
};

// Checks `path` ("~" and "~/..." name the home directory; a relative path is
// taken against `base`, or as it stands when `base` is empty). A missing
// directory is created with all its parents, after asking first when `ask` is
// set; its mount's tree cache is then deleted.
int EnsureDirectory(Desktop& desktop, WindowId owner, const std::string& path, bool ask,
                    const std::string& base = {});

}  // namespace qx
