// The window tests' private X server, built into this program too: the runner's window runs
// need a display of their own.
#include "tests/app/frontend/xvfb_display.cpp"
