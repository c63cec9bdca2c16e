// The script commands that show the contents of a file: TYPE.
#pragma once

// TYPE FILE [start [end]]: shows the lines of FILE on the echo port, from a line number or
// :label up to a line number or :label (the first kUpperWords words are upper-cased in place). A
// file that cannot be opened is reported. Result 0 or -1.
int type_file(int count, char** words);
