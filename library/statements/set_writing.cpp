// Sets written as character arrays or GAMS declarations; every set written by kgwase gets a
// header no other set uses, so that none overwrites another on the file.
#include "statements/set_writing.h"

#include <vector>

#include "headerarray/headerarray.h"
#include "messages/letter_case.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "text/int_char_arrays.h"
#include "utilities/fixed_text.h"

namespace {

// An empty set yields one blank name, so the array handed to the writers is never empty. The true
// count of 0 is passed to them separately.
std::vector<std::string> names_of(const TableArray<std::string>& stel, std::int32_t elad,
                                  std::int32_t n) {
  std::vector<std::string> v;
  for (std::int32_t k = 0; k < n; ++k) v.push_back(pad(stel(elad + k), 12));
  if (v.empty()) v.emplace_back(12, ' ');
  return v;
}

// Fills with zeros on the left: 12 gives "0012". A number with more than four digits is not cut.
std::string four_digits(std::int64_t n) {
  std::string s = std::to_string(n);
  return std::string(s.size() < 4 ? 4 - s.size() : 0, '0') + s;
}

}  // namespace

void kgwase(char flform, std::int32_t iunit, bool fstpas, bool raverazpass3, std::int32_t /*mmnst*/,
            std::int32_t numst, const TableArray<std::string>& stnm,
            const TableArray<std::int32_t>& ssz, const TableArray<std::string>& stelst,
            const TableArray<std::int32_t>& elad, const TableArray<std::string>& stlb,
            const TableArray<std::string>& stelhd, const TableArray<std::string>& straveraz,
            std::int32_t /*mmel*/, const TableArray<std::string>& stel, std::string& errmes) {
  constexpr std::string_view me = "KGWASE";
  // Each call writes one group of sets: those marked "n" in straveraz when fstpas is true,
  // otherwise those marked "y". A set is therefore not written in both passes.
  if (!fstpas && !raverazpass3)
    return raise_internal(me, "E-Expect FSTPAS or RaverazPass3 to be true here", errmes);
  ovto(R"(\n (Writing all sets with known elements.))", errmes);
  if (failed(errmes)) return peret(me);
  if (flform != 'h') return raise_internal(me, "E-Unexpected FLFORM", errmes);
  for (std::int32_t s = 1; s <= numst; ++s) {
    // Sets whose elements are not known are passed over here without an error, while kgwse and
    // kgwseg treat one as an internal error.
    if (stelst(s) != "k") continue;
    if (straveraz(s) != (fstpas ? "n" : "y")) continue;
    const std::string own = pad(stelhd(s), 4);
    // A set without a header of its own starts from its number, so set 7 tries "0007".
    const bool numbered = trim(own).empty();
    std::string hd = numbered ? four_digits(s) : own;
    std::int64_t number = s;
    for (;;) {
      bool clash = false;
      // A set's own header is compared only with those of the other sets, or it would clash with
      // itself. A number is compared with all of them. Case is ignored.
      for (std::int32_t t = 1; t <= numst && !clash; ++t)
        if ((numbered || t != s) && lower_case(pad(stelhd(t), 4)) == lower_case(hd)) clash = true;
      if (!clash) break;
      // Stepping by numst keeps the numbers of different sets apart. With 50 sets, set 7 tries 7,
      // 57, 107, and set 8 tries 8, 58, 108, so only given headers need testing.
      number += numst;
      hd = four_digits(number);
    }
    ovto1(R"( (Set '%t'))", stnm(s), 0, errmes);
    if (failed(errmes)) return peret(me);
    const std::string longname = ("Set " + pad(stnm(s), 12) + " " + stlb(s)).substr(0, 70);
    // For an empty set the array holds one blank name while ssz(s) is 0, which is why both counts
    // are passed on.
    const auto names = names_of(stel, elad(s), ssz(s));
    putcv(iunit, hd, StrArrayIn{names, 12}, static_cast<std::int32_t>(names.size()), 1, ssz(s),
          12, pad(longname, 70), errmes);
    if (failed(errmes)) return peret(me);
  }
}

