// The terminal modes found at start, for a program whose child may die with the terminal raw.
#pragma once

// Notes the modes of standard input when it is a terminal.
void remember_terminal_mode();

// Puts the noted modes back, when there are any and this process is in the terminal's
// foreground (a background process would only be stopped for trying).
void restore_remembered_terminal_mode();
