// A long export (a picture at a size, an SVG, a mesh, an animation) run on a
// thread of its own while the window answers: menus open, the view can be
// dragged and drawn again. A progress box (shown once the job has taken a
// moment) tells how far it got, and its Cancel stops the job where the job
// next looks at its control; the export then writes no file.
//
// The job works on its own drawing state and reads only its own copy of the
// inputs: the drawing state, the formula engine and the pass keep nothing
// shared between threads (the animation's frames are drawn side by side the
// same way), and arithmetic faults are exceptions raised by explicit checks,
// which stay on the thread that raises them.
#pragma once

#include "core/JobControl.h"
#include "view/OffscreenDrawing.h"

#include <QString>

#include <functional>

class QWidget;

// The object name of the progress box, for the tests.
inline constexpr const char* kExportProgressName = "ExportProgress";

// Runs work(control) on a worker thread and returns once it has ended;
// meanwhile the events of every window are served. The progress box is a
// child of window, titled title, with label above the bar; the job's
// progress with a whole moves the bar, without one the bar is busy. While
// the job runs, the window's export entries are disabled, so that no second
// export waits on this one. What work throws (running out of memory
// included) is given back as the end of the job; Cancel sets
// control.cancel, and then cancelled is true.
JobEnd RunExportJob(QWidget& window, const QString& title, const QString& label,
                    const std::function<void(JobControl&)>& work, bool& cancelled);

// The names of the export entries that RunExportJob disables.
inline constexpr const char* kExportActionNames[] = {"SavePictureAtSize", "SavePictureSvg",
                                                     "SavePicturePdf",    "SavePictureEps",
                                                     "ExportMesh",        "ExportAnimation"};
