#include "master/master_layout.h"

#include <algorithm>

namespace qx {

namespace {

constexpr int kDesignRow = 18;

// Scales the band above the lists, given as distances from the top.
class Band {
 public:
  explicit Band(int rowHeight) : row_(std::max(rowHeight, kDesignRow)) {}
  int operator()(int designPixels) const { return designPixels * row_ / kDesignRow; }
  // A control whose bottom edge lies `fromTop` below the top, `height` high.
  ControlRect at(int x, int fromTop, int width, int height) const {
    return {x, (*this)(fromTop - height), width, (*this)(height)};
  }

 private:
  int row_;
};

}  // namespace

MasterLayout LayOutMaster(int W, int H, bool showInfo, int rowHeight) {
  const Band band(rowHeight);
  const int h = W / 2;
  MasterLayout l;
  l.currentLabel = band.at(4, 22, 0, 18);
  l.toTargetButton = band.at(h - 47, 22, 32, 20);
  l.chooseTargetButton = band.at(h - 12, 22, 32, 20);
  l.toCurrentButton = band.at(h + 23, 22, 32, 20);
  l.targetLabel = band.at(h + 60, 22, 0, 18);
  l.currentField = band.at(4, 44, h - 20, 18);
  l.targetField = band.at(h + 24, 44, h - 28, 18);
  l.swapButton = band.at(h - 12, 46, 32, 24);
  l.filenameLabel = band.at(4, 66, 0, 18);
  l.filenameField = band.at(4, 88, h + 14, 18);
  l.filemaskLabel = band.at(4, 110, 0, 18);
  l.filemaskField = band.at(4, 132, h + 14, 18);
  l.maskList = band.at(h + 22, 134, h - 26, 86);
  l.listedCount = band.at(4, 154, 0, 18);
  l.selectedCount = band.at(W - 124, 154, 120, 18);  // its text stands at the right

  // Drives are mount points, longer than a drive letter: their list takes a
  // seventh of the width, never less than the 42 pixels a letter needs.
  const int drives = std::max(42, W / 7);
  const int left = drives + 7;
  const int w = (W - left) / 2 - 2;
  const int d = showInfo ? w - w / 3 : w;
  const int f = showInfo ? w + w / 3 : w;
  const int top = band(158);
  const int listHeight = std::max(0, H - 2 - top);
  l.driveList = {4, top, drives, listHeight};
  l.directoryList = {left, top, d, listHeight};
  l.fileList = {left + d + 3, top, f, listHeight};
  return l;
}

}  // namespace qx
