// Integer matrices and arrays of strings in text data files.
#include "text/int_char_arrays.h"

#include <algorithm>

#include "messages/messages.h"
#include "messages/prompts.h"
#include "text/headings.h"
#include "text/labelled_output.h"
#include "headerarray/array_reports.h"
#include "text/text_common.h"
#include "utilities/components.h"
#include "utilities/strings_errors.h"

using ovtext::detail::itos;

namespace {

// Moves integer matrices between a block of a larger array and a terminal or text file, and writes
// lists of strings to text. rwi2tx checks the block and lets txphmd deal with the heading; then
// r2iatx reads the values, or ovoaie or txwiss writes them one vector at a time, while txwcar
// stands apart from this path. Storage is by columns and positions count from 1: in an array with
// 4 rows, row 2 of column 3 is at (3 - 1) * 4 + 2 = 10. Stride 1 therefore goes down a column and
// stride d1 along a row.
std::int32_t at(std::int32_t d1, std::int32_t i, std::int32_t j) { return (j - 1) * d1 + i; }

}  // namespace

// The reading styles and their rules are described beside the real-array reader.
void r2iatx(std::int32_t iunit, std::int32_t d1, std::int32_t d2, std::span<std::int32_t> array,
            std::int32_t s1, std::int32_t s2, std::int32_t n1, std::int32_t n2, std::int32_t ns,
            std::int32_t sig1, std::int32_t sig2, std::string_view dftopt, std::int32_t& ok,
            std::string& errmes) {
  // Stays 0 until the last line, so a return on the way tells the caller that the block was not
  // fully read.
  ok = 0;
  const std::string opt(dftopt.substr(0, std::min<std::size_t>(3, dftopt.size())));
  if (opt != "row" && opt != "col" && opt != "sso") return raise_internal("R2IATX", "E-Unexpected DFTOPT", errmes);
  // The last row used is s1 + n1 - 1: three rows from row 4 on need d1 to be at least 6.
  if (s1 < 1 || s2 < 1 || s1 + n1 - 1 > d1 || s2 + n2 - 1 > d2)
    return raise_internal("R2IATX", "E-Not enough room in array", errmes);
  const std::int32_t idim = d1 * d2;
  const bool term = iunit == 0;
  std::int32_t got = 0;
  // False means stop, for either of two reasons: an error status, to which this routine's name is
  // added, or values that could not be read, where errmes is left alone and only ok shows it.
  auto list = [&](std::int32_t first, std::int32_t num, std::int32_t stride) -> bool {
    ovini2(iunit, "ov", idim, array, first, num, stride, got, errmes);
    if (failed(errmes)) {
      peret("R2IATX", errmes);
      return false;
    }
    return got != 0;
  };
  auto freeread = [&](std::int32_t first, std::int32_t num, std::int32_t stride) -> bool {
    ovini2(iunit, "ft", idim, array, first, num, stride, got, errmes);
    if (failed(errmes)) {
      peret("R2IATX", errmes);
      return false;
    }
    return got != 0;
  };
  // For a file the number of dimensions on the file decides; at the terminal the shape of the
  // block does, since there is no heading to go by.
  if ((!term && ns == 2) || (term && n1 > 1 && n2 > 1)) {
    if (opt == "col") {
      for (std::int32_t j = 1; j <= n2; ++j) {
        if (term) {
          ovto2(R"(\n Please input the %i entries in)", " column %i of this matrix.", "", "", n1, j, errmes);
          if (failed(errmes)) return peret("R2IATX", errmes);
        }
        if (!list(at(d1, s1, s2 + j - 1), n1, 1)) return;
      }
    } else {
      for (std::int32_t i = 1; i <= n1; ++i) {
        if (term) {
          ovto2(R"(\n Please input the %i entries in)", " row %i of this matrix.", "", "", n2, i, errmes);
          if (failed(errmes)) return peret("R2IATX", errmes);
        }
        const std::int32_t first = at(d1, s1 + i - 1, s2);
        // At the terminal each row is asked for by itself, so the list form is used even for the
        // spreadsheet layout. In a file a spreadsheet row may run over several lines, which needs
        // the free read.
        if (opt == "row" || term) {
          if (!list(first, n2, d1)) return;
        } else if (!freeread(first, n2, d1)) {
          return;
        }
      }
    }
  } else if (!term && ns == 1) {
    if (sig2 != 1) return raise_internal("R2IATX", "E-Unexpected FLSZ2", errmes);
    std::int32_t first = 0, stride = 1;
    // The one size on the file is matched to the side of the block that has it. Size 5 into a 5 by
    // 1 block goes down the column with stride 1; into a 1 by 5 block it goes along the row with
    // stride d1.
    if (n1 == sig1) {
      first = at(d1, s1, s2);
    } else if (n2 == sig1) {
      first = at(d1, s1, s2);
      stride = d1;
    } else {
      return raise_internal("R2IATX", "E-FLSZ1 problem", errmes);
    }
    if (opt == "sso" ? !freeread(first, sig1, stride) : !list(first, sig1, stride)) return;
  } else {
    ovto1(R"(\n Please input the %i integers.)", "", n1 * n2, errmes);
    if (failed(errmes)) return peret("R2IATX", errmes);
    // A terminal vector or single value comes here; with one row the values lie along it, d1
    // apart.
    if (n1 < 2) {
      if (!list(at(d1, s1, s2), n2, d1)) return;
    } else if (!list(at(d1, s1, s2), n1, 1)) {
      return;
    }
  }
  ok = 1;
}

