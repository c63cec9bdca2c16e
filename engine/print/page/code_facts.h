// What the picture needs to know of the printer codes: whether reduced text goes out as graphics.
#pragma once

// Upper-cases the first word of the 縮小始= entry in place; true when it then reads "16DOT98" and
// グラフモード= has code bytes: reduced text then goes out in the printer's graphics form.
bool reduced_by_graphics();
