/*
 * Each handle keeps its logical pages in a vector, while a mapped page is worked on as a copy in
 * the frame, so writes there reach the vector only when the page is unmapped. The mapping table
 * records which page each 16 KB part of the frame shows. The environment is read at the first call
 * that needs the manager. Allocation draws on the page count found there and deallocation gives it
 * back.
 */
#include "platform/ems.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kPhysicalPages = 4;
constexpr int kMaxHandles = 255;

// Status codes of the manager.
constexpr int kOk = 0x00;
constexpr int kSoftwareFault = 0x80;
constexpr int kBadHandle = 0x83;
constexpr int kNotEnoughPages = 0x88;
constexpr int kZeroPages = 0x89;
constexpr int kBadLogicalPage = 0x8A;
constexpr int kBadPhysicalPage = 0x8B;

struct Handle {
  bool used = false;
  std::vector<unsigned char> pages;  // its logical pages, each kEmsPageSize bytes
  int count() const { return static_cast<int>(pages.size() / kEmsPageSize); }
};

struct Mapping {
  int handle = 0;  // 0: nothing mapped
  int logical = 0;
};

bool loaded = false;
bool installed = false;
int free_pages = 0;
Handle handles[kMaxHandles + 1];  // handle numbers 1 to kMaxHandles
Mapping mapped[kPhysicalPages];
alignas(16) unsigned char frame[kPhysicalPages * kEmsPageSize];

void load() {
  if (loaded) return;
  loaded = true;
  installed = false;
  free_pages = 0;
  const char* value = getenv("MOK_EMS_PAGES");
  if (value == nullptr || *value == 0) return;
  char* end = nullptr;
  long n = strtol(value, &end, 10);
  // Trailing text such as "64k" leaves the manager not installed, while "0" installs it with no
  // free pages.
  if (*end != 0 || n < 0) return;
  installed = true;
  // The cap comes before the narrowing to int: 40000 gives 32768, and so does a number too large
  // for long.
  free_pages = n > 32768 ? 32768 : static_cast<int>(n);
}

bool valid_handle(int handle) {
  return handle >= 1 && handle <= kMaxHandles && handles[handle].used;
}

unsigned char* frame_page(int physical) {
  return frame + physical * kEmsPageSize;
}

unsigned char* logical_page(const Mapping& m) {
  return handles[m.handle].pages.data() + static_cast<size_t>(m.logical) * kEmsPageSize;
}

// Puts the page shown in a physical page back into its own storage.
void unmap(int physical) {
  Mapping& m = mapped[physical];
  if (m.handle != 0) memcpy(logical_page(m), frame_page(physical), kEmsPageSize);
  m.handle = 0;
}

}  // namespace

bool ems_installed() {
  load();
  return installed;
}

int ems_get_status() {
  return ems_installed() ? kOk : kSoftwareFault;
}

unsigned char* ems_page_frame() {
  return ems_installed() ? frame : nullptr;
}

int ems_allocate(int pages, int* handle) {
  if (!ems_installed()) return kSoftwareFault;
  if (pages <= 0) return kZeroPages;
  if (pages > free_pages) return kNotEnoughPages;
  for (int h = 1; h <= kMaxHandles; ++h) {
    if (handles[h].used) continue;
    handles[h].used = true;
    // New pages start as zeros, so the first mapping shows no bytes of an earlier owner.
    handles[h].pages.assign(static_cast<size_t>(pages) * kEmsPageSize, 0);
    free_pages -= pages;
    *handle = h;
    return kOk;
  }
  return kNotEnoughPages;
}

int ems_map(int physical_page, int logical_page_number, int handle) {
  if (!ems_installed()) return kSoftwareFault;
  if (!valid_handle(handle)) return kBadHandle;
  if (physical_page < 0 || physical_page >= kPhysicalPages) return kBadPhysicalPage;
  // Unmapping still needs a valid handle, but it puts back whatever page is shown there, even one
  // of another handle.
  if (logical_page_number == 0xFFFF || logical_page_number == -1) {
    unmap(physical_page);
    return kOk;
  }
  if (logical_page_number < 0 || logical_page_number >= handles[handle].count())
    return kBadLogicalPage;
  Mapping& m = mapped[physical_page];
  if (m.handle == handle && m.logical == logical_page_number) return kOk;
  // A page can be shown in one physical page at a time.
  for (int p = 0; p < kPhysicalPages; ++p) {
    // Page 2 shown in physical page 0 and now wanted in 3 is first copied back from 0, so the copy
    // into 3 below has its latest bytes.
    if (mapped[p].handle == handle && mapped[p].logical == logical_page_number) unmap(p);
  }
  unmap(physical_page);
  m.handle = handle;
  m.logical = logical_page_number;
  memcpy(frame_page(physical_page), logical_page(m), kEmsPageSize);
  return kOk;
}

int ems_deallocate(int handle) {
  if (!ems_installed()) return kSoftwareFault;
  if (!valid_handle(handle)) return kBadHandle;
  for (Mapping& m : mapped) {
    // Nothing is copied back, as the storage is about to go. A mapping left in place would make a
    // later unmap write into freed pages.
    if (m.handle == handle) m.handle = 0;
  }
  // The count comes from the vector's size, so it must be taken before the clear.
  free_pages += handles[handle].count();
  handles[handle].used = false;
  handles[handle].pages.clear();
  handles[handle].pages.shrink_to_fit();
  return kOk;
}

int ems_mappable_pages(int* count) {
  if (!ems_installed()) return kSoftwareFault;
  *count = kPhysicalPages;
  return kOk;
}

int ems_allocated_handles() {
  int n = 0;
  for (int h = 1; h <= kMaxHandles; ++h) n += handles[h].used ? 1 : 0;
  return n;
}

void ems_reset() {
  for (Handle& h : handles) {
    h.used = false;
    h.pages.clear();
  }
  for (Mapping& m : mapped) m.handle = 0;
  memset(frame, 0, sizeof frame);
  // Without this, load would return at once and keep the old page count.
  loaded = false;
  load();
}
