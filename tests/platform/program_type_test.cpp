/*
 * Checks QueryProgramType and WineInstalled against real system files, temporary files and
 * hand-built ELF images. BuildElf writes a small ELF image for a chosen class, byte order, type,
 * machine, interpreter and list of needed libraries, using Writer to lay out integers in that byte
 * order. Each test writes its inputs into a TempDir and compares the answer with the expected
 * ProgramType. The truncation and junk cases only require an answer other than Unreadable for
 * every input. The Wine case changes PATH through ScopedEnv.
 */
#include "platform/program_type.h"

#include <elf.h>
#include <link.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::ScopedEnv;
using test::TempDir;

// The machine number of this very test program, as the kernel ran it.
unsigned HostMachine() {
  // Offset 18 of any ELF header holds e_machine, for both 32- and 64-bit files.
  const std::string self = ReadFile("/proc/self/exe");
  // The two bytes are joined low byte first.
  return static_cast<unsigned char>(self.at(18)) | static_cast<unsigned char>(self.at(19)) << 8;
}

// A loaded shared library that is no program itself (libc.so.6 is one: it runs).
std::string LoadedLibrary(const char* part) {
  // The first member is the text to look for, the second the first matching library name (empty
  // until found).
  std::pair<const char*, std::string> search{part, {}};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<std::pair<const char*, std::string>*>(data);
        // Only the first match is kept, because a later object is never written over a filled
        // result.
        if (s->second.empty() && std::string(info->dlpi_name).find(s->first) != std::string::npos)
          s->second = info->dlpi_name;
        // Returning 0 makes dl_iterate_phdr go on to the next loaded object.
        return 0;
      },
      &search);
  return search.second;
}

// Writes integers of one byte order and ELF class.
struct Writer {
  bool is64;
  bool big;
  std::string data;
  void put(std::uint64_t v, int width) {
    for (int i = 0; i < width; ++i) {
      // Big-endian writes the highest byte first. For example, 0x0102 with width 2 gives 01 02
      // when big and 02 01 otherwise.
      const int shift = 8 * (big ? width - 1 - i : i);
      data.push_back(static_cast<char>((v >> shift) & 0xff));
    }
  }
  // Address-sized fields are 8 bytes in ELF64 and 4 in ELF32.
  void addr(std::uint64_t v) { put(v, is64 ? 8 : 4); }
};

struct ElfShape {
  bool is64 = true;
  bool big = false;
  unsigned type = ET_EXEC;
  // Any nonzero value is written into e_machine as it is.
  unsigned machine = 0;  // 0: the host's
  bool interp = false;
  std::vector<std::string> needed;
};

