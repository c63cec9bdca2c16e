// The /SERIAL section, the counter file and today.
#include "engine/driver/serial_section.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/common.h"
#include "engine/data/counter_file.h"
#include "engine/data/dates.h"
#include "engine/data/serial.h"
#include "engine/io/abort_prompt.h"
#include "engine/layout/item_words.h"
#include "platform/console.h"
#include "platform/file_names.h"
#include "text/textops.h"
#include "texts.h"

namespace {

// Keeps a serial counter going between runs through a file. The lines of a /SERIAL section fill
// the settings, and its end starts the counter at the configured value and notes whether a file is
// wanted. The file is opened only when printing begins, where a number read from it replaces that
// start, and it stays open until save_serial_counter writes the kept value back. The code also
// determines the run's date.
struct SerialSectionState {
  bool wanted = false;  // 保存= names a file not opened yet
  CounterFile file;
};
SerialSectionState state;

}  // namespace

void begin_serial_section() {
  item_words_state.serial_settings = SerialSettings{};
}

int serial_section_line(char* line) {
  if (serial_key_line(line, item_words_state.serial_settings) == SerialLine::kTaken) return kGoOn;
  char shown[kTrimLimit + 1];
  cut_copy(shown, sizeof shown, line);
  trim_line(shown, kTrimLimit, false);
  return report_errorf(texts::kSerialBadLine, shown);
}

void end_serial_section() {
  // An earlier section's counter must be written first, because start_serial below replaces the
  // value that is saved.
  save_serial_counter();
  const SerialSettings& settings = item_words_state.serial_settings;
  start_serial(item_words_state.serial, settings, settings.start);
  state.wanted = settings.save_name[0] != 0;
}

int open_serial_counter() {
  if (!state.wanted) return kGoOn;
  // Cleared before the attempt, so one /SERIAL section opens its file at most once, even on
  // failure.
  state.wanted = false;
  const char* name = item_words_state.serial_settings.save_name;
  const std::string path = resolve_dos_name(name);
  int64_t next = 0;
  switch (open_counter_file(path.c_str(), state.file, next)) {
    case CounterStatus::kRead:
      start_serial(item_words_state.serial, item_words_state.serial_settings, next);
      return kGoOn;
    // No number in the file: the counter keeps the start value given by end_serial_section.
    case CounterStatus::kNoNumber:
      return kGoOn;
    case CounterStatus::kBusy:
      return report_errorf(texts::kCounterBusy, name);
    case CounterStatus::kBadContent:
      return report_errorf(texts::kCounterBadContent, name);
    case CounterStatus::kRefused:
    case CounterStatus::kFailed:
      break;
  }
  return report_errorf(texts::kCounterUnusable, name);
}

int save_serial_counter() {
  if (state.file.fd < 0) return kGoOn;
  const CounterStatus status = write_counter_file(state.file, item_words_state.serial.kept);
  close_counter_file(state.file);
  if (status == CounterStatus::kRead) return kGoOn;
  // The numbers handed out are not kept: the run is no success, whatever the answer.
  report_errorf(texts::kCounterWriteFailed, item_words_state.serial_settings.save_name);
  return kEndRun;
}

bool find_run_today() {
  if (find_today(item_words_state.today) != TodayFrom::kBadSetting) return true;
  const char* value = std::getenv(kTodayVariable);
  char text[kNameSize + 64];
  std::snprintf(text, sizeof text, texts::kTodayBad, value != nullptr ? value : "");
  console_puts(text);
  console_flush();
  return false;
}

void reset_serial_section_state() {
  // Closes without writing, so numbers to be kept must go through save_serial_counter beforehand.
  close_counter_file(state.file);
  state = SerialSectionState{};
}
