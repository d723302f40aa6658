// Convert of a zip of many members (200,000 by default, in folders of 1,000)
// into a 7z archive, beside extracting them with unzip and adding them with 7z
// directly, in turn five times (medians). Target: Convert takes at most 2x the
// direct time. Run by hand:
//   build/bench/convert_bench [members] [directory]   (default: a temporary one)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "archiver/archiver_file.h"
#include "contents/conversion.h"
#include "platform/shell_command.h"
#include "support/archiver_chooser_double.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string Word(const fs::path& path) { return qx::ShellCommand().addWord(path.string()).text(); }

bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

}  // namespace

int main(int argc, char** argv) {
  const long members = argc > 1 ? std::atol(argv[1]) : 200000;
  qx::test::Sandbox box;
  const fs::path work = argc > 2 ? fs::path(argv[2]) : box.dir.path();
  fs::copy_file(QX_SHIPPED_ARCHIVERS, box.dir.path() / "ARCHIVER.BB2");
  box.env.set("DPATH", box.dir.str());
  box.env.set("LC_ALL", "C.UTF-8");

  for (long i = 0; i < members; ++i) {
    const fs::path file = work / "tree" / ("d" + std::to_string(i / 1000)) /
                          ("member " + std::to_string(i) + ".txt");
    if (i % 1000 == 0) fs::create_directories(file.parent_path());
    std::ofstream(file) << "member " << i << "\n";
  }
  const fs::path zip = work / "big.zip";
  if (!Run("cd " + Word(work / "tree") + " && zip -q -r " + Word(zip) + " .")) return 1;
  // Convert replaces the zip: it is put back from this copy after each one.
  const fs::path original = work / "original.zip";
  fs::copy_file(zip, original);

  // Each run starts from nothing made by the one before.
  const std::string direct = "rm -rf " + Word(work / "direct") + " " + Word(work / "direct.7z") +
                             " && unzip -q -o " + Word(zip) + " -d " + Word(work / "direct") +
                             " && cd " + Word(work / "direct") + " && 7z a -y -spd " +
                             Word(work / "direct.7z") + " -- * >/dev/null";

  qx::test::ScriptedDesktop desktop;
  qx::ArcTypeList types;
  if (qx::LoadArchivers(types, desktop) != 0) return 1;
  qx::test::ArchiverChooserDouble chooser;
  for (const qx::ArcType& type : types.entries)
    if (type.id == "7Z") chooser.answer = &type;
  qx::Settings settings;
  settings.confirmConvert = false;
  const qx::ArcType* source = nullptr;
  for (const qx::ArcType& type : types.entries)
    if (type.id == "ZIP") source = &type;
  if (!source || !chooser.answer) return 1;

  bool ok = true;
  const auto convert = [&] {
    fs::remove(work / "big.7z");
    const auto start = Clock::now();
    qx::ConversionStart conversion = qx::ConvertArchive(
        desktop, chooser, 1, zip.string(), *source, qx::ArcEntryList(), types, settings);
    ok = ok && conversion.job && qx::test::WaitForJob(*conversion.job, 3600) &&
         conversion.job->exitCode() == 0 && fs::exists(work / "big.7z");
    const double seconds = SecondsSince(start);
    fs::copy_file(original, zip, fs::copy_options::overwrite_existing);
    return seconds;
  };
  const qx::bench::Paired p =
      qx::bench::MeasurePaired([&] { return qx::bench::SecondsOfCommand(direct); }, convert);
  std::printf("%s\n", qx::bench::MachineLine().c_str());
  std::printf("%ld members: Convert %s (target <= 2.00x)%s\n", members,
              qx::bench::PairedText(p, "extract + add directly").c_str(), ok ? "" : " FAILED");
  return ok ? 0 : 1;
}
