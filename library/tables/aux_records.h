// The one reader of the body records of the Auxiliary Statement file (and of the extra-statement
// file, which has the same layout): the kind record that opens every group and each record kind's
// fields. Counts and numbers that index the model tables are checked here, once, so that a
// damaged file ends the run with an internal error naming the field and the record kind instead
// of reaching outside a table. A failure sets errmes and prints its report (the read error or end
// of file in the form the reader asks for, or the internal-error banner) but adds no traceback line: the routine that reads the
// record is where the failure is found, and it ends through peretm with its own name. Routines: axsrec::read_kind, read_mapping, read_action,
// read_elements, read_subset_args, read_long_name, read_set, read_subset,
// read_intertemporal_subset, read_set_difference, read_range; and the records of
// the update after the extrapolation: read_update_type, read_update_file, read_update_char,
// read_update_range, read_update_set, read_update_write.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace axsrec {

inline constexpr std::int32_t max_args = 7;
inline constexpr std::int32_t max_long_name = 70;
inline constexpr std::int32_t max_map_entries = 60;  // MXMPSK

struct KindRecord {
  std::string kind;            // 2 characters
  std::int32_t statement = 0;  // position in the ordered statement list
};

// "wm" only, directly after the kind record.
struct MappingRecord {
  char form = ' ';
  std::int32_t csno = 0;
  std::string name;  // 12
  std::int32_t domain = 0, codomain = 0;
};

// Kinds "rd", "wr", "ds" and "wm"; fields numbered as the generator writes them.
struct ActionRecord {
  char actp = ' ';                               // 2
  std::int32_t csno = 0;                         // 3
  std::int32_t nargs = 0;                        // 4
  std::array<std::int32_t, max_args> sets{};     // 4a
  std::int32_t flno = 0;                         // 5
  std::int32_t nwflno = 0;                       // 6
  char flform = ' ';                             // 7
  std::string header, header2;                   // 8, 9 (4 each)
  std::int32_t lnlen = 0;                        // 10
  char cstp = ' ';                               // 11
  bool csow = false;                             // 12
  std::string cvname;                            // 13 (15)
  bool updmod = false;                           // 14
  char prelim = ' ';                             // 15
  std::string txoo;                              // 16 (3)
  char separator = ' ';                          // 17
  std::int32_t readno = 0;                       // 18
  char updated = ' ';                            // 19
  std::string label;                             // 20 (80)
  char unused21 = ' ';                           // 21
  bool isvar = false;                            // 22
  char ifexists = ' ';                           // 23
};

// ACTP "S": element positions, the statement's sets, map counts and the map list. M above 60
// and map counts that do not add up to M are left to the routine that reads the record, which
// has its own checks and messages for them.
struct SubsetArgRecord {
  std::array<std::int32_t, max_args> ieint{}, sets{}, nssmap{};
  std::int32_t m = 0;
  std::vector<std::int32_t> maps;  // min(m, 60) subset numbers
};

// "st", 20 fields.
struct SetRecord {
  std::int32_t setno = 0;
  std::string name;  // 12
  std::int32_t szub0 = 0;
  char type = ' ', szst = ' ', elst = ' ';
  std::int32_t elfn = 0;
  std::string elhd;  // 4
  std::int32_t isin = 0, iein = 0, szcn = 0, iscn = 0, iecn = 0;
  std::string istem;  // 6
  char setcnd = ' ';
  std::int32_t setno1 = 0, setno2 = 0;
  bool iscomp = false;
  char raveraz = ' ';
};

// "ss" of a non-intertemporal subset, 10 fields.
struct SubsetRecord {
  std::int32_t ssno = 0, small = 0, big = 0;
  char sstp = ' ';
  std::int32_t file = 0;
  std::string header, small_name, big_name;  // 4, 12, 12
  char raveraz = ' ';
};

// "ss" of an intertemporal subset, 8 fields.
struct IntertemporalSubsetRecord {
  std::int32_t ssno = 0, small = 0, big = 0;
  char elst = ' ';
  std::string small_name, big_name;
  char raveraz = ' ';
};

