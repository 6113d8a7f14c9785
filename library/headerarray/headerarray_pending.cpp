// Placeholder definitions so that the library links while the real routines are written.
// Each definition is removed as its real implementation lands.
#include "headerarray/headerarray.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

// Defines header array entry points whose whole behaviour is to assign an "E-" message to errmes
// and return. No unit is touched, and no other argument is read or changed, so outputs such as
// found, sizes, longname and the float spans keep whatever the caller had in them. Callers must
// therefore test errmes before using a result. The message is the same text in each body and
// carries no routine name, so it does not tell which entry point was reached.
void gtrslc(std::int32_t iunit, std::string_view header, std::string_view element, std::int32_t& argpos, std::int32_t onepos, std::span<float> slice, std::int32_t slicelen, std::string_view unused8, std::int32_t first, Sizes7& sizes, std::int32_t unused11, std::string& longname, std::int32_t unused13, std::int32_t& found, std::int32_t& toosmall, std::string& message, std::string& errmes) { errmes = "E-Not yet available"; }
void ovtrhd(std::string_view header, std::int32_t srcunit, std::int32_t tgtunit, std::string& errmes) { errmes = "E-Not yet available"; }
void fgr7cess(std::int32_t iunit, std::string_view header, std::span<float> arr, const Sizes7& d, const Sizes7& s, const Sizes7& n, const SubsetMaps& maps, std::int32_t report, std::string& longname, std::int32_t labels, SetEltBlock& blk, std::string& errmes) { errmes = "E-Not yet available"; }
void rd7rbss(std::int32_t iunit, std::string_view access, const Sizes7& d, std::span<float> arr, const Sizes7& s, const Sizes7& n, const Sizes7& dsizes, std::int32_t sparse, std::int32_t matrix, const SubsetMaps& maps, std::string& errmes) { errmes = "E-Not yet available"; }
void gtrvad(std::int32_t iunit, std::string_view header, std::span<float> v, std::int32_t cap, std::string_view vname, std::int32_t start, Sizes7& sizes, std::int32_t ndecl, std::string& longname, std::int32_t report, std::string& errmes) { errmes = "E-Not yet available"; }
void grvade(std::int32_t iunit, std::string_view header, std::span<float> v, std::int32_t cap, std::string_view vname, std::int32_t start, Sizes7& sizes, std::int32_t ndecl, std::string& longname, std::int32_t labels, SetEltBlock& blk, std::int32_t report, std::string& errmes) { errmes = "E-Not yet available"; }
void grvdet(std::int32_t iunit, std::string_view header, Sizes7& sizes, std::int32_t ndecl, std::string& longname, std::int32_t labels, SetEltBlock& blk, std::string& dtype, std::string& stmeth, HaExtraInfo& extra, std::string& errmes) { errmes = "E-Not yet available"; }
// Here extra, sizes, dtype and stmeth are const references, while grvdet takes the same four as
// references it may change. A caller passing grvdet's variables on to this call must check errmes
// between the two, since grvdet returns with them untouched.
void grvdeb(std::int32_t iunit, std::string_view header, const HaExtraInfo& extra, std::span<float> v, std::int32_t cap, std::string_view vname, std::int32_t start, const Sizes7& sizes, std::int32_t ndecl, std::int32_t labels, SetEltBlock& blk, std::int32_t report, const std::string& dtype, const std::string& stmeth, std::string& errmes) { errmes = "E-Not yet available"; }
