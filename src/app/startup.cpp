#include "app/startup.h"

#include <strings.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>


#include "archiver/archiver_file.h"
#include "archiver/archivers.h"
#include "contents/archiver_job.h"
#include "contents/ended_jobs.h"
#include "filemgr/transfer_record.h"
#include "frame/file_search.h"
#include "frame/frame_state.h"
#include "frame/message_catalogue.h"
#include "frame/password_hash.h"
#include "frame/work_directory.h"
#include "launch/association.h"
#include "launch/program_check.h"
#include "launch/program_groups.h"
#include "launch/secure_mode.h"
#include "launch/secure_policy.h"
#include "platform/exit_routines.h"
#include "platform/object_classes.h"

namespace qx {

namespace {

// How long a later start waits for the running instance to take its
// arguments before it says so and ends.
constexpr int kHandOffWaitMs = 60000;
constexpr rlim_t kFileHandles = 150;
constexpr const char* kReleaseFrame = "ReleaseFrame";

// A later start: hand every argument to the running instance. Returns the exit
// code, or nothing when the running instance went away and this one now holds
// the instance lock.
std::optional<int> HandOffToRunningInstance(Desktop& desktop, InstanceGuard& guard,
                                            const std::vector<std::string>& arguments) {
  HandOff handOff = HandOffFromArguments(arguments, CurrentDirectory());
  if (std::size_t bytes = ArgumentBytes(handOff); bytes > kMaxHandOffBytes) {
    Tell(desktop, kDesktopWindow, msg::kHandOffTooLong, bytes, kMaxHandOffBytes);
    return 1;
  }
  switch (SendHandOff(guard, handOff, kHandOffWaitMs)) {
    case HandOffResult::Delivered:
      return 0;
    case HandOffResult::BecameFirst:
      return std::nullopt;
    case HandOffResult::TimedOut:
      Tell(desktop, kDesktopWindow, msg::kHandOffTimedOut, kHandOffWaitMs / 1000);
      return 1;
    case HandOffResult::Failed:
      break;
  }
  Tell(desktop, kDesktopWindow, msg::kNoSharedMemoryAccess);
  return 0;
}

// The hash that locks QX: the administrator's lock's, else the profile's.
std::string LockHash() {
  std::string refusal;
  if (const std::optional<SecurePolicy> policy = ReadSecurePolicy(SecurePolicyFile(), refusal))
    return policy->passwordHash;
  Profile profile;
  if (!profile.open(ProfileLocation())) return {};
  return profile.readText("Password", "", kPasswordHashSize).value_or(std::string());
}

// The password as the first argument is never handed to the running
// instance, which would show it as a file that does not exist.
void DropPasswordArgument(std::vector<std::string>& arguments) {
  if (!arguments.empty() && PasswordMatches(arguments[0], LockHash()))
    arguments.erase(arguments.begin());
}

// The password "qx --unlock" brought, or asks for now; put where the
// command-line rules look for it. Nothing is asked while no password is set.
void TakeUnlockPassword(const Unlock& unlock, StartupWindows& windows,
                        const Settings& settings, std::vector<std::string>& arguments) {
  if (!unlock.asked || settings.passwordHash.empty()) return;
  if (std::optional<std::string> typed = unlock.typed ? unlock.typed : windows.askPassword())
    arguments.insert(arguments.begin(), *typed);
}

void RaiseFileHandleLimit() {
  rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= kFileHandles) return;
  limit.rlim_cur = std::min(kFileHandles, limit.rlim_max);
  setrlimit(RLIMIT_NOFILE, &limit);
}

void ReleaseFrame() {
  RemoveExitRoutine(kReleaseFrame);
  FrameState& frame = TheFrame();
  frame.instance.release();
  CloseProfile(frame.profile);
}

// Loads ARCHIVER.BB2 into the archiver list; without entries archive functions
// stay off for the run.
bool LoadArchiverControlFile(Desktop& desktop, const Settings& settings) {
  const int loaded = LoadArchivers(TheArchivers().arcTypes, desktop);
  if (loaded == 0) return true;
  if (loaded != -1 || settings.noArchiverWarning) return false;
  Tell(desktop, kDesktopWindow, msg::kNoArchiverFile);
  return false;
}

// The viewer is set but cannot be found, cannot run, or its type cannot be read.
bool ViewerUnusable(const Settings& settings) {
  if (settings.viewer.empty()) return false;
  const int status = CheckProgram(settings.viewer).status;
  return status == kProgramNotFound || status == kProgramNotRunnable ||
         status == kProgramTypeFailed;
}

int Shutdown() {
  RunExitRoutine("RemoveWorkDirectory");
  RunExitRoutine(kReleaseFrame);
  return 0;
}

int RunSecureGroupMode(Desktop& desktop, StartupWindows& windows) {
  WindowId manager = windows.createGroupManager();
  if (!manager) {
    Tell(desktop, kDesktopWindow, msg::kWindowCreationFailed);
    return Shutdown();
  }
  windows.runAutostart(manager);
  windows.runMessageLoop();
  windows.destroyWindow(manager);
  return Shutdown();
}

int RunMasterWindow(Desktop& desktop, StartupWindows& windows,
                    const std::vector<std::string>& arguments) {
  FrameState& frame = TheFrame();
  frame.StartedWithFile = !arguments.empty() && IsRegularFile(arguments[0]);
  WindowId master = windows.createMasterWindow(arguments);
  if (!master) {
    Tell(desktop, kDesktopWindow, msg::kWindowCreationFailed);
    return Shutdown();
  }
  // The master window exists: later starts waiting for it may hand over now.
  windows.acceptHandOffs(frame.instance.publish(), master);
  windows.runAutostart(master);
  windows.runMessageLoop();
  windows.destroyWindow(master);
  return Shutdown();
}

}  // namespace

