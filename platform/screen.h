// What the console's screen is.
#pragma once

// True when standard output is a terminal (the screen that escape sequences drive).
bool stdout_is_terminal();
