// Every window and every dialog with a Help button, opened as QX opens them:
// F1 asks for the window's or the dialog's help, the same way everywhere, and
// every command of a window's menus carries its name.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "archiver/archiver_details_dialog.h"
#include "config/assign_macros_dialog.h"
#include "config/program_setup_dialog.h"
#include "contents/archiver_progress_window.h"
#include "contents/build_archive_dialog.h"
#include "contents/contents_window.h"
#include "filemgr/copy_move_dialog.h"
#include "filemgr/file_info_dialog.h"
#include "filemgr/tree_dialog.h"
#include "frame/frame_state.h"
#include "frame/string_entry_dialog.h"
#include "grep/grep_window.h"
#include "launch/add_program_dialog.h"
#include "launch/associate_dialog.h"
#include "launch/copy_move_program_dialog.h"
#include "launch/group_editor_dialog.h"
#include "launch/group_manager_window.h"
#include "launch/group_window.h"
#include "launch/password_entry_dialog.h"
#include "launch/program_groups.h"
#include "launch/program_input_dialog.h"
#include "launch/program_inputs_dialog.h"
#include "launch/qt_group_windows.h"
#include "master/command_dialogs.h"
#include "master/mass_file_dialog.h"
#include "master/master_window.h"
#include "platform/qt_desktop.h"
#include "support/arc_entries.h"
#include "support/contents_windows.h"
#include "support/qt_dialog_driver.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"
#include "sysutil/background_dialog.h"
#include "sysutil/create_object_dialog.h"
#include "sysutil/objects_dialog.h"
#include "sysutil/set_priority_dialog.h"
#include "viewer/search_replace_dialog.h"
#include "viewer/viewer_window.h"

namespace qx {

namespace {

// A dialog's help: its page, or (without one) a box with its help text.
struct Help {
  // When set, the help page number that both the Help button and F1 must ask for; when unset, the
  // dialog must show its help in a box.
  std::optional<int> panel;
};
// The unset Help, for dialogs whose help is a box.
constexpr Help kBox{};

// Shows `widget` active and presses F1 in the control that has the focus.
void PressF1(QWidget& widget) {
  // The window must be shown and active before the key goes in; QTRY_VERIFY polls until activation
  // has taken effect.
  widget.show();
  QApplication::setActiveWindow(&widget);
  QTRY_VERIFY(widget.isActiveWindow());
  // With no focused child, the key goes to the widget itself.
  QWidget* focus = widget.focusWidget() ? widget.focusWidget() : &widget;
  QTest::keyClick(focus, Qt::Key_F1);
}

// Each item of the window's menus carries the name of its command.
void CheckItemNames(const CommandWindow& window) {
  // findChildren searches recursively, so submenus are checked too; separators and items that only
  // open a submenu carry no command and are skipped.
  QList<QMenu*> menus = window.findChildren<QMenu*>();
  for (QMenu* menu : menus)
    for (QAction* item : menu->actions())
      if (!item->isSeparator() && !item->menu())
        QVERIFY2(!item->objectName().isEmpty(), qPrintable(item->text()));
}

}  // namespace

// init builds a fresh sandbox, profile, scripted desktop and group windows before each test
// function. cleanup deletes every top-level command window the test left open, then tears the rest
// down in reverse order.
class EveryWindowTest : public QObject {
  Q_OBJECT

 private:
  // The temporary directory and environment the test runs in.
  std::unique_ptr<test::Sandbox> box_;
  // Records help requests in helpPanels and message boxes in boxes, so the tests can inspect them.
  std::unique_ptr<test::ScriptedDesktop> desktop_;
  std::unique_ptr<test::TestContentsDoors> doors_;
  std::unique_ptr<QtGroupWindows> groups_;
  NoMasterWindow noMaster_;
  ProgramGroup group_;  // the group window's group

  // F1 in `window` asks for help page `panel`.
  void checkWindowHelp(CommandWindow& window, int panel) {
    // Cleared first, so the check compares only this F1 press: exactly one request, for `panel`.
    desktop_->helpPanels.clear();
    PressF1(window);
    QCOMPARE(desktop_->helpPanels, std::vector<int>{panel});
    CheckItemNames(window);
  }

