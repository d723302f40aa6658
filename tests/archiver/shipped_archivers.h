#pragma once
// The shipped ARCHIVER.BB2 in a test's sandbox, its entries by id, and test
// names made from those ids.
#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "archiver/arc_type.h"
#include "support/temp_dir.h"

namespace qx::test {

// Copies the shipped ARCHIVER.BB2 into the sandbox, where LoadArchivers finds it.
inline void UseShippedArchivers(Sandbox& box) {
  std::filesystem::copy_file(ShippedArchiverFile(), box.dir.path() / "ARCHIVER.BB2");
  box.env.set("DPATH", box.dir.str());
}

// The entry named `id`; none when there is no such entry.
inline const ArcType* EntryById(const ArcTypeList& list, const std::string& id) {
  for (const ArcType& t : list.entries)
    if (t.id == id) return &t;
  return nullptr;
}

// A parameterised test's name from its parameter's `id` ("TAR.GZ" gives "TAR_GZ").
struct IdAsTestName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    std::string name = info.param.id;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
  }
};

}  // namespace qx::test
