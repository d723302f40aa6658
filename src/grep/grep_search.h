#pragma once
// The grep search: walks the directories of the request's masks, reads every
// matching file line by line and reports matches to a sink. Meant to run on a
// thread of its own; symbolic links are never followed.
#include "grep/grep_request.h"

namespace qx {

// Searches as `request` says, counting in it. Returns when every mask is
// searched or the sink asks to stop.
void RunGrep(GrepRequest& request, GrepSink& sink);

// The lines list's header of a file with matches.
std::string FileHeader(const std::string& path);
// The lines list's text of matching line `number`.
std::string MatchLine(std::uint32_t number, std::string_view line);

}  // namespace qx
