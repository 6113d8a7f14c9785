// Types and settings shared by the header-array routines: Sizes7, StrArrayIn, StrArrayOut,
// HaExtraInfo, SetEltInfo, SetEltBlock, OutArrayOpts, SubsetMaps and the ovbas1 header-array options.
//
// Conventions of these declarations:
// - Seven sizes, starts or declared sizes are one `Sizes7` argument in the place of the seven.
// - A real or integer array argument is a span over the caller's storage; the declared size
//   argument that goes with it is still passed, and no routine touches an element beyond either.
// - An array of fixed-length strings carries the declared length of its elements
//   (`StrArrayIn` / `StrArrayOut`).
// - A text received (out) keeps the length it had on entry, which stands for its declared
//   length; a text that comes in empty receives the value at its natural length.
// - The set and element information, the output-array options and the subset maps are each
//   one small struct standing in the place of their run of arguments.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "messages/basic_options.h"

using Sizes7 = std::array<std::int32_t, 7>;

// A caller's array of fixed-length strings, read only. Element i (from 1) is items[i-1], taken
// as its first `len` characters, padded with blanks.
struct StrArrayIn {
  std::span<const std::string> items;
  std::int32_t len = 12;
};
// The same, written into: a string received is stored in the first characters of its element,
// which is first made `len` characters long.
struct StrArrayOut {
  std::span<std::string> items;
  std::int32_t len = 12;
};

// Extra header-array information that the description reader returns (version 2 lengths and
// counts; the start values hold for version 1).
struct HaExtraInfo {
  std::int32_t headlen = 4;
  std::int32_t longnamelen = 70;
  std::int32_t setnamelen = 12;
  std::int32_t coefnamelen = 12;
  std::int32_t eltnamelen = 12;
  std::int32_t version = 1;
  std::string fullheader = std::string(40, ' ');
  std::int32_t valuewidth = -1;
  std::int32_t nafter = 0;  // records after the description record
  std::int32_t knownumsetandelt = 0;
  std::int32_t nruns = 0;
  std::int32_t nnames = 0;
};

namespace ovbas1 {
inline constexpr std::int32_t MaxLenHeadHAFile = 40;
inline constexpr std::int32_t MaxLenLongNameHAFile = 1024;
// The writing and echo settings (writehav2char, writesparseha, ...) are set by the basic options
// and live with them (messages/basic_options.h).
}  // namespace ovbas1

// Set and element information of an "RE" array as it is written (the caller's coefficient).
struct SetEltInfo {
  std::int32_t isre = 0;     // 1: type "RE"; 0: "RL"
  bool ardim = false;        // sizes beyond ACDIM checked to be 1
  std::int32_t acdim = 0;    // number of arguments, 0 to 7
  std::string coefname;      // coefficient name
  bool eltnames = false;     // element names are stored
  std::int32_t unused = 0;
  std::span<const std::string> setnames;  // ACDIM set names
  std::string_view letters;               // ACDIM letters 'k', 'u', 'e'
  std::span<const std::int32_t> argints;  // ACDIM integers, stored unchanged
  std::span<const std::int32_t> elad;     // first element-name position of each argument
  std::int32_t mmel = 1;                  // number of names in eltlist
  std::span<const std::string> eltlist;   // element names
};

// Set and element information of an "RE" array as it is read (filled by rdhase and its halves).
// `maxargs`, `eltcap`, `eltcapname` and `namelen` are inputs; the vectors are sized by the reader.
struct SetEltBlock {
  bool acdmkn = false;                  // first logical of the record
  std::int32_t nargs = 0;               // N
  std::string coefname;                 // coefficient name (namelen characters)
  bool eltnames = false;                // element names stored
  std::int32_t maxargs = 7;             // D, at least 7
  std::vector<std::string> setnames;    // D set names
  std::vector<std::int32_t> samesets;   // D same-set numbers
  std::vector<char> letters;            // D letters
  std::vector<std::int32_t> argints;    // D integers
  std::vector<std::int32_t> firstpos;   // D first-name positions
  std::int32_t nknown = 0;              // distinct known sets
  std::vector<std::int32_t> knownsizes; // their sizes
  std::int32_t eltcap = 1;              // capacity of the element-name list
  std::string eltcapname;               // that capacity's name in messages
  std::vector<std::string> eltlist;     // element names (namelen characters each)
  std::int32_t nnames = 0;              // names in the list
  std::int32_t namelen = 12;            // declared length of the names returned
  Sizes7 sizes{1, 1, 1, 1, 1, 1, 1};    // the array's seven sizes, as its description gives them
  // Carried from the record half to the runs half.
  std::int32_t nruns = 0;
  std::int32_t nelt = 0;
  std::vector<std::string> enames;      // the "e" element names, 40 characters
};

// Output-array options of the block writer (copy into memory instead of writing).
struct OutArrayOpts {
  bool flag = false;
  std::int32_t dimout = 0;
  std::span<float> out;
  std::int32_t startpos = 1;
  std::string copystyle = "nogaps";
  Sizes7 outad{1, 1, 1, 1, 1, 1, 1};
};

// Subset maps through which each dimension is read: counts per dimension, the map numbers of all
// dimensions one after the other, the pool of map values, and each map's start and offset.
struct SubsetMaps {
  Sizes7 counts{0, 0, 0, 0, 0, 0, 0};
  std::int32_t listlen = 0;
  std::span<const std::int32_t> list;
  std::int32_t poollen = 0;
  std::span<const std::int32_t> pool;
  std::int32_t nmaps = 0;
  std::span<const std::int32_t> starts;
  std::span<const std::int32_t> offsets;
};

