// A growable list of 50-character texts. Misuse ends the process with its message.
#include "utilities/string_lists.h"

#include <new>

#include "platform/process_exit.h"
#include "platform/system.h"
#include "utilities/fixed_text.h"

namespace ov_list_str {

namespace {

// Flushes pending console output first, so that it comes out ahead of the error text. As this does
// not return, callers need no branch after it.
[[noreturn]] void misuse(std::string_view text) {
  platform::console_flush();
  platform::console_error_write(text);
  platform::exit_process(4);
}

[[noreturn]] void no_memory() {
  platform::console_flush();
  platform::console_error_write("Allocation would exceed memory limit");
  platform::exit_process(1);
}

// Two tests are needed: a negative count marks a list that was never created, while a destroyed
// list keeps its old count and is known only by its absent table.
void check_created(const list_str& list) {
  if (list.count < 0 || !list.entries) misuse("list is not initialized");
}

// Pads or cuts the text to entry_length, so stored entries all have the same length.
std::unique_ptr<std::string> new_entry(std::string_view text) {
  try {
    return std::make_unique<std::string>(pad(text, entry_length));
  } catch (const std::bad_alloc&) {
    no_memory();
  }
}

// Doubles the table when each slot is in use, for example from 20 to 40, so repeated appends
// seldom move the slots.
void grow_if_full(list_str& list) {
  if (list.count >= static_cast<std::int32_t>(list.entries->size()))
    change_volume(list, list.count > 0 ? 2 * list.count : 1);
}

// The text left-adjusted, up to its last non-blank.
std::string_view field(const std::string& entry) {
  const std::size_t b = entry.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  const std::size_t e = entry.find_last_not_of(' ');
  return std::string_view(entry).substr(b, e - b + 1);
}

}  // namespace

list_str create_list_str(std::optional<std::int32_t> capacity, std::optional<std::string_view> name) {
  list_str list;
  // A table must hold at least one slot, or doubling could never make room.
  const std::int32_t cap = capacity.has_value() ? (*capacity < 1 ? 1 : *capacity) : 20;
  try {
    list.entries.emplace(static_cast<std::size_t>(cap));
  } catch (const std::bad_alloc&) {
    no_memory();
  }
  list.count = 0;
  list.name = pad(name.has_value() ? *name : std::string_view("UKNOWN"), 10);
  return list;
}

// Leaves count as it is; the absent table is what makes later calls refuse the list. Destroying a
// list without a table only writes a warning.
void list_str_destroy(list_str& list) {
  if (!list.entries) {
    platform::console_write(" WARNING: list is not in use check code for destructor");
    return;
  }
  list.entries.reset();
}

// Frees the entries but keeps the table and its capacity. On a list never created, count becomes
// 0, yet the missing table still fails check_created.
void list_str_clear(list_str& list) {
  if (list.entries)
    for (auto& slot : *list.entries) slot.reset();
  list.count = 0;
}

std::int32_t list_str_size(const list_str& list) { return list.count; }

std::string list_str_get(const list_str& list, std::int32_t i) {
  check_created(list);
  if (i > list.count || i < 1) misuse("list_get out of bounds");
  return *(*list.entries)[i - 1];
}

// An empty list yields 50 blanks, the same as a blank entry; list_str_size tells the two apart.
std::string list_str_top(const list_str& list) {
  check_created(list);
  if (list.count == 0) return std::string(entry_length, ' ');
  return *(*list.entries)[list.count - 1];
}

std::string list_str_pop(list_str& list) {
  check_created(list);
  if (list.count == 0) return std::string(entry_length, ' ');
  auto& slot = (*list.entries)[list.count - 1];
  // The text is copied out before the slot that owns it is released.
  std::string text = *slot;
  slot.reset();
  --list.count;
  return text;
}

void list_str_delete(list_str& list, std::int32_t i) {
  check_created(list);
  if (i > list.count || i < 1) misuse("entry out of bounds");
  auto& e = *list.entries;
  e[i - 1].reset();
  // Closes the gap from the front. Deleting entry 2 of 4 moves 3 to 2 and then 4 to 3, and leaves
  // the last slot empty.
  for (std::int32_t k = i; k <= list.count - 1; ++k) e[k - 1] = std::move(e[k]);
  --list.count;
}

void list_str_insert(list_str& list, std::string_view text, std::int32_t i) {
  check_created(list);
  // Position count + 1 is allowed and acts as an append.
  if (i > list.count + 1 || i < 1) misuse("entry out of bounds");
  // Must come before the shift, which writes one slot beyond the current count.
  grow_if_full(list);
  auto& e = *list.entries;
  // Runs from the end so that no entry is overwritten before it has moved. Inserting at 2 in a
  // list of 3 moves 3 to 4, then 2 to 3.
  for (std::int32_t k = list.count + 1; k >= i + 1; --k) e[k - 1] = std::move(e[k - 2]);
  e[i - 1] = new_entry(text);
  ++list.count;
}

void list_str_append(list_str& list, std::string_view text) {
  check_created(list);
  grow_if_full(list);
  (*list.entries)[list.count] = new_entry(text);
  ++list.count;
}

void list_str_set(list_str& list, std::string_view text, std::int32_t i) {
  check_created(list);
  if (i > list.count || i < 1) misuse("xxx entry out of bounds");
  (*list.entries)[i - 1] = new_entry(text);
}

// Joins the entries without their outer blanks: "ab" and "cd" with a comma and n = 8 give "ab,cd"
// and three blanks. An empty list ends the process, because entry 1 is fetched first.
std::string join_list_str(const list_str& list, std::int32_t n, char separator) {
  check_created(list);
  std::string out(field(list_str_get(list, 1)));
  for (std::int32_t i = 2; i <= list.count; ++i) {
    out += separator;
    out += field(*(*list.entries)[i - 1]);
  }
  return pad(out, n > 0 ? static_cast<std::size_t>(n) : 0);
}

void change_volume(list_str& list, std::int32_t newcapacity) {
  std::vector<std::unique_ptr<std::string>> table;
  try {
    // At least one slot is kept, since grow_if_full relies on doubling.
    table.resize(static_cast<std::size_t>(newcapacity < 1 ? 1 : newcapacity));
  } catch (const std::bad_alloc&) {
    no_memory();
  } catch (const std::length_error&) {
    no_memory();
  }
  // Only the slots move; the entries stay where they are.
  for (std::int32_t k = 0; k < list.count && k < static_cast<std::int32_t>(table.size()); ++k)
    table[k] = std::move((*list.entries)[k]);
  list.entries = std::move(table);
}

}  // namespace ov_list_str
