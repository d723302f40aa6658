#include "archiver/qt_archiver_details.h"

#include <memory>

#include "archiver/archiver_details.h"
#include "archiver/archiver_dialogs.h"

namespace qx {

namespace {

class DialogArchiverDetails : public ArchiverDetails {
 public:
  explicit DialogArchiverDetails(Desktop& desktop) : desktop_(desktop) {}

  bool edit(WindowId owner, ArcTypeList& list, const ArcType* type,
            const std::optional<std::string>& listFile, const std::string& archive) override {
    return EditArchiver(desktop_, owner, list, {&list.edit(type), listFile, archive, false});
  }

 private:
  Desktop& desktop_;
};

}  // namespace

void InstallQtArchiverDetails(Desktop& desktop) {
  static std::unique_ptr<DialogArchiverDetails> installed;
  installed = std::make_unique<DialogArchiverDetails>(desktop);
  SetArchiverDetails(installed.get());
}

}  // namespace qx