void ApplyCommandLineRules(std::vector<std::string>& arguments, Settings& settings,
                           bool& runningAsShell) {
  if (arguments.size() == 1 && strcasecmp(arguments[0].c_str(), "WINDOW") == 0) {
    settings.noArchiverWarning = true;
    settings.launcherMode = true;
    runningAsShell = true;
    arguments[0].clear();
  } else if (!settings.passwordHash.empty() && !arguments.empty() &&
             PasswordMatches(arguments[0], settings.passwordHash)) {
    settings.noArchiverWarning = true;
  }
}

bool ApplyPasswordRule(std::vector<std::string>& arguments, Settings& settings) {
  if (settings.passwordHash.empty()) return false;
  if (arguments.empty() || !PasswordMatches(arguments[0], settings.passwordHash)) return true;
  settings.passwordHash.clear();
  arguments.erase(arguments.begin());
  return false;
}

int RunQx(Desktop& desktop, StartupWindows& windows, std::vector<std::string> arguments,
          const Unlock& unlock) {
  FrameState& frame = TheFrame();
  InstanceGuard::Claim claim = frame.instance.claim();
  if (claim == InstanceGuard::Claim::Running) {
    std::vector<std::string> handed = arguments;
    DropPasswordArgument(handed);
    if (auto code = HandOffToRunningInstance(desktop, frame.instance, handed)) return *code;
    claim = InstanceGuard::Claim::First;
  }
  if (claim != InstanceGuard::Claim::First) {
    Tell(desktop, kDesktopWindow, msg::kNoSemaphore);
    return Shutdown();
  }
  if (!frame.instance.createEndpoint()) {
    frame.instance.release();
    Tell(desktop, kDesktopWindow, msg::kNoSharedMemory);
    return Shutdown();
  }

  RaiseFileHandleLimit();
  FinishInterruptedTransfers();
  frame.settings.masks = {};
  OpenProfile(frame.profile);
  AddExitRoutine(kReleaseFrame, ReleaseFrame);
  LoadSettings(frame.settings, frame.profile, desktop);
  // The administrator's lock outweighs whatever the user's profile says; a
  // lock that is there but unusable keeps QX from starting unlocked.
  std::string policyRefusal;
  if (const std::optional<SecurePolicy> policy =
          ReadSecurePolicy(SecurePolicyFile(), policyRefusal))
    ApplySecurePolicy(*policy, frame.settings, TheSecureMode());
  if (!policyRefusal.empty()) {
    Tell(desktop, kDesktopWindow, msg::kSecurePolicyRefused, SecurePolicyFile(), policyRefusal);
    return Shutdown();
  }
  TakeUnlockPassword(unlock, windows, frame.settings, arguments);
  TheSecureMode().lockoutUntil = StoredLockoutEnd();
  frame.objectClasses = QueryObjectClasses();
  ApplyCommandLineRules(arguments, frame.settings, frame.RunningAsShell);
  bool& archiversLoaded = TheArchivers().archiversLoaded;
  {
    const PointerGuard wait(desktop, Pointer::Wait);
    archiversLoaded = LoadArchiverControlFile(desktop, frame.settings);
  }
  // Secure group mode runs the groups alone: its user may not change the
  // programs QX starts. The dialog takes the arrow; the wait pointer comes
  // back after it.
  const bool secureGroupMode = ApplyPasswordRule(arguments, frame.settings);
  // No single-instance guard while secure group mode runs: a further start of
  // QX is an instance of its own. Let go before the work directory exists, so
  // no instance that has one still holds the socket.
  if (secureGroupMode) frame.instance.release();
  if (!secureGroupMode && ViewerUnusable(frame.settings)) windows.openProgramSetup();
  {
    const PointerGuard wait(desktop, Pointer::Wait);
    ApplyStartupDefaults(frame.settings);
    CurrentLaunchFlags() = DefaultLaunchFlags(frame.settings);
    LoadAssociations(desktop);
    LoadGroups();
    PrepareWorkDirectory(desktop, archiversLoaded, frame.RunningAsShell);
    if (const std::optional<std::string> jobs = JobDirectory()) RemoveEndedJobFiles(*jobs);
  }

  if (secureGroupMode) return RunSecureGroupMode(desktop, windows);
  return RunMasterWindow(desktop, windows, arguments);
}

}  // namespace qx
