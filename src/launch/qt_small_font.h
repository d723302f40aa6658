#pragma once
// "8.Helv.Bold", the small font of lists and fields when SmallFont is on.
#include <QFont>

namespace qx {

// The system's sans font, 8 points, bold.
QFont SmallBoldFont();

}  // namespace qx
