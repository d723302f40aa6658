#pragma once
// Where the master window's controls go for a client area of W x H pixels:
// the file list's share of the width grows when it shows information lines.
namespace qx {

struct ControlRect {
  int x = 0, y = 0, width = 0, height = 0;  // y from the top; width 0: the control's own
};

struct MasterLayout {
  ControlRect currentLabel, toTargetButton, chooseTargetButton, toCurrentButton, targetLabel;
  ControlRect currentField, targetField, swapButton;
  ControlRect filenameLabel, filenameField, filemaskLabel, filemaskField, maskList;
  ControlRect listedCount, selectedCount;
  ControlRect driveList, directoryList, fileList;
};

// `rowHeight` is the height an entry field needs in its font; the rows above
// the lists are spaced for 18 pixels and grow in proportion.
MasterLayout LayOutMaster(int width, int height, bool showInfo, int rowHeight);

}  // namespace qx
