// Printing through a real CUPS scheduler: a private cupsd with one printer
// whose device is a file, so what QX sends can be read back.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/print_job.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::Sandbox;

// A printer description whose only filter passes text through unchanged.
constexpr const char* kTextPrinter = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "QXTEXT.PPD"
*Manufacturer: "QX"
*Product: "(QX text)"
*ModelName: "QX text printer"
*ShortNickName: "QX text printer"
*NickName: "QX text printer"
*PSVersion: "(3010.000) 0"
*cupsVersion: 2.4
*cupsFilter: "text/plain 0 gziptoany"
*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4: ""
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
)ppd";

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

class NoTones : public PrintTones {
 public:
  void tone(int hz, int ms) override { ADD_FAILURE() << "tone " << hz << " " << ms; }
  void commandFailed(const std::string&, const std::string& errors) override {
    ADD_FAILURE() << errors;
  }
};

// Keeps what a failed print command said.
class ErrorWords : public PrintTones {
 public:
  void tone(int, int) override {}
  void commandFailed(const std::string&, const std::string& errors) override { said = errors; }
  std::string said;
};

// Without a scheduler (no CUPS running, or none installed) the print command's
// own words reach the user.
TEST(PrintWithoutCups, ThePrintCommandsOwnErrorIsReported) {
  Sandbox box;
  if (!Shell("command -v lp >/dev/null")) GTEST_SKIP() << "the CUPS client is not installed";
  box.env.set("CUPS_SERVER", box.dir.str() + "/no-scheduler");
  const std::string path = box.dir.write("a.txt", "x\n").string();
  ErrorWords tones;
  PrintOneFile({"lp", false}, path, tones);
  EXPECT_EQ(tones.said.rfind("lp: ", 0), 0u) << tones.said;
}

// A scheduler of its own in the sandbox, reached through CUPS_SERVER, with
// the default printer "qxtest" printing into `output`.
class CupsPrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path root = box.dir.path() / "cups";
    for (const char* d : {"conf", "spool", "cache", "state", "tmp", "out"})
      fs::create_directories(root / d);
    // The filters run as the scheduler's own user: let it pass through.
    chmod(box.dir.path().c_str(), 0711);
    chmod(root.c_str(), 0711);
    chmod((root / "tmp").c_str(), 01777);
    socket = (root / "socket").string();
    output = root / "out/printed";
    box.dir.write("cups/conf/cupsd.conf", "Listen " + socket +
                                              "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                              "<Location />\n  Order allow,deny\n  Allow all\n"
                                              "</Location>\n");
    box.dir.write("cups/conf/cups-files.conf",
                  "FileDevice Yes\nRequestRoot " + (root / "spool").string() + "\nCacheDir " +
                      (root / "cache").string() + "\nStateDir " + (root / "state").string() +
                      "\nTempDir " + (root / "tmp").string() + "\nErrorLog " +
                      (root / "error_log").string() + "\nAccessLog " +
                      (root / "access_log").string() + "\nPageLog " +
                      (root / "page_log").string() +
                      "\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n");
    const fs::path ppd = box.dir.write("cups/text.ppd", kTextPrinter);
    if (access("/usr/sbin/cupsd", X_OK) != 0 || access("/usr/lib/cups/filter/gziptoany", X_OK) != 0)
      GTEST_SKIP() << "the CUPS scheduler and its filters are not installed";
    scheduler = fork();
    if (scheduler == 0) {
      execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", (root / "conf/cupsd.conf").c_str(), "-s",
            (root / "conf/cups-files.conf").c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    box.env.set("CUPS_SERVER", socket);
    // "lpstat -r" succeeds whether or not the scheduler runs: read what it says.
    const auto running = [] {
      return Shell("lpstat -r 2>/dev/null | grep -qx 'scheduler is running'");
    };
    ASSERT_TRUE(test::WaitUntil(running, std::chrono::seconds(30))) << ReadFile(root / "error_log");
    ASSERT_TRUE(Shell("lpadmin -p qxtest -E -v 'file://" + output.string() + "' -P '" +
                      ppd.string() + "' && lpadmin -d qxtest"))
        << ReadFile(root / "error_log");
  }
  void TearDown() override {
    if (scheduler <= 0) return;
    kill(scheduler, SIGTERM);
    waitpid(scheduler, nullptr, 0);
  }

  Sandbox box;
  pid_t scheduler = -1;
  std::string socket;
  fs::path output;
};

TEST_F(CupsPrinter, AFileReachesThePrinterAsItIs) {
  const std::string text = "first line\n\tsecond line, tab and all\n\nlast\n";
  const std::string path = box.dir.write("it's a $(file).txt", text).string();
  NoTones tones;
  PrintOneFile({"lp", true}, path, tones);
  EXPECT_TRUE(test::WaitUntil([&] { return ReadFile(output) == text; }, std::chrono::seconds(30)))
      << ReadFile(output);
}

TEST_F(CupsPrinter, AsTheShellAPrinterThatRejectsJobsIsNotReady) {
  EXPECT_TRUE(PrinterAcceptsJobs());
  EXPECT_TRUE(PrinterReady(true));
  ASSERT_TRUE(Shell("cupsreject qxtest"));
  EXPECT_FALSE(PrinterAcceptsJobs());
  EXPECT_FALSE(PrinterReady(true));
  EXPECT_TRUE(PrinterReady(false));
}

}  // namespace
}  // namespace qx
