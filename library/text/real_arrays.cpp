// Real arrays of up to seven dimensions read from and written to text data files.
#include "text/real_arrays.h"

#include <algorithm>
#include <vector>

#include "messages/messages.h"
#include "messages/prompts.h"
#include "text/headings.h"
#include "text/labelled_output.h"
#include "text/lists_ranges.h"
#include "headerarray/array_reports.h"
#include "text/text_common.h"
#include "text/text_tables.h"
#include "utilities/format_edit.h"
#include "utilities/unit_table.h"
#include "utilities/strings_errors.h"
#include "utilities/string_lists.h"

using ovtext::detail::itos;

namespace {

// A line holding one blank after each matrix.
int blank_line(std::int32_t iunit) {
  // Unit 0 goes through the message routine and yields status 0; for other units the write status
  // comes back, and callers take a nonzero one as a failed write.
  if (iunit == 0) {
    ovtowe('t', 0, 'a', " ");
    return 0;
  }
  std::string iomsg;
  return platform::unit_write_line(iunit, " ", iomsg);
}

std::string trim_both(std::string_view s) {
  // Only blanks are cut, so tabs stay. In an all-blank string a runs up to b, the second loop does
  // not move, and the result is empty.
  std::size_t a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return std::string(s.substr(a, b - a));
}

// One spreadsheet line: the fields gathered in the list, each left-adjusted without its trailing
// blanks, joined by the separator.
std::string join_fields(const ov_list_str::list_str& fields, char sep) {
  // The joined length is counted beforehand: one separator fewer than there are fields, plus the
  // trimmed lengths. Fields " ab " and "c" give 1 + 2 + 1 = 4, the length of "ab,c". The list must
  // hold at least one field, or the count would start at -1.
  std::int32_t n = ov_list_str::list_str_size(fields) - 1;
  for (std::int32_t k = 1; k <= ov_list_str::list_str_size(fields); ++k)
    n += static_cast<std::int32_t>(trim_both(ov_list_str::list_str_get(fields, k)).size());
  return ov_list_str::join_list_str(fields, n, sep);
}

}  // namespace

