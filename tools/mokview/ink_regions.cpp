/*
 * Groups the ink of a sheet into rectangles by working on a coarse grid of 4 by 4 dot cells
 * instead of single dots. Cells with ink are marked, marked cells near each other are joined in a
 * union-find forest, and each resulting group gets a box that is finally trimmed to its real dots.
 */
#include "tools/mokview/ink_regions.h"

#include <algorithm>
#include <numeric>

namespace mokview {

namespace {

constexpr int kCellWidth = 4;   // dot columns of a cell of the coarse grid
constexpr int kCellHeight = 4;  // dot rows of a cell
// Six cells across and two down: dots 24 columns apart are always joined, and up to 27 may be,
// depending on where they lie in their cells.
constexpr int kGapCellsAcross = 24 / kCellWidth;
constexpr int kGapCellsDown = 8 / kCellHeight;

int find_root(std::vector<int>& parent, int i) {
  while (parent[i] != i) {
    // Pointing each visited cell at its grandparent shortens the path for later searches.
    parent[i] = parent[parent[i]];
    i = parent[i];
  }
  return i;
}

}  // namespace

std::vector<InkRegion> find_ink_regions(const render::PageImage& sheet) {
  const int height = sheet.height();
  const int columns = (sheet.width() + kCellWidth - 1) / kCellWidth;
  const int rows = (height + kCellHeight - 1) / kCellHeight;
  std::vector<char> inked(static_cast<size_t>(columns) * rows, 0);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = sheet.row(y);
    for (int b = 0; b < sheet.stride(); ++b) {
      if (row[b] == 0) continue;
      for (int k = 0; k < 8; ++k) {
        const int x = 8 * b + k;
        // Bit 7 is the leftmost dot: 0x10 in byte 2 is k = 3, so x = 19 and cell column 4. The
        // width test drops padding bits at the end of a row.
        if (x < sheet.width() && (row[b] >> (7 - k)) & 1)
          inked[static_cast<size_t>(y / kCellHeight) * columns + x / kCellWidth] = 1;
      }
    }
  }
  std::vector<int> parent(inked.size());
  std::iota(parent.begin(), parent.end(), 0);
  for (int cy = 0; cy < rows; ++cy) {
    for (int cx = 0; cx < columns; ++cx) {
      const int here = cy * columns + cx;
      if (!inked[here]) continue;
      // Cells already seen within the gaps: the rows above, and the cells to the left.
      for (int dy = -kGapCellsDown; dy <= 0; ++dy) {
        const int y = cy + dy;
        if (y < 0) continue;
        for (int dx = -kGapCellsAcross; dx <= kGapCellsAcross; ++dx) {
          const int x = cx + dx;
          // Nearness is mutual, so looking only at earlier cells still tests each pair once, from
          // the later cell.
          if (x < 0 || x >= columns || (dy == 0 && dx >= 0)) continue;
          const int there = y * columns + x;
          if (!inked[there]) continue;
          const int a = find_root(parent, here);
          const int b = find_root(parent, there);
          // The lower index becomes the root, so parents never point upwards and no cycle can
          // form.
          if (a != b) parent[std::max(a, b)] = std::min(a, b);
        }
      }
    }
  }
  std::vector<int> region_of(inked.size(), -1);
  std::vector<InkRegion> regions;
  for (int i = 0; i < static_cast<int>(inked.size()); ++i) {
    if (!inked[i]) continue;
    const int root = find_root(parent, i);
    // A region is numbered at its first cell in row order, which gives the reading order of the
    // result.
    if (region_of[root] < 0) {
      region_of[root] = static_cast<int>(regions.size());
      // The box starts inside out, so the first cell sets all four sides.
      regions.push_back({sheet.width(), height, 0, 0});
    }
    InkRegion& r = regions[region_of[root]];
    const int cx = i % columns;
    const int cy = i / columns;
    r.x0 = std::min(r.x0, cx * kCellWidth);
    r.y0 = std::min(r.y0, cy * kCellHeight);
    // The last cell may reach past the sheet when the width is no multiple of 4, hence the clamp.
    r.x1 = std::max(r.x1, std::min(sheet.width(), (cx + 1) * kCellWidth));
    r.y1 = std::max(r.y1, std::min(height, (cy + 1) * kCellHeight));
  }
  // Cells are coarse: each region shrinks to the dots that have ink.
  for (InkRegion& r : regions) {
    // Starts inside out again; a region has at least one inked dot, so the box always ends up
    // valid.
    int x0 = r.x1, y0 = r.y1, x1 = r.x0, y1 = r.y0;
    for (int y = r.y0; y < r.y1; ++y) {
      for (int x = r.x0; x < r.x1; ++x) {
        if (!sheet.get(x, y)) continue;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x + 1);
        y1 = std::max(y1, y + 1);
      }
    }
    r = {x0, y0, x1, y1};
  }
  return regions;
}

}  // namespace mokview
