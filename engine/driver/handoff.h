// The hand-off files that carry a run over an EXE command, and the error hand-off file.
#pragma once

int write_handoff(const char* command);  // -1 once all four files are written
int load_label_table();                  // 0 after loading, -1 when there is no file
int write_error_handoff();               // "1" into mok_err.$$$; 0, or -1 when it failed
// At a resume: stores every SET line of mok_env.$$$ exactly as saved, then deletes the file. A
// missing file is reported as a definition file that cannot be opened; the result is not used.
int replay_saved_variables();
