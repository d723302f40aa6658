/*
 * Sorts a file into a ProgramType by its first bytes: "#!" scripts are text programs, "MZ" files
 * DOS programs, and ELF files are parsed further. ElfDecoder reads integers in the file's class
 * and byte order, ParseHeader and ReadSegments read the header and program header table, and
 * ReadDynamic follows the dynamic segment to the needed-library names that NeedsWindowSystem
 * checks. Each length taken from the file is clipped to the file size or to kMaxTableBytes.
 */
#include "platform/program_type.h"

#include <elf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/file_descriptor.h"
#include "platform/path_search.h"

namespace qx {

namespace {

// The machine this build runs on; an executable for another one cannot start.
constexpr unsigned kHostMachine =
#if defined(__x86_64__)
    EM_X86_64;
#elif defined(__aarch64__)
    EM_AARCH64;
#elif defined(__i386__)
    EM_386;
#elif defined(__arm__)
    EM_ARM;
#elif defined(__riscv)
    EM_RISCV;
#elif defined(__powerpc64__)
    EM_PPC64;
#elif defined(__s390x__)
    EM_S390;
#else
    EM_NONE;  // unknown host: no machine counts as foreign
#endif

// Libraries only a program with windows links against directly.
constexpr std::array<std::string_view, 16> kWindowLibraries = {
    "libX11.so",   "libxcb.so",     "libwayland-client.so", "libQt5Gui.so",
    "libQt6Gui.so", "libQt5Widgets.so", "libQt6Widgets.so", "libQtGui.so",
    "libgtk-",     "libgdk-",       "libSDL2-",             "libSDL-",
    "libSDL3.so",  "libglfw.so",    "libfltk",              "libwx_gtk"};

// Tables larger than this are no real program's; reading stops there.
constexpr std::uint64_t kMaxTableBytes = 1 << 20;

// A read-only file read piecewise, never past its end.
class FileReader {
 public:
  // Size and the regular flag are set only when both open and fstat succeed; otherwise size stays
  // 0 and read asks for no bytes.
  explicit FileReader(const std::string& path) : file_(OpenForReading(path)) {
    struct stat st;
    if (file_.valid() && fstat(file_.get(), &st) == 0) {
      regular_ = S_ISREG(st.st_mode);
      size_ = static_cast<std::uint64_t>(st.st_size);
    }
  }

  bool opened() const { return file_.valid(); }
  bool regular() const { return regular_; }

  // Up to `length` bytes from `offset`; fewer at the end of the file, nothing
  // on a read error. Lengths from the file are never trusted beyond its size.
  std::optional<std::string> read(std::uint64_t offset, std::uint64_t length) const {
    // Example: with size 100, offset 90 and length 64 give 10 bytes, and an offset of 100 or more
    // gives none; offset + length is never formed, so it cannot overflow.
    length = offset < size_ ? std::min(length, size_ - offset) : 0;
    return ReadAt(file_.get(), offset, static_cast<std::size_t>(length));
  }

 private:
  UniqueFd file_;
  bool regular_ = false;
  std::uint64_t size_ = 0;
};

// Integers of one ELF file: its class (32 or 64 bits) and byte order.
struct ElfDecoder {
  bool is64 = false;
  bool bigEndian = false;

