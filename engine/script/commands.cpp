// Script lines: the command table, the commands, the prompts of the keyboard commands and the
// screen colour state.
#include "engine/script/commands.h"

#include <cstdio>
#include <cstring>

#include "engine/common.h"
#include "engine/io/messages.h"
#include "engine/layout/fields.h"
#include "engine/script/conditions.h"
#include "engine/script/file_commands.h"
#include "engine/script/keyboard.h"
#include "engine/script/report.h"
#include "engine/script/variables.h"
#include "platform/console.h"
#include "platform/file_names.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "text/decimal.h"
#include "text/textops.h"
#include "texts.h"

// Turns one trimmed script line into an action. run_script_line finds the command by its prefix,
// splits the line into words and serves the block commands before it looks at skipping; other
// commands go to run_command, and a line that starts with no command may run through the shell. An
// IF line whose condition holds comes back into run_script_line with the rest of its words.
// commands_state carries the colours and the prompt indent from line to line, and a result of
// kEndRun is passed up to end the run.
CommandsState commands_state;

namespace {

// A trailing blank demands a blank after the command word.
constexpr const char* kCommandTexts[kCommandCount] = {
    "IF ",       "GOTO ", "SET ",  "PAUSE",  "INKEY",   "INPUT",     "BEL",
    "CLS",       "EXIT",  "TYPE ", "COM ",   "EXE ",    "LOCATE ",   "COLOR ",
    "CHK_LABEL", "/IF ",  "/ELSE", "/ENDIF", "OPTION ", "DEFCOLOR ",
};

struct AttributeLetter {
  char letter;
  int16_t sgr;
};
constexpr AttributeLetter kAttributes[] = {
    {'B', 5}, {'H', 1}, {'N', 0}, {'R', 7}, {'S', 8}, {'U', 4},
};

// The result is the table index and doubles as the Command value, so the table and the enum must
// keep the same order. Only the table text is compared: "GOTO" without its blank is no command,
// while "CLSX" still counts as CLS.
int find_command(const char* line) {
  for (int i = 0; i < kCommandCount; ++i) {
    size_t n = std::strlen(kCommandTexts[i]);
    if (std::strncmp(line, kCommandTexts[i], n) == 0) return i;
  }
  return kNoCommand;
}

bool starts_with_d(const char* field) {
  return field[0] == 'D' || field[0] == 'd';
}

// Cuts word 1 (absent: nothing) into prn_data.
void split_argument(int count, char** words) {
  static char empty[1] = {0};
  split_fields(count > 1 ? words[1] : empty, prn_data);
}

// PAUSE, INKEY or INPUT: shows the words after the command (to the port after "> NAME", else the
// console) and waits for what the command wants. line_copy is the line from the command word on;
// it is changed. Result 0, or -1 when no key can come or a port fails.
int keyboard_command(KeyboardCommand command, int count, char** words, char* line_copy) {
  // Set afresh on every call, so that a port named by an earlier "> NAME" does not stay in use.
  std::snprintf(messages_state.echo_port_name, sizeof messages_state.echo_port_name, "%s",
                kConsolePort);
  for (int i = 1; i < count; ++i) {
    if (std::strcmp(words[i], ">") != 0) continue;
    if (i + 1 >= count) return kEndRun;
    // words points into the split line and line_copy runs parallel to it, so the offset of ">"
    // cuts the copy at the same place: in "PAUSE READY > NAME" it is 12, which leaves "PAUSE READY
    // " to show.
    line_copy[words[i] - words[0]] = 0;
    store_name(messages_state.echo_port_name, sizeof messages_state.echo_port_name, words[i + 1]);
    break;
  }
  if (open_echo_port() == kEndRun) return kEndRun;

  if (count > 1) {
    if (messages_state.echo_port.is_open()) {
      if (commands_state.echo_indent > 0) {
        messages_state.echo_port.printf("\r%c[%dC", kEsc, commands_state.echo_indent);
      } else {
        messages_state.echo_port.printf("\r%c[K", kEsc);
      }
    }
    size_t word_length = std::strlen(words[0]);
    // The byte after the command word becomes a carriage return, which PAUSE and INKEY send ahead
    // of their text. INPUT starts one byte later and sends no newline, so the typing follows the
    // prompt on its line.
    line_copy[word_length] = '\r';
    set_color(commands_state.default_color, commands_state.default_attr);
    if (messages_state.echo_port.is_open()) {
      if (command == kInput) {
        messages_state.echo_port.printf("%s", line_copy + word_length + 1);
      } else {
        messages_state.echo_port.printf("%s\n", line_copy + word_length);
      }
    }
  }
  // Closed before the wait, so that a port failure ends the run without asking for a key.
  if (close_echo_port_checked() == kEndRun) return kEndRun;
  return wait_for_keys(command);
}

// words point into the split line, while copy is the same line unsplit; COM and EXE pass their
// text on whole and so take it from the copy.
int run_command(int command, int count, char** words, char* copy, TextReader& file) {
  // The text after the command word, beginning with the blank that follows it.
  char* after_word = copy + std::strlen(words[0]);
  switch (command) {
    case kCommandIf: {
      char then[kScriptLineSize];
      if (!if_line_to_run(count, words, then, sizeof then)) return kGoOn;
      return run_script_line(then, file, false);
    }
    case kCommandGoto:
      return goto_label(count, words, file);
    case kCommandSet:
      if (count < 2) return kEndRun;
      upper_first_word(words[1]);
      return set_variable(words[1]);
    case kCommandPause:
      return keyboard_command(kPause, count, words, copy);
    case kCommandInkey:
      return keyboard_command(kInkey, count, words, copy);
    case kCommandInput:
      return keyboard_command(kInput, count, words, copy);
    case kCommandBel:
      console_printf("%c", kBel);
      return kGoOn;
    case kCommandCls:
      console_printf("%c[2J", kEsc);
      if (stdout_is_terminal()) console_printf("%c[H", kEsc);  // a terminal homes the cursor too
      return kGoOn;
    case kCommandExit:
      return kEndRun;
    case kCommandType:
      return type_file(count, words);
    case kCommandCom:
      return run_program(after_word);
    case kCommandExe:
      return commands_state.script_hooks.hand_off(after_word);
    case kCommandLocate: {
      split_argument(count, words);
      // Kept for later prompts, where keyboard_command moves the cursor right by this number.
      commands_state.echo_indent = decimal16(prn_data[0]);
      locate_cursor(commands_state.echo_indent, decimal16(prn_data[1]));
      return kGoOn;
    }
    case kCommandColor: {
      split_argument(count, words);
      // A field that starts with D stands for the current default, which DEFCOLOR changes; colour
      // and attribute are chosen separately.
      commands_state.text_color =
          starts_with_d(prn_data[0]) ? commands_state.default_color : decimal16(prn_data[0]);
      char letter = starts_with_d(prn_data[1]) ? commands_state.default_attr : prn_data[1][0];
      set_color(commands_state.text_color, letter);
      return kGoOn;
    }
    case kCommandDefColor: {
      split_argument(count, words);
      commands_state.default_color = decimal16(prn_data[0]);
      commands_state.text_color = commands_state.default_color;
      commands_state.default_attr = prn_data[1][0];
      set_color(commands_state.default_color, commands_state.default_attr);
      return kGoOn;
    }
    case kCommandOption:
      return commands_state.script_hooks.option(count, words);
    case kCommandChkLabel:
      return check_labels(file);
    default:
      return kGoOn;
  }
}

// First bytes below '0' or above 'z' make a comment, which takes in a leading blank, a path such
// as "/bin/ls" and a byte such as 0x81. Block commands start with '/' too, so the command table
// must be tested before this.
bool is_comment(const char* copy) {
  unsigned char first = static_cast<unsigned char>(copy[0]);
  return first == ':' || first == '/' || first == '[' || first == ']' || first < 0x30 ||
         first > 0x7A;
}

}  // namespace

