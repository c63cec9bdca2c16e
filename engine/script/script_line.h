// The sizes of a script line as the commands split and rebuild it.
#pragma once

constexpr int kWordSlots = 256;  // words of a line that split_words may give
constexpr int kUpperWords = 10;  // the words of a command line that are upper-cased
// A script line as run, its zero included: an IF's command words joined again may be longer than a
// line read.
constexpr int kScriptLineSize = 512;
