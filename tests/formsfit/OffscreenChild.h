#pragma once

// The screen is set when the program starts, so a check on a given screen runs in a child of its test
// program: the offscreen platform with one 1366x768 screen, at `scale` (QT_SCALE_FACTOR), the child's
// test `childTest` run with `childVariable` set to the scale (the child test skips itself without it).
// The child's failure fails the calling test, with its output.
namespace formsfit {

void runOffscreenChild(const char* childTest, const char* childVariable, const char* scale);

} // namespace formsfit
