// Two real users share a sticky folder, as they share /tmp: what one of them (the planter) leaves
// there is never followed, written or read by the programs the other (the victim) runs. The
// kernel's own guards (fs.protected_symlinks, fs.protected_regular) may be off; the programs keep
// the sticky-folder rule themselves. The users are made for the test, so it needs root (it is
// skipped otherwise) and useradd and setpriv.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/support.h"

namespace {

constexpr char kVictim[] = "mok_victim";
constexpr char kPlanter[] = "mok_planter";

// Makes the user unless it exists; false when it cannot be had. Test processes run side by side,
// so the making is done under a lock.
bool have_user(const char* name, uid_t* uid, gid_t* gid) {
  std::string make = std::string("flock /tmp/mok-test-users.lock sh -c 'id -u ") + name +
                     " >/dev/null 2>&1 || useradd -r -M -s /usr/sbin/nologin " + name +
                     "' >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) return false;
  struct passwd* pw = getpwnam(name);
  if (pw == nullptr) return false;
  *uid = pw->pw_uid;
  *gid = pw->pw_gid;
  return true;
}

struct Case {
  const char* name;
  std::string planter;   // shell lines the planter runs in the shared folder first
  std::string victim;    // then the victim's; $MOK, $MOKVIEW and $HOME_DIR are set
  int exit_code;         // the victim's last command
  std::string precious;  // what the victim's own file holds afterwards ("" = unchanged)
  std::string planted;   // a file of the planter that must keep "planted" ("" = none)
  std::string absent;    // a file that must not exist afterwards ("" = none)
  std::string message;   // a part of the victim's standard output or error ("" = none)
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class TwoUsers : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make two users";
    if (std::system("command -v setpriv >/dev/null && command -v useradd >/dev/null") != 0)
      GTEST_SKIP() << "needs setpriv and useradd";
    if (!have_user(kVictim, &victim_uid_, &victim_gid_) ||
        !have_user(kPlanter, &planter_uid_, &planter_gid_))
      GTEST_SKIP() << "the test users cannot be made";
    ASSERT_EQ(chmod(s.dir().c_str(), 01777), 0);  // shared and sticky, as /tmp
    // The victim's own folder and file, which only the victim may reach.
    ASSERT_EQ(mkdir(s.path("home").c_str(), 0700), 0);
    s.write_raw("home/precious", "precious\n");
    ASSERT_EQ(chown(s.path("home").c_str(), victim_uid_, victim_gid_), 0);
    ASSERT_EQ(chown(s.path("home/precious").c_str(), victim_uid_, victim_gid_), 0);
    // A print stream of one sheet for mokview, and a job for mok.
    s.write_raw("job.prn", std::string("\x11\x1bI0003\xff\xff\x01\x00\x80\x80\r\x0c", 16));
    s.write_def("JOB.DEF", "/PRINT_MSG\nlabel\n/END\n");
    // The programs where both users can run them: the build folder may lie in a folder only
    // root can enter (a checkout in a private temporary folder).
    ASSERT_EQ(mkdir(s.path("bin").c_str(), 0755), 0);
    ASSERT_EQ(
        std::system(("cp '" + build_dir() + "/mok' '" + build_dir() + "/mok_ovl' '" + mokview() +
                     "' '" + s.path("bin") + "/' && chmod 755 '" + s.path("bin") + "'/*")
                        .c_str()),
        0);
  }

  // Runs the lines as that user in the shared folder.
  RunResult as(uid_t uid, gid_t gid, const std::string& name, const std::string& lines) {
    s.write_raw(name, "MOK='" + s.path("bin") + "/mok'\nMOKVIEW='" + s.path("bin") +
                          "/mokview'\nHOME_DIR='" + s.path("home") + "'\n" + lines + "\n");
    chmod(s.path(name).c_str(), 0644);
    return run_shell(s, std::string("exec setpriv --reuid=") + std::to_string(uid) +
                            " --regid=" + std::to_string(gid) + " --clear-groups sh ./" + name);
  }

  uid_t victim_uid_ = 0, planter_uid_ = 0;
  gid_t victim_gid_ = 0, planter_gid_ = 0;
  Scratch s;
};