// Values are read by the list readers of the message layer, in one of two styles:
//  - "ov", row and column order and vectors: whole lines; "!" starts a comment (two stand for
//    one); blank and comment lines are skipped; values are separated by blanks, tabs or a comma
//    directly after a value (any other comma is refused); n*v is n copies of v (n a positive
//    integer; "*v", "n*" and "0*v" are refused); "/" is no number and is refused; a row or
//    column ends with a line: a line with more values than are still wanted is refused; text
//    past position 500 is reported as too long.
//  - "ft", the spreadsheet layout: one free-format read that runs over line ends, without
//    comments; blanks, tabs or one comma separate, a line end counting as a blank; n*v is n copies and n* n empty values; an empty
//    value (nothing between two commas) leaves its element as it was; "/" ends the read, leaving
//    the rest as they were; the rest of the line holding the last value wanted is skipped.
void r7rvtx(std::int32_t iunit, std::string_view dftopt, const Sizes7& sizes, std::int32_t ns,
            std::span<float> vec, std::int32_t nvec, std::int32_t p0, std::int32_t& ok,
            std::string& errmes) {
  // ok stays 0 until the last value is in, so an early return below reports an incomplete read.
  ok = 0;
  if (ns > 0) {
    // A zero size in a dimension means there is nothing to read: the call succeeds without
    // touching the unit or vec.
    std::int64_t t = 1;
    for (int k = 0; k < ns && k < 7; ++k) t *= sizes[static_cast<std::size_t>(k)];
    if (t == 0) {
      ok = 1;
      return;
    }
  }
  const std::string opt(dftopt.substr(0, std::min<std::size_t>(3, dftopt.size())));
  std::int32_t got = 0;
  // A vector on a file is one run of sizes[0] values with stride 1, so row and column order make
  // no difference. A vector from the terminal goes on to the loop below, which prompts for it.
  if (iunit != 0 && ns == 1) {
    for (int k = 1; k < 7; ++k)
      if (sizes[static_cast<std::size_t>(k)] != 1) return raise_internal("R7RVTX", "E-Unexpected RDSZ(2..7)", errmes);
    if (opt == "sso") {
      ovinra(iunit, "ft", nvec, vec, p0, sizes[0], 1, got, errmes);
    } else {
      ovinra(iunit, "ov", nvec, vec, p0, sizes[0], 1, got, errmes);
    }
    if (failed(errmes)) return peret("R7RVTX", errmes);
    if (got == 0) return;
    ok = 1;
    return;
  }
  // From here on "sse" is refused as well; it gets through only for a file vector, which has
  // already returned above.
  if (opt != "col" && opt != "row" && opt != "sso")
    return raise_internal("R7RVTX", "E- Bad value of data format option DFTOPT on file", errmes);
  const std::int32_t s1 = sizes[0], s2 = ns >= 2 ? sizes[1] : 1;
  std::int64_t nmat = 1;
  for (int k = 2; k < ns && k < 7; ++k) nmat *= sizes[static_cast<std::size_t>(k)];
  const std::int32_t acdim = std::max<std::int32_t>(ns, 1);
  for (std::int64_t m = 0; m < nmat; ++m) {
    Sizes7 starts{1, 1, 1, 1, 1, 1, 1}, counts{1, 1, 1, 1, 1, 1, 1};
    // The matrix number m is split into one index for each dimension past the second, the third
    // running fastest. With sizes 2, 3, 4, 5 and m = 6, starts[2] is 6 % 4 + 1 = 3, the rest is 1,
    // and starts[3] is 1 % 5 + 1 = 2.
    std::int64_t rest = m;
    for (int k = 2; k < ns && k < 7; ++k) {
      starts[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(rest % sizes[static_cast<std::size_t>(k)] + 1);
      rest /= sizes[static_cast<std::size_t>(k)];
    }
    // Position in vec, counted from 1, of the first element of matrix m; matrices lie one after
    // another, s1 * s2 values each.
    const std::int64_t base = p0 + m * static_cast<std::int64_t>(s1) * s2;
    const bool bycol = opt == "col";
    const std::int32_t nlines = bycol ? s2 : s1;
    for (std::int32_t q = 1; q <= nlines; ++q) {
      // The terminal user is prompted before each row or column. starts and counts describe just
      // that line: one index fixed at q, the other dimension running over its full size.
      if (iunit == 0) {
        if (bycol) {
          counts[0] = s1;
          starts[1] = q;
        } else {
          starts[0] = q;
          counts[1] = s2;
        }
        std::string idx(200, ' ');
        std::int32_t len = 0;
        ovcpsz(acdim, starts, counts, idx, len, errmes);
        if (failed(errmes)) return peret("R7RVTX", errmes);
        ovto1(R"(\n%s)", " Please input the " + idx.substr(0, static_cast<std::size_t>(len)) + " entries.", 0, errmes);
        if (failed(errmes)) return peret("R7RVTX", errmes);
      }
      if (bycol) {
        // Values are stored column by column, so a column is s1 neighbours and a row is s2 values
        // s1 apart. With s1 = 2, s2 = 3 and base = 1, column 2 fills positions 3 and 4, while row
        // 2 fills 2, 4 and 6.
        ovinra(iunit, "ov", nvec, vec, static_cast<std::int32_t>(base + static_cast<std::int64_t>(q - 1) * s1), s1, 1, got, errmes);
      } else if (opt == "row" || iunit == 0) {
        // At the terminal "sso" is read like "row", in the line-by-line style, because the "ft"
        // style would run over line ends and lose step with the prompts.
        ovinra(iunit, "ov", nvec, vec, static_cast<std::int32_t>(base + q - 1), s2, s1, got, errmes);
      } else {
        ovinra(iunit, "ft", nvec, vec, static_cast<std::int32_t>(base + q - 1), s2, s1, got, errmes);
      }
      if (failed(errmes)) return peret("R7RVTX", errmes);
      // A short read ends the call with ok still 0 and errmes clear, so the caller has to test ok
      // too.
      if (got == 0) return;
    }
  }
  ok = 1;
}

// Reads and writes both pass through vec. A write with avch "a" first gathers the section of array
// starting at s into vec, then prints from vec as columns, rows or spreadsheet lines. A read
// settles the sizes with txphmd, fills vec through r7rvtx, and with avch "a" scatters the values
// into array afterwards. vec therefore needs room for the whole section from position p0, even
// when array is the real target.
void rwr7tx(char acttp, std::int32_t iunit, char avch, std::int32_t knowsz, std::int32_t keep1,
            std::int32_t nd, const Sizes7& d, std::span<float> array, const Sizes7& s,
            std::int32_t nvec, std::string_view vecname, std::span<float> vec, std::int32_t p0,
            Sizes7& n, std::string& dftopt, char sep, std::int32_t solns, std::int32_t linwid,
            std::int32_t plain, std::int32_t names, std::string_view coefname,
            const Sizes7& setnos, const Sizes7& fixidx, std::int32_t mmnst, NamesIn stnm,
            std::string_view stelst, std::span<const std::int32_t> elad, std::int32_t mmel,
            NamesIn stel, std::int32_t report, std::int32_t& ok, std::int32_t hflag,
            std::string_view header, std::string_view longname, std::string& errmes) {
  // ok turns 0 for shortfalls explained by a message, such as too little room. Refused arguments
  // and failed calls are told through errmes, possibly with ok still 1, so callers must look at
  // both.
  ok = 1;
  if (avch != 'a' && avch != 'v') return raise_internal("RWR7TX", "E-Unexpected AVCH", errmes);
  if (iunit > 0) {
    std::int32_t connected = 0;
    ovflatun(iunit, 1, "", connected, errmes);
    if (failed(errmes)) return peret("RWR7TX", errmes);
  }
  const std::string opt = dftopt.substr(0, std::min<std::size_t>(3, dftopt.size()));
  const bool spread = opt == "sse" || opt == "sso";
  if (acttp == 'w') {
    // Only a write must have a valid format at this point. For a read, txphmd still receives
    // dftopt by reference, and r7rvtx checks the format later.
    if (opt != "row" && opt != "col" && !spread) {
      ovto(" Allowed values of DFTOPT are row, col, sse or sso", errmes);
      if (failed(errmes)) return peret("RWR7TX", errmes);
      return raise_error("RWR7TX", "E - bad call to RWR7TX", errmes);
    }
    if (spread && iunit < 1) {
      ovto1(" Terminal writes (unit %i) are not allowed for DFTOPT = '%t'", opt, iunit, errmes);
      if (failed(errmes)) return peret("RWR7TX", errmes);
      return raise_error("RWR7TX", "E - bad call to RWR7TX", errmes);
    }
  } else if (acttp != 'r') {
    return raise_internal("RWR7TX", "E-Unexpected ACTTP", errmes);
  }
  const bool write = acttp == 'w';
  const bool labelled_ss = opt == "sse" && names != 0;
  // The matrix label built by txsmhd can become a field of a spreadsheet line. When fields are
  // separated by commas, the label is given a colon instead, so that its own separators do not
  // split it into several columns.
  const char smsep = (write && spread && sep == ',') ? ':' : ',';
  if (avch == 'a')
    for (int k = 0; k < 7; ++k)
      if (s[static_cast<std::size_t>(k)] < 1) return raise_internal("RWR7TX", "E-Start pos error", errmes);
  std::int32_t size1 = 0;
  if (write)
    for (int k = 0; k < nd && k < 7; ++k)
      if (n[static_cast<std::size_t>(k)] == 1) size1 = 1;
  const bool labelson = plain == 0 && nd != 0;
  std::int32_t isread = 0, iswrite = 0, isterm = 0, ns = 0, exact = 0;
  Sizes7 sig{}, dimmap{};
  // sig receives the ns sizes that the layout works with, and dimmap the number, from 1, of the
  // array dimension behind each of them. The rest of the method loops over sig and uses dimmap to
  // get back to s, setnos and idx. A write passes 1 for knowsz, as its sizes are already in n.
  txphmd(acttp, iunit, 'r', write ? 1 : knowsz, keep1, dftopt, sep, solns, size1, n, isread, iswrite,
         isterm, sig, ns, dimmap, opt == "sse" ? names : (labelson ? 1 : 0), exact, ok, hflag, header,
         longname, errmes);
  if (failed(errmes)) return peret("RWR7TX", errmes);
  if (ok == 0) return;
  if (!write) {
    // With knowsz 0 the caller's n is an output: it takes the sizes settled by txphmd, and the
    // room checks below depend on it.
    if (knowsz == 0) n = sig;
    if (isterm) {
      txortr(ns, dftopt, errmes);
      if (failed(errmes)) return peret("RWR7TX", errmes);
    }
  }
  // The product runs over all seven entries, so entries of n past the rank must be 1; a 0 there
  // would make the data look empty.
  std::int64_t total = 1;
  for (int k = 0; k < 7; ++k) total *= n[static_cast<std::size_t>(k)];
  // The last position used is p0 + total - 1: with p0 = 11 and 24 values, nvec must be at least
  // 34. This is tested before vec is touched.
  if (p0 + total - 1 > nvec) {
    ok = 0;
    ovto2(R"(\n \%\% The vector array in subroutine '%s' is not large )", R"(\n  enough to complete this read/write.)",
          "RWR7TX", "", 0, 0, errmes);
    if (failed(errmes)) return peret("RWR7TX", errmes);
    ovto2(R"(\n For this to succeed, the value of the parameter '%s' %s)", R"(\x)", vecname, "would need to", 0,
          0, errmes);
    if (failed(errmes)) return peret("RWR7TX", errmes);
    ovto2(R"(  be increased from its present value of %i %s %i.)", R"(\x)", "to at least", "", nvec,
          static_cast<std::int32_t>(p0 + total - 1), errmes);
    if (failed(errmes)) return peret("RWR7TX", errmes);
    ovto("    [Is the amount of data on the file as expected?]", errmes);
    if (failed(errmes)) return peret("RWR7TX", errmes);
    return;
  }
  // Flat position (from 1) of element (s + i - 1) of the array, i the position in the section.
  auto section = [&](auto&& visit) {
    // i steps through the section, first index fastest, which leaves the values in vec in
    // column-major order. Both positions handed to visit count from 0. With d = 4 by 5 and s = (2,
    // 3), the first element is at (2 - 1) + (3 - 1) * 4 = 9.
    Sizes7 i{1, 1, 1, 1, 1, 1, 1};
    for (std::int64_t t = 0; t < total; ++t) {
      std::int64_t pos = 0, mult = 1;
      for (int k = 0; k < 7; ++k) {
        pos += (static_cast<std::int64_t>(s[static_cast<std::size_t>(k)]) + i[static_cast<std::size_t>(k)] - 2) * mult;
        mult *= d[static_cast<std::size_t>(k)];
      }
      visit(static_cast<std::size_t>(pos), static_cast<std::size_t>(p0 - 1 + t));
      // Steps like an odometer: an index past its size goes back to 1 and carries into the next
      // dimension.
      for (int k = 0; k < 7; ++k) {
        if (++i[static_cast<std::size_t>(k)] <= n[static_cast<std::size_t>(k)]) break;
        i[static_cast<std::size_t>(k)] = 1;
      }
    }
  };
  if (avch == 'a') {
    for (int k = 0; k < 7; ++k) {
      // The last index used in a dimension is s + n - 1. With s = 3 and n = 4 it is 6, which a
      // declared size of 5 refuses. Without this test, section would run into neighbouring columns
      // or past the storage.
      if (static_cast<std::int64_t>(s[static_cast<std::size_t>(k)]) + n[static_cast<std::size_t>(k)] - 1 >
          d[static_cast<std::size_t>(k)]) {
        ok = 0;
        ovto2(R"(\n \%\% The array in subroutine '%s' is not large )", R"(\n  enough to complete this read/write.)",
              "RWR7TX", "", 0, 0, errmes);
        if (failed(errmes)) return peret("RWR7TX", errmes);
        ovto1(R"(\n For this to succeed, at least one of its %s)", "dimensions would need to be increased.", 0,
              errmes);
        if (failed(errmes)) return peret("RWR7TX", errmes);
        ovto("    [Is the amount of data on the file as expected?]", errmes);
        if (failed(errmes)) return peret("RWR7TX", errmes);
        return;
      }
    }
    // From here on a write takes its values from vec alone, so all layouts below serve both kinds
    // of avch.
    if (write) section([&](std::size_t a, std::size_t v) { vec[v] = array[a]; });
  }
  // Successful exits end here. The report is given only for a unit other than 0 and only if asked
  // for.
  auto finish = [&]() {
    if (ok == 1 && report != 0 && iunit != 0) {
      rprwhs(write ? "w" : "r", "r", ns, sig, 0, "", 78, errmes);
      if (failed(errmes)) return peret("RWR7TX", errmes);
    }
  };
  if (!write) {
    r7rvtx(iunit, dftopt, sig, ns, vec, nvec, p0, ok, errmes);
    if (failed(errmes)) return peret("RWR7TX", errmes);
    if (ok == 0) return;
    // array is changed only after a complete read; a failed one may leave vec partly filled but
    // array as it was.
    if (avch == 'a') section([&](std::size_t a, std::size_t v) { array[a] = vec[v]; });
    return finish();
  }
  const bool plain_ss = opt == "sso" || (opt == "sse" && names == 0);
  std::string st(100, ' ');
  std::int32_t stlen = 0;
  // The line starts with "!" after a blank, so the "ov" readers skip it as a comment. The plain
  // spreadsheet form leaves it out, since its "ft" reader knows no comments. Sizes 2, 3, 4, 5 are
  // announced as 20 matrices.
  if (ns > 2 && !plain_ss) {
    std::int64_t c = 1;
    for (int k = 2; k < ns; ++k) c *= sig[static_cast<std::size_t>(k)];
    ovcxsz(2, sig, st, stlen, errmes);
    if (failed(errmes)) return peret("RWR7TX", errmes);
    ovtog('u', iunit, R"(%t\n)", R"(\x)", R"(\x)", " ! (This array is shown as " + itos(c) + " matrices - each of size " +
          st.substr(0, static_cast<std::size_t>(stlen)) + ".)", "", "", 0, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret("RWR7TX", errmes);
  }
  if (total == 0) {
    ovtog('u', iunit, R"(%t\n)", R"(\x)", R"(\x)", " ! (Is no data to show.)", "", "", 0, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret("RWR7TX", errmes);
    return finish();
  }
  // idx tells txsmhd where the matrix lies: an element number for a fixed dimension, 0 for one
  // left open. With names on, the number comes from fixidx, and dimensions without one must start
  // at 1. With names off, a dimension of size one takes its start position.
  Sizes7 idx{0, 0, 0, 0, 0, 0, 0};
  for (int k = 0; k < nd && k < 7; ++k) {
    const std::size_t kk = static_cast<std::size_t>(k);
    if (names != 0) {
      if (fixidx[kk] >= 1) {
        if (n[kk] != 1) return raise_internal("RWR7TX", "E-Expect ORSZ=1", errmes);
        idx[kk] = fixidx[kk];
      } else if (s[kk] != 1) {
        return raise_internal("RWR7TX", "E-Expect ORST=1", errmes);
      }
    } else if (n[kk] == 1) {
      idx[kk] = s[kk];
    }
  }
  auto start_of = [&](std::int32_t dim) { return dim >= 1 ? s[static_cast<std::size_t>(dim - 1)] : 1; };
  auto set_of = [&](std::int32_t dim) { return dim >= 1 ? setnos[static_cast<std::size_t>(dim - 1)] : 0; };
  const std::int32_t s1 = sig[0], s2 = ns >= 2 ? sig[1] : 1;
  const std::int32_t dim1 = dimmap[0], dim2 = ns >= 2 ? dimmap[1] : 0;
  std::int64_t nmat = 1;
  for (int k = 2; k < ns; ++k) nmat *= sig[static_cast<std::size_t>(k)];
  // Turns matrix number m into element numbers for the dimensions past the second, counted from
  // their start positions. With size 4, start 3 and m = 6, the first of them gets 3 + 6 % 4 = 5.
  // It must run before comment, which passes idx on.
  auto set_matrix = [&](std::int64_t m) {
    std::int64_t rest = m;
    for (int k = 2; k < ns; ++k) {
      const std::int32_t dim = dimmap[static_cast<std::size_t>(k)];
      idx[static_cast<std::size_t>(dim - 1)] =
          start_of(dim) + static_cast<std::int32_t>(rest % sig[static_cast<std::size_t>(k)]);
      rest /= sig[static_cast<std::size_t>(k)];
    }
  };
  std::string csexp(128, ' ');
  std::int32_t cslen = 0;
  // The row and column dimensions are reset to 0 first, as they run within the matrix. The label
  // comes back in csexp and cslen, which the spreadsheet name line uses later.
  auto comment = [&](std::int32_t wr) -> bool {
    if (dim1 >= 1) idx[static_cast<std::size_t>(dim1 - 1)] = 0;
    if (dim2 >= 1) idx[static_cast<std::size_t>(dim2 - 1)] = 0;
    txsmhd(wr, iunit, nd, names, coefname, smsep, setnos, idx, dim1, dim2, s1, s2, mmnst, stnm, stelst, elad,
           mmel, stel, csexp, cslen, errmes);
    return !failed(errmes);
  };
  const std::int32_t labels = labelson ? 1 : 0;
  // A vector in row format is written here as one column, and without a matrix heading.
  if (opt == "col" || (opt == "row" && ns == 1)) {
    for (std::int64_t m = 0; m < nmat; ++m) {
      set_matrix(m);
      if (ns > 1 && !comment(1)) return peret("RWR7TX", errmes);
      const std::int64_t base = p0 + m * static_cast<std::int64_t>(s1) * s2;
      for (std::int32_t j = 1; j <= s2; ++j) {
        // Column j starts (j - 1) * s1 places after base and has stride 1. Its label counts from
        // the section's start, so a section starting at 3 labels its second column as element 4.
        ovoare('u', iunit, 0, vec, static_cast<std::int32_t>(base + static_cast<std::int64_t>(j - 1) * s1), s1, 1,
               labels, names, j == 1 ? 1 : 0, "2", ns == 1 ? " " : "1", set_of(dim2),
               start_of(dim2) + j - 1, set_of(dim1), mmnst, stelst, elad, mmel, stel, errmes);
        if (failed(errmes)) return peret("RWR7TX", errmes);
      }
      const int ios = blank_line(iunit);
      if (ios != 0) {
        ovwerr(iunit, ios, errmes);
        return peretm("RWR7TX", errmes);
      }
    }
    return finish();
  }
  if (opt == "row") {
    for (std::int64_t m = 0; m < nmat; ++m) {
      set_matrix(m);
      if (!comment(1)) return peret("RWR7TX", errmes);
      const std::int64_t base = p0 + m * static_cast<std::int64_t>(s1) * s2;
      for (std::int32_t i = 1; i <= s1; ++i) {
        // Row i starts at base + i - 1 and steps by s1, the distance between neighbours in a row.
        ovoare('u', iunit, 0, vec, static_cast<std::int32_t>(base + i - 1), s2, s1, labels, names, i == 1 ? 1 : 0,
               "1", "2", set_of(dim1), start_of(dim1) + i - 1, set_of(dim2), mmnst, stelst, elad, mmel, stel,
               errmes);
        if (failed(errmes)) return peret("RWR7TX", errmes);
      }
      const int ios = blank_line(iunit);
      if (ios != 0) {
        ovwerr(iunit, ios, errmes);
        return peretm("RWR7TX", errmes);
      }
    }
    return finish();
  }
  // Spreadsheets.
  auto has_names = [&](std::int32_t set) { return names != 0 && set >= 1 && ovtext::set_kind(stelst, set) == 'k'; };
  // The names of a set lie together in stel: with the first at 11, element 3 is name 13. Callers
  // pass the position in the section, which equals the element number because, with names on, a
  // dimension without a fixed index starts at 1.
  auto elname = [&](std::int32_t set, std::int64_t e) { return trim(stel(ovtext::set_first(elad, set) - 1 + e)); };
  // If no dimension was kept for the rows, the set of the first dimension decides whether a single
  // value gets a label.
  const std::int32_t rowset = dim1 >= 1 ? set_of(dim1) : (nd >= 1 ? setnos[0] : 0);
  bool rowlab = false;
  // Matrices and longer vectors have a label column in any case; a single value has one only if
  // its element name is known.
  if (labelled_ss) rowlab = (ns >= 2 || s1 > 1) ? true : has_names(rowset);
  // Values per line: a linwid below 1 sets no limit, so a row stays on one line. A linwid of 132
  // gives 131 / 16 = 8 values, or (132 - 52) / 16 = 5 when rows are labelled. Narrow widths can
  // give 0 or less, hence the minimum of 1, which also keeps the division below valid.
  std::int32_t per = linwid < 1 ? s2 : ((labelled_ss && rowlab) ? (linwid - 52) / 16 : (linwid - 1) / 16);
  if (per < 1) per = 1;
  // Rounds up: 10 columns at 4 per line need 3 lines, holding 4, 4 and 2 values.
  const std::int32_t groups = s2 / per + (s2 % per != 0 ? 1 : 0);
  bool wrote_ok = true;
  // One list is cleared and reused for each line; the place beyond per is for the row label.
  ov_list_str::list_str fields = ov_list_str::create_list_str(per + 1, "sslist    ");
  // A failed write is explained to the user here, with the unit and status. The callers then set
  // ok to 0 and return at once, which also skips the report.
  auto put = [&](const std::string& line) -> bool {
    std::string iomsg;
    const int ios = platform::unit_write_line(iunit, line, iomsg);
    if (ios == 0) return true;
    ovto2(R"(\n  ** ERROR during write to unit number %i.)", R"(\n     (IOSTAT value is %i.) \n%s\n)", "", "", iunit,
          ios, errmes);
    ovtun(iunit);
    ovtios(ios);
    wrote_ok = false;
    return false;
  };
  for (std::int64_t m = 0; m < nmat; ++m) {
    set_matrix(m);
    // This must come before the name line, whose first field is the label that comment leaves in
    // csexp.
    if (labelled_ss && ns >= 2 && !comment(ns > 2 ? 1 : 0)) return peret("RWR7TX", errmes);
    const std::int64_t base = p0 + m * static_cast<std::int64_t>(s1) * s2;
    // The column names are broken into the same groups as the values, so each name line matches
    // the value line at the same place within a row.
    if (labelled_ss && has_names(set_of(dim2))) {
      for (std::int32_t g = 1; g <= groups; ++g) {
        ov_list_str::list_str_clear(fields);
        if (rowlab) {
          std::string c = csexp.substr(0, static_cast<std::size_t>(cslen));
          // A label over 50 characters becomes its first 47 and two dots, 49 in all.
          if (c.size() > 50) c = c.substr(0, 47) + "..";
          ov_list_str::list_str_append(fields, c);
        }
        for (std::int32_t j = (g - 1) * per + 1; j <= std::min(g * per, s2); ++j)
          ov_list_str::list_str_append(fields, elname(set_of(dim2), j));
        if (!put(join_fields(fields, sep))) {
          ok = 0;
          return;
        }
      }
    }
    for (std::int32_t i = 1; i <= s1; ++i) {
      for (std::int32_t g = 1; g <= groups; ++g) {
        ov_list_str::list_str_clear(fields);
        // Only the first line of a row carries the label, "#3" for row 3 if the set has no names.
        // Continuation lines get an empty field instead, which keeps their values in the same
        // columns.
        if (labelled_ss && rowlab)
          ov_list_str::list_str_append(fields, g == 1 ? (has_names(rowset) ? elname(rowset, i) : "#" + itos(i)) : "");
        // The subscript counts from 0, while base, i and j count from 1. With base = 1, s1 = 2, i
        // = 2 and j = 3 it is 0 + 1 + 4 = 5. The upper limit cuts the last group short: with 4 per
        // line and 6 columns, group 2 holds columns 5 and 6.
        for (std::int32_t j = (g - 1) * per + 1; j <= std::min(g * per, s2); ++j)
          ov_list_str::list_str_append(fields, edit_pg15(vec[static_cast<std::size_t>(base - 1 + i - 1 + static_cast<std::int64_t>(j - 1) * s1)]));
        if (!put(join_fields(fields, sep))) {
          ok = 0;
          return;
        }
      }
    }
    if (!put(" ")) {
      ok = 0;
      return;
    }
  }
  if (!wrote_ok) ok = 0;
  finish();
}
