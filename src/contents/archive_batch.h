#pragma once
// The archive commands for scripts: "qx --extract", "--test", "--add" and
// "--convert" run the commands of the archive's ARCHIVER.BB2 entry with the
// same command lines, quoting and checks as the contents window and Build
// Archive, without a window. The archiver's words go to standard error;
// standard output stays empty. Exit codes as in batch_session.h.
#include <string>
#include <vector>

namespace qx {

// Extracts `members` of `archive` (every member when none is named; a folder
// named brings what is below it) into `directory`, with their folders where
// the archiver keeps them, through a staging directory as Extract does. A
// name the archive does not hold, a file that would be extracted over, or a
// member the archiver did not give whole is a failure.
int RunExtractBatch(const std::string& archive, const std::vector<std::string>& members,
                    const std::string& directory);

// Runs the archiver's test of `archive`.
int RunTestBatch(const std::string& archive);

// Adds `files` to `archive` as Build Archive stores them (each under its own
// name, a directory with the tree below it), with the archiver that reads the
// archive, or, when there is none yet, the one whose extension its name has.
int RunAddBatch(const std::string& archive, const std::vector<std::string>& files);

// Converts `archive` into an archive of the entry named `type` beside it, as
// Convert does; the old archive goes after a success unless `keepOld`.
int RunConvertBatch(const std::string& archive, const std::string& type, bool keepOld);

}  // namespace qx
