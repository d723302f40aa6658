#pragma once
// Stands in for Select Archiver: answers with the entry the test names (or
// Cancel) and counts the times it was asked.
#include "contents/archiver_chooser.h"

namespace qx::test {

class ArchiverChooserDouble : public ArchiverChooser {
 public:
  bool chooseArchiver(WindowId, const ArcTypeList&, const ArcType*& choice) override {
    ++asked;
    choice = answer;
    return answer != nullptr;
  }
  const ArcType* answer = nullptr;  // nullptr: Cancel
  int asked = 0;
};

// Polls `job` until it ends; false when it is still running after `seconds`.
template <class Job>
bool WaitForJob(Job& job, int seconds = 60) {
  for (int i = 0; i < seconds * 10; ++i)
    if (job.poll(100)) return true;
  return false;
}

}  // namespace qx::test
