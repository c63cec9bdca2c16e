// Result conventions and small helpers shared by the whole engine.
#pragma once
#include <cstdint>

constexpr int kGoOn = 0;     // a handler's "go on"
constexpr int kEndRun = -1;  // a handler's "end the run"
constexpr int kTaken = 1;    // start_section / end_section took the line

// Decimal numbers as definition lines write them: leading blanks, an optional + or -, then digits
// up to the first other byte; no digits give 0. The 16-bit form keeps the low 16 bits, signed.
int32_t decimal32(const char* text);
int16_t decimal16(const char* text);

constexpr char kEsc = 27;
constexpr char kBel = 7;
