#pragma once
// "QX:  Archiver Details": one ARCHIVER.BB2 entry field by field, beside the
// raw output of the last list run, from which start and end lines and word
// positions can be read off.
#include <QDialog>
#include <array>
#include <optional>
#include <string>

#include "archiver/archiver_dialogs.h"
#include "archiver/archiver_fields.h"
#include "platform/desktop.h"

class QLineEdit;
class QListView;
class QPushButton;
class QStringListModel;

namespace qx {

class ArchiverDetailsDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpPanel = 53;

  // `record.type` must be set.
  ArchiverDetailsDialog(Desktop& desktop, QWidget* owner, ArcTypeList& list,
                        const EditArchiverRecord& record);

  QLineEdit* field(ArcField f) const { return fields_[f]; }
  QLineEdit* wordField(std::size_t n) const { return words_[n]; }
  QListView* listing() const { return listing_; }
  QPushButton* startListButton() const { return takeStart_; }
  QPushButton* endListButton() const { return takeEnd_; }
  QPushButton* seeAddButton() const { return seeAdd_; }
  QPushButton* seeExtractButton() const { return seeExtract_; }

  // Okay: the fields go back into the entry.
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildFields();
  QWidget* buildListing();
  void fillFields();
  // "<<": the selected listing line into Start-of-list or End-of-list.
  void takeLine(ArcField target);
  // Enter or a double click on a listing line: its words into Fld0..Fld9.
  void showWords();
  // "See": the field's archiver program, with arguments the user adds, in a trial run.
  void see(ArcField command);
  // The selected listing line; none when no line is selected.
  std::optional<QString> selectedLine() const;
  // Refuses a field that ARCHIVER.BB2 could not read back as written (an
  // empty ID or list command, a line break, a line too long): writing it
  // would shift or end the load of every later entry.
  bool entryFitsFile();

  Desktop& desktop_;
  ArcTypeList& list_;
  EditArchiverRecord record_;
  bool listingOpened_ = false;
  std::array<QLineEdit*, kArcFieldCount> fields_{};
  std::array<QLineEdit*, kListingWordFields> words_{};
  QListView* listing_ = nullptr;
  QStringListModel* lines_ = nullptr;
  QPushButton* takeStart_ = nullptr;
  QPushButton* takeEnd_ = nullptr;
  QPushButton* seeAdd_ = nullptr;
  QPushButton* seeExtract_ = nullptr;
};

}  // namespace qx
