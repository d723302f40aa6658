/*
 * Returns a fixed, alphabetically ordered list of five object class names.
 */
#include "platform/object_classes.h"

namespace qx {

std::vector<std::string> QueryObjectClasses() {
  return {"WPBitmap", "WPDataFile", "WPFolder", "WPIcon", "WPProgram"};
}

}  // namespace qx
