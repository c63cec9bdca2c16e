// Codabar (the NW7= item): characters, framing and text line.
#pragma once

// The start and stop character (A, written a) that frames every Codabar value in the slot line;
// the text line under the bars shows the value framed, as the slot line holds it.
constexpr char kCodabarFrame[] = "a";

// Draws every group of the value (bytes above the blank) at twice its start, each character its
// elements and a narrow gap (a byte outside the set draws as 0), at most `length` characters.
// Returns the end byte of the last group drawn. No check character is added.
int encode_codabar(int length, const char* value, unsigned char* pattern);
// The characters a Codabar value may hold (blanks part its groups), as a terminated text.
const char* codabar_characters();
