// Header-array files: the binary data files of the system (kinds "ha" and "4b", versions 1 and
// 2), their counted runs, and the work-file arrays. Every routine takes the error status last.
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
// Version-2 writing: 'n' never, 'y' when needed, 'a' always.
inline char writehav2char = 'n';
// Sparse storage of real arrays when it pays (option WHS), and its threshold.
inline bool writesparseha = true;
inline float sparsehamaxfraction = 0.4f;
// Announce each sparse header read or written (option ESH).
inline bool echosparseheaderreadswrites = false;

void inithaextrainfo(HaExtraInfo& extra, std::string& errmes);
// The unit's header-array flag (set by setovishafile beside the unit table).
void getovishafile(std::int32_t iunit, std::int32_t& value, std::string& errmes);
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

// ---- Counted runs -------------------------------------------------------------------------
void wr1r1(std::int32_t iunit, std::int32_t dim, std::span<const float> arr, std::int32_t start,
           std::int32_t n, std::int32_t mmrecl, std::string& errmes);
void wr1i1(std::int32_t iunit, std::int32_t dim, std::span<const std::int32_t> arr,
           std::int32_t start, std::int32_t n, std::int32_t mmrecl, std::string& errmes);
void wr1c1(std::int32_t iunit, std::int32_t dim, StrArrayIn arr, std::int32_t start,
           std::int32_t n, std::int32_t mmrecl, std::string& errmes);
void rd1r1(std::int32_t iunit, std::int32_t dim, std::span<float> arr, std::int32_t start,
           std::int32_t& ntot, std::string& errmes);
void rd1i1(std::int32_t iunit, std::int32_t dim, std::span<std::int32_t> arr, std::int32_t start,
           std::int32_t& ntot, std::string& errmes);
void rd1c1(std::int32_t iunit, std::int32_t dim, StrArrayOut arr, std::int32_t start,
           std::int32_t& ntot, std::string& errmes);
void wr1r1b(std::int32_t iunit, std::int32_t dim, std::span<const float> arr, std::int32_t start,
            std::int32_t n, std::int32_t mmrecl, std::string_view lead, std::string& errmes);
void wr1i1b(std::int32_t iunit, std::int32_t dim, std::span<const std::int32_t> arr,
            std::int32_t start, std::int32_t n, std::int32_t mmrecl, std::string_view lead,
            std::string& errmes);
void wr1c1b(std::int32_t iunit, std::int32_t dim, StrArrayIn arr, std::int32_t start,
            std::int32_t n, std::int32_t mmrecl, std::string_view lead, std::string& errmes);
void rd1i1b(std::int32_t iunit, std::int32_t dim, std::span<std::int32_t> arr, std::int32_t start,
            std::int32_t& ntot, std::string_view lead, std::string& leadbuf, std::string& errmes);
void rd1c1b(std::int32_t iunit, std::int32_t dim, StrArrayOut arr, std::int32_t start,
            std::int32_t& ntot, std::string_view lead, std::string& leadbuf, std::string& errmes);
void r1r1bd(std::int32_t iunit, std::int32_t dim, std::string_view capname, std::span<float> arr,
            std::int32_t start, std::int32_t& ntot, std::string_view lead, std::string& leadbuf,
            std::string& errmes);
void r1i1bd(std::int32_t iunit, std::int32_t dim, std::string_view capname,
            std::span<std::int32_t> arr, std::int32_t start, std::int32_t& ntot,
            std::string_view lead, std::string& leadbuf, std::string& errmes);
void r1c1bd(std::int32_t iunit, std::int32_t dim, std::string_view capname, StrArrayOut arr,
            std::int32_t start, std::int32_t& ntot, std::string_view lead, std::string& leadbuf,
            std::string& errmes);

// ---- Header and description records ---------------------------------------------------------
void writer2ha7(std::int32_t iunit, std::string_view header, std::string_view dtype,
                std::string_view stmeth, std::string_view longname, std::int32_t ndim,
                const Sizes7& sizes, std::int32_t nruns, std::int32_t nnames,
                std::int32_t setlen, std::int32_t eltlen, std::int32_t coeflen,
                std::int32_t& version, std::string& errmes);
