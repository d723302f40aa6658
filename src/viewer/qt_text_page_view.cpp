/*
 * Draws and moves through a TextBuffer in a scroll area whose vertical scroll bar counts buffer
 * lines, not pixels. Each paint lays out only the lines from the first visible one down to the
 * viewport's bottom, one QTextLayout per line, decoding that line's bytes then. Cursor and anchor
 * are byte offsets; unitsInLine and BytesForUnits turn them into a line's QString positions and
 * back, as QTextLayout needs. Keys and the mouse move the cursor through moveCursor, which scrolls
 * it into view, while setBuffer and textGrew keep the scroll ranges in step with a buffer that may
 * still be growing.
 */
#include "viewer/qt_text_page_view.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>

#include "viewer/qt_text_codec.h"

namespace qx {

namespace {

constexpr int kMargin = 4;
// Without wrapping, every line is laid out this wide, so it stays one row however long it is.
constexpr qreal kUnwrappedWidth = 1e7;

}  // namespace

TextPageView::TextPageView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

TextPageView::~TextPageView() = default;

void TextPageView::setBuffer(const TextBuffer* buffer) {
  buffer_ = buffer;
  cursor_ = anchor_ = 0;
  followEnd_ = false;
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  updateScrollBars();
  viewport()->update();
}

// The ranges come first so that the new lines can be scrolled to. After Ctrl+End on a text still
// loading, the cursor goes to the new end, and the anchor stays only if there was a selection. It
// keeps following only while the buffer still loads.
void TextPageView::textGrew() {
  updateScrollBars();
  if (followEnd_) {
    moveCursor(buffer_->bytes().size(), anchor_ != cursor_);
    followEnd_ = buffer_->loading();
  }
  viewport()->update();
}

std::string TextPageView::selectedBytes() const {
  if (!buffer_) return {};
  const auto [from, to] = std::minmax(anchor_, cursor_);
  return std::string(buffer_->bytes().substr(from, to - from));
}

// Both ends are clamped to the text's size, and an explicit selection stops following the end.
void TextPageView::select(std::size_t anchor, std::size_t cursor) {
  const std::size_t size = buffer_ ? buffer_->bytes().size() : 0;
  followEnd_ = false;
  anchor_ = std::min(anchor, size);
  cursor_ = std::min(cursor, size);
  ensureCursorVisible();
  viewport()->update();
}

void TextPageView::setWrap(bool wrap) {
  wrap_ = wrap;
  horizontalScrollBar()->setValue(0);
  updateScrollBars();
  viewport()->update();
}

std::size_t TextPageView::firstVisibleLine() const {
  // The scroll bar's value is a line number, so no pixel arithmetic is needed.
  return static_cast<std::size_t>(verticalScrollBar()->value());
}

void TextPageView::setFirstVisibleLine(std::size_t line) {
  verticalScrollBar()->setValue(static_cast<int>(line));
}

std::unique_ptr<QTextLayout> TextPageView::layoutLine(std::size_t line) const {
  auto layout = std::make_unique<QTextLayout>(
      DecodeText(buffer_->lineBytes(line), buffer_->encoding()), font());
  QTextOption option;
  option.setWrapMode(wrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  layout->setTextOption(option);
  // When wrapping, rows are as wide as the viewport less both margins, but at least 1 pixel so
  // that a viewport too narrow still lays out.
  const qreal width = wrap_ ? std::max(1, viewport()->width() - 2 * kMargin) : kUnwrappedWidth;
  qreal height = 0;
  layout->beginLayout();
  for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
    row.setLineWidth(width);
    row.setPosition(QPointF(0, height));
    height += row.height();
  }
  layout->endLayout();
  return layout;
}

// Whole lines are added until their summed heights reach the viewport's bottom, so the last row
// may stick out below it. Example: a 100 px viewport and 40 px lines give tops 0, 40 and 80, then
// 120 stops the loop.
std::vector<TextPageView::Row> TextPageView::layoutRows() const {
  std::vector<Row> rows;
  if (!buffer_) return rows;
  qreal top = 0;
  for (std::size_t line = firstVisibleLine();
       line < buffer_->lineCount() && top < viewport()->height(); ++line) {
    auto layout = layoutLine(line);
    const qreal height = layout->boundingRect().height();
    rows.push_back({line, top, std::move(layout)});
    top += height;
  }
  return rows;
}

int TextPageView::unitsInLine(std::size_t line, std::size_t position) const {
  const std::size_t start = buffer_->lineStart(line);
  // A position before the line counts as its start, and one after its content (its line end or a
  // later line) as the content's end, so the result stays within the line's text.
  const std::size_t end = std::clamp(position, start, buffer_->lineContentEnd(line));
  return static_cast<int>(
      Utf16Units(buffer_->bytes().substr(start, end - start), buffer_->encoding()));
}

void TextPageView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), palette().base());
  painter.setPen(palette().text().color());
  const auto [selFrom, selTo] = std::minmax(anchor_, cursor_);
  QTextCharFormat selected;
  selected.setBackground(palette().highlight());
  selected.setForeground(palette().highlightedText());
  const qreal left = kMargin - horizontalScrollBar()->value();
  for (const Row& row : layoutRows()) {
    const QPointF origin(left, row.top);
    QList<QTextLayout::FormatRange> ranges;
    const std::size_t start = buffer_->lineStart(row.line);
    const std::size_t end = buffer_->lineContentEnd(row.line);
    // Only lines the selection touches get a range. A selection from 10 to 30 over a line whose
    // content is bytes 20 to 25 clamps to 0 and 5 units, so middle lines highlight whole.
    if (selFrom < selTo && selFrom <= end && selTo > start) {
      const int a = unitsInLine(row.line, selFrom);
      const int b = unitsInLine(row.line, selTo);
      ranges.append({a, std::max(b - a, 0), selected});
    }
    row.layout->draw(&painter, origin, ranges);
    // The cursor is drawn only on the line that holds it.
    if (buffer_->lineOf(cursor_) == row.line)
      row.layout->drawCursor(&painter, origin, unitsInLine(row.line, cursor_));
  }
}

