// Script lines: the command table and the commands, the screen colour state.
#pragma once
#include <cstdint>

#include "engine/script/script_line.h"
#include "platform/textstream.h"

constexpr int16_t kDefaultColor = 7;
constexpr char kDefaultAttr = 'N';

// Work that a script line hands to the driver, which sets these at start-up.
struct ScriptHooks {
  int (*option)(int count, char** words);  // OPTION: the words as arguments; 0 or -1
  int (*hand_off)(const char* command);    // EXE: the hand-off of the run; -1 when done
};

struct CommandsState {
  int16_t text_color = kDefaultColor;
  int16_t default_color = kDefaultColor;
  int16_t text_attr;
  char default_attr = kDefaultAttr;
  int16_t echo_indent;
  ScriptHooks script_hooks;  // wired by the driver; a reset keeps them
};
extern CommandsState commands_state;

// Runs one trimmed script line (first word upper-cased; cut to 255 bytes in place) read from
// `file`: a command, or else a program, or nothing for a blank, NON or comment line. While
// skipping, only the block commands IF, ELSE and ENDIF act. Result 0 or -1.
int run_script_line(char* line, TextReader& file, bool skipping);
// Sets text_attr from the attribute letter (any case; an unknown one is 0) and, unless /M, sends
// the colour sequence to the console.
void set_color(int color, char attr);
// Moves the console cursor to column, row (from 1), unless /M.
void locate_cursor(int column, int row);
// Runs the command line through the shell after flushing the ports. One that cannot be started
// is reported. Result 0 or the answer of the report.
int run_program(const char* command);
// The commands of the command table, in its order.
enum Command {
  kCommandIf,
  kCommandGoto,
  kCommandSet,
  kCommandPause,
  kCommandInkey,
  kCommandInput,
  kCommandBel,
  kCommandCls,
  kCommandExit,
  kCommandType,
  kCommandCom,
  kCommandExe,
  kCommandLocate,
  kCommandColor,
  kCommandChkLabel,
  kCommandBlockIf,
  kCommandBlockElse,
  kCommandBlockEndif,
  kCommandOption,
  kCommandDefColor,
  kCommandCount,
  kNoCommand = kCommandCount,
};
// The command that starts a trimmed line whose first word is upper-cased, or kNoCommand.
Command script_command(const char* line);
// The command word that starts a trimmed line whose first word is upper-cased (with the blank it
// demands, as "GOTO "), or nullptr when the line starts with no command.
const char* script_command_word(const char* line);
// The command words in table order, for suggestions; count in *count.
const char* const* script_command_words(int* count);
// True when the line, not skipped, would be run as a program: it starts with no command and is
// not empty, "NON" or a comment.
bool runs_as_program(const char* line);

// Puts the colours, the attribute and echo_indent back as a new run finds them; the hooks stay
// as the driver wired them.
void reset_commands_state();