 private slots:
  void init() {
    box_ = std::make_unique<test::Sandbox>();
    box_->env.set("DPATH", box_->dir.str());
    test::PrepareContentsWork(box_->dir.path());
    // The profile file lives in the sandbox, so settings written during a test stay there.
    TheFrame().profile.open((box_->dir.path() / "QX.INI").string());
    desktop_ = std::make_unique<test::ScriptedDesktop>();
    doors_ = std::make_unique<test::TestContentsDoors>(*desktop_);
    // Groups are loaded before QtGroupWindows is built over them, and cleanup discards them only
    // after the group windows are gone.
    LoadGroups();
    groups_ = std::make_unique<QtGroupWindows>(*desktop_, doors_->launch, noMaster_);
  }

  void cleanup() {
    // Windows are gathered as QPointers and deleted afterwards. Deleting one can delete others it
    // owns, and a QPointer to such a window reads null, so that delete gets nullptr and does
    // nothing.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<CommandWindow*>(w)) windows << w;
    for (const QPointer<QWidget>& w : windows) delete w.data();
    groups_.reset();
    DiscardAllGroups();
    doors_.reset();
    desktop_.reset();
    // The profile is closed before the sandbox directory holding QX.INI is removed.
    TheFrame().profile.close();
    box_.reset();
  }

  void everyWindowAsksForItsHelpOnF1() {
    // Windows are made with new and left for cleanup to delete; each is checked against its help
    // page number.
    checkWindowHelp(*new MasterWindow(MasterDoors{doors_->doors}), 40);

    OpenRequest request;
    request.path = box_->dir.write("some.zip", "not read").string();
    request.entries = test::EntriesNamed({"member.txt"});
    checkWindowHelp(*new ContentsWindow(doors_->doors, request, nullptr, false), 41);

    const std::string text = box_->dir.write("text.txt", "words\n").string();
    auto* viewer = qobject_cast<ViewerWindow*>(
        OpenViewerWindow(*desktop_, doors_->features, text, kViewerMustExist));
    QVERIFY(viewer);
    checkWindowHelp(*viewer, 56);

    checkWindowHelp(*OpenGrepWindow(*desktop_, doors_->launch, box_->dir.str()), 61);

    groups_->openGroupManager();
    // The manager is found through the desktop handle that groupManager() returns.
    auto* manager =
        qobject_cast<GroupManagerWindow*>(QtDesktop::widgetOf(groups_->groupManager()));
    QVERIFY(manager);
    checkWindowHelp(*manager, 43);

    group_.title = "Tools";
    checkWindowHelp(*new GroupWindow(*groups_, group_), 42);
  }

  // The progress window has no help; Escape does what its button does.
  void theProgressWindowClosesOnEscape() {
    int error = 0;
    // A job that runs for a minute keeps the progress window busy while Escape is pressed; error
    // receives the start failure code for the message.
    auto job = ArchiverJob::Start({"/bin/sh", "-c", "exec sleep 60"}, box_->dir.str(), {}, error);
    QVERIFY2(job, qPrintable(QString::number(error)));
    QPointer<ArchiverProgressWindow> progress = new ArchiverProgressWindow(
        *desktop_, std::move(job), QStringLiteral("QX:  Build Archive"), QStringLiteral("Building"));
    progress->show();
    QApplication::setActiveWindow(progress);
    QTRY_VERIFY(progress->isActiveWindow());
    QTest::keyClick(progress->button(), Qt::Key_Escape);
    // QTRY_VERIFY waits until the window has deleted itself after Escape, at which point the
    // QPointer reads null.
    QTRY_VERIFY(!progress);
  }