std::size_t TextPageView::positionAt(QPoint point) const {
  if (!buffer_ || buffer_->empty()) return 0;
  const std::vector<Row> rows = layoutRows();
  for (const Row& row : rows) {
    const QRectF box = row.layout->boundingRect();
    // Rows lying wholly above the point are passed over, and the last laid-out row takes any point
    // below all rows.
    if (point.y() >= row.top + box.height() && &row != &rows.back()) continue;
    const qreal y = point.y() - row.top;
    // Within the line, the last wrapped row whose top lies at or above the point is the one hit.
    QTextLine hit = row.layout->lineAt(0);
    for (int i = 0; i < row.layout->lineCount(); ++i)
      if (row.layout->lineAt(i).y() <= y) hit = row.layout->lineAt(i);
    const int units = hit.xToCursor(point.x() - kMargin + horizontalScrollBar()->value());
    const std::size_t start = buffer_->lineStart(row.line);
    const std::string_view bytes = buffer_->lineBytes(row.line);
    return start + BytesForUnits(bytes, static_cast<std::size_t>(units), buffer_->encoding());
  }
  // Reached only when no row is laid out.
  return buffer_->bytes().size();
}

std::size_t TextPageView::visibleLines() const {
  // Counted in plain font lines, at least 1, so lines wrapped into several rows make fewer fit
  // than this.
  return static_cast<std::size_t>(std::max(1, viewport()->height() / fontMetrics().lineSpacing()));
}

void TextPageView::moveCursor(std::size_t position, bool extend) {
  cursor_ = position;
  // Without extending, the anchor follows and the selection collapses.
  if (!extend) anchor_ = position;
  ensureCursorVisible();
  viewport()->update();
}

