// Result conventions and control bytes shared by the whole engine.
#pragma once
#include <cstdint>

constexpr int kGoOn = 0;     // a handler's "go on"
constexpr int kEndRun = -1;  // a handler's "end the run"
constexpr int kTaken = 1;    // start_section / end_section took the line

constexpr int kNameSize = 81;  // file and port names of up to 80 bytes and their zero

constexpr char kEsc = 27;
constexpr char kBel = 7;
