#pragma once

// The start-up test hook: a file "ForceRunTimeError.txt" in the current directory raises a
// run-time error, numbered by the first field of its first line (42 when there is none).
void ForceRunTimeError();
