#pragma once
// A list whose lines are columns of a fixed-pitch font, with a header row
// above them that names the columns and scrolls sideways with the lines.
#include <QListView>

class QLabel;

namespace qx {

class HeadedListView : public QListView {
  Q_OBJECT

 public:
  explicit HeadedListView(QWidget* parent = nullptr);

  // The header row, in the list's font and at the lines' indentation; none
  // when empty.
  void setHeader(const QString& text);
  QString header() const;
  QLabel* headerLabel() const { return header_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void placeHeader();

  QWidget* strip_;  // over the top margin; clips the header when the lines scroll
  QLabel* header_;
};

}  // namespace qx
