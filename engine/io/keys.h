// One key from the keyboard, without echo.
#pragma once

// Waits for one key. Returns its byte, 0 to 255, or -1 when no key can ever come (end of input).
int read_key();
