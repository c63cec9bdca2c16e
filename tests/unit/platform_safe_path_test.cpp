// The walk to a file to be written: links of the user's own are followed by the walk itself to
// the folder and name they lead to; loops, missing folders and folders as names fail with the
// reason; in a shared folder another user's link, folder or file is refused by name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/port_file.h"
#include "platform/safe_path.h"
#include "tests/unit/platform_test_util.h"

namespace {

using platform_test::TempDir;

bool same_folder(int fd, const std::string& path) {
  struct stat a, b;
  return fstat(fd, &a) == 0 && stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

class SafePath : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(mkdir(t.path("dir").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(t.path("dir/sub").c_str(), 0700), 0);
    platform_test::write_file(t.path("dir/file"), "old");
    ASSERT_EQ(symlink("dir", t.path("to_dir").c_str()), 0);
    ASSERT_EQ(symlink("sub/../file", t.path("dir/back").c_str()), 0);
    ASSERT_EQ(symlink(t.path("dir/sub").c_str(), t.path("absolute").c_str()), 0);
    ASSERT_EQ(symlink("loop_b", t.path("loop_a").c_str()), 0);
    ASSERT_EQ(symlink("loop_a", t.path("loop_b").c_str()), 0);
    ASSERT_EQ(symlink("dir/new", t.path("dangling").c_str()), 0);
  }
  TempDir t;
};

TEST_F(SafePath, OwnLinksAreWalkedToTheirFolderAndName) {
  struct Case {
    const char* path;    // below the scratch folder
    const char* folder;  // where the file is to be written, below the scratch folder
    const char* leaf;
    bool exists;
  };
  const Case cases[] = {
      {"dir/file", "dir", "file", true},
      {"./dir//file", "dir", "file", true},
      {"to_dir/file", "dir", "file", true},
      {"to_dir/sub/../file", "dir", "file", true},
      {"dir/back", "dir", "file", true},  // a link of the leaf, relative, through ".."
      {"absolute/x.pdf", "dir/sub", "x.pdf", false},
      {"dangling", "dir", "new", false},  // a missing target is made where it points
      {"to_dir/new.pdf", "dir", "new.pdf", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    WriteTarget target;
    std::string refused;
    ASSERT_EQ(open_write_target(t.path(c.path).c_str(), target, refused), WriteRefusal::kNone)
        << refused << ": " << std::strerror(errno);
    EXPECT_TRUE(same_folder(target.folder_fd, t.path(c.folder)));
    EXPECT_EQ(target.leaf, c.leaf);
    EXPECT_EQ(target.existing != 0, c.exists);
    EXPECT_FALSE(target.shared);
    close_write_target(target);
  }
}

TEST_F(SafePath, PathsThatCannotBeWalkedSayWhy) {
  struct Case {
    const char* path;
    int error;
  };
  const Case cases[] = {
      {"loop_a", ELOOP},         {"missing/x", ENOENT}, {"dir/file/x", ENOTDIR},
      {"dir", 0 /* a folder */}, {"", ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    WriteTarget target;
    std::string refused;
    const std::string path = c.path[0] == 0 ? std::string() : t.path(c.path);
    WriteRefusal r = open_write_target(path.c_str(), target, refused);
    if (c.error == 0) {
      // A folder is walked to; its writers refuse it by its mode.
      ASSERT_EQ(r, WriteRefusal::kNone);
      EXPECT_TRUE(S_ISDIR(target.existing));
      close_write_target(target);
      continue;
    }
    EXPECT_EQ(r, WriteRefusal::kSystem);
    EXPECT_EQ(errno, c.error);
    EXPECT_LT(target.folder_fd, 0);
  }
}

// The kernel's sticky-folder rule: in a folder that group or others may write, only entries of
// this user or of the folder's owner are used.
TEST(SafePathRule, TrustedEntries) {
  const uid_t me = geteuid();
  const uid_t other = me + 1, owner = me + 2;
  struct Case {
    uid_t entry;
    bool shared;
    uid_t folder_owner;
    bool trusted;
  };
  const Case cases[] = {
      {me, true, owner, true},     {owner, true, owner, true}, {other, true, owner, false},
      {other, false, owner, true}, {other, true, other, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trusted_entry(c.entry, c.shared, c.folder_owner), c.trusted)
        << c.entry << " " << c.shared << " " << c.folder_owner;
  }
}

// Another user's link in a shared folder is refused by its name, and nothing is written; the
// same folder's own files take a port file made afresh and renamed. Needs root for the other
// user's link.
TEST_F(SafePath, AForeignLinkInASharedFolderIsRefusedByName) {
  ASSERT_EQ(mkdir(t.path("shared").c_str(), 0777), 0);
  ASSERT_EQ(chmod(t.path("shared").c_str(), 01777), 0);
  PortFile port;
  ASSERT_TRUE(open_port_file(t.path("shared/own.prn").c_str(), false, port));
  EXPECT_FALSE(port.temp.empty()) << "a shared folder's port file is made afresh";
  ASSERT_EQ(write(port.fd, "new", 3), 3);
  ASSERT_EQ(close(port.fd), 0);
  EXPECT_FALSE(platform_test::read_file(t.path("shared/own.prn")) == "new") << "before close";
  ASSERT_TRUE(finish_port_file(port, true));
  EXPECT_EQ(platform_test::read_file(t.path("shared/own.prn")), "new");

  if (geteuid() != 0) GTEST_SKIP() << "needs root for a link of another user";
  ASSERT_EQ(symlink(t.path("dir/file").c_str(), t.path("shared/link").c_str()), 0);
  ASSERT_EQ(lchown(t.path("shared/link").c_str(), 65534, 65534), 0);
  for (const char* name : {"shared/link", "shared/link/../x"}) {
    SCOPED_TRACE(name);
    WriteTarget target;
    std::string refused;
    EXPECT_EQ(open_write_target(t.path(name).c_str(), target, refused), WriteRefusal::kForeign);
    EXPECT_EQ(refused, t.path("shared/link"));
    EXPECT_LT(target.folder_fd, 0);
    EXPECT_FALSE(open_port_file(t.path(name).c_str(), true, port));
    EXPECT_EQ(errno, EPERM);
  }
  EXPECT_EQ(platform_test::read_file(t.path("dir/file")), "old");
}

}  // namespace