void writer2ham(std::int32_t iunit, std::string_view header, std::string_view dtype,
                std::string_view stmeth, std::string_view longname, std::int32_t n1,
                std::int32_t n2, std::int32_t& version, std::string& errmes);
void rdr2hav2(std::int32_t iunit, std::string& dtype, std::string& stmeth, std::int32_t capacity,
              std::int32_t& ndim, std::span<std::int32_t> sizes, std::string& longname,
              std::string_view expected, std::int32_t longok, std::int32_t reposition,
              std::int32_t& isv2, HaExtraInfo& extra, std::string& errmes);
void rdr2ha(std::int32_t iunit, std::string& dtype, std::string& stmeth, std::int32_t capacity,
            std::int32_t& ndim, std::span<std::int32_t> sizes, std::string& longname,
            std::string& errmes);
void ishav1dtype(std::string_view dtype, std::int32_t& flag, std::string& errmes);
void isdummyhav2dtype(std::string_view dtype, std::int32_t& flag, std::int32_t& version,
                      std::string& errmes);

// ---- Finding headers ------------------------------------------------------------------------
void ps4bfs(std::int32_t iunit, std::string_view header, std::int32_t& found, std::string& errmes);
void ps4bfsbs(std::int32_t iunit, std::string_view header, std::int32_t& found,
              std::string& errmes);
void getnextheaderon4bfile(std::int32_t iunit, std::int32_t longok, std::int32_t& found,
                           std::string& header, std::int32_t& nback, std::int32_t& eof,
                           std::string& errmes);
void psfils(std::int32_t iunit, std::string_view header, std::string& buffer, std::int32_t& found,
            std::string& errmes);
void posfil(std::int32_t iunit, std::string_view header, std::string& buffer,
            std::string& errmes);
void fndarr(std::int32_t iunit, std::string_view header, std::string& dtype, std::int32_t& n1,
            std::int32_t& n2, std::string& longname, std::int32_t& found, std::string& errmes);
void lsthd2(std::int32_t iunit, std::int32_t countonly, std::int32_t capacity,
            std::string_view capname, StrArrayOut heads, std::int32_t& count,
            std::string& errmes);
void duphd(std::int32_t iunit, std::int32_t capacity, std::int32_t count, StrArrayIn heads,
           std::int32_t& nodups, std::string& errmes);
void clnwhf(std::int32_t iunit, std::string_view action, std::string& errmes);

// ---- Writing real arrays with set and element information ----------------------------------
void put7r(std::int32_t iunit, std::string_view header, std::span<const float> values,
           const Sizes7& dims, const Sizes7& starts, const Sizes7& sizes,
           std::string_view longname, std::int32_t unused, std::int32_t report,
           std::string& errmes);
void put7re(std::int32_t iunit, std::string_view header, std::span<const float> values,
            const Sizes7& dims, const Sizes7& starts, const Sizes7& sizes, const SetEltInfo& info,
            std::string_view longname, std::int32_t unused, std::int32_t report,
            std::string& errmes);
void put7ress(std::int32_t iunit, std::string_view header, const OutArrayOpts& out,
              std::span<const float> values, const Sizes7& dims, const Sizes7& starts,
              const Sizes7& sizes, const SubsetMaps& maps, const SetEltInfo& info,
              std::string_view longname, std::int32_t unused, std::int32_t report,
              std::string& errmes);
void writeseteltinfo(std::int32_t iunit, std::string_view header, std::int32_t version,
                     const Sizes7& sizes, bool ardim, std::int32_t acdim,
                     std::string_view coefname, bool eltnames, std::int32_t unused,
                     std::span<const std::string> setnames, std::string_view letters,
                     std::span<const std::int32_t> argints, std::span<const std::int32_t> elad,
                     std::int32_t mmel, std::span<const std::string> eltlist,
                     std::int32_t writeflag, std::int32_t& nruns, std::int32_t& nnames,
                     std::int32_t& maxsetlen, std::int32_t& maxeltlen, std::string& errmes);

// ---- Writing matrices, vectors and strings --------------------------------------------------
void putrv(std::int32_t iunit, std::string_view header, std::span<const float> vals,
           std::int32_t dim, std::int32_t first, std::int32_t rows, std::int32_t cols,
           std::string_view longname, std::string& errmes);
