#include "frame/qt_headed_list_view.h"

#include <QEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>

namespace qx {

HeadedListView::HeadedListView(QWidget* parent)
    : QListView(parent), strip_(new QWidget(this)), header_(new QLabel(strip_)) {
  header_->setTextFormat(Qt::PlainText);
  strip_->setAutoFillBackground(true);
  strip_->setBackgroundRole(QPalette::Button);
  header_->setForegroundRole(QPalette::ButtonText);
  strip_->hide();
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &HeadedListView::placeHeader);
}

void HeadedListView::setHeader(const QString& text) {
  header_->setText(text);
  header_->adjustSize();
  strip_->setVisible(!text.isEmpty());
  setViewportMargins(0, text.isEmpty() ? 0 : fontMetrics().height() + 2, 0, 0);
  placeHeader();
}

QString HeadedListView::header() const {
  return strip_->isVisibleTo(this) ? header_->text() : QString();
}

void HeadedListView::resizeEvent(QResizeEvent* event) {
  QListView::resizeEvent(event);
  placeHeader();
}

// A new font makes a new row height.
void HeadedListView::changeEvent(QEvent* event) {
  QListView::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    header_->setFont(font());
    setHeader(header_->text());
  }
}

// Over the top margin, its text where the lines' text begins (the item's
// focus frame margin and one pixel), moved with the lines when they scroll.
void HeadedListView::placeHeader() {
  const QRect area = viewport()->geometry();
  const int indent = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  strip_->setGeometry(area.left(), frameWidth(), area.width(), area.top() - frameWidth());
  header_->move(indent - horizontalScrollBar()->value(), 0);
  header_->resize(header_->width(), strip_->height());
}

}  // namespace qx