// The steps are tied to their order: the heading comes before the values on a read and on a write,
// and a read needs the shape and order it yields. dftopt may come back changed after a read, as
// the order is taken from the file or from the answer at the terminal.
void rwi2tx(char acttp, std::int32_t iunit, std::string& dftopt, std::int32_t nd,
            std::span<std::int32_t> array, char sep, std::int32_t linwid, std::int32_t d1,
            std::int32_t d2, std::int32_t s1, std::int32_t s2, std::int32_t n1, std::int32_t n2,
            std::int32_t plain, std::int32_t names, std::string_view coefname,
            std::int32_t set1, std::int32_t set2, std::int32_t, std::int32_t,
            std::int32_t mmnst, NamesIn stnm, std::string_view stelst,
            std::span<const std::int32_t> elad, std::int32_t mmel, NamesIn stel,
            std::int32_t report, std::int32_t& ok, std::int32_t hflag, std::string_view header,
            std::string_view longname, std::string& errmes) {
  ok = 1;
  if (s1 < 1 || s2 < 1) return raise_internal("RWI2TX", "E-Start pos error", errmes);
  // The write branches have no bounds test of their own and rely on this one to keep the block
  // inside d1 by d2.
  if (s1 + n1 - 1 > d1 || s2 + n2 - 1 > d2) {
    return raise_error("RWI2TX", "E-End pos error", errmes);
  }
  const Sizes7 sizes{n1, n2, 1, 1, 1, 1, 1};
  // Set on a write when one of the nd real dimensions has size 1, which makes txphmd add its
  // "Showing this as" comment. A 5 by 1 block gives 1 with nd 2 but 0 with nd 1, as the second
  // size is then not looked at.
  std::int32_t size1 = 0;
  if (acttp == 'w')
    for (int k = 0; k < nd && k < 7; ++k)
      if (sizes[static_cast<std::size_t>(k)] == 1) size1 = 1;
  const std::int32_t labels = (plain == 0 && nd != 0) ? 1 : 0;
  std::int32_t isread = 0, iswrite = 0, isterm = 0, ns = 0, exact = 0;
  Sizes7 sig{}, dimmap{};
  txphmd(acttp, iunit, 'i', 1, 0, dftopt, sep, 0, size1, sizes, isread, iswrite, isterm, sig, ns, dimmap,
         names, exact, ok, hflag, header, longname, errmes);
  if (failed(errmes)) return peret("RWI2TX", errmes);
  if (ok == 0) return;
  // Last step of each completed read or write. It reports only on file units and only with ok 1,
  // so a spreadsheet write that lost a line ends without a report.
  auto finish = [&]() {
    if (ok == 1 && report != 0 && iunit != 0) {
      rprwhs(isread ? "r" : "w", "i", ns, sig, 0, "", 78, errmes);
      if (failed(errmes)) return peret("RWI2TX", errmes);
    }
  };
  if (isread) {
    // The terminal has no heading to give the order, so it is asked for here, before r2iatx tests
    // dftopt.
    if (isterm) {
      txortr(ns, dftopt, errmes);
      if (failed(errmes)) return peret("RWI2TX", errmes);
    }
    r2iatx(iunit, d1, d2, array, s1, s2, n1, n2, ns, sig[0], sig[1], dftopt, ok, errmes);
    if (failed(errmes)) return peret("RWI2TX", errmes);
    if (ok == 0) return;
    return finish();
  }
  const std::string opt = dftopt.substr(0, std::min<std::size_t>(3, dftopt.size()));
  auto vec = [&](std::int32_t first, std::int32_t count, std::int32_t stride, std::int32_t firstflag,
                 std::string_view own, std::string_view head, std::int32_t ownset, std::int32_t ownidx,
                 std::int32_t headset) -> bool {
    ovoaie('u', iunit, 0, array, first, count, stride, labels, names, firstflag, own, head, ownset, ownidx,
           headset, mmnst, stelst, elad, mmel, stel, errmes);
    if (failed(errmes)) {
      peret("RWI2TX", errmes);
      return false;
    }
    return true;
  };
  auto comment = [&](std::int32_t first1, std::int32_t first2) -> bool {
    // Called only when neither side is 1, so dimmap holds 1 and 2 and txsmhd overwrites both start
    // indices. cs and cl only receive the expression and are dropped.
    Sizes7 setnos{set1, set2, 0, 0, 0, 0, 0};
    Sizes7 idx{first1, first2, 0, 0, 0, 0, 0};
    std::string cs(128, ' ');
    std::int32_t cl = 0;
    txsmhd(1, iunit, nd, names, coefname, ',', setnos, idx, dimmap[0], dimmap[1], sig[0], sig[1], mmnst, stnm,
           stelst, elad, mmel, stel, cs, cl, errmes);
    if (failed(errmes)) {
      peret("RWI2TX", errmes);
      return false;
    }
    return true;
  };
  if (opt == "row" || opt == "col") {
    if (n1 == 1) {
      // A single value gets no heading set: set2 is passed only when there is more than one
      // column.
      if (!vec(at(d1, s1, s2), n2, d1, 1, " ", " ", 0, 0, n2 > 1 ? set2 : 0)) return;
    } else if (n2 == 1) {
      if (!vec(at(d1, s1, s2), n1, 1, 1, " ", " ", 0, 0, set1)) return;
    } else if (opt == "row") {
      // One comment stands before the whole matrix, and only the first row passes the first-vector
      // flag 1. Each row is named from set1 by its place in the full array, s1 + i - 1, with set2
      // across the top.
      if (!comment(s1, 0)) return;
      for (std::int32_t i = 1; i <= n1; ++i)
        if (!vec(at(d1, s1 + i - 1, s2), n2, d1, i == 1 ? 1 : 0, "1", "2", set1, s1 + i - 1, set2)) return;
    } else {
      // The same with the parts exchanged: columns are named from set2, and set1 gives the
      // heading.
      if (!comment(0, s2)) return;
      for (std::int32_t j = 1; j <= n2; ++j)
        if (!vec(at(d1, s1, s2 + j - 1), n1, 1, j == 1 ? 1 : 0, "2", "1", set2, s2 + j - 1, set1)) return;
    }
    return finish();
  }
  if (opt == "sso" || opt == "sse") {
    if (iunit == 0) return raise_internal("RWI2TX", "E-Spreadsheet to terminal not allowed", errmes);
    // txwiss sets ok2 back to 1 on each call, so a failure is gathered in okall; otherwise a later
    // good row would hide it. Rows after a failed one are still tried.
    std::int32_t okall = 1, ok2 = 1;
    auto row = [&](std::int32_t first, std::int32_t count, std::int32_t stride) -> bool {
      txwiss(iunit, d1 * d2, array, first, count, stride, linwid, sep, ok2, errmes);
      if (failed(errmes)) {
        peret("RWI2TX", errmes);
        return false;
      }
      if (ok2 == 0) okall = 0;
      return true;
    };
    if (n1 == 1) {
      if (!row(at(d1, s1, s2), n2, d1)) return;
    } else if (n2 == 1) {
      if (!row(at(d1, s1, s2), n1, 1)) return;
    } else {
      for (std::int32_t i = 1; i <= n1; ++i)
        if (!row(at(d1, s1 + i - 1, s2), n2, d1)) return;
    }
    ok = okall;
    return finish();
  }
  return raise_internal("RWI2TX", "E-Unexpected DFTOPT:" + opt, errmes);
}