// A minimal ELF image: header, a load segment over the whole file, an optional
// interpreter, and a dynamic section naming the needed libraries.
std::string BuildElf(const ElfShape& s) {
  const std::uint64_t base = 0x400000;
  const unsigned ehsize = s.is64 ? 64 : 52;
  const unsigned phentsize = s.is64 ? 56 : 32;
  // One PT_LOAD and one PT_DYNAMIC header, plus PT_INTERP when asked.
  const unsigned phnum = s.interp ? 3 : 2;
  const std::string interp = "/lib/ld-linux.so.2";
  // Offset 0 of the string table is the empty string, so the first needed name starts at 1.
  std::string strtab(1, '\0');
  std::vector<std::uint64_t> nameOffsets;
  for (const std::string& n : s.needed) {
    nameOffsets.push_back(strtab.size());
    strtab += n + '\0';
  }
  // The interpreter path follows straight after the program headers. For example, 64-bit with an
  // interpreter gives 64 + 3 * 56 = 232.
  const std::uint64_t interpOff = ehsize + phnum * phentsize;
  const std::uint64_t strOff = interpOff + interp.size() + 1;
  // The dynamic section is rounded up to 8 bytes. With the interpreter at 232 (18 characters +
  // NUL, so strOff 251) and needed "libc.so.6" (strtab of 11 bytes), dynOff is (251 + 11 + 7) / 8
  // * 8 = 264.
  const std::uint64_t dynOff = (strOff + strtab.size() + 7) / 8 * 8;
  // One entry per needed library plus DT_STRTAB, DT_STRSZ and DT_NULL. Each entry is two
  // address-sized words (16 or 8 bytes). For one library in 64-bit this is 4 * 16 = 64, so
  // fileSize is 328.
  const std::uint64_t dynSize = (nameOffsets.size() + 3) * (s.is64 ? 16 : 8);
  const std::uint64_t fileSize = dynOff + dynSize;

  Writer w{s.is64, s.big, {}};
  w.data = std::string("\x7f" "ELF", 4);
  w.put(s.is64 ? ELFCLASS64 : ELFCLASS32, 1);
  w.put(s.big ? ELFDATA2MSB : ELFDATA2LSB, 1);
  w.put(EV_CURRENT, 1);
  w.data.resize(EI_NIDENT, '\0');
  w.put(s.type, 2);
  // Machine 0 in the shape means the host's own, so the image counts as native.
  w.put(s.machine ? s.machine : HostMachine(), 2);
  w.put(EV_CURRENT, 4);
  w.addr(base);      // entry
  w.addr(ehsize);    // phoff
  w.addr(0);         // shoff
  w.put(0, 4);       // flags
  w.put(ehsize, 2);
  w.put(phentsize, 2);
  w.put(phnum, 2);
  // e_shentsize, e_shnum and e_shstrndx, 2 bytes each, all zero.
  w.put(0, 6);       // no section headers
  // Virtual and physical addresses both lie at base + offset, so DT_STRTAB's address base + strOff
  // maps back to the string table through the single load segment.
  auto segment = [&](std::uint32_t type, std::uint64_t off, std::uint64_t size) {
    w.put(type, 4);
    if (s.is64) w.put(PF_R, 4);
    w.addr(off);
    w.addr(base + off);
    w.addr(base + off);
    w.addr(size);
    w.addr(size);
    if (!s.is64) w.put(PF_R, 4);
    w.addr(8);
  };
  // The load segment starts at offset 0 and covers the whole file, headers included.
  segment(PT_LOAD, 0, fileSize);
  if (s.interp) segment(PT_INTERP, interpOff, interp.size() + 1);
  segment(PT_DYNAMIC, dynOff, dynSize);
  w.data += interp + '\0';
  w.data += strtab;
  // Zero padding up to the rounded dynOff.
  w.data.resize(dynOff, '\0');
  for (std::uint64_t off : nameOffsets) {
    w.addr(DT_NEEDED);
    w.addr(off);
  }
  w.addr(DT_STRTAB);
  w.addr(base + strOff);
  w.addr(DT_STRSZ);
  w.addr(strtab.size());
  w.addr(DT_NULL);
  w.addr(0);
  return w.data;
}

// Picks a machine that is never the host's: AArch64 on any host but AArch64, x86-64 there.
unsigned ForeignMachine() { return HostMachine() == EM_AARCH64 ? EM_X86_64 : EM_AARCH64; }

TEST(ProgramType, RealFilesOfEveryKind) {
  TempDir dir;
  const char* gui = std::getenv("QX_TEST_GUI");
  // The window program's path comes from the environment, so the test cannot run without it.
  ASSERT_TRUE(gui) << "QX_TEST_GUI names the test's window program (set by ctest)";
  // A loaded libstdc++ is a shared object that the test expects to be classed as a library.
  const std::string library = LoadedLibrary("libstdc++.so");
  ASSERT_FALSE(library.empty());
  const struct {
    std::string path;
    ProgramType expected;
  } cases[] = {
      {"/bin/true", ProgramType::TextProgram},
      {gui, ProgramType::WindowProgram},
      {library, ProgramType::Library},
      {dir.write("run.sh", "#!/bin/sh\necho hi\n"), ProgramType::TextProgram},
      {dir.write("old.exe", std::string("MZ\x90\0\3\0\0\0", 8)), ProgramType::DosProgram},
      {dir.write("notes.txt", "Notes: an MZ inside is no header\n"), ProgramType::NotProgram},
      {dir.write("empty", ""), ProgramType::NotProgram},
      {dir.write("cut", ReadFile("/bin/true").substr(0, 30)), ProgramType::NotProgram},
      {dir.str(), ProgramType::NotProgram},
      {dir.str() + "/missing", ProgramType::Unreadable},
  };
  // The cases cover directories, missing paths (Unreadable), empty files, an ELF cut to 30 bytes
  // (shorter than any header) and text that holds "MZ" but not at the start.
  for (const auto& c : cases) EXPECT_EQ(QueryProgramType(c.path), c.expected) << c.path;
}

