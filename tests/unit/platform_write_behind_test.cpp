// Full port buffers written by a thread of their own: the bytes, their order, the moments they
// must all be out, and failed writes.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "gtest/gtest.h"
#include "platform/textstream.h"
#include "platform/write_behind.h"
#include "tests/unit/platform_test_util.h"

using platform_test::read_file;
using platform_test::TempDir;

namespace {

constexpr size_t kBuffer = TextWriter::kBufferSize;

// What a file holds after `text` is written to it: every 10 as 13 10.
std::string as_stored(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == 10) out += '\r';
    out += c;
  }
  return out;
}

// Bytes of many kinds: runs without line feeds of every length up to a few buffers, line feeds
// alone and in pairs, so that some 13 10 fall across the end of a buffer.
std::string mixed_text(size_t total) {
  std::string text;
  unsigned seed = 12345;
  while (text.size() < total) {
    seed = seed * 1103515245u + 12345u;
    size_t run = (seed >> 8) % 3 == 0 ? (seed >> 12) % (3 * kBuffer) : (seed >> 12) % 300;
    for (size_t i = 0; i < run; ++i) text += static_cast<char>('A' + (text.size() + i) % 26);
    text += (seed & 1) ? "\n" : "\n\n";
  }
  return text;
}

// Writes `text` through write(), put() and reserve()/commit() in turn, pieces of varied sizes.
void write_in_pieces(TextWriter& writer, const std::string& text) {
  size_t at = 0;
  unsigned turn = 0;
  while (at < text.size()) {
    size_t piece = std::min(text.size() - at, static_cast<size_t>(1 + (turn * 7919) % 70000));
    switch (turn++ % 3) {
      case 0:
        writer.write(text.data() + at, piece);
        break;
      case 1:
        for (size_t i = 0; i < piece; ++i) writer.put(text[at + i]);
        break;
      default: {
        // Bytes without a line feed straight into the buffer when it has room.
        size_t plain = text.find('\n', at);
        plain = (plain == std::string::npos ? text.size() : plain) - at;
        if (plain > piece) plain = piece;
        char* room = writer.reserve(plain);
        if (room != nullptr && plain > 0) {
          memcpy(room, text.data() + at, plain);
          writer.commit(plain);
        } else {
          writer.write(text.data() + at, plain);
        }
        if (plain < piece) writer.write(text.data() + at + plain, piece - plain);
        break;
      }
    }
    at += piece;
  }
}

TEST(WriteBehind, BuffersAreWrittenInTheOrderHandedOver) {
  TempDir tmp;
  std::string path = tmp.path("ring.bin");
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  constexpr size_t kSize = 4096;
  char first[kSize];
  WriteBehind behind;
  ASSERT_TRUE(behind.start(fd, first, kSize));
  std::string want;
  char* fill = first;
  for (int i = 0; i < 200; ++i) {
    // Each buffer carries its number, filled to a length of its own.
    size_t n = 1 + (static_cast<size_t>(i) * 37) % kSize;
    memset(fill, 'a' + i % 26, n);
    want.append(fill, n);
    fill = behind.hand_over(n);
    if (i % 50 == 49) {
      ASSERT_TRUE(behind.wait());
      EXPECT_EQ(read_file(path), want) << "after buffer " << i;
    }
  }
  EXPECT_TRUE(behind.stop());
  close(fd);
  EXPECT_EQ(read_file(path), want);
}

TEST(TextWriter, ManyBuffersKeepEveryByteInOrder) {
  TempDir tmp;
  std::string path = tmp.path("big.prn");
  const std::string text = mixed_text(12 * kBuffer);
  TextWriter writer;
  ASSERT_TRUE(writer.open(path.c_str()));
  write_in_pieces(writer, text);
  EXPECT_TRUE(writer.close());
  EXPECT_EQ(read_file(path), as_stored(text));
}

TEST(TextWriter, FlushPutsEveryByteInTheFile) {
  // What another program or port reads after a flush is all that was written, however many
  // buffers were still being written.
  TempDir tmp;
  std::string path = tmp.path("flushed.prn");
  const std::string text = mixed_text(9 * kBuffer + 1000);
  TextWriter writer;
  ASSERT_TRUE(writer.open(path.c_str()));
  std::string so_far;
  for (size_t cut : {size_t{5}, kBuffer, 5 * kBuffer + 17, text.size()}) {
    std::string piece = text.substr(so_far.size(), cut - so_far.size());
    writer.write(piece.data(), piece.size());
    so_far += piece;
    writer.flush();
    EXPECT_EQ(read_file(path), as_stored(so_far)) << "after " << so_far.size() << " bytes";
  }
  EXPECT_TRUE(writer.close());
  EXPECT_EQ(read_file(path), as_stored(text));
}

TEST(TextWriter, PipeGetsManyBuffersInOrder) {
  TempDir tmp;
  std::string log = tmp.path("piped.prn");
  std::string command = "|cat > '" + log + "'";
  const char* old = getenv("MOK_PRINTER");
  std::string saved = old != nullptr ? old : "";
  setenv("MOK_PRINTER", command.c_str(), 1);
  const std::string text = mixed_text(7 * kBuffer);
  TextWriter writer;
  bool opened = writer.open("PRN");
  if (opened) write_in_pieces(writer, text);
  bool closed = writer.close();
  if (old != nullptr) {
    setenv("MOK_PRINTER", saved.c_str(), 1);
  } else {
    unsetenv("MOK_PRINTER");
  }
  ASSERT_TRUE(opened);
  EXPECT_TRUE(closed);
  EXPECT_EQ(read_file(log), as_stored(text));
}

TEST(TextWriter, FailedWriteOfAHandedBufferIsReportedAndForgottenAtClose) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  TempDir tmp;
  const std::string text = mixed_text(10 * kBuffer);
  TextWriter writer;
  ASSERT_TRUE(writer.open("/dev/full"));
  writer.write(text.data(), text.size());
  writer.flush();
  EXPECT_TRUE(writer.failed());
  writer.write(text.data(), text.size());  // nothing more is tried, nothing breaks
  EXPECT_FALSE(writer.close());
  EXPECT_FALSE(writer.failed());

  // The same writer on a file that takes the bytes: the failure is not carried over.
  std::string path = tmp.path("after.prn");
  ASSERT_TRUE(writer.open(path.c_str()));
  writer.write(text.data(), text.size());
  EXPECT_FALSE(writer.failed());
  EXPECT_TRUE(writer.close());
  EXPECT_EQ(read_file(path), as_stored(text));
}

TEST(TextWriter, ReopenedWriterStartsAfresh) {
  // One writer for job after job, each larger than the ring of buffers: no byte of one job in
  // the next, and the first buffer of each job is the first in its file.
  TempDir tmp;
  TextWriter writer;
  for (int job = 0; job < 3; ++job) {
    std::string path = tmp.path("job" + std::to_string(job) + ".prn");
    std::string text = std::string(1, static_cast<char>('0' + job)) + mixed_text(5 * kBuffer + job);
    ASSERT_TRUE(writer.open(path.c_str()));
    write_in_pieces(writer, text);
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(read_file(path), as_stored(text)) << "job " << job;
  }
}

}  // namespace
