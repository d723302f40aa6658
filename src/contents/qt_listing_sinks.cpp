/*
 * Both sinks pass each batch and each restart on to a contents window; OpeningSink creates that
 * window only when the first batch arrives.
 */
#include "contents/qt_listing_sinks.h"

#include "contents/contents_window.h"
#include "frame/frame_state.h"
#include "platform/qt_desktop.h"

namespace qx {

void OpeningSink::listed(ArcEntryList&& batch) {
  if (!window_) open();
  window_->membersListed(std::move(batch));
}

void OpeningSink::restart() {
  if (window_) window_->listingRestarted();
}

void OpeningSink::open() {
  // Waits up to 5000 ms for the frame's semaphore; whether it was got is handed to the new window.
  const bool held = TheFrame().ConSem.wait(5000);
  QWidget* owner = request_.independent ? nullptr : QtDesktop::widgetOf(request_.owner);
  window_ = new ContentsWindow(doors_, request_, owner, held, true);
  window_->setAttribute(Qt::WA_DeleteOnClose);
  window_->show();
  window_->activateWindow();
}

void WindowSink::listed(ArcEntryList&& batch) { window_.membersListed(std::move(batch)); }

void WindowSink::restart() { window_.listingRestarted(); }

}  // namespace qx
