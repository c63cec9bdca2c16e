// The argument parser of the command line, of include lines and of OPTION, and the usage.
#include "engine/driver/arguments.h"

#include <cstring>

#include "engine/common.h"
#include "engine/driver/run_state.h"
#include "engine/io/messages.h"
#include "engine/script/labels.h"
#include "platform/console.h"
#include "platform/file_names.h"
#include "text/decimal.h"
#include "text/textops.h"
#include "texts.h"

namespace {

// The name of /P or /E; an empty name is the option's error.
int set_port_name(char* port_name, const char* name, const char* error) {
  if (name[0] == 0) {
    report_error(error);
    return kEndRun;
  }
  store_name(port_name, kNameSize, name);
  messages_state.ports_fixed = 1;
  return kGoOn;
}

int option_word(const char* word) {
  unsigned char letter = static_cast<unsigned char>(word[1]);
  letter = static_cast<unsigned char>(upper_ascii(static_cast<char>(letter)));
  const char* rest = letter != 0 ? word + 2 : word + 1;
  switch (letter) {
    case '?':
    case 'H':
      show_usage();
      return kEndRun;
    case 'M':
      messages_state.messages_off = 1;
      return kGoOn;
    case 'P':
      return set_port_name(messages_state.print_port_name, rest, texts::kOptionErrorP);
    case 'E':
      return set_port_name(messages_state.error_port_name, rest, texts::kOptionErrorE);
    case 'L':
      startup_state.start_line = decimal16(rest);
      return kGoOn;
    case 'S':
      startup_state.resume_position = static_cast<off_t>(decimal64(rest));
      return kGoOn;
    default:
      return kGoOn;
  }
}

}  // namespace

void show_usage() {
  const char* const lines[] = {texts::kUsage1, texts::kUsage2, texts::kUsage3, texts::kUsage4,
                               texts::kUsage5, texts::kUsage6, texts::kUsage7};
  for (const char* line : lines) console_puts(line);
}

int parse_arguments(int count, char** words, int first, int next_slot) {
  if (words == nullptr) return kGoOn;
  if (next_slot < 0) next_slot = 0;
  for (int i = first < 0 ? 0 : first; i < count; ++i) {
    const char* word = words[i];
    if (word == nullptr) continue;
    // A word that begins with '/' and names an existing file is a definition file (a path).
    if (word[0] == '-' || (word[0] == '/' && !dos_file_exists(word))) {
      if (option_word(word) == kEndRun) return kEndRun;
    } else if (word[0] == ':') {
      cut_copy(labels_state.start_label, sizeof labels_state.start_label, word);
      upper_string(labels_state.start_label);
      labels_state.alternate_label[0] = 0;  // an alternate belongs only to the jump that named it
    } else {
      if (next_slot >= kFileListSize) {
        startup_state.files_dropped = true;
        report_errorf(texts::kTooManyFiles, kFileListSize);
        return kEndRun;
      }
      if (startup_state.pfl != nullptr) store_name(startup_state.pfl[next_slot], kNameSize, word);
      ++next_slot;
    }
  }
  return kGoOn;
}
