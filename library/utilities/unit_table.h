// The table of input/output units 51 to 290: which are handed out, the role of the file on each,
// the message line width, the header-array flag and whether a converted temporary copy is open.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ovbas1 {
inline constexpr std::int32_t ovnunits = 240;      // entry j describes unit 50 + j
inline constexpr std::int32_t ovfirstunit = 51;
inline constexpr std::int32_t ovlastunit = 290;
// Entries 1 ... 240 are elements [0] ... [239].
inline std::array<std::int32_t, ovnunits> ovunitnumber{};
inline std::array<std::int32_t, ovnunits> unitalloc{};
inline std::array<std::string, ovnunits> undsc{};          // 6 characters each
inline std::array<std::int32_t, ovnunits> unitwidth{};
inline std::array<std::int32_t, ovnunits> ovishafile{};
inline std::array<char, ovnunits> istempcopyopen = [] {
  std::array<char, ovnunits> a{};
  a.fill('?');
  return a;
}();

// Stores value (1 or 0) as the header-array flag of the handed-out entry holding unit.
void setovishafile(std::int32_t iunit, std::int32_t value, std::string& errmes);
// The header-array flag of the handed-out entry holding unit.
void getovishafile(std::int32_t iunit, std::int32_t& value, std::string& errmes);
}  // namespace ovbas1

// Actions: "begin", "new", "end", "width", "w<digits>", "desc", "tempcopy", "nottempc",
// "tempc?". desc is read by "new" and written by "desc" and "tempc?" (it keeps its length on
// entry; an empty one receives 6 characters for "desc"; "tempc?" with an empty one only tests).
void ovuni2(std::string_view action, std::int32_t& iunit, std::string& desc, std::string& errmes);
// ovuni2 with a blank description; only "begin", "new", "end", "width" and "w..." actions.
void ovunit(std::string_view action, std::int32_t& iunit, std::string& errmes);
// Writes the unit's role and the name of the file connected to it to the terminal.
void ovtun(std::int32_t iunit);

// The files the user names and the run reads (data, Solution, SLC, Equations and shock files),
// by the name they were opened under: damage found in one of them is the user's to mend, an
// ordinary error naming the file, where damage in the library's own work files stays an
// internal error. The files the run keeps as its inputs count; the openers of the others (shock
// files, a Solution file read back) mark them.
namespace ovuserfiles {
void mark(std::int32_t iunit);
// True when the file connected to the unit was marked.
bool named_by_user(std::int32_t iunit);
// A check of the file on the unit failed: in a file the user named an ordinary error with the
// text, after the line naming the file; otherwise the internal error. Traceback name `me`.
void damaged(std::string_view me, std::int32_t iunit, std::string_view text, std::string& errmes);
}  // namespace ovuserfiles
// connected = 1 when a file is connected to the unit; reports when none is (report 1).
void ovflatun(std::int32_t iunit, std::int32_t report, std::string_view kind,
              std::int32_t& connected, std::string& errmes);
