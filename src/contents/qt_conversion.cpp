/*
 * Starts a conversion from the contents window and, when that gave a job, shows the job's progress
 * in a window of its own.
 */
#include "contents/qt_conversion.h"

#include "archiver/archivers.h"
#include "contents/archiver_progress_window.h"
#include "contents/conversion.h"
#include "contents/qt_archiver_chooser.h"
#include "frame/frame_state.h"

namespace qx {

bool RunConversion(Desktop& desktop, WindowId owner, const std::string& archivePath,
                   const ArcType& source, const ArcEntryList& entries) {
  QtArchiverChooser chooser(desktop);
  ConversionStart start = ConvertArchive(desktop, chooser, owner, archivePath, source, entries,
                                         TheArchivers().arcTypes, TheFrame().settings);
  if (start.job) {
    // The progress window takes over the job and is not deleted here, so it outlives this call.
    auto* progress = new ArchiverProgressWindow(
        desktop, std::move(start.job), QStringLiteral("QX:  Convert"),
        QStringLiteral("Converting %1 into %2")
            .arg(QString::fromStdString(archivePath), QString::fromStdString(start.newArchive)));
    progress->show();
  }
  return start.closeWindow;
}

}  // namespace qx
