#pragma once
// Programs and files the launch tests start: a script that records its
// arguments, a shared library, an executable of another machine.
#include <elf.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/wait_until.h"

namespace qx::test {

namespace fs = std::filesystem;

inline void MakeExecutable(const fs::path& path, bool executable = true) {
  fs::permissions(path, executable ? fs::perms(0755) : fs::perms(0644), fs::perm_options::replace);
}

// A script that writes its arguments, each ended by a NUL, to `record`; the
// record appears in one step (rename) once complete.
inline fs::path RecordingScript(const TempDir& dir, const std::string& name,
                                const fs::path& record) {
  const fs::path script = dir.write(
      name, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"" + record.string() +
                ".part\"\nmv \"" + record.string() + ".part\" \"" + record.string() + "\"\n");
  MakeExecutable(script);
  return script;
}

// The arguments recorded, once the record exists; nothing after `seconds`.
inline std::optional<std::vector<std::string>> WaitForRecord(const fs::path& record,
                                                             int seconds = 15) {
  if (!WaitUntil([&] { return fs::exists(record); }, std::chrono::seconds(seconds)))
    return std::nullopt;
  const std::string bytes = ReadFile(record);
  std::vector<std::string> args;
  std::size_t start = 0;
  for (std::size_t end = bytes.find('\0'); end != std::string::npos;
       start = end + 1, end = bytes.find('\0', start))
    args.push_back(bytes.substr(start, end - start));
  return args;
}

// A copy of a shared library this test program loaded, marked executable.
inline fs::path CopyOfSharedLibrary(const TempDir& dir) {
  std::string library;
  dl_iterate_phdr(
      [](dl_phdr_info* i, size_t, void* data) {
        auto* found = static_cast<std::string*>(data);
        const std::string name = i->dlpi_name;
        if (found->empty() && name.find("libstdc++") != std::string::npos) *found = name;
        return 0;
      },
      &library);
  const fs::path copy = dir.path() / "libthing.so";
  fs::copy_file(library, copy);
  MakeExecutable(copy);
  return copy;
}

// /bin/true with its machine changed to one this host cannot run.
inline fs::path ForeignExecutable(const TempDir& dir) {
  std::string image = ReadFile("/bin/true");
  const unsigned host =
      static_cast<unsigned char>(image[18]) | static_cast<unsigned char>(image[19]) << 8;
  const unsigned foreign = host == EM_AARCH64 ? EM_X86_64 : EM_AARCH64;
  image[18] = static_cast<char>(foreign & 0xff);
  image[19] = static_cast<char>(foreign >> 8);
  const fs::path path = dir.write("foreign", image);
  MakeExecutable(path);
  return path;
}

// Sessions of text programs need a display and xterm.
#define QX_NEED_TERMINAL(env)                                     \
  do {                                                            \
    if (!std::getenv("DISPLAY") || !fs::exists("/usr/bin/xterm")) \
      GTEST_SKIP() << "needs an X display and xterm";             \
    (env).set("TERMINAL", "xterm");                               \
  } while (0)

}  // namespace qx::test
