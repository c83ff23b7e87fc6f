// The program's own screenshot run (TUVORA_SCREENSHOTS=<folder>, used by scripts/screenshots.sh): it
// writes the splash screen while it shows, and once the main window is usable every page in turn, each
// as "<page>-<scale in percent>.png", then ends the program normally. Without the variable nothing
// happens.
#pragma once

class VxAppShell;

void StartScreenshotsWhenRunning(VxAppShell& aApp);