  // Help and F1 give each dialog's help, its page or its box.
  void everyDialogAsksForItsHelpOnF1() {
    Settings& settings = TheFrame().settings;
    Profile& profile = TheFrame().profile;
    ArcTypeList archivers;
    archivers.entries.emplace_back();
    EditArchiverRecord archiver;
    // archiver points into the vector, so the list must not grow after this line, or a
    // reallocation would leave the pointer dangling.
    archiver.type = &archivers.entries.front();
    CopyMoveRequest copy;
    copy.source = "text.txt";
    copy.openingDirectory = copy.startDirectory = box_->dir.str();
    copy.drives = {"/"};
    box_->dir.write("text.txt", "words\n");
    FileStatus status{};
    ProgramGroup group;
    group.title = "Tools";
    ViewerRecord viewerRecord;
    Desktop& d = *desktop_;
    const std::string dir = box_->dir.str();

    // Each entry builds its dialog lazily, so dialogs are made, checked and destroyed one at a
    // time; the lambdas capture locals that outlive the loop.
    const std::vector<std::pair<std::function<QDialog*()>, Help>> dialogs = {
        {[&] { return new StringEntryDialog(d, nullptr, QStringLiteral("Text:")); }, kBox},
        {[&] { return new ProgramInputDialog(d, nullptr, ""); }, {57}},
        {[&] { return new ProgramInputsDialog(d, nullptr, "", LaunchFlags{}); }, {57}},
        {[&] { return new AssociateDialog(d, nullptr); }, {46}},
        {[&] { return new CopyMoveProgramDialog(d, nullptr); }, {51}},
        {[&] { return new PasswordEntryDialog(d, nullptr); }, kBox},
        {[&] { return new AddProgramDialog(groups_->context(), nullptr, group, nullptr); }, {44}},
        {[&] { return new GroupEditorDialog(groups_->context(), nullptr, nullptr); }, {45}},
        {[&] { return new AssignMacrosDialog(d, nullptr, settings.macros); }, {60}},
        {[&] { return new ProgramSetupDialog(d, nullptr, settings, profile); }, {47}},
        {[&] { return new ArchiverDetailsDialog(d, nullptr, archivers, archiver); }, {53}},
        {[&] { return new BuildArchiveDialog(doors_->doors, nullptr, dir, std::nullopt); }, {48}},
        {[&] { return new CopyMoveDialog(d, doors_->fileOps, nullptr, copy); }, {49}},
        {[&] { return new FileInfoDialog(d, nullptr, status, false); }, kBox},
        {[&] { return new MassFileDialog(doors_->doors, doors_->fileOps, nullptr, dir); }, {52}},
        {[&] { return new TreeDialog(d, nullptr, settings, {"/"}); }, {59}},
        {[&] { return new CannedCommandsDialog(d, nullptr, group); }, kBox},
        {[&] { return new CommandToRunDialog(d, nullptr, "", LaunchFlags{}); }, kBox},
        {[&] { return new BackgroundDialog(d, nullptr); }, kBox},
        {[&] { return new CreateObjectDialog(d, nullptr, "Folder"); }, kBox},
        {[&] { return new ObjectsDialog(d, nullptr, {"Folder"}); }, kBox},
        {[&] { return new SetPriorityDialog(d, nullptr); }, kBox},
        {[&] { return new SearchReplaceDialog(d, nullptr, viewerRecord); }, kBox},
    };
    for (const auto& [make, help] : dialogs) {
      // The unique_ptr deletes the dialog at the end of each pass, even when a QVERIFY2 returns
      // early.
      std::unique_ptr<QDialog> dialog(make());
      const QString name = QString::fromLatin1(dialog->metaObject()->className());
      QPushButton* button = test::ButtonNamed(*dialog, "Help");
      QVERIFY2(button, qPrintable(name));
      desktop_->helpPanels.clear();
      desktop_->boxes.clear();
      // The Help button and F1 are both used, and each must add one request: two requests for the
      // same page, or two boxes.
      button->click();
      PressF1(*dialog);
      if (help.panel) {
        QVERIFY2(desktop_->helpPanels == std::vector<int>(2, *help.panel), qPrintable(name));
        QVERIFY2(desktop_->boxes.empty(), qPrintable(name));
      } else {
        QVERIFY2(desktop_->boxes.size() == 2, qPrintable(name));
        // Both boxes must show the same text, so the button and F1 give the same help.
        QCOMPARE(desktop_->boxes[0].text, desktop_->boxes[1].text);
        QVERIFY2(desktop_->helpPanels.empty(), qPrintable(name));
      }
    }
  }
};

}  // namespace qx

// QTEST_MAIN creates the QApplication the tests need and runs each private slot of
// EveryWindowTest, with init before and cleanup after each one.
QTEST_MAIN(qx::EveryWindowTest)
#include "every_window_uitest.moc"
