// The list of the layout's items, made again whenever the layout changes.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/layout/used_items.h"
#include "tests/unit/layout_test_util.h"

namespace {

// Checks that the item list matches the layout after edits, compilation and a format reset. Items
// are written straight into l_def, then layout_changed() is called so that the next used_items()
// sees them.
class UsedItemsList : public LayoutState {
 protected:
  void put(int line, int slot, int type) {
    l_def[line].item[slot].type = static_cast<int16_t>(type);
    layout_changed();
  }
  static std::vector<std::pair<int, int>> listed() {
    const UsedItems& items = used_items();
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < items.count; ++i) out.emplace_back(items.at[i].line, items.at[i].slot);
    return out;
  }
};

TEST_F(UsedItemsList, ListsItemsLineBySlotAndFollowsChanges) {
  using Slots = std::vector<std::pair<int, int>>;
  EXPECT_EQ(listed(), Slots{});
  put(4, 2, kItemEan13);
  put(0, 3, kItemText);
  put(4, 0, kItemNewline);
  put(29, 4, kItemCode39);
  // The order is by line, then slot, whatever order the items were put in.
  EXPECT_EQ(listed(), (Slots{{0, 3}, {4, 0}, {4, 2}, {29, 4}}));
  const UsedItems& items = used_items();
  EXPECT_EQ(items.first[0], 0);
  EXPECT_EQ(items.first[1], 1);
  EXPECT_EQ(items.first[4], 1);
  EXPECT_EQ(items.first[5], 3);
  EXPECT_EQ(items.first[29], 3);
  EXPECT_EQ(items.first[kLayoutLines], 4);
  put(4, 2, kItemEmpty);
  EXPECT_EQ(listed(), (Slots{{0, 3}, {4, 0}, {29, 4}}));
}

TEST_F(UsedItemsList, CompilingAndResettingTheFormatRenewTheList) {
  char line[] = "\x95\xb6\x8e\x9a=(1,2)[1]";  // 文字=(1,2)[1]
  compile_layout_line(1, kItemText, line);
  // No layout_changed() here: compiling must renew the list itself.
  EXPECT_EQ(listed(), (std::vector<std::pair<int, int>>{{1, 0}}));
  reset_label_format_state();
  EXPECT_TRUE(listed().empty());
}

}  // namespace
