// Result conventions and control bytes shared by the whole engine.
#pragma once
#include <cstdint>

constexpr int kGoOn = 0;     // a handler's "go on"
constexpr int kEndRun = -1;  // a handler's "end the run"
constexpr int kTaken = 1;    // start_section / end_section took the line

constexpr int kNameSize = 81;  // file and port names of up to 80 bytes and their zero
constexpr int kNameLimit = kNameSize - 1;
constexpr int kReadSize = 256;   // a line is read in pieces of at most 255 bytes and a zero
constexpr int kTrimLimit = 408;  // a section line is trimmed within its first 408 bytes

constexpr char kEsc = 27;
constexpr char kBel = 7;
