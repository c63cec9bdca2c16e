// Result conventions and control bytes shared by the whole engine.
#pragma once
#include <cstdint>

constexpr int kGoOn = 0;     // a handler's "go on"
constexpr int kEndRun = -1;  // a handler's "end the run"
constexpr int kTaken = 1;    // start_section / end_section took the line

constexpr char kEsc = 27;
constexpr char kBel = 7;
