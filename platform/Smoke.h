#pragma once
// A start check for scripts and CI. With QV_SMOKE set (to anything but empty or "0"), the program says
// "smoke: <name> window shown" on its standard output once its main window has painted its first frame,
// and quits with 0 the normal way. A program that never gets its window up (a start-up box, a hang) never
// says it, so a time limit around it fails. The main window is the first top-level window that is not a
// dialog or a popup.
class QApplication;

namespace platform {

bool smokeRequested();
// Called by the application object; does nothing unless smokeRequested().
void watchForFirstFrame(QApplication* app);

} // namespace platform
