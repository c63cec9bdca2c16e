// A folder that other users share: hand-off files planted or swapped by another user are never
// trusted, and a port file that is another user's symbolic link is not followed. The planted
// files belong to `nobody`, so these cases need root (they are skipped otherwise).
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "shared/launch.h"
#include "tests/e2e/harness.h"

namespace {

class SharedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    struct passwd* pw = getpwnam("nobody");
    if (geteuid() != 0 || pw == nullptr) GTEST_SKIP() << "needs root and a user nobody";
    other_uid_ = pw->pw_uid;
    other_gid_ = pw->pw_gid;
    chmod(s.dir().c_str(), 01777);  // a sticky folder that everyone may write
  }
  // A file of the other user, mode 0644.
  void plant(const std::string& name, const std::string& bytes) {
    s.write_raw(name, bytes);
    ASSERT_EQ(chown(s.path(name).c_str(), other_uid_, other_gid_), 0) << name;
    chmod(s.path(name).c_str(), 0644);
  }
  uid_t other_uid_ = 0;
  gid_t other_gid_ = 0;
  Scratch s;
};

// A script that jumps past a middle section, runs a program through a hand-off and prints on.
const char kJob[] =
    "/PRINT_MSG\n"
    "start\n"
    "/END\n"
    "GOTO TAIL\n"
    "/PRINT_MSG\n"
    "middle\n"
    "/END\n"
    ":TAIL\n"
    "SET X=kept\n"
    "EXE true\n"
    "/PRINT_MSG\n"
    "end %X%\n"
    "/END\n";

// Every hand-off file planted before the run: none of them is taken, and the job prints as it
// would in a folder of its own.
TEST_F(SharedFolder, PlantedHandOffFilesAreNotTaken) {
  s.write_def("JOB.DEF", kJob);
  std::string def = s.read("JOB.DEF");
  size_t middle = def.find("/PRINT_MSG", def.find("GOTO"));
  ASSERT_NE(middle, std::string::npos);
  plant("mok_prg.$$$", "touch planted_program\r\n");
  plant("mok_tmp.$$$", "mok_ovl " + std::string(kLaunchMarker) + " /S0 JOB.DEF\r\n");
  plant("mok_env.$$$", "SET X=planted\r\n");
  // A label table that would send the jump into the middle section.
  plant("Mok_Label.$$$", ":TAIL\r\n" + std::to_string(middle) + "\r\n");
  plant("MOK_LABEL.$$$", ":TAIL\r\n" + std::to_string(middle) + "\r\n");
  plant("mok_err.$$$", "0\r\n");
  RunResult r = s.run({"/M", "JOB.DEF"});
  EXPECT_EQ(r.exit_code, 0) << show(r.console);
  EXPECT_BYTES(s.printer(), "start\r\nend KEPT\r\n");
  EXPECT_FALSE(s.exists("planted_program"));
}

// Which hand-off file the program that EXE runs swaps for one of the other user's, and what the
// run then says.
struct Swap {
  const char* name;
  const char* file;     // the hand-off file replaced while the program runs
  const char* content;  // what the other user leaves there
  const char* keys;     // typed at the abort prompt, if one comes
  int exit_code;
  const char* printed;  // the printer's bytes in the notation of sj()
};

void PrintTo(const Swap& c, std::ostream* os) {
  *os << c.name;
}

class SwappedDuringProgram : public SharedFolder, public ::testing::WithParamInterface<Swap> {};