void putrs(std::int32_t iunit, std::string_view header, std::span<const float> vals,
           std::int32_t d1, std::int32_t d2, std::int32_t row0, std::int32_t col0,
           std::int32_t rows, std::int32_t cols, std::string_view longname, std::string& errmes);
void putrm(std::int32_t iunit, std::string_view header, std::span<const float> vals,
           std::int32_t d1, std::int32_t d2, std::int32_t rows, std::int32_t cols,
           std::string_view longname, std::string& errmes);
void putiv(std::int32_t iunit, std::string_view header, std::span<const std::int32_t> vals,
           std::int32_t dim, std::int32_t first, std::int32_t rows, std::int32_t cols,
           std::string_view longname, std::string& errmes);
void putis(std::int32_t iunit, std::string_view header, std::span<const std::int32_t> vals,
           std::int32_t d1, std::int32_t d2, std::int32_t row0, std::int32_t col0,
           std::int32_t rows, std::int32_t cols, std::string_view longname, std::string& errmes);
void putim(std::int32_t iunit, std::string_view header, std::span<const std::int32_t> vals,
           std::int32_t d1, std::int32_t d2, std::int32_t rows, std::int32_t cols,
           std::string_view longname, std::string& errmes);
void putcv(std::int32_t iunit, std::string_view header, StrArrayIn strings, std::int32_t dim,
           std::int32_t first, std::int32_t n, std::int32_t wlen, std::string_view longname,
           std::string& errmes);
void xw1r2b(std::int32_t iunit, std::int32_t dim, std::span<const float> vals,
            std::int32_t first, std::int32_t rows, std::int32_t cols, std::int32_t limit,
            std::string_view lead, std::string& errmes);
void xw1i2b(std::int32_t iunit, std::int32_t dim, std::span<const std::int32_t> vals,
            std::int32_t first, std::int32_t rows, std::int32_t cols, std::int32_t limit,
            std::string_view lead, std::string& errmes);
void xw2r2b(std::int32_t iunit, std::int32_t d1, std::int32_t d2, std::span<const float> vals,
            std::int32_t row0, std::int32_t col0, std::int32_t rows, std::int32_t cols,
            std::int32_t limit, std::string_view lead, std::string& errmes);
void xw2i2b(std::int32_t iunit, std::int32_t d1, std::int32_t d2,
            std::span<const std::int32_t> vals, std::int32_t row0, std::int32_t col0,
            std::int32_t rows, std::int32_t cols, std::int32_t limit, std::string_view lead,
            std::string& errmes);
void xmpwcb(std::int32_t iunit, std::int32_t dim, StrArrayIn strings, std::int32_t first,
            std::int32_t n, std::int32_t wlen, std::int32_t limit, std::string_view lead,
            std::string& errmes);

// ---- Reading real arrays --------------------------------------------------------------------
void fgr7ce(std::int32_t iunit, std::string_view header, std::span<float> arr, const Sizes7& d,
            const Sizes7& s, const Sizes7& n, std::int32_t report, std::string& longname,
            std::int32_t labels, SetEltBlock& blk, std::int32_t worklen, std::span<float> work,
            std::int32_t workstart, std::string& errmes);
void fgtr7c(std::int32_t iunit, std::string_view header, std::span<float> arr, const Sizes7& d,
            const Sizes7& s, const Sizes7& n, std::int32_t report, std::string& longname,
            std::int32_t worklen, std::span<float> work, std::int32_t workstart,
            std::string& errmes);
void rd7rb1(std::int32_t iunit, std::string_view lead, std::int32_t worklen, std::span<float> work,
            std::int32_t workstart, Sizes7& sizes, std::string& errmes);
void rd7rs1(std::int32_t iunit, std::int32_t worklen, std::span<float> work,
            const Sizes7& dsizes, std::int32_t workstart, Sizes7& sizes, std::string& errmes);
void rd7rsp(std::int32_t iunit, const Sizes7& d, std::span<float> arr, const Sizes7& s,
            const Sizes7& n, std::string& errmes);
void rd1irb(std::int32_t iunit, std::int32_t capacity, std::span<std::int32_t> pos,
            std::span<float> vals, std::int32_t start, std::int32_t& count, std::string& errmes);

