#pragma once
// The viewing-mode text control: shows a TextBuffer without copying it, laying
// out only the lines on screen, so that a file of any size shows at once.
// Positions are byte offsets into the buffer.
#include <QAbstractScrollArea>
#include <memory>
#include <vector>

#include "viewer/text_buffer.h"

class QTextLayout;

namespace qx {

class TextPageView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TextPageView(QWidget* parent = nullptr);
  ~TextPageView() override;

  // Shows `buffer` (which must outlive the view) from its start; again after
  // the buffer changed.
  void setBuffer(const TextBuffer* buffer);
  // The buffer being loaded has more lines: shown where the view stands, and
  // a cursor sent to the end of the text follows it there.
  void textGrew();

  std::size_t cursorPosition() const { return cursor_; }
  std::size_t anchorPosition() const { return anchor_; }
  bool hasSelection() const { return cursor_ != anchor_; }
  std::string selectedBytes() const;
  // Selects from `anchor` to `cursor` and scrolls the cursor into view.
  void select(std::size_t anchor, std::size_t cursor);

  void setWrap(bool wrap);
  std::size_t firstVisibleLine() const;
  void setFirstVisibleLine(std::size_t line);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  struct Row {
    std::size_t line;
    qreal top;
    std::unique_ptr<QTextLayout> layout;
  };

  std::vector<Row> layoutRows() const;
  std::unique_ptr<QTextLayout> layoutLine(std::size_t line) const;
  std::size_t positionAt(QPoint point) const;
  int unitsInLine(std::size_t line, std::size_t position) const;
  std::size_t visibleLines() const;
  void moveCursor(std::size_t position, bool extend);
  std::size_t verticalMove(int lines) const;
  void ensureCursorVisible();
  void updateScrollBars();

  const TextBuffer* buffer_ = nullptr;
  std::size_t cursor_ = 0;
  std::size_t anchor_ = 0;
  bool wrap_ = true;
  bool followEnd_ = false;  // the cursor was sent to the end of a text still loading
};

}  // namespace qx
