#pragma once

// The application's side of the memory benchmark, run in a process of its own: logs in as the
// administrator, opens the property list of 1000 properties, lets `frames` frames be drawn,
// prints "frames-drawn <rows>" and runs until its input is closed. Returns the exit code.
int showLoggedInList(int frames);
