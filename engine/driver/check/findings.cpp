// The findings of a check run and the pieces of their texts.
#include "engine/driver/check/findings.h"

#include <algorithm>
#include <cstring>

#include "platform/console.h"
#include "text/textops.h"

namespace check {

// Collects the findings of a check and prints them in one go. report drops a muted finding, else
// counts it and stores it with the place its file got from file_rank; write_findings sorts by
// place and line, prints, and clears both lists. The count is kept apart and outlives the printing
// until clear_finding_count. report_here takes its place from check_place, which must be set for
// the line before it is called. The remaining functions take lines apart and build message texts.
CheckPlace check_place;

namespace {

int findings = 0;  // found since the count was cleared

// Holds an index instead of a name so that sorting follows the order met. The index is good only
// while `files` stands, so `kept` and `files` are emptied together.
struct Finding {
  size_t file;  // the file's place in `files`
  int32_t line;
  std::string text;
};
std::vector<std::string> files;  // in the order met
std::vector<Finding> kept;
bool muted = false;
std::string muted_file;
int32_t muted_from = 0;

// Names are compared exactly. An unknown one is appended, so even a call that drops the result
// fixes the file's place.
size_t file_rank(const char* file) {
  for (size_t i = 0; i < files.size(); ++i) {
    if (files[i] == file) return i;
  }
  files.emplace_back(file);
  return files.size() - 1;
}

// The characters of a text, a double-byte character as one.
std::vector<unsigned> characters(const char* text) {
  std::vector<unsigned> out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0;) {
    // A lead byte at the very end counts as a single character, which keeps p from stepping over
    // the terminator.
    if (is_lead_byte(*p) && p[1] != 0) {
      out.push_back(static_cast<unsigned>(p[0]) << 8 | p[1]);
      p += 2;
    } else {
      out.push_back(*p++);
    }
  }
  return out;
}

// Edits (insert, delete, change, swap of neighbours) from a to b.
int distance(const char* a_text, const char* b_text) {
  std::vector<unsigned> a = characters(a_text), b = characters(b_text);
  size_t n = a.size(), m = b.size();
  // d[i][j] is the number of edits from the first i characters of a to the first j of b; row 0 and
  // column 0 are pure inserts and deletes.
  std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
  for (size_t i = 0; i <= n; ++i) d[i][0] = static_cast<int>(i);
  for (size_t j = 0; j <= m; ++j) d[0][j] = static_cast<int>(j);
  for (size_t i = 1; i <= n; ++i) {
    for (size_t j = 1; j <= m; ++j) {
      int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      int best = std::min(d[i - 1][j] + 1, std::min(d[i][j - 1] + 1, d[i - 1][j - 1] + cost));
      // Two neighbours swapped cost one edit: PRITN to PRINT is d[3][3] + 1 = 1, where two changes
      // would give 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        best = std::min(best, d[i - 2][j - 2] + 1);
      }
      d[i][j] = best;
    }
  }
  return d[n][m];
}

}  // namespace

void mute_findings(const char* file, int32_t line) {
  muted = true;
  muted_file = file;
  muted_from = line;
}

void unmute_findings() {
  muted = false;
}

void report(const char* file, int32_t line, const std::string& text) {
  // A muted finding is not counted either, and does not give its file a place.
  if (muted && muted_file == file && line >= muted_from) return;
  ++findings;
  kept.push_back(Finding{file_rank(file), line, text});
}

void note_file(const char* file) {
  file_rank(file);
}

void write_findings() {
  std::stable_sort(kept.begin(), kept.end(), [](const Finding& a, const Finding& b) {
    return a.file != b.file ? a.file < b.file : a.line < b.line;
  });
  for (const Finding& f : kept) {
    const char* file = files[f.file].c_str();
    if (f.line > 0) {
      console_printf("%s:%d: %s\n", file, static_cast<int>(f.line), f.text.c_str());
    } else {
      console_printf("%s: %s\n", file, f.text.c_str());
    }
  }
  kept.clear();
  files.clear();
}

void report_here(const std::string& text) {
  report(check_place.file, check_place.line, text);
}

int finding_count() {
  return findings;
}

void clear_finding_count() {
  findings = 0;
}

std::string quoted(const char* text) {
  return std::string("\"") + text + "\"";
}

std::string number(long value) {
  return std::to_string(value);
}

std::string word_list(const char* const* words, int count) {
  std::string list;
  for (int i = 0; i < count; ++i) {
    if (i > 0) list += ", ";
    list += words[i];
  }
  return list;
}

std::string key_part(const char* line, const char* stops) {
  std::string key;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(line); *p != 0;) {
    if (is_lead_byte(*p) && p[1] != 0) {
      key.append(reinterpret_cast<const char*>(p), 2);
      p += 2;
      continue;
    }
    // Stops are tested before the byte is added and "=" after it: "NAME=5" gives "NAME=", but with
    // "=" among the stops it gives "NAME".
    if (*p <= ' ' || std::strchr(stops, *p) != nullptr) break;
    key.push_back(static_cast<char>(*p));
    if (*p++ == '=') break;
  }
  return key;
}

// " -5" passes; "", "+" and "- 5" do not, since the digit must follow the sign directly.
bool has_digits(const char* value) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(value);
  while (*p != 0 && *p <= ' ') ++p;
  if (*p == '+' || *p == '-') ++p;
  return *p >= '0' && *p <= '9';
}

std::string nearest(const char* written, const std::vector<std::string>& known) {
  std::string best;
  int best_distance = 1 << 30;
  for (const std::string& word : known) {
    int d = distance(written, word.c_str());
    // Whole-number division: a known word of 5 characters allows 1 edit, one of 6 allows 2.
    int reach = std::max<int>(1, static_cast<int>(characters(word.c_str()).size()) / 3);
    // The strict comparison keeps the earlier of two equally near words, so the order of `known`
    // matters.
    if (d <= reach && d < best_distance) {
      best = word;
      best_distance = d;
    }
  }
  return best;
}

std::string suggestion(const char* written, const std::vector<std::string>& known) {
  std::string word = nearest(written, known);
  return word.empty() ? std::string() : " (did you mean " + quoted(word.c_str()) + "?)";
}

}  // namespace check