  // A field that does not fit in bytes reads as 0. Bytes are taken most significant first:
  // little-endian bytes 34 12 at width 2 give 0x1234.
  std::uint64_t num(std::string_view bytes, std::size_t at, std::size_t width) const {
    if (at > bytes.size() || width > bytes.size() - at) return 0;
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i) {
      const std::size_t index = bigEndian ? at + i : at + width - 1 - i;
      v = (v << 8) | static_cast<unsigned char>(bytes[index]);
    }
    return v;
  }
  // An address or offset field, 4 or 8 bytes wide.
  std::uint64_t addr(std::string_view bytes, std::size_t at) const {
    return num(bytes, at, is64 ? 8 : 4);
  }
};

struct Segment {
  std::uint32_t type;
  std::uint64_t offset;
  std::uint64_t vaddr;
  std::uint64_t filesz;
};

struct ElfHeader {
  ElfDecoder d;
  unsigned type;
  unsigned machine;
  std::uint64_t phoff;
  unsigned phentsize;
  unsigned phnum;
};

std::optional<ElfHeader> ParseHeader(std::string_view h) {
  if (h.size() < EI_NIDENT) return std::nullopt;
  const auto elfClass = static_cast<unsigned char>(h[EI_CLASS]);
  const auto data = static_cast<unsigned char>(h[EI_DATA]);
  if ((elfClass != ELFCLASS32 && elfClass != ELFCLASS64) ||
      (data != ELFDATA2LSB && data != ELFDATA2MSB))
    return std::nullopt;
  ElfHeader e{{elfClass == ELFCLASS64, data == ELFDATA2MSB}, 0, 0, 0, 0, 0};
  // The whole header for the class must be present before any field past the identification bytes
  // is read.
  if (h.size() < (e.d.is64 ? sizeof(Elf64_Ehdr) : sizeof(Elf32_Ehdr))) return std::nullopt;
  // Offsets follow the ELF header layout: e_type at 16 and e_machine at 18, while e_phoff,
  // e_phentsize and e_phnum sit at different places in the 32- and 64-bit forms.
  e.type = static_cast<unsigned>(e.d.num(h, 16, 2));
  e.machine = static_cast<unsigned>(e.d.num(h, 18, 2));
  e.phoff = e.d.addr(h, e.d.is64 ? 32 : 28);
  e.phentsize = static_cast<unsigned>(e.d.num(h, e.d.is64 ? 54 : 42, 2));
  e.phnum = static_cast<unsigned>(e.d.num(h, e.d.is64 ? 56 : 44, 2));
  return e;
}

// The program header table; nothing when it is cut off or malformed.
std::optional<std::vector<Segment>> ReadSegments(const FileReader& file, const ElfHeader& e) {
  const unsigned minSize = e.d.is64 ? sizeof(Elf64_Phdr) : sizeof(Elf32_Phdr);
  if (e.phnum == 0) return std::vector<Segment>{};
  // Entries shorter than the standard program header would leave fields unread; longer ones are
  // accepted and their extra bytes ignored.
  if (e.phentsize < minSize) return std::nullopt;
  const std::uint64_t length = std::uint64_t{e.phentsize} * e.phnum;
  const std::optional<std::string> table = file.read(e.phoff, length);
  // A table cut off by the end of the file comes back shorter, and the whole table is refused.
  if (!table || table->size() != length) return std::nullopt;
  std::vector<Segment> segments;
  for (unsigned i = 0; i < e.phnum; ++i) {
    const std::string_view p = std::string_view(*table).substr(std::size_t{i} * e.phentsize);
    const ElfDecoder& d = e.d;
    // 64-bit entries hold p_offset, p_vaddr and p_filesz at 8, 16 and 32; 32-bit entries hold them
    // at 4, 8 and 16.
    if (d.is64)
      segments.push_back({static_cast<std::uint32_t>(d.num(p, 0, 4)), d.num(p, 8, 8),
                          d.num(p, 16, 8), d.num(p, 32, 8)});
    else
      segments.push_back({static_cast<std::uint32_t>(d.num(p, 0, 4)), d.num(p, 4, 4),
                          d.num(p, 8, 4), d.num(p, 16, 4)});
  }
  return segments;
}

const Segment* FindSegment(const std::vector<Segment>& segments, std::uint32_t type) {
  auto it = std::find_if(segments.begin(), segments.end(),
                         [type](const Segment& s) { return s.type == type; });
  return it == segments.end() ? nullptr : &*it;
}

// File offset of a virtual address, through the loadable segments.
std::optional<std::uint64_t> FileOffsetOf(const std::vector<Segment>& segments,
                                          std::uint64_t vaddr) {
  // The bound is written as a difference so that no sum can wrap. Example: a segment at vaddr
  // 0x1000, offset 0x800 and filesz 0x1000 maps 0x1200 to 0xa00.
  for (const Segment& s : segments)
    if (s.type == PT_LOAD && vaddr >= s.vaddr && vaddr - s.vaddr < s.filesz)
      return s.offset + (vaddr - s.vaddr);
  return std::nullopt;
}

// What the dynamic section tells: the libraries needed and the PIE flag.
struct DynamicInfo {
  std::vector<std::string> needed;
  bool pie = false;
};

DynamicInfo ReadDynamic(const FileReader& file, const ElfDecoder& d,
                        const std::vector<Segment>& segments) {
  DynamicInfo info;
  const Segment* dyn = FindSegment(segments, PT_DYNAMIC);
  if (!dyn) return info;
  const std::optional<std::string> table =
      file.read(dyn->offset, std::min(dyn->filesz, kMaxTableBytes));
  if (!table) return info;
  const std::size_t entrySize = d.is64 ? 16 : 8;
  std::vector<std::uint64_t> nameOffsets;
  std::uint64_t strtab = 0;
  std::uint64_t strsz = 0;
  // Reading stops at DT_NULL or at the last whole entry of the possibly clipped table.
  for (std::size_t at = 0; at + entrySize <= table->size(); at += entrySize) {
    const std::uint64_t tag = d.addr(*table, at);
    const std::uint64_t val = d.addr(*table, at + entrySize / 2);
    if (tag == DT_NULL) break;
    // The string table's address may come later, so the name offsets are kept and resolved after
    // the loop.
    if (tag == DT_NEEDED) nameOffsets.push_back(val);
    if (tag == DT_STRTAB) strtab = val;
    if (tag == DT_STRSZ) strsz = val;
    if (tag == DT_FLAGS_1) info.pie = (val & DF_1_PIE) != 0;
  }
  // DT_STRTAB is a virtual address and must be mapped through the loadable segments; without a
  // mapping no names are returned, but the PIE flag still is.
  const std::optional<std::uint64_t> strOffset = FileOffsetOf(segments, strtab);
  if (!strOffset) return info;
  const std::optional<std::string> strings =
      file.read(*strOffset, std::min(strsz, kMaxTableBytes));
  if (!strings) return info;
  for (std::uint64_t offset : nameOffsets)
    if (offset < strings->size()) info.needed.emplace_back(strings->c_str() + offset);
  return info;
}

// Prefix match: "libX11.so.6" matches "libX11.so" and "libgtk-3.so.0" matches "libgtk-".
bool NeedsWindowSystem(const std::vector<std::string>& needed) {
  return std::any_of(needed.begin(), needed.end(), [](const std::string& name) {
    return std::any_of(kWindowLibraries.begin(), kWindowLibraries.end(),
                       [&name](std::string_view lib) { return name.starts_with(lib); });
  });
}

ProgramType ClassifyElf(const FileReader& file, std::string_view head) {
  const std::optional<ElfHeader> e = ParseHeader(head);
  if (!e || (e->type != ET_EXEC && e->type != ET_DYN)) return ProgramType::NotProgram;
  // The machine is checked before any table is read, so a foreign binary is reported even when its
  // tables are damaged.
  if (kHostMachine != EM_NONE && e->machine != kHostMachine)
    return ProgramType::ForeignArchitecture;
  const std::optional<std::vector<Segment>> segments = ReadSegments(file, *e);
  if (!segments) return ProgramType::NotProgram;
  const DynamicInfo dynamic = ReadDynamic(file, e->d, *segments);
  // A shared object is a program when it names an interpreter or is a static PIE.
  if (e->type == ET_DYN && !FindSegment(*segments, PT_INTERP) && !dynamic.pie)
    return ProgramType::Library;
  // A static program has no dynamic segment and so no needed names; it counts as a text program.
  return NeedsWindowSystem(dynamic.needed) ? ProgramType::WindowProgram
                                           : ProgramType::TextProgram;
}

}  // namespace

