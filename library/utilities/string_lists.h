// A growable list of texts of 50 characters. A misuse (a list not created, a position out of
// range) ends the process at once with its message on standard error and exit status 4; a
// failed allocation ends it with status 1.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ov_list_str {

inline constexpr std::size_t entry_length = 50;

struct list_str {
  // The table of slots (absent until created); each slot empty or holding one entry.
  std::optional<std::vector<std::unique_ptr<std::string>>> entries;
  std::int32_t count = -1;  // -1: not yet created
  std::string name = std::string(10, ' ');
};

list_str create_list_str(std::optional<std::int32_t> capacity = std::nullopt,
                         std::optional<std::string_view> name = std::nullopt);
void list_str_destroy(list_str& list);
void list_str_clear(list_str& list);
std::int32_t list_str_size(const list_str& list);
std::string list_str_get(const list_str& list, std::int32_t i);
std::string list_str_top(const list_str& list);
std::string list_str_pop(list_str& list);
void list_str_delete(list_str& list, std::int32_t i);
void list_str_insert(list_str& list, std::string_view text, std::int32_t i);
void list_str_append(list_str& list, std::string_view text);
void list_str_set(list_str& list, std::string_view text, std::int32_t i);
std::string join_list_str(const list_str& list, std::int32_t n, char separator);
void change_volume(list_str& list, std::int32_t newcapacity);

}  // namespace ov_list_str
