#pragma once
// "QX:  Select Archiver": picks one entry of the archiver list,
// any entry or one fit for creating archives.
#include <QDialog>
#include <vector>

#include "archiver/archiver_selection.h"
#include "platform/desktop.h"

class QListWidget;

namespace qx {

class SelectArchiverDialog : public QDialog {
  Q_OBJECT
 public:
  SelectArchiverDialog(Desktop& desktop, QWidget* owner, const ArcTypeList& list, SelectUse use,
                       bool useAny);

  QListWidget* list() const { return list_; }
  // The entry taken with Okay; none until then.
  const ArcType* chosen() const { return chosen_; }

  // Okay: the selected row's entry, when it may be taken.
  void accept() override;

 private:
  Desktop& desktop_;
  SelectUse use_;
  std::vector<ArchiverRow> rows_;
  QListWidget* list_;
  const ArcType* chosen_ = nullptr;
};

}  // namespace qx