// The position `lines` lines up (negative) or down in the same column.
std::size_t TextPageView::verticalMove(int lines) const {
  const std::size_t line = buffer_->lineOf(cursor_);
  const std::size_t last = buffer_->lineCount() - 1;
  const std::size_t target =
      lines < 0 ? line - std::min<std::size_t>(line, -lines) : std::min(last, line + lines);
  const int units = unitsInLine(line, cursor_);
  return buffer_->lineStart(target) +
         BytesForUnits(buffer_->lineBytes(target), units, buffer_->encoding());
}

void TextPageView::keyPressEvent(QKeyEvent* event) {
  // Ignored so that the parent gets the key when there is nothing to move through.
  if (!buffer_ || buffer_->empty()) {
    event->ignore();
    return;
  }
  const bool extend = event->modifiers() & Qt::ShiftModifier;
  const bool control = event->modifiers() & Qt::ControlModifier;
  const int page = static_cast<int>(visibleLines());
  const std::size_t line = buffer_->lineOf(cursor_);
  switch (event->key()) {
    case Qt::Key_Left: moveCursor(buffer_->previousPosition(cursor_), extend); break;
    case Qt::Key_Right: moveCursor(buffer_->nextPosition(cursor_), extend); break;
    case Qt::Key_Up: moveCursor(verticalMove(-1), extend); break;
    case Qt::Key_Down: moveCursor(verticalMove(1), extend); break;
    case Qt::Key_PageUp: moveCursor(verticalMove(-page), extend); break;
    case Qt::Key_PageDown: moveCursor(verticalMove(page), extend); break;
    case Qt::Key_Home:
      moveCursor(control ? 0 : buffer_->lineStart(line), extend);
      break;
    case Qt::Key_End:
      moveCursor(control ? buffer_->bytes().size() : buffer_->lineContentEnd(line), extend);
      break;
    default: event->ignore(); return;
  }
  // Only Ctrl+End on a text still loading sets following, and each other handled key clears it.
  followEnd_ = event->key() == Qt::Key_End && control && buffer_->loading();
  event->accept();
}

void TextPageView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  followEnd_ = false;
  // Shift-click keeps the anchor and extends the selection to the click.
  moveCursor(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void TextPageView::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) moveCursor(positionAt(event->position().toPoint()), true);
}

void TextPageView::ensureCursorVisible() {
  if (!buffer_) return;
  const std::size_t line = buffer_->lineOf(cursor_);
  const std::size_t first = firstVisibleLine();
  const std::size_t shown = visibleLines();
  if (line < first)
    setFirstVisibleLine(line);
  else if (line >= first + shown)
    setFirstVisibleLine(line - shown + 1);
  // With wrapping there is no horizontal scrolling, so only the line needs to be on screen.
  if (wrap_) return;
  const auto layout = layoutLine(line);
  const int x = static_cast<int>(layout->lineAt(0).cursorToX(unitsInLine(line, cursor_)));
  const int width = viewport()->width() - 2 * kMargin;
  QScrollBar* h = horizontalScrollBar();
  if (x < h->value())
    h->setValue(x);
  else if (x > h->value() + width)
    h->setValue(x - width);
}

void TextPageView::updateScrollBars() {
  const int lines = buffer_ ? static_cast<int>(buffer_->lineCount()) : 0;
  // The range reaches the last line, so even it can be scrolled to the top.
  verticalScrollBar()->setRange(0, std::max(0, lines - 1));
  verticalScrollBar()->setPageStep(static_cast<int>(visibleLines()));
  // The width is estimated as longestLine() times the advance of 'M', and only without wrapping.
  // Example: 100 times 8 px in a 500 px viewport gives a range up to 308.
  const int longest = buffer_ && !wrap_
                          ? static_cast<int>(buffer_->longestLine()) *
                                fontMetrics().horizontalAdvance(QLatin1Char('M'))
                          : 0;
  horizontalScrollBar()->setRange(0, std::max(0, longest + 2 * kMargin - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
}

void TextPageView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The number of lines that fit and the line width both change with the size.
  updateScrollBars();
}

void TextPageView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  // Line spacing and character widths change with the font, and so do the ranges and the layout.
  if (event->type() == QEvent::FontChange) {
    updateScrollBars();
    viewport()->update();
  }
}

}  // namespace qx
