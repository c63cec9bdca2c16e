// Page sets over the simulated expanded memory manager.
#include "engine/memory/page_sets.h"

#include <stdlib.h>

#include <cstring>
#include <string>

#include "gtest/gtest.h"
#include "platform/ems.h"
#include "tests/unit/saved_env.h"

namespace {

constexpr size_t kWindow = 4 * kEmsPageSize;

// A manager with the given number of free pages ("" for none installed), page sets at start.
class PageSets : public ::testing::Test {
 protected:
  void install(const char* pages) {
    pages_.set(*pages == 0 ? nullptr : pages);
    ems_reset();
    reset_page_sets_state();
  }
  void TearDown() override {
    release_page_sets();
    pages_.restore();
    ems_reset();
    reset_page_sets_state();
  }
  // Fills the window with one byte value; checks that it holds it everywhere.
  static void fill(unsigned char value) { memset(page_sets_state.page_frame, value, kWindow); }
  static bool holds(unsigned char value) {
    for (size_t i = 0; i < kWindow; ++i) {
      if (page_sets_state.page_frame[i] != value) return false;
    }
    return true;
  }
  test_env::SavedVariable pages_{"MOK_EMS_PAGES"};
};

TEST_F(PageSets, NoManager) {
  for (const char* value : {"", "x", "-4"}) {
    install(value);
    EXPECT_EQ(open_page_set(0), -1) << value;
    EXPECT_EQ(open_page_set(1), -1) << value;
    EXPECT_EQ(page_sets_state.page_set_handles[0], 0);
    EXPECT_EQ(page_sets_state.page_set_handles[1], 0);
    EXPECT_EQ(select_page_set(0), 0);
    EXPECT_EQ(select_page_set(1), 0);
    release_page_sets();
    EXPECT_EQ(ems_allocated_handles(), 0);
  }
}

TEST_F(PageSets, PagesForOneSetOnly) {
  install("4");
  ASSERT_EQ(open_page_set(0), 0);
  ASSERT_NE(page_sets_state.page_frame, nullptr);
  EXPECT_GT(page_sets_state.page_set_handles[0], 0);
  EXPECT_EQ(page_sets_state.mappable_page_count, 4);
  EXPECT_EQ(open_page_set(1), -1);
  EXPECT_EQ(page_sets_state.page_set_handles[1], -1);
  fill(0x5A);
  EXPECT_EQ(select_page_set(1), 0);  // nothing to map: the page image stays visible
  EXPECT_TRUE(holds(0x5A));
  select_page_set(0);
  EXPECT_TRUE(holds(0x5A));
}

TEST_F(PageSets, BothSetsKeepTheirContents) {
  install("8");
  ASSERT_EQ(open_page_set(0), 0);
  unsigned char* window = page_sets_state.page_frame;
  memset(page_sets_state.page_frame, 0x11, kWindow);
  ASSERT_EQ(open_page_set(1), 0);
  EXPECT_EQ(page_sets_state.page_frame, window);  // one window for both
  EXPECT_TRUE(holds(0));                          // set 1 is new
  fill(0x22);                                     // a label format line goes into set 1
  ASSERT_EQ(select_page_set(0), 0);
  EXPECT_TRUE(holds(0x11));
  page_sets_state.page_frame[0] = 'P';
  page_sets_state.page_frame[kWindow - 1] = 'Q';
  ASSERT_EQ(select_page_set(1), 0);
  EXPECT_TRUE(holds(0x22));
  ASSERT_EQ(select_page_set(0), 0);
  EXPECT_EQ(page_sets_state.page_frame[0], 'P');
  EXPECT_EQ(page_sets_state.page_frame[kWindow - 1], 'Q');
  EXPECT_EQ(page_sets_state.page_frame[kEmsPageSize], 0x11);
}

TEST_F(PageSets, ReleaseGivesBackBothHandles) {
  install("8");
  ASSERT_EQ(open_page_set(0), 0);
  ASSERT_EQ(open_page_set(1), 0);
  EXPECT_EQ(ems_allocated_handles(), 2);
  release_page_sets();
  EXPECT_EQ(ems_allocated_handles(), 0);
  EXPECT_EQ(page_sets_state.page_set_handles[0], 0);
  EXPECT_EQ(page_sets_state.page_set_handles[1], 0);
  release_page_sets();
  EXPECT_EQ(ems_allocated_handles(), 0);
  // The pages are free again for the next run.
  reset_page_sets_state();
  EXPECT_EQ(open_page_set(0), 0);
  EXPECT_EQ(open_page_set(1), 0);
}

TEST_F(PageSets, SetNumbersOutsideTheTable) {
  install("80");
  EXPECT_EQ(open_page_set(20), -1);
  EXPECT_EQ(open_page_set(-1), -1);
  EXPECT_EQ(select_page_set(20), -1);
  EXPECT_EQ(select_page_set(-1), -1);
  EXPECT_EQ(ems_allocated_handles(), 0);
  EXPECT_EQ(open_page_set(19), 0);
}

TEST_F(PageSets, ManagerWithoutFreePages) {
  install("0");
  EXPECT_EQ(open_page_set(0), -1);
  EXPECT_EQ(page_sets_state.page_set_handles[0], -1);
  EXPECT_EQ(select_page_set(0), 0);
}

TEST(SimulatedManager, Services) {
  setenv("MOK_EMS_PAGES", "6", 1);
  ems_reset();
  EXPECT_TRUE(ems_installed());
  EXPECT_EQ(ems_get_status(), 0);
  int count = 0;
  EXPECT_EQ(ems_mappable_pages(&count), 0);
  EXPECT_EQ(count, 4);
  int a = 0, b = 0;
  ASSERT_EQ(ems_allocate(4, &a), 0);
  EXPECT_GT(a, 0);
  EXPECT_NE(ems_allocate(4, &b), 0);  // only 2 pages left
  ASSERT_EQ(ems_allocate(2, &b), 0);
  EXPECT_NE(a, b);
  EXPECT_NE(ems_allocate(0, &b), 0);
  EXPECT_NE(ems_map(4, 0, a), 0);    // no such physical page
  EXPECT_NE(ems_map(0, 4, a), 0);    // no such logical page
  EXPECT_NE(ems_map(0, 0, 999), 0);  // no such handle

  // A logical page keeps what was written while it was mapped.
  unsigned char* frame = ems_page_frame();
  ASSERT_EQ(ems_map(0, 1, b), 0);
  frame[0] = 'b';
  ASSERT_EQ(ems_map(0, 3, a), 0);
  EXPECT_EQ(frame[0], 0);
  frame[0] = 'a';
  ASSERT_EQ(ems_map(1, 1, b), 0);
  EXPECT_EQ(frame[kEmsPageSize], 'b');
  ASSERT_EQ(ems_map(2, 3, a), 0);  // moved from physical page 0
  EXPECT_EQ(frame[2 * kEmsPageSize], 'a');

  EXPECT_EQ(ems_deallocate(a), 0);
  EXPECT_NE(ems_deallocate(a), 0);
  EXPECT_NE(ems_map(0, 0, a), 0);
  EXPECT_EQ(ems_allocate(4, &a), 0);  // its pages are free again
  EXPECT_EQ(ems_allocated_handles(), 2);
  unsetenv("MOK_EMS_PAGES");
  ems_reset();
  EXPECT_FALSE(ems_installed());
  EXPECT_EQ(ems_allocated_handles(), 0);
  EXPECT_EQ(ems_page_frame(), nullptr);
}

}  // namespace
