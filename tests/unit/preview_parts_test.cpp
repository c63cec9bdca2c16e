// The preview's command line, its reading of the check's output, the JSON the page reads, and
// which sheets a run leaves on the page.
#include <gtest/gtest.h>

#include "preview/encoder_pool.h"
#include "preview/findings.h"
#include "preview/options.h"
#include "preview/page.h"
#include "preview/snapshot.h"

namespace {

// port and file are compared only when ok is true; in refused cases they are fillers.
struct OptionCase {
  std::vector<const char*> words;
  bool ok;
  int port;
  const char* file;
};

// The words hold no program name. Port 0 is both the value without --port and one that may be
// given; 65535 is the highest taken. A second file or an unknown option is refused, while "-"
// passes as a file.
const OptionCase kOptions[] = {
    {{"t.def"}, true, 0, "t.def"},
    {{"--port=8080", "t.def"}, true, 8080, "t.def"},
    {{"t.def", "--port=0"}, true, 0, "t.def"},
    {{"--port=65535", "t.def"}, true, 65535, "t.def"},
    {{"--port=65536", "t.def"}, false, 0, ""},
    {{"--port=", "t.def"}, false, 0, ""},
    {{"--port=-1", "t.def"}, false, 0, ""},
    {{"--port=80a", "t.def"}, false, 0, ""},
    {{"--bind=0.0.0.0", "t.def"}, false, 0, ""},
    {{"t.def", "u.def"}, false, 0, ""},
    {{}, false, 0, ""},
    {{"-"}, true, 0, "-"},
};

TEST(PreviewOptions, APortAndOneFile) {
  for (const OptionCase& c : kOptions) {
    preview::Options options;
    std::string error;
    // For the case without words the count is 0 and data() may be null, so the parser must not
    // look at the words before the count.
    const bool ok =
        preview::parse_options(static_cast<int>(c.words.size()), c.words.data(), &options, &error);
    EXPECT_EQ(ok, c.ok) << (c.words.empty() ? "" : c.words[0]);
    if (!ok) {
      // A refusal has to come with a message.
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(options.port, c.port);
    EXPECT_EQ(options.file, c.file);
  }
}

TEST(PreviewFindings, EachLineKeepsItsTextAndGivesItsLineNumber) {
  const std::string output =
      "t.def:4: unknown page key \"x\": the line is ignored\n"
      "dir:a/b.def:12: GOTO: no label \":A\" in this file\r\n"
      "\n"
      "a.def:3:x: not a line number here; 7: nor here\n"
      "mok: a line that names no line\n";
  const std::vector<preview::Finding> findings = preview::parse_findings(output);
  // Five lines of output have text and one is blank; the blank one gives no finding.
  ASSERT_EQ(findings.size(), 4u);
  EXPECT_EQ(findings[0].line, 4);
  EXPECT_EQ(findings[0].text, "t.def:4: unknown page key \"x\": the line is ignored");
  // The colon after "dir" is not followed by a number, so the search has to go on to the 12.
  EXPECT_EQ(findings[1].line, 12);
  // The carriage return before the line feed is not part of the text.
  EXPECT_EQ(findings[1].text, "dir:a/b.def:12: GOTO: no label \":A\" in this file");
  // The 3 is followed by a colon but no space, and the 7 has no colon before it, so neither is
  // taken. 0 stands for no line number.
  EXPECT_EQ(findings[2].line, 0);
  EXPECT_EQ(findings[3].line, 0);
}

TEST(PreviewPage, JsonStringsEscapeQuotesControlsAndMarkup) {
  EXPECT_EQ(preview::json_string("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(preview::json_string("\n\t\x01"), "\"\\u000a\\u0009\\u0001\"");
  EXPECT_EQ(preview::json_string("</script><b>&"),
            "\"\\u003c/script\\u003e\\u003cb\\u003e\\u0026\"");
  // Bytes of multi-byte UTF-8 characters pass unchanged.
  EXPECT_EQ(preview::json_string("ラベル"), "\"ラベル\"");
}

TEST(PreviewPage, TheStateNamesItsSheetsFindingsAndNotices) {
  preview::Snapshot s;
  s.generation = 3;
  // The state gives only the number of sheets, 2 here, and not their contents.
  s.pngs = {"a", "b"};
  s.out_of_date = true;
  s.findings = {{4, "t.def:4: x"}};
  s.notices = {"t.def: the run ended early"};
  // The whole string is compared, so the order of the keys and the empty reads list are fixed too.
  EXPECT_EQ(preview::state_json(s),
            "{\"generation\":3,\"sheets\":2,\"outOfDate\":true,\"findings\":[{\"line\":4,"
            "\"text\":\"t.def:4: x\"}],\"notices\":[\"t.def: the run ended early\"],"
            "\"reads\":[],\"readsDone\":false}");
  s.reads = {{1, "sheet 1, column 3, row 17: EAN-13: 4901234567894", false},
             {2, "sheet 2, column 1, row 1: nothing read (40 x 32 dots)", true}};
  s.reads_done = true;
  // Only the end of the string is looked at this time, as the part before it was compared above.
  const std::string json = preview::state_json(s);
  EXPECT_NE(
      json.find(",\"reads\":[{\"sheet\":1,\"text\":\"sheet 1, column 3, row 17: EAN-13: "
                "4901234567894\",\"unread\":false},{\"sheet\":2,\"text\":\"sheet 2, column 1, "
                "row 1: nothing read (40 x 32 dots)\",\"unread\":true}],\"readsDone\":true}"),
      std::string::npos)
      << json;
}

TEST(PreviewPage, ThePageUsesNoOtherResource) {
  // These are plain text searches over the whole page, so even a mention inside a comment or a
  // script string makes them fail.
  const std::string& page = preview::page_html();
  EXPECT_EQ(page.find("http:"), std::string::npos);
  EXPECT_EQ(page.find("https:"), std::string::npos);
  EXPECT_EQ(page.find("<link"), std::string::npos);
  EXPECT_EQ(page.find("<script src"), std::string::npos);
  EXPECT_EQ(page.find("innerHTML"), std::string::npos);  // the file's texts go in as text only
}

// Builds a run whose check came to its end; check is the raw text from which next_snapshot takes
// the findings.
preview::JobOutput job(preview::JobEnd end, const char* check) {
  preview::JobOutput j;
  j.end = end;
  j.check_text = check;
  j.check_finished = true;
  return j;
}

preview::Sheets sheets(std::vector<std::string> pngs) {
  preview::Sheets s;
  s.pngs = std::move(pngs);
  return s;
}

TEST(PreviewSnapshot, AGoodRunReplacesTheSheetsAndAFailedOneKeepsThemOutOfDate) {
  using preview::JobEnd;
  preview::Snapshot first =
      preview::next_snapshot({}, job(JobEnd::kDone, ""), sheets({"one"}), "t.def");
  // An empty snapshot goes in, and the first run makes its generation 1.
  EXPECT_EQ(first.generation, 1u);
  EXPECT_EQ(first.pngs, std::vector<std::string>{"one"});
  EXPECT_FALSE(first.out_of_date);
  EXPECT_TRUE(first.notices.empty());

  struct Case {
    JobEnd end;
    std::vector<std::string> pngs;
    const char* notice;
  };
  // A run that reaches its end but prints nothing counts as failed too. The others did print a
  // sheet, "half", which must not replace "one".
  const Case failed[] = {
      {JobEnd::kDone, {}, "t.def: the job prints no sheet"},
      {JobEnd::kEndedEarly, {"half"}, "t.def: the run ended early"},
      {JobEnd::kErrorMet, {"half"}, "t.def: a run stops at an error here"},
      {JobEnd::kLineBudget, {"half"}, "t.def: the preview stopped the run after a million lines"},
      {JobEnd::kTimeLimit, {"half"}, "t.def: the preview stopped the run at its time limit"},
      {JobEnd::kStreamLimit, {"half"}, "t.def: the preview stopped the run"},
  };
  // Each case starts again from first, so the generation is 2 every time and no case builds on
  // another.
  for (const Case& c : failed) {
    preview::Snapshot next =
        preview::next_snapshot(first, job(c.end, "t.def:2: new\n"), sheets(c.pngs), "t.def");
    EXPECT_EQ(next.generation, 2u);
    EXPECT_EQ(next.pngs, std::vector<std::string>{"one"}) << c.notice;
    EXPECT_TRUE(next.out_of_date) << c.notice;
    // The findings come from the failed run, although the sheets beside them are from the earlier
    // one.
    ASSERT_EQ(next.findings.size(), 1u);
    EXPECT_EQ(next.findings[0].text, "t.def:2: new");
    ASSERT_EQ(next.notices.size(), 1u) << c.notice;
    // rfind with position 0 matches only at the start, so this asks for a prefix and leaves the
    // rest of the notice open.
    EXPECT_EQ(next.notices[0].rfind(c.notice, 0), 0u) << next.notices[0];
  }
  // With no good run before, a failed one shows what it printed, not called out of date.
  preview::Snapshot none =
      preview::next_snapshot({}, job(JobEnd::kErrorMet, ""), sheets({"half"}), "t.def");
  EXPECT_EQ(none.pngs, std::vector<std::string>{"half"});
  EXPECT_FALSE(none.out_of_date);
}

TEST(PreviewSnapshot, TheReadBackFollowsTheSheetsItWasReadFrom) {
  using preview::JobEnd;
  const preview::Snapshot first =
      preview::next_snapshot({}, job(JobEnd::kDone, ""), sheets({"one"}), "t.def");
  // A new snapshot has not been read back yet, which readsDone tells apart from a read-back that
  // found nothing.
  EXPECT_FALSE(first.reads_done);
  const preview::Snapshot read =
      preview::with_reads(first, {{1, "sheet 1, column 1, row 1: QR: A", false}});
  // The sheets are the same ones, so the read-back does not count as a new generation.
  EXPECT_EQ(read.generation, first.generation);
  EXPECT_EQ(read.pngs, first.pngs);
  EXPECT_TRUE(read.reads_done);
  ASSERT_EQ(read.reads.size(), 1u);

  // Sheets kept out of date keep their read-back; new sheets come without one until it runs.
  const preview::Snapshot kept =
      preview::next_snapshot(read, job(JobEnd::kEndedEarly, ""), sheets({"half"}), "t.def");
  EXPECT_TRUE(kept.out_of_date);
  // "half" is dropped and "one" stays, so the reads still describe the sheets that are shown.
  EXPECT_TRUE(kept.reads_done);
  ASSERT_EQ(kept.reads.size(), 1u);
  EXPECT_EQ(kept.reads[0].text, "sheet 1, column 1, row 1: QR: A");
  const preview::Snapshot replaced =
      preview::next_snapshot(read, job(JobEnd::kDone, ""), sheets({"two"}), "t.def");
  // Keeping the old reads here would set the text read from "one" beside sheet "two".
  EXPECT_FALSE(replaced.reads_done);
  EXPECT_TRUE(replaced.reads.empty());
}

}  // namespace

namespace {

TEST(PreviewEncoderPool, RunsEveryTaskOfEachBatchOnceWithAnyNumberOfHelpers) {
  // With 0 helpers the tasks must still run; with 8 there are more helpers than tasks in most of
  // the batches.
  for (size_t helpers : {0u, 1u, 3u, 8u}) {
    preview::EncoderPool pool(helpers);
    // One pool serves all six batches in turn, so nothing of one may be left for the next. The
    // first batch is empty, and run_all must return from it and not wait for a task.
    for (size_t size : {0u, 1u, 2u, 7u, 8u, 50u}) {
      std::vector<int> runs(size, 0);
      std::vector<std::function<void()>> tasks;
      // Each task adds to an element of its own, so the tasks need no lock between them. i is
      // captured by value because it changes as the loop goes on.
      for (size_t i = 0; i < size; ++i) tasks.emplace_back([&runs, i] { ++runs[i]; });
      pool.run_all(tasks);
      // runs is read with no further waiting and goes away at the end of the pass, so run_all may
      // return only when the last task has finished. A task left out shows as 0, one run twice as
      // 2.
      EXPECT_EQ(runs, std::vector<int>(size, 1)) << helpers << " helpers, " << size << " tasks";
    }
  }
}

}  // namespace