// Writes one vector over as many lines as it needs, starting on a new line with each call. A
// failed write gives its message and ok 0 and drops the rest of the vector; errmes is set only if
// the message itself fails.
void txwiss(std::int32_t iunit, std::int32_t /*total*/, std::span<const std::int32_t> array,
            std::int32_t first, std::int32_t count, std::int32_t stride, std::int32_t linwid,
            char sep, std::int32_t& ok, std::string& errmes) {
  ok = 1;
  if (count <= 0) return;
  // Twelve columns are reckoned for each value: a width of 80 gives 79 / 12 = 6 values per line. A
  // width below 1 puts the whole vector on one line, and a very small one still allows one value,
  // without which the loop would not move on.
  std::int32_t per = linwid >= 1 ? (linwid - 1) / 12 : count;
  if (per < 1) per = 1;
  std::int64_t pos = first;
  for (std::int32_t done = 0; done < count;) {
    std::string line = " ";
    for (std::int32_t k = 0; k < per && done < count; ++k, ++done) {
      // A value that needs 11 characters takes a wider field, so that the file reads back.
      const std::string v = itos(array[static_cast<std::size_t>(pos - 1)]);
      // The separator also follows the last value of a line. With a comma this reads back, as the
      // free read takes a comma after a value as its end only.
      line += (v.size() < 10 ? std::string(10 - v.size(), ' ') : std::string()) + v + sep;
      pos += stride;
    }
    std::string iomsg;
    if (platform::unit_write_line(iunit, line, iomsg) != 0) {
      ok = 0;
      ovto1(R"(\n Error writing integer data to text file in %s)", "spreadsheet form.", 0, errmes);
      if (failed(errmes)) return peret("TXWISS", errmes);
      return;
    }
  }
}