// ---- Slices ---------------------------------------------------------------------------------
void gtrslc(std::int32_t iunit, std::string_view header, std::string_view element,
            std::int32_t& argpos, std::int32_t onepos, std::span<float> slice,
            std::int32_t slicelen, std::string_view unused8, std::int32_t first, Sizes7& sizes,
            std::int32_t unused11, std::string& longname, std::int32_t unused13,
            std::int32_t& found, std::int32_t& toosmall, std::string& message,
            std::string& errmes);

// ---- Reading matrices, vectors and strings --------------------------------------------------
void getcvc(std::int32_t iunit, std::string_view header, StrArrayOut strings, std::int32_t cap,
            std::int32_t start, std::int32_t n, std::int32_t l, std::string& longname,
            std::string& errmes);
void getcvn(std::int32_t iunit, std::string_view header, StrArrayOut strings, std::int32_t cap,
            std::int32_t start, std::int32_t& n, std::int32_t& l, std::string& longname,
            std::string& errmes);
void getisc(std::int32_t iunit, std::string_view header, std::span<std::int32_t> m,
            std::int32_t drows, std::int32_t dcols, std::int32_t row0, std::int32_t col0,
            std::int32_t rows, std::int32_t cols, std::string& longname, std::string& errmes);
void getimc(std::int32_t iunit, std::string_view header, std::span<std::int32_t> m,
            std::int32_t drows, std::int32_t dcols, std::int32_t rows, std::int32_t cols,
            std::string& longname, std::string& errmes);
void getrsc(std::int32_t iunit, std::string_view header, std::span<float> m, std::int32_t drows,
            std::int32_t dcols, std::int32_t row0, std::int32_t col0, std::int32_t rows,
            std::int32_t cols, std::string& longname, std::string& errmes);
void getrmc(std::int32_t iunit, std::string_view header, std::span<float> m, std::int32_t drows,
            std::int32_t dcols, std::int32_t rows, std::int32_t cols, std::string& longname,
            std::string& errmes);
void getivn(std::int32_t iunit, std::string_view header, std::span<std::int32_t> v,
            std::int32_t cap, std::int32_t start, std::int32_t& rows, std::int32_t& cols,
            std::string& longname, std::string& errmes);
void getrvn(std::int32_t iunit, std::string_view header, std::span<float> v, std::int32_t cap,
            std::int32_t start, std::int32_t& rows, std::int32_t& cols, std::string& longname,
            std::string& errmes);
void xmrcbd(std::int32_t iunit, std::int32_t cap, std::string_view capname, StrArrayOut strings,
            std::int32_t start, std::int32_t k, std::int32_t& nread, std::string_view lead,
            std::string& leadbuf, std::string& errmes);
void xr2i2b(std::int32_t iunit, std::int32_t drows, std::int32_t dcols, std::span<std::int32_t> m,
            std::int32_t row0, std::int32_t col0, std::int32_t& rows, std::int32_t& cols,
            std::string_view lead, std::string& leadbuf, std::string& errmes);
void xr2i1b(std::int32_t iunit, std::int32_t cap, std::span<std::int32_t> v, std::int32_t start,
            std::int32_t& rows, std::int32_t& cols, std::string_view lead, std::string& leadbuf,
            std::string& errmes);
void xr2r1b(std::int32_t iunit, std::int32_t worklen, std::span<float> work,
            std::int32_t workstart, std::int32_t& rows, std::int32_t& cols, std::string_view lead,
            std::string& leadbuf, std::string& errmes);
void xr2r2b(std::int32_t iunit, std::int32_t d1, std::int32_t d2, std::span<float> arr,
            std::int32_t s1, std::int32_t s2, std::int32_t& rows, std::int32_t& cols,
            std::string_view lead, std::string& leadbuf, std::string& errmes);

// ---- Set and element information on read; check-on-read ------------------------------------
void rdhase(std::int32_t iunit, const Sizes7& sizes, std::int32_t labels,
            const HaExtraInfo& extra, SetEltBlock& blk, std::string& errmes);
void rdhset(std::int32_t iunit, const Sizes7& sizes, std::int32_t labels,
            const HaExtraInfo& extra, SetEltBlock& blk, std::string& errmes);