TEST(ProgramType, ElfClassesByteOrdersAndTypes) {
  TempDir dir;
  const struct {
    const char* name;
    ElfShape shape;
    ProgramType expected;
  } cases[] = {
      {"exec64", {true, false, ET_EXEC, 0, false, {"libc.so.6"}}, ProgramType::TextProgram},
      {"pie-xcb", {true, false, ET_DYN, 0, true, {"libc.so.6", "libxcb.so.1"}},
       ProgramType::WindowProgram},
      {"be32-x11", {false, true, ET_EXEC, 0, false, {"libX11.so.6"}}, ProgramType::WindowProgram},
      {"le32-gtk", {false, false, ET_DYN, 0, true, {"libgtk-3.so.0"}}, ProgramType::WindowProgram},
      {"be64-qt", {true, true, ET_EXEC, 0, false, {"libQt6Widgets.so.6"}},
       ProgramType::WindowProgram},
      {"static", {true, false, ET_EXEC, 0, false, {}}, ProgramType::TextProgram},
      {"shared", {true, false, ET_DYN, 0, false, {"libX11.so.6"}}, ProgramType::Library},
      {"object", {true, false, ET_REL, 0, false, {}}, ProgramType::NotProgram},
      {"foreign", {true, false, ET_EXEC, ForeignMachine(), true, {}},
       ProgramType::ForeignArchitecture},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QueryProgramType(dir.write(c.name, BuildElf(c.shape))), c.expected) << c.name;
}

// Every cut of a valid image, and random bytes behind an ELF identification,
// are read within bounds: no crash, and always an answer.
TEST(ProgramType, CutAndJunkElfFilesAreReadSafely) {
  TempDir dir;
  const std::string full = BuildElf({true, false, ET_DYN, 0, true, {"libwayland-client.so.0"}});
  // The uncut image must be classed first, so that the cut results below can be compared against a
  // known answer.
  ASSERT_EQ(QueryProgramType(dir.write("full", full)), ProgramType::WindowProgram);
  for (std::size_t n = 0; n < full.size(); ++n) {
    const ProgramType t = QueryProgramType(dir.write("cut", full.substr(0, n)));
    EXPECT_NE(t, ProgramType::Unreadable) << n;
    // Any cut shorter than the 64-byte ELF64 header gives NotProgram.
    if (n < 64) {
      EXPECT_EQ(t, ProgramType::NotProgram) << n;
    }
  }
  // A fixed seed makes the junk the same on every run.
  std::mt19937 random(7);
  for (int i = 0; i < 300; ++i) {
    // The first six bytes (magic, class and byte order) are always kept, so each junk file is
    // taken as ELF and its later fields are parsed.
    std::string junk = full.substr(0, 6 + random() % 80);
    junk.resize(junk.size() + random() % 600);
    // About one byte in three past the identification is replaced with a random value.
    for (std::size_t k = 6; k < junk.size(); ++k)
      if (random() % 3 == 0) junk[k] = static_cast<char>(random());
    EXPECT_NE(QueryProgramType(dir.write("junk", junk)), ProgramType::Unreadable) << i;
  }
}

TEST(ProgramType, FifoIsNoProgramAndDoesNotBlock) {
  TempDir dir;
  const std::string fifo = dir.str() + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A FIFO with no writer would block a plain open for reading, so this call returns only if the
  // FIFO is never waited on.
  EXPECT_EQ(QueryProgramType(fifo), ProgramType::NotProgram);
}

TEST(ProgramType, WineCountsOnlyWhenExecutableOnPath) {
  TempDir dir;
  ScopedEnv env;
  // PATH holds only the temporary directory, so only the file written here can be found.
  env.set("PATH", dir.str());
  EXPECT_FALSE(WineInstalled());
  const fs::path wine = dir.write("wine", "#!/bin/sh\n");
  // A file named wine without the execute bit is not enough.
  EXPECT_FALSE(WineInstalled());
  fs::permissions(wine, fs::perms::owner_exec, fs::perm_options::add);
  EXPECT_TRUE(WineInstalled());
}

}  // namespace
}  // namespace qx
