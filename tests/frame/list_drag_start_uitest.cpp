// The start of a drag from a list: only a real drag distance with the left
// button held starts one; a click still marks; a drag hands over the line
// pressed and whether it was marked, with the marks as they were before.
#include <QApplication>
#include <QListView>
#include <QStringListModel>
#include <QtTest>

#include "frame/qt_file_drag.h"

namespace qx {

namespace {

std::vector<int> Marked(const QListView& view) {
  std::vector<int> rows;
  for (const QModelIndex& index : view.selectionModel()->selectedRows())
    rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

void Move(QListView& view, QPoint to, Qt::MouseButtons held) {
  QMouseEvent move(QEvent::MouseMove, to, view.viewport()->mapToGlobal(to), Qt::NoButton, held,
                   Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &move);
}

}  // namespace

class ListDragStartTest : public QObject {
  Q_OBJECT

 private slots:
  void onlyARealDragStartsOneAndKeepsTheMarks() {
    struct Case {
      const char* what;
      std::vector<int> marked;  // before the press
      int pressed;
      Qt::MouseButton button;
      int distance;             // in drag distances
      std::vector<int> after;   // the marks afterwards
      int dragRow;              // -1: no drag
      bool dragMarked;
    };
    const Case cases[] = {
        {"a click marks as before", {}, 2, Qt::LeftButton, 0, {2}, -1, false},
        {"a short move is a click", {0}, 2, Qt::LeftButton, -1, {0, 2}, -1, false},
        {"from a marked line", {0, 1}, 1, Qt::LeftButton, 1, {0, 1}, 1, true},
        {"from an unmarked line", {0}, 3, Qt::LeftButton, 2, {0}, 3, false},
        {"the right button drags nothing", {0}, 3, Qt::RightButton, 2, {0}, -1, false},
    };
    for (const Case& c : cases) {
      QListView view;
      QStringListModel model({"a", "b", "c", "d", "e"});
      view.setModel(&model);
      view.setSelectionMode(QAbstractItemView::MultiSelection);
      view.resize(300, 300);
      view.show();
      QVERIFY(QTest::qWaitForWindowExposed(&view));
      for (int row : c.marked)
        view.selectionModel()->select(model.index(row), QItemSelectionModel::Select);
      int dragRow = -1;
      bool dragMarked = false;
      std::vector<int> marksDuringDrag;
      new ListDragStart(&view, [&](int row, bool wasMarked) {
        dragRow = row;
        dragMarked = wasMarked;
        marksDuringDrag = Marked(view);
      });
      const QPoint at = view.visualRect(model.index(c.pressed)).center();
      QTest::mousePress(view.viewport(), c.button, Qt::NoModifier, at);
      const int step = QApplication::startDragDistance();
      const QPoint to = at + QPoint(c.distance < 0 ? step / 2 : c.distance * step, 0);
      if (c.distance != 0) Move(view, to, c.button);
      if (dragRow < 0) QTest::mouseRelease(view.viewport(), c.button, Qt::NoModifier, to);
      QCOMPARE(dragRow, c.dragRow);
      QCOMPARE(dragMarked, c.dragMarked);
      if (dragRow >= 0) QCOMPARE(marksDuringDrag, c.marked);
      QCOMPARE(Marked(view), c.after);
      // The list does not go on marking lines as the pointer passes them.
      Move(view, view.visualRect(model.index(4)).center(), Qt::NoButton);
      QCOMPARE(Marked(view), c.after);
    }
  }
};

}  // namespace qx

QTEST_MAIN(qx::ListDragStartTest)
#include "list_drag_start_uitest.moc"