void rdhseb(std::int32_t iunit, const Sizes7& sizes, std::int32_t labels,
            const HaExtraInfo& extra, SetEltBlock& blk, std::string& errmes);
// The engine of both halves; mode 'T'/'t' the record, 'B'/'b' the element-name runs.
void rdhse(char mode, std::int32_t iunit, const Sizes7& sizes, const HaExtraInfo& extra,
           SetEltBlock& blk, std::string& errmes);
// Model set tables as the check takes them: set names, sizes, 'k' per set in stelst,
// first-element positions into stel.
void kgcse(std::string_view choices, std::string_view header, std::string_view expcoef,
           std::int32_t expnargs, std::span<const std::int32_t> expsets,
           std::span<const std::int32_t> exppos, std::int32_t mmnst, std::int32_t numst,
           std::span<const std::string> stnm, std::span<const std::int32_t> ssz,
           std::string_view stelst, std::span<const std::int32_t> elad, std::int32_t mmel,
           std::span<const std::string> stel, const SetEltBlock& info, const Sizes7& sizes,
           std::int32_t& ok, std::string& errmes);

// ---- File identification and history headers -----------------------------------------------
void wrcref(std::int32_t iunit, std::string_view progid, std::string_view filetype,
            std::string& errmes);
void ovflwt(std::string_view action, std::int32_t iunit, std::string& wtype, std::string& errmes);
void ovflnb(std::string_view action, std::int32_t iunit, std::int32_t& nblank,
            std::string& errmes);
void wrtmdt(std::int32_t iunit, std::string_view filetype, std::string_view tmdate,
            std::string_view header, std::string_view longname, std::string& errmes);
void rdtmdt(std::int32_t iunit, std::string_view filetype, std::string_view header,
            std::int32_t& found, std::string& tmdate, std::string& longname, std::string& errmes);
void wrhist(std::int32_t iunit, std::int32_t size, StrArrayIn lines, std::int32_t nlines,
            std::string& errmes);
void putcsha(std::string_view text, std::int32_t iunit, std::string_view header,
             std::string_view longname, std::int32_t piecelen, std::string& errmes);
void rcrepw(std::int32_t iunit, std::string_view filetype, std::int32_t report,
            std::int32_t repunit, std::string& errmes);

// ---- Header transfer ------------------------------------------------------------------------
void ovtrhd(std::string_view header, std::int32_t srcunit, std::int32_t tgtunit,
            std::string& errmes);

// ---- Work-file arrays -----------------------------------------------------------------------
void wr7rm(std::int32_t iunit, std::string_view access, std::string_view lead,
           std::int32_t recno, const Sizes7& d, std::span<const float> arr, const Sizes7& b,
           const Sizes7& s, std::int32_t mmrecl, std::string& errmes);
void rd7rm(std::int32_t iunit, std::string_view access, std::string_view lead,
           std::int32_t recno, const Sizes7& d, std::span<float> arr, const Sizes7& b, Sizes7& s,
           std::string& errmes);
void r7rdc(std::int32_t iunit, std::int32_t recno, const Sizes7& d, std::span<float> arr,
           const Sizes7& b, const Sizes7& s, std::string& errmes);

// ---- Data-size queries and skipping ---------------------------------------------------------
void hahmd7(std::int32_t iunit, std::string_view header, std::int32_t find, std::int32_t back,
            std::int32_t check, char reqtype, char& type, std::int32_t& ndim, Sizes7& sizes,
            std::int64_t& total, std::string& errmes);
void hahmd1(std::int32_t iunit, std::string_view header, std::int64_t& total, std::string& errmes);
void hahmd0(std::int32_t iunit, std::int64_t& total, std::string& errmes);
void ovchmd2(const Sizes7& expected, std::int32_t nfound, Sizes7& found, std::string_view word,
             std::int32_t& match, std::int32_t& exact, std::string& errmes);
void ovchmd(const Sizes7& expected, std::int32_t nfound, Sizes7& found, std::int32_t& match,
            std::int32_t& exact, std::string& errmes);
void ovcdt(char reqtype, char foundtype, std::int32_t& match, std::string& errmes);
void rhmd1v2(std::int32_t iunit, std::int32_t field, std::int32_t back, std::int32_t& total,
             std::string& errmes);
