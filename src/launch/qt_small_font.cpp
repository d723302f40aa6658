/*
 * Builds the small bold font: the system's general font at 8 points.
 */
#include "launch/qt_small_font.h"

#include <QFontDatabase>

namespace qx {

QFont SmallBoldFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPointSize(8);
  font.setBold(true);
  return font;
}

}  // namespace qx