// "ss" of a set difference.
struct SetDifferenceRecord {
  std::int32_t superset = 0, removed = 0;
  std::vector<std::int32_t> chain;
  std::string small_name, big_name;
};

// "cv": a range to test.
struct RangeRecord {
  char when = ' ';
  std::string op, bound;  // 2, 20
  std::int32_t csno = 0, nind = 0;
  std::array<std::int32_t, max_args> sets{};
  std::string name;  // 12
  bool nostart = false;
};

// How a failed read of a record is reported. full: ovrerr or oveofe, with the unit's file and
// the status text. plain: only the two lines of the stop, with "E--READ ERROR" or
// "E--END OF FILE DURING READ", the form in which the readers of SET and subset statements
// report their own reads. A refused field is reported the same in both.
enum class ReadReport { full, plain };

// Each reads the next record of the unit. Set, subset, coefficient, variable and statement
// numbers are checked against the counts of the model tables (NUMST, NUMSS, NUMCS, NUMVC, NUMIG,
// NUMRD).
void read_kind(std::int32_t iunit, KindRecord& rec, std::string& errmes);
void read_kind(std::int32_t iunit, KindRecord& rec, ReadReport report, std::string& errmes);
void read_mapping(std::int32_t iunit, MappingRecord& rec, std::string& errmes);
void read_action(std::int32_t iunit, std::string_view kind, ActionRecord& rec,
                 std::string& errmes);
void read_elements(std::int32_t iunit, std::int32_t nargs, std::array<std::int32_t, max_args>& ieint,
                   std::string& errmes);
void read_subset_args(std::int32_t iunit, std::int32_t nargs, SubsetArgRecord& rec,
                      std::string& errmes);
// The long name in a field of 70 characters, blank beyond the length given.
void read_long_name(std::int32_t iunit, std::int32_t length, std::string& name,
                    std::string& errmes);
void read_set(std::int32_t iunit, SetRecord& rec, std::string& errmes);
void read_set(std::int32_t iunit, SetRecord& rec, ReadReport report, std::string& errmes);
void read_subset(std::int32_t iunit, SubsetRecord& rec, std::string& errmes);
void read_subset(std::int32_t iunit, SubsetRecord& rec, ReadReport report, std::string& errmes);
void read_intertemporal_subset(std::int32_t iunit, IntertemporalSubsetRecord& rec,
                               std::string& errmes);
void read_intertemporal_subset(std::int32_t iunit, IntertemporalSubsetRecord& rec,
                               ReadReport report, std::string& errmes);
void read_set_difference(std::int32_t iunit, SetDifferenceRecord& rec, std::string& errmes);
void read_set_difference(std::int32_t iunit, SetDifferenceRecord& rec, ReadReport report,
                         std::string& errmes);
void read_range(std::int32_t iunit, RangeRecord& rec, std::string& errmes);

// The update after the extrapolation (the records after the marker "BUDX"): every action is a
// record of the tag and its 2-character type, followed by its field records.
struct UpdateFileRecord {  // "sf"
  std::int32_t rdfn = 0, wrfn = 0;  // 0: the extra-data file
  char fltp = ' ';                  // "h" header-array, "t" text output
};
struct UpdateSetRecord {  // "sn", "el"
  std::int32_t setno = 0;
  std::string header;  // 4
};
// The action's type; whatever follows it in the record is not read.
void read_update_type(std::int32_t iunit, std::string& actp, std::string& errmes);
void read_update_file(std::int32_t iunit, UpdateFileRecord& rec, std::string& errmes);
// The one-character field of "wm" (the mapping form) and of "ef" (keep or delete).
void read_update_char(std::int32_t iunit, char& value, std::string& errmes);
void read_update_range(std::int32_t iunit, std::string& relation, std::string& bound,
                       std::string& errmes);
void read_update_set(std::int32_t iunit, UpdateSetRecord& rec, std::string& errmes);
// "wr": fields 1 to 20 of an action record (21 to 23 are not there); the long-name record and,
// for kinds "c" and "S", the element record follow (read_long_name, read_elements,
// read_subset_args).
void read_update_write(std::int32_t iunit, ActionRecord& rec, std::string& errmes);

}  // namespace axsrec