void rhmd1(std::int32_t iunit, std::int32_t field, std::int32_t& total, std::string& errmes);
void rhmdv2(std::int32_t iunit, std::string_view style, std::string_view header,
            std::int32_t mustexist, std::int32_t& found, std::int32_t& total, std::string& errmes);
void rhmd1h(std::int32_t iunit, std::string_view header, std::int32_t& total, std::string& errmes);
void skarb(std::int32_t iunit, std::int32_t narrays, std::string_view lead, std::string& leadbuf,
           std::string& errmes);
void skar(std::int32_t iunit, std::int32_t narrays, std::string& errmes);
void ovhmel(std::int32_t iunit, std::int32_t cap, std::int32_t numst,
            std::span<const std::int32_t> ssz, std::int32_t& found, StrArrayOut flags,
            std::int32_t& total, std::string& errmes);

// ---- Block writing of seven-dimensional real arrays -----------------------------------------
void wr7rbss(std::int32_t iunit, std::string_view access, const Sizes7& d,
             std::span<const float> src, const Sizes7& starts, const Sizes7& sizes,
             const OutArrayOpts& out, bool copy7, std::span<float> out7, const Sizes7& out7d,
             const SubsetMaps& maps, bool countflag, bool sparseflag, std::int32_t& nnz,
             std::string& errmes);
// The block step of wr7rbss's plain mode at cut level kdim (0 to 6): "st" opens the runs of the
// cut dimension at its current index, "end" writes one block (position and value records) from
// the first nbuf values of the buffer and moves to the next run. Indices count from 1 in the box.
void wr7rbss1(std::string_view action, std::int32_t iunit, std::int32_t kdim, std::int32_t runlen,
              std::int32_t& first, std::int32_t& last, std::int64_t& krec, std::int32_t& remaining,
              std::int32_t& count, std::int32_t capacity, std::span<const float> buffer,
              std::int32_t& nbuf, const Sizes7& sizes, const Sizes7& current, const Sizes7& starts,
              std::string& errmes);
void wr1irb(std::int32_t iunit, std::int32_t bufsize, std::span<const std::int32_t> pos,
            std::span<const float> vals, std::int32_t first, std::int32_t n, std::string& errmes);

// ---- Reading through subset maps ------------------------------------------------------------
void fgr7cess(std::int32_t iunit, std::string_view header, std::span<float> arr, const Sizes7& d,
              const Sizes7& s, const Sizes7& n, const SubsetMaps& maps, std::int32_t report,
              std::string& longname, std::int32_t labels, SetEltBlock& blk, std::string& errmes);
void rd7rbss(std::int32_t iunit, std::string_view access, const Sizes7& d, std::span<float> arr,
             const Sizes7& s, const Sizes7& n, const Sizes7& dsizes, std::int32_t sparse,
             std::int32_t matrix, const SubsetMaps& maps, std::string& errmes);

// ---- Reading real arrays into a vector ------------------------------------------------------
void gtrvad(std::int32_t iunit, std::string_view header, std::span<float> v, std::int32_t cap,
            std::string_view vname, std::int32_t start, Sizes7& sizes, std::int32_t ndecl,
            std::string& longname, std::int32_t report, std::string& errmes);
void grvade(std::int32_t iunit, std::string_view header, std::span<float> v, std::int32_t cap,
            std::string_view vname, std::int32_t start, Sizes7& sizes, std::int32_t ndecl,
            std::string& longname, std::int32_t labels, SetEltBlock& blk, std::int32_t report,
            std::string& errmes);
void grvdet(std::int32_t iunit, std::string_view header, Sizes7& sizes, std::int32_t ndecl,
            std::string& longname, std::int32_t labels, SetEltBlock& blk, std::string& dtype,
            std::string& stmeth, HaExtraInfo& extra, std::string& errmes);
void grvdeb(std::int32_t iunit, std::string_view header, const HaExtraInfo& extra,
            std::span<float> v, std::int32_t cap, std::string_view vname, std::int32_t start,
            const Sizes7& sizes, std::int32_t ndecl, std::int32_t labels, SetEltBlock& blk,
            std::int32_t report, const std::string& dtype, const std::string& stmeth,
            std::string& errmes);
