// Averages of the pre- and post-simulation values of every coefficient. The readers deliver the
// values packed by the actual set sizes, so the averages are written with the actual sizes as
// the extents: each element then carries the average of the same element also when a set is
// smaller than its upper bound.
#include "multistep/average_values.h"

#include <algorithm>
#include <new>
#include <vector>

#include "headerarray/finding.h"
#include "headerarray/matrix_reading.h"
#include "headerarray/matrix_writing.h"
#include "headerarray/real_writing.h"
#include "headerarray/vector_reading.h"
#include "messages/arithmetic.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "utilities/closing.h"
#include "utilities/constants.h"
#include "utilities/file_names.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"

namespace {

// Used as the routine name in every error raised or passed up in kgwavc, so that a message shows
// where it came from.
constexpr std::string_view kMe = "KGWAVC";

// Zero-pads a coefficient number to at least four characters, which kgwavc uses as the header of
// its array: 7 becomes "0007". The min keeps the unsigned subtraction from wrapping, so a longer
// number such as 12345 comes back unpadded.
std::string four_digits(std::int32_t i) {
  std::string s = std::to_string(i);
  return std::string(4 - std::min<std::size_t>(4, s.size()), '0') + s;
}

}  // namespace

// For each coefficient that is not skipped, the values under its header are read from the SLC and
// UDC files, averaged in memory and written to the AVC file under the same header. An error in
// errmes ends the routine at once, whereas an arithmetic problem is only noted and reported after
// the files are closed.
void kgwavc(std::string_view udcname, std::int32_t avcun, std::string_view slcname,
            const TableArray<std::int32_t>& ssz, const TableArray<std::int32_t>& szub,
            const TableArray<std::string>& stelst, const TableArray<std::string>& stnm,
            const TableArray<std::int32_t>& elad, std::int32_t mmel,
            const TableArray<std::string>& stel, const TableArray<std::string>& csnam,
            const TableArray<std::int32_t>& csnind, const TableArray<std::int32_t>& csstn,
            const TableArray<std::int32_t>& csow, const TableArray<std::string>& cstp,
            const TableArray<std::string>& csraveraz, std::int32_t nucs, std::string& errmes) {
  // The present setting is kept here because it is switched off for the many array reads and
  // writes below, and the ovseha call near the end puts it back.
  std::string echo(5, ' ');
  oveha(echo, errmes);
  if (failed(errmes)) return peret(kMe, errmes);
  ovseha("off", errmes);
  if (failed(errmes)) return peret(kMe, errmes);
  ovaprw("before calling subroutine KGWAVC", "", errmes);
  if (failed(errmes)) return peret(kMe, errmes);
  std::int32_t mmrlr = 0;
  ovbnf1("mmrlr", mmrlr, errmes);
  if (failed(errmes)) return peret(kMe, errmes);
  std::int32_t slun = 0, udun = 0;
  std::string d1, d2;
  ovuni2("new", slun, d1, errmes);
  if (!failed(errmes)) ovuni2("new", udun, d2, errmes);
  if (failed(errmes)) return peret(kMe, errmes);
  ovto1(R"(\n (Writing Average values of all %t.)\n)", "Coefficients to AVC file", 0, errmes);
  if (failed(errmes)) return peret(kMe, errmes);
  // Failure shows in two ways, as an error in errmes or as opened left at zero, so both are tested
  // after each open.
  std::int32_t opened = 0;
  opflpn(slun, trim(slcname), "old", "unformatted", opened, errmes);
  if (failed(errmes)) return peret(kMe, errmes);
  if (!opened) return raise_error(kMe, "E-Unable to reopen SLC file", errmes);
  opflpn(udun, trim(udcname), "old", "unformatted", opened, errmes);
  if (failed(errmes)) return peret(kMe, errmes);
  if (!opened) return raise_error(kMe, "E-Unable to reopen UDC file", errmes);

  bool problem = false;
  std::int64_t at = 1;  // coefficient i's sets follow those of the coefficients before it
  for (std::int32_t i = 1; i <= nucs; ++i) {
    const std::int32_t nind = csnind(i);
    const std::int64_t first = at;
    // The position moves on before the skip test below, since a skipped coefficient still owns
    // entries in csstn. With csnind of 2, 0 and 3, the third coefficient's sets start at csstn(3).
    at += nind;
    if (csow(i) != 0 || trim(csraveraz(i)) == "y") continue;
    // Dimensions beyond nind stay at 1, so a coefficient without sets counts as one value. The
    // array has seven places, so nind must not exceed 7.
    Sizes7 n{1, 1, 1, 1, 1, 1, 1};
    std::int64_t count = 1, bound = 1;
    std::vector<std::string> setnames;
    std::string letters;
    std::vector<std::int32_t> ints, addr;
    for (std::int32_t k = 0; k < nind; ++k) {
      const std::int32_t s = csstn(first + k);
      n[static_cast<std::size_t>(k)] = ssz(s);
      count *= ssz(s);
      // The upper bound only sizes the buffers, and the max keeps it from falling below the actual
      // size. Sets of 3 and 4 elements with upper bounds 5 and 4 give count 12 and bound 20.
      bound *= std::max(szub(s), ssz(s));
      setnames.push_back(pad(stnm(s), 12));
      // Padding before the cut makes an empty entry still contribute one character, so that letter
      // k stays matched with set name k.
      letters += pad(stelst(s), 1).substr(0, 1);
      ints.push_back(0);
      addr.push_back(elad(s));
    }
    // An empty set can make the product zero, and the buffer handed to the reader must still have
    // an element.
    bound = std::max<std::int64_t>(bound, 1);
    const std::string header = four_digits(i);
    const std::string lname = pad(pad(csnam(i), 12) + "  (Average values)", 70).substr(0, 70);
    const std::string tp = pad(cstp(i), 1).substr(0, 1);
    if (tp == "r") {
      std::vector<float> area;
      try {
        // One allocation holds both moments: the SLC values start at 0 and the UDC values at
        // bound. With bound 20, element e is averaged from places e and 20 + e.
        area.assign(static_cast<std::size_t>(2 * bound), 0.0f);
      } catch (const std::bad_alloc&) {
        ovaerr(5014, errmes);
        return peret(kMe, errmes);
      }
      for (std::int32_t f = 0; f < 2; ++f) {
        Sizes7 rd{1, 1, 1, 1, 1, 1, 1};
        std::string ln;
        std::span<float> part(area.data() + f * bound, static_cast<std::size_t>(bound));
        gtrvad(f == 0 ? slun : udun, header, part, static_cast<std::int32_t>(bound),
               "DTEMP declared locally in KGWAVC", 1, rd, 7, ln, 0, errmes);
        if (failed(errmes)) return peret(kMe, errmes);
        // The averaging pairs values purely by their place in the packed arrays, so both files
        // must have delivered exactly the shape n. With another shape, the same place would belong
        // to a different element.
        if (rd != n) return raise_internal(kMe, "E-RDSZ() and N() differ", errmes);
      }
      // Only the first count places of each half hold values. The average overwrites the SLC half,
      // which put7re then writes, and the sum is formed in double so that rounding to float
      // happens once, at the end.
      for (std::int64_t e = 0; e < count; ++e) {
        const double pre = area[static_cast<std::size_t>(e)];
        const double post = area[static_cast<std::size_t>(e + bound)];
        area[static_cast<std::size_t>(e)] = static_cast<float>((pre + post) / 2.0);
      }
      SetEltInfo info;
      info.isre = 1;
      info.acdim = nind;
      info.coefname = pad(csnam(i), 12);
      info.eltnames = true;
      info.setnames = setnames;
      info.letters = letters;
      info.argints = ints;
      info.elad = addr;
      info.mmel = mmel;
      info.eltlist = stel.span();
      const Sizes7 ones{1, 1, 1, 1, 1, 1, 1};
      put7re(avcun, header, std::span<const float>(area.data(), static_cast<std::size_t>(count)), n,
             ones, n, info, lname, mmrlr, 0, errmes);
      if (failed(errmes)) return peret(kMe, errmes);
    } else if (tp == "i") {
      // Integer coefficients are not averaged: the SLC values are copied as they stand and the UDC
      // file is not read. The extents are raised to at least 1 for an empty dimension, while n[0]
      // and n[1] still pass the actual sizes.
      const std::int32_t n1 = std::max(n[0], 1), n2 = std::max(n[1], 1);
      std::vector<std::int32_t> iv;
      try {
        iv.assign(static_cast<std::size_t>(n1) * static_cast<std::size_t>(n2), 0);
      } catch (const std::bad_alloc&) {
        ovaerr(5014, errmes);
        return peret(kMe, errmes);
      }
      std::string ln;
      getisc(slun, header, iv, n1, n2, 1, 1, n[0], n[1], ln, errmes);
      if (failed(errmes)) return peret(kMe, errmes);
      putim(avcun, header, iv, n1, n2, n[0], n[1], lname, errmes);
      if (failed(errmes)) return peret(kMe, errmes);
    } else {
      return raise_internal(kMe, "E-Unexpected CSTP: " + tp, errmes);
    }
    // The check is made per coefficient so that the message can name the one at fault. The loop
    // then goes on, and problem remembers the finding until the end.
    std::int32_t found = 0;
    ovapw2(" The problem occurred while working out the average values",
           R"(\n  of coefficient ")" + trim(csnam(i)) + R"(".)", 0, found, errmes);
    if (failed(errmes)) return peret(kMe, errmes);
    if (found) problem = true;
  }
  ovfnrp("AVC file", avcun, errmes);
  if (failed(errmes)) return peret(kMe, errmes);
  clnwhf(avcun, "keep", errmes);
  if (failed(errmes)) return peret(kMe, errmes);
  // Each file is closed before its unit number is given up, as the number came from ovuni2 and has
  // no further use here.
  for (std::int32_t* u : {&slun, &udun}) {
    clseq(*u, "keep", errmes);
    if (failed(errmes)) return peret(kMe, errmes);
    ovunit("end", *u, errmes);
    if (failed(errmes)) return peret(kMe, errmes);
  }
  ovseha(trim(echo), errmes);
  if (failed(errmes)) return peret(kMe, errmes);
  // Raised only now, so that the AVC file is complete and closed and the earlier setting restored
  // even when an average went wrong.
  if (problem) return raise_error(kMe, "E-Arithmetic problem encountered during routine KGWAVC", errmes);
  ovaprw("while writing average values in subroutine KGWAVC", "", errmes);
  if (failed(errmes)) peret(kMe, errmes);
}