int run_script_line(char* line, TextReader& file, bool skipping) {
  // Lines are at most 255 bytes; a longer text is cut so that the copy matches it byte for byte.
  char copy[kScriptLineSize];
  cut_text(line, sizeof copy - 1);
  std::memcpy(copy, line, std::strlen(line) + 1);
  int command = find_command(line);

  if (command == kNoCommand) {
    if (skipping) return kGoOn;
    if (!runs_as_program(copy)) return kGoOn;
    return run_program(copy);
  }

  char* words[kWordSlots];
  int count = split_words(line, words, kWordSlots);
  if (count == 0) return kGoOn;
  // The line copy from the command word on, so that word offsets apply to it.
  char* copy_from_word = copy + (words[0] - line);

  // Block commands act even while lines are skipped: /ELSE and /ENDIF must be able to end the
  // skipping, and a nested /IF must open its level so that its own /ENDIF closes that one and not
  // the outer block.
  switch (command) {
    case kCommandBlockIf:
      return open_if_block(count, words);
    case kCommandBlockElse:
      return else_block();
    case kCommandBlockEndif:
      return endif_block();
    default:
      break;
  }
  if (skipping) return kGoOn;
  return run_command(command, count, words, copy_from_word, file);
}

Command script_command(const char* line) {
  return static_cast<Command>(find_command(line));
}

const char* script_command_word(const char* line) {
  int command = find_command(line);
  return command == kNoCommand ? nullptr : kCommandTexts[command];
}

const char* const* script_command_words(int* count) {
  *count = kCommandCount;
  return kCommandTexts;
}

bool runs_as_program(const char* line) {
  if (find_command(line) != kNoCommand) return false;
  return line[0] != 0 && std::strcmp(line, "NON") != 0 && !is_comment(line);
}

void set_color(int color, char attr) {
  char letter = upper_ascii(attr);
  // Cleared first, so a letter that is not in the table leaves 0. The state changes even when
  // messages are off and nothing is sent. Colour 7 with 'N' sends ESC [0;37m.
  commands_state.text_attr = 0;
  for (const AttributeLetter& a : kAttributes) {
    if (a.letter == letter) commands_state.text_attr = a.sgr;
  }
  if (messages_state.messages_off) return;
  std::snprintf(messages_state.message_text, sizeof messages_state.message_text, "%c[%d;%dm", kEsc,
                commands_state.text_attr, 30 + color);
  show_message(messages_state.message_text);
}

void locate_cursor(int column, int row) {
  if (messages_state.messages_off) return;
  // The sequence takes the row first: column 10, row 5 gives ESC [5;10H.
  std::snprintf(messages_state.message_text, sizeof messages_state.message_text, "%c[%d;%dH", kEsc,
                row, column);
  show_message(messages_state.message_text);
}

int run_program(const char* command) {
  // Port output still waiting goes out first, so that it comes before what the program writes.
  flush_ports();
  if (run_command_line(command) == 0) return kGoOn;
  return report_with_text(texts::kCannotRun, command);
}

void reset_commands_state() {
  commands_state.text_color = kDefaultColor;
  commands_state.default_color = kDefaultColor;
  commands_state.text_attr = 0;
  commands_state.default_attr = kDefaultAttr;
  commands_state.echo_indent = 0;
}
