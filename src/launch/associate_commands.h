#pragma once
// The commands of the Associate dialog on the association list: adding (with
// the replace question) and deleting.
#include <cstddef>
#include <string>
#include <vector>

#include "launch/association.h"
#include "platform/desktop.h"

namespace qx {

// Longest program text shown in a list line: when the dialog fills its list,
// and when one line is appended after an Add.
inline constexpr std::size_t kListedProgramChars = 1009;
inline constexpr std::size_t kAppendedProgramChars = 99;

// "mask -=> program", the program cut to `programChars` for display.
std::string AssociationLine(const Association& association, std::size_t programChars);

enum class AddOutcome {
  Refused,    // pattern or program empty: the refusal tone sounded
  Appended,   // added at the end
  Replaced,   // put in the place of an association with the same mask
  Cancelled,  // the replace question was cancelled; nothing added
};

// Refuses with a tone an empty mask or program, or one that holds a line break
// and so cannot be saved as written. Checks the program (a failing check is
// reported, the association is added
// all the same), then asks about each association with the same mask (case
// ignored): Yes replaces it, No goes on, Cancel drops the new one.
AddOutcome AddAssociation(Desktop& desktop, WindowId owner, std::vector<Association>& list,
                          const Association& added);

// Removes the association at `index` after the question when `confirm` is
// on; the refusal tone when there is nothing to delete. True when removed.
bool DeleteAssociation(Desktop& desktop, WindowId owner, std::vector<Association>& list, int index,
                       bool confirm);

}  // namespace qx