void txwcar(std::int32_t iunit, std::span<const std::string> strings, std::int32_t len,
            std::int32_t m, std::int32_t s, std::int32_t c, std::int32_t w, std::int32_t hflag,
            std::string_view header, std::string_view longname, std::string& errmes) {
  // The last pair compares the last string wanted with m: four strings from string 3 on end at 3 +
  // 4 - 1 = 6. A count of 0 is provided for, and then only the heading is written.
  const struct {
    std::int32_t a, b;
    const char* code;
  } checks[] = {{1, w, "E 1 110"}, {w, len, "E 1 120"}, {w, 2048, "E 1 130"},
                {1, s, "E 1 140"}, {0, c, "E 1 150"},   {s + c - 1, m, "E 1 160"}};
  for (const auto& k : checks) {
    tstlei(k.a, k.b, k.code, errmes);
    if (failed(errmes)) return peret("TXWCAR", errmes);
  }
  if (hflag != 0) {
    ovtog('u', iunit, R"( %i strings length %i header "%s"  longname)", R"(\x)", R"(\x)", header, "", "", c, w, 0.0f, 0.0f,
          errmes);
    if (failed(errmes)) return peret("TXWCAR", errmes);
    ovtog('u', iunit, R"(  "%t" ;)", R"(\x)", R"(\x)", longname, "", "", 0, 0, 0.0f, 0.0f, errmes);
  } else {
    ovtog('u', iunit, " %i strings length %i ;", R"(\x)", R"(\x)", "", "", "", c, w, 0.0f, 0.0f, errmes);
  }
  // Covers the last heading call of both branches above.
  if (failed(errmes)) return peret("TXWCAR", errmes);
  for (std::int32_t k = s; k < s + c; ++k) {
    // Padding first means a string shorter than w is filled with blanks: "abc" with w 12 goes out
    // with nine after it. 2048 is also the bound w is tested against above, so a change to one
    // needs the other.
    const std::string buf = pad(strings[static_cast<std::size_t>(k - 1)], 2048);
    ovtog('u', iunit, "%s", R"(\x)", R"(\x)", std::string_view(buf).substr(0, static_cast<std::size_t>(w)), "", "", 0, 0,
          0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret("TXWCAR", errmes);
  }
}