TEST_P(SwappedDuringProgram, IsNotTaken) {
  const Swap& c = GetParam();
  s.write_def("JOB.DEF",
              "SET X=kept\n"
              ":TAIL\n"
              "EXE sh swap.sh\n"
              "/PRINT_MSG\n"
              "after[%X%]\n"
              "/END\n");
  std::string owner = std::to_string(other_uid_);
  s.write_raw("swap.sh", std::string("rm -f '") + c.file + "'; printf '" + c.content + "' > '" +
                             c.file + "'; chown " + owner + " '" + c.file + "'\n");
  RunResult r = s.run({"/M", "JOB.DEF"}, c.keys);
  EXPECT_EQ(r.exit_code, c.exit_code) << show(r.console);
  EXPECT_BYTES(s.printer(), sj(c.printed));
  EXPECT_FALSE(s.exists("hacked"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwappedDuringProgram,
    ::testing::Values(
        // The re-invocation line: unreadable, so the run ends there, as an early end.
        Swap{"Restart", "mok_tmp.$$$", "touch hacked", "", 1, ""},
        // The variables: reported as a definition file that cannot be opened; on Continue the
        // script goes on without them.
        Swap{"Variables", "mok_env.$$$", "SET X=evil\\r\\n", "C", 0, "after[]{CRLF}"},
        // The label table: not loaded, and the run goes on as if there were none.
        Swap{"Labels", "mok_label.$$$", ":TAIL\\r\\n0\\r\\n", "", 0, "after[KEPT]{CRLF}"}),
    [](const ::testing::TestParamInfo<Swap>& info) { return info.param.name; });

// An error file of 0 left by another user in place of the engine's does not hide an early end.
TEST_F(SharedFolder, ErrorFileOfAnotherUserDoesNotHideAnEarlyEnd) {
  s.write_def("JOB.DEF",
              "EXE sh swap.sh\n"
              "EXIT\n");
  // The program leaves a 0 of the other user where the resumed engine must write its 1; the
  // engine replaces it with its own.
  s.write_raw("swap.sh", "printf 0 > mok_err.x; chown " + std::to_string(other_uid_) +
                             " mok_err.x; mv mok_err.x 'mok_err.$$$'\n");
  RunResult r = s.run({"/M", "JOB.DEF"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_FALSE(s.exists("mok_err.$$$"));
}

// A port file that is the other user's symbolic link in the shared folder is not opened (the
// port's open-failure message), and the file it points at keeps its bytes.
TEST_F(SharedFolder, PortLinkOfAnotherUserIsNotFollowed) {
  chmod(s.dir().c_str(), 0775);  // group-writable, not sticky: the kernel's link guard is off
  s.write_raw("victim.txt", "precious\n");
  ASSERT_EQ(symlink(s.path("victim.txt").c_str(), s.path("LABELS.PRN").c_str()), 0);
  ASSERT_EQ(lchown(s.path("LABELS.PRN").c_str(), other_uid_, other_gid_), 0);
  s.write_def("JOB.DEF",
              "/PRINT_MSG\n"
              "label\n"
              "/END\n");
  RunResult r = s.run({"/M", "/ELOG.TXT", "/PLABELS.PRN", "JOB.DEF"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(s.read("victim.txt"), "precious\n");
  EXPECT_BYTES(s.read("LOG.TXT"), sj("出力ポート(LABELS.PRN)がオープンできません．{CRLF}"));
}

// The user's own link, or a link in a folder that only its owner may write, is followed as before.
TEST_F(SharedFolder, OwnPortLinkIsFollowed) {
  s.write_raw("target.txt", "old bytes\n");
  ASSERT_EQ(symlink("target.txt", s.path("LABELS.PRN").c_str()), 0);
  s.write_def("JOB.DEF",
              "/PRINT_MSG\n"
              "label\n"
              "/END\n");
  RunResult r = s.run({"/M", "/PLABELS.PRN", "JOB.DEF"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(s.read("target.txt"), "label\r\n");
  // The other user's link in a folder that only root may write.
  chmod(s.dir().c_str(), 0755);
  ASSERT_EQ(lchown(s.path("LABELS.PRN").c_str(), other_uid_, other_gid_), 0);
  r = s.run({"/M", "/PLABELS.PRN", "JOB.DEF"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(s.read("target.txt"), "label\r\n");
}

}  // namespace