TEST_P(TwoUsers, NothingPlantedIsFollowed) {
  const Case& c = GetParam();
  RunResult p = as(planter_uid_, planter_gid_, "planter.sh", c.planter);
  ASSERT_EQ(p.exit_code, 0) << p.errors;
  RunResult r = as(victim_uid_, victim_gid_, "victim.sh", c.victim);
  EXPECT_EQ(r.exit_code, c.exit_code) << show(r.console) << r.errors;
  EXPECT_BYTES(s.read("home/precious"), c.precious.empty() ? "precious\n" : c.precious);
  if (!c.planted.empty()) {
    EXPECT_BYTES(s.read(c.planted), "planted");
  }
  if (!c.absent.empty()) {
    EXPECT_FALSE(s.exists(c.absent)) << c.absent;
  }
  if (!c.message.empty()) {
    const std::string said = from_sjis(r.console) + r.errors;
    EXPECT_NE(said.find(c.message), std::string::npos) << said;
  }
}

const std::string kLinkToPrecious = "ln -s \"$HOME_DIR/precious\" ";
const std::string kPlantedFile = "printf planted > X; chmod 666 X";

std::string planted_file(const std::string& name) {
  std::string lines = kPlantedFile;
  for (size_t at; (at = lines.find('X')) != std::string::npos;) lines.replace(at, 1, name);
  return lines;
}

const char kPortRefused[] = "";  // the port's message goes to the error port NUL: none to see

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoUsers,
    ::testing::Values(
        // mokview's outputs.
        Case{"MokviewNamedOutputLink", kLinkToPrecious + "labels.pdf",
             "$MOKVIEW -q -o labels.pdf job.prn", 1, "", "", "",
             "mokview: cannot write labels.pdf: labels.pdf belongs to another user"},
        Case{"MokviewDefaultOutputLink", kLinkToPrecious + "job.pdf", "$MOKVIEW -q job.prn", 1, "",
             "", "", "cannot write job.pdf"},
        Case{"MokviewPngSheetLink", kLinkToPrecious + "sheet-1.png",
             "$MOKVIEW -q -o sheet.png job.prn", 1, "", "", "", "cannot write sheet-1.png"},
        Case{"MokviewFolderLink", "ln -s \"$HOME_DIR\" out",
             "$MOKVIEW -q -o out/labels.pdf job.prn", 1, "", "", "home/labels.pdf",
             "out belongs to another user"},
        Case{"MokviewPlantedFile", planted_file("labels.pdf"), "$MOKVIEW -q -o labels.pdf job.prn",
             1, "", "labels.pdf", "", "labels.pdf"},
        // The print port of /P and the printer file of MOK_PRINTER.
        Case{"PortLink", kLinkToPrecious + "LABELS.PRN", "$MOK /M /ENUL /PLABELS.PRN JOB.DEF", 1,
             "", "", "", kPortRefused},
        Case{"PortFolderLink", "ln -s \"$HOME_DIR\" out", "$MOK /M /ENUL /Pout/LABELS.PRN JOB.DEF",
             1, "", "", "home/LABELS.PRN", kPortRefused},
        Case{"PortPlantedFile", planted_file("LABELS.PRN"), "$MOK /M /ENUL /PLABELS.PRN JOB.DEF", 1,
             "", "LABELS.PRN", "", kPortRefused},
        Case{"PortPlantedFifo", "mkfifo -m 666 LABELS.PRN", "$MOK /M /ENUL /PLABELS.PRN JOB.DEF", 1,
             "", "", "", kPortRefused},
        Case{"PrinterFileLink", kLinkToPrecious + "shared.prn",
             "MOK_PRINTER=\"$PWD/shared.prn\" $MOK /M /ENUL JOB.DEF", 1, "", "", "", kPortRefused},
        Case{"PrinterFilePlanted", planted_file("shared.prn"),
             "MOK_PRINTER=\"$PWD/shared.prn\" $MOK /M /ENUL JOB.DEF", 1, "", "shared.prn", "",
             kPortRefused},
        // A FIFO of the planter as the definition file: refused at once, never waited on.
        Case{"DefinitionFifo", "mkfifo -m 666 PLANTED.DEF", "$MOK /M /ENUL PLANTED.DEF", 1, "", "",
             "", kPortRefused},
        // The victim's own links in the shared folder are followed: the rule stops only the
        // planter.
        Case{"OwnLinkForMokview", "true",
             kLinkToPrecious +
                 "own.pdf && $MOKVIEW -q -o own.pdf job.prn && head -c 9 \"$HOME_DIR/precious\" > "
                 "\"$HOME_DIR/head\" && cp \"$HOME_DIR/head\" \"$HOME_DIR/precious\"",
             0, "%PDF-1.4\n", "", "", ""},
        Case{"OwnLinkForThePort", "true", kLinkToPrecious + "OWN.PRN && $MOK /M /POWN.PRN JOB.DEF",
             0, "label\r\n", "", "", ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
