// The argument parser of the command line, of include lines and of OPTION, and the usage.
#pragma once

// The words from words[first] on: options (/ or -) take effect, a :label becomes the start
// label (upper-cased), any other word goes into pfl from slot next_slot on. More files than
// kFileListSize are reported. Result 0, or -1 to end the run.
int parse_arguments(int count, char** words, int first, int next_slot);
// Writes the usage lines to the console.
void show_usage();