ProgramType QueryProgramType(const std::string& path, int* error) {
  const FileReader file(path);
  // errno is taken straight after the open, before later calls can change it, and is used only
  // when the open failed; error is written only for Unreadable results.
  const int openError = errno;
  const auto unreadable = [error](int code) {
    if (error) *error = code;
    return ProgramType::Unreadable;
  };
  if (!file.opened()) return unreadable(openError);
  // Directories, devices and other non-regular files are not programs and are not reported as
  // unreadable.
  if (!file.regular()) return ProgramType::NotProgram;
  // At most the 64-byte ELF64 header is read; a shorter file gives a shorter head, which
  // ParseHeader refuses when it is too short.
  const std::optional<std::string> head = file.read(0, sizeof(Elf64_Ehdr));
  if (!head) return unreadable(errno);
  const std::string_view h = *head;
  if (h.starts_with(ELFMAG)) return ClassifyElf(file, h);
  if (h.starts_with("#!")) return ProgramType::TextProgram;
  if (h.starts_with("MZ")) return ProgramType::DosProgram;
  return ProgramType::NotProgram;
}

bool WineInstalled() {
  // Only the first "wine" found along PATH is checked for execute permission.
  const std::optional<std::string> wine = FindOnEnvPath("PATH", "wine");
  return wine && access(wine->c_str(), X_OK) == 0;
}

}  // namespace qx
