#pragma once
// Where a listing hands the contents window its members: the sink that opens
// the window with the first ones, and the sink that refills a window.
#include "archiver/arc_listing.h"
#include "contents/contents_doors.h"
#include "contents/open_request.h"

namespace qx {

class ContentsWindow;

// Opens the contents window with the first members listed and hands it the
// rest as they come.
class OpeningSink : public ListingSink {
 public:
  OpeningSink(const ContentsDoors& doors, OpenRequest& request) : doors_(doors), request_(request) {}

  void listed(ArcEntryList&& batch) override;
  void restart() override;
  ContentsWindow* window() const { return window_; }

 private:
  void open();

  const ContentsDoors& doors_;
  OpenRequest& request_;
  ContentsWindow* window_ = nullptr;  // it cannot close while it is listing
};

// Hands a window's new listing to it.
class WindowSink : public ListingSink {
 public:
  explicit WindowSink(ContentsWindow& window) : window_(window) {}
  void listed(ArcEntryList&& batch) override;
  void restart() override;

 private:
  ContentsWindow& window_;
};

}  // namespace qx