// Writes one set as a GAMS declaration: the SET line with an opening slash, the element names one
// by one, then the closing "/;". An empty set gives just the opening and the end.
void kgwseg(std::int32_t iunit, std::int32_t setno, std::int32_t /*mmnst*/,
            const TableArray<std::string>& stnm, const TableArray<std::int32_t>& ssz,
            const TableArray<std::string>& stelst, const TableArray<std::int32_t>& elad,
            std::int32_t /*mmel*/, const TableArray<std::string>& stel, std::string& errmes) {
  constexpr std::string_view me = "KGWSEG";
  if (stelst(setno) != "k")
    return raise_internal(me, "E-Unexpected STELST " + stelst(setno).substr(0, 1), errmes);
  const std::string line = "SET " + trim(stnm(setno)) + " /";
  ovtog('u', iunit, R"(\n%t\n)", R"(\x)", R"(\x)", line, " ", " ", 0, 0, 0.0f, 0.0f, errmes);
  if (failed(errmes)) return peret(me);
  for (std::int32_t i = 0; i < ssz(setno); ++i) {
    ovtog('u', iunit, "%t", R"(\x)", R"(\x)", trim(stel(elad(setno) + i)), " ", " ", 0, 0, 0.0f,
          0.0f, errmes);
    if (failed(errmes)) return peret(me);
  }
  ovtog('u', iunit, R"(\n%t)", R"(\x)", R"(\x)", "/;", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
  if (failed(errmes)) peret(me);
}

// Writes one set in the form chosen by flform: "h" as a character array under the given header,
// "t" as a text array, "g" as a GAMS declaration. Unlike kgwase, it takes the header as given and
// does not test it against other sets.
void kgwse(char flform, std::int32_t iunit, std::int32_t setno, std::int32_t mmnst,
           const TableArray<std::string>& stnm, const TableArray<std::int32_t>& ssz,
           const TableArray<std::string>& stelst, const TableArray<std::int32_t>& elad,
           std::int32_t mmel, const TableArray<std::string>& stel, std::string_view header,
           std::string_view longname, std::string& errmes) {
  constexpr std::string_view me = "KGWSE";
  if (stelst(setno) != "k")
    return raise_internal(me, "E-Unexpected STELST " + stelst(setno).substr(0, 1), errmes);
  const std::int32_t n = ssz(setno);
  if (flform == 'h') {
    const auto names = names_of(stel, elad(setno), n);
    putcv(iunit, header, StrArrayIn{names, 12}, static_cast<std::int32_t>(names.size()), 1, n,
          12, longname, errmes);
  } else if (flform == 't') {
    const auto names = names_of(stel, elad(setno), n);
    txwcar(iunit, names, 12, static_cast<std::int32_t>(names.size()), 1, n, 12, 0, "", "",
           errmes);
  } else if (flform == 'g') {
    kgwseg(iunit, setno, mmnst, stnm, ssz, stelst, elad, mmel, stel, errmes);
  } else {
    return raise_internal(me, "E-Unexpected FLFORM", errmes);
  }
  if (failed(errmes)) peret(me);
}

// Writes the names of one set to a logical file, opening that file first if another is current.
void kgusel(std::string_view header, std::int32_t lfno, std::int32_t size, std::int32_t /*mmel*/,
            const TableArray<std::string>& stel, std::int32_t elad, std::string_view setname,
            std::string_view setlabel, std::string_view longname, std::int32_t wrun,
            std::int32_t& lfnowr, std::string& lffowr, std::int32_t version, std::int32_t mmnfl,
            const TableArray<std::string, 2>& afn, TableArray<std::string, 2>& afs,
            std::string& errmes) {
  constexpr std::string_view me = "KGUSEL";
  // For other versions nothing is written and no error is raised.
  if (version != 2 && version != 5) return;
  // lfnowr is the file now being written and lives with the caller between calls. Several sets for
  // one file in a row therefore open it once.
  if (lfno != lfnowr) {
    if (kgsetio::open_output_file == nullptr)
      return raise_internal(me, "E-Hook kgsetio::open_output_file not installed", errmes);
    kgsetio::open_output_file(lfno, version, mmnfl, afn, afs, wrun, lfnowr, lffowr, errmes);
    if (failed(errmes)) return peret(me);
    lffowr = "h";
  }
  // A size of 0 is accepted and goes through names_of as one blank name.
  if (size < 0) return raise_error(me, "E-Size too small", errmes);
  // A blank long name is replaced by one made from the set's name and label.
  std::string ln = trim(longname).empty()
                       ? (std::string("Set ") + trim(setname) + " " + std::string(setlabel))
                       : std::string(longname);
  // Long names are exactly 70 characters here, cut or filled with blanks.
  ln = pad(ln.substr(0, std::min<std::size_t>(ln.size(), 70)), 70);
  const auto names = names_of(stel, elad, size);
  putcv(wrun, header, StrArrayIn{names, 12}, static_cast<std::int32_t>(names.size()), 1, size, 12,
        ln, errmes);
  if (failed(errmes)) peret(me);
}
