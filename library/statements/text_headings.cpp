/*
 * Writes arrays as text on a unit, in two independent forms: a heading of lines starting with " !"
 * that describes an array, and a complete SCALAR or PARAMETER statement with its values. Both
 * build each line as a string, cut it to a fixed length and pass it to ovtog, testing the status
 * after the write so that the first failure ends the routine. The statement writer can first
 * declare the sets it uses, and the caller's list of set marks carries over between calls so that
 * a set is declared once.
 */
#include "statements/text_headings.h"

#include <algorithm>
#include <cmath>

#include "messages/messages.h"
#include "messages/release.h"
#include "messages/status.h"
#include "headerarray/array_reports.h"
#include "statements/set_writing.h"
#include "utilities/components.h"
#include "utilities/fixed_text.h"
#include "utilities/format_edit.h"
#include "utilities/strings.h"
#include "utilities/unit_table.h"

namespace {

std::string upto(std::string_view s, std::size_t n) { return std::string(s.substr(0, std::min(n, s.size()))); }

}  // namespace

// Writes the underlined title, then the size on the same line or the next, then the label if there
// is one. p follows the length of the title so that the underline ends where the text does.
void kghwct(std::int32_t iunit, std::string_view name, std::int32_t nind, const Sizes7& /*starts*/,
            const Sizes7& sizes, std::string_view sep, std::string_view label,
            const Sizes7& setnos, const Sizes7& elnos, std::int32_t mmnst,
            const TableArray<std::string>& stnm, const TableArray<std::string>& stelst,
            const TableArray<std::int32_t>& elad, std::int32_t mmel,
            const TableArray<std::string>& stel, std::string& errmes) {
  constexpr std::string_view me = "KGHWCT";
  std::string underline = " !" + std::string(126, '-');
  const std::size_t l = static_cast<std::size_t>(klsll(name));
  std::string values = " ! Values of " + upto(name, l);
  // The fixed text before the name is 13 characters long, so a name of 4 letters gives a title of
  // 17.
  std::size_t p = 13 + l;
  auto one_line = [&](const std::string& v, std::size_t cut) {
    ovtog('u', iunit, R"(\n !)", R"(\n%t)", R"(\n%t\n !)", v, upto(underline, cut), "", 0, 0, 0.0f,
          0.0f, errmes);
  };
  if (nind == 0) {
    values = upto(values + "  (a single number)", 128);
    one_line(values, 13 + l);
    if (failed(errmes)) return peret(me, errmes);
  } else {
    // The room for the set and element list is what remains of a 128-character line after the 13
    // fixed characters and the name: 115 - l, or none when the name is that long.
    std::string sech(l < 115 ? 115 - l : 0, ' ');
    std::int32_t len = 0;
    ovses2(nind, sep, setnos, elnos, mmnst, NamesIn{stnm.span(), 12}, stelst.span(), elad.span(),
           mmel, NamesIn{stel.span(), 12}, sech, len, errmes);
    if (failed(errmes)) return peret(me, errmes);
    values += sech.substr(0, static_cast<std::size_t>(len));
    p += static_cast<std::size_t>(len);
    std::string size;
    std::int32_t slen = 0;
    ovcxsz(nind, sizes, size, slen, errmes);
    if (failed(errmes)) return peret(me, errmes);
    size = size.substr(0, static_cast<std::size_t>(slen));
    // The joining text " - an array of size " takes 20 characters, and the whole has to fit in 78.
    // With a size text of 10 characters, a title of 40 gives 70 and stays on one line; a title of
    // 50 gives 80 and the size moves to its own line.
    if (p + static_cast<std::size_t>(slen) + 20 > 78) {
      one_line(values, p);
      if (failed(errmes)) return peret(me, errmes);
      ovtog('u', iunit, R"(%t\n !)", R"(\x)", R"(\x)", " ! This array is of size " + size, "", "", 0, 0,
            0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret(me, errmes);
    } else {
      one_line(upto(values + " - an array of size " + size, 128), p);
      if (failed(errmes)) return peret(me, errmes);
    }
  }
  const std::size_t first = label.find_first_not_of(' ');
  if (first == std::string_view::npos) return;
  const std::string lab = upto(label.substr(first), 128);
  // The brackets add 5 characters, so a label of 74 fills exactly 79 columns. A longer one is
  // written without brackets and cut at 128.
  const std::string line = trim(lab).size() > 74 ? upto(" ! " + lab, 128) : " ! [" + trim(lab) + "]";
  // A label line is up to 79 characters: a unit kept narrower is widened for it.
  std::int32_t width = 0;
  if (iunit != 0) {
    ovwide(iunit, width, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (width < 79) {
      std::int32_t u = iunit;
      ovunit("w79", u, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
  }
  ovtog('u', iunit, R"(%t\n !)", R"(\x)", R"(\x)", line, "", "", 0, 0, 0.0f, 0.0f, errmes);
  // The old width is put back even when the label write failed. The separate string e keeps an
  // error from that write in errmes; a failure to restore is reported only if there was none
  // before.
  if (iunit != 0 && width < 79) {
    std::int32_t u = iunit;
    std::string e;
    ovunit("w" + std::to_string(width), u, e);
    if (failed(e) && !failed(errmes)) errmes = e;
  }
  if (failed(errmes)) return peret(me, errmes);
}

// The value arrays hold the first index fastest, with the dimensions in rdims or idims; only the
// pair chosen by dattp is read. The extent written in each dimension is the size of its set, which
// may be smaller than the array's own dimension.
void kgwrig(std::int32_t iunit, std::string_view dattp, std::int32_t nind, const Sizes7& rdims,
            std::span<const float> rvals, const Sizes7& idims, std::span<const std::int32_t> ivals,
            std::string_view name, const Sizes7& setnos, std::int32_t mmnst,
            const TableArray<std::string>& stnm, const TableArray<std::int32_t>& ssz,
            const TableArray<std::string>& stelst, const TableArray<std::int32_t>& elad,
            std::int32_t mmel, const TableArray<std::string>& stel, bool echo,
            bool declare_sets, std::int32_t nsetdn, std::span<std::string> setdn, bool domain,
            std::string_view label, std::string& errmes) {
  constexpr std::string_view me = "KGWRIG";
  const bool real = dattp == "r";
  if (!real && dattp != "i") return raise_internal(me, "E-Unexpected DATTP", errmes);
  if (nind < 0 || nind > 7) return raise_internal(me, "E-SETNO problem", errmes);
  if (declare_sets) {
    if (nsetdn != mmnst) return raise_internal(me, "E-MMNST2 problem", errmes);
    for (std::int32_t k = 0; k < nind; ++k) {
      const std::int32_t s = setnos[static_cast<std::size_t>(k)];
      if (s < 1 || s > nsetdn || static_cast<std::size_t>(s) > setdn.size())
        return raise_internal(me, "E-SETNO problem", errmes);
      std::string& st = setdn[static_cast<std::size_t>(s - 1)];
      // A mark of n means not yet declared and w means written. Setting w straight after the
      // declaration also covers an array that uses the same set in two dimensions.
      if (st == "w") continue;
      if (st != "n") return raise_internal(me, "E-SETDN problem", errmes);
      kgwseg(iunit, s, mmnst, stnm, ssz, stelst, elad, mmel, stel, errmes);
      if (failed(errmes)) return peret(me, errmes);
      st = "w";
    }
  }
  // Declaration line.
  std::string line = nind >= 1 ? "PARAMETER " : "SCALAR ";
  line += upto(trim(name), 10);
  for (std::int32_t k = 0; k < nind; ++k) {
    const std::int32_t s = setnos[static_cast<std::size_t>(k)];
    // This range test is repeated because the one above runs only when declare_sets is on. Element
    // names are needed for the value lines, so every set must have status k.
    if (s < 1 || s > mmnst) return raise_internal(me, "E-SETNO problem", errmes);
    if (trim(stelst(s)) != "k")
      return raise_internal(me, "E-The elements of one of the sets have not been specified", errmes);
  }
  if (domain && nind >= 1) {
    line += "(";
    for (std::int32_t k = 0; k < nind; ++k)
      line += (k > 0 ? ", " : " ") + trim(stnm(setnos[static_cast<std::size_t>(k)]));
    line += ")";
  }
  line += " " + trim(label) + " /";
  line = upto(line, 200);
  ovtog('u', iunit, R"(\n%t\n)", R"(\x)", R"(\x)", line, "", "", 0, 0, 0.0f, 0.0f, errmes);
  if (failed(errmes)) return peret(me, errmes);

  // Value lines: every nonzero value, and the last element when nothing else was written.
  Sizes7 n{1, 1, 1, 1, 1, 1, 1};
  std::int64_t total = 1;
  for (std::int32_t k = 0; k < nind; ++k) {
    n[static_cast<std::size_t>(k)] = std::max(0, ssz(setnos[static_cast<std::size_t>(k)]));
    total *= n[static_cast<std::size_t>(k)];
  }
  const Sizes7& d = real ? rdims : idims;
  Sizes7 idx{1, 1, 1, 1, 1, 1, 1};
  bool written = false;
  for (std::int64_t count = 1; count <= total; ++count) {
    // Strides come from the array's dimensions d, not from the set sizes n. With dimensions 10 by
    // 4, indices 3 and 2 give 2 + 1 * 10 = 12. Unused indices stay at 1 and add nothing.
    std::int64_t off = 0, stride = 1;
    for (int k = 0; k < 7; ++k) {
      off += static_cast<std::int64_t>(idx[static_cast<std::size_t>(k)] - 1) * stride;
      stride *= d[static_cast<std::size_t>(k)];
    }
    const float value = real ? rvals[static_cast<std::size_t>(off)]
                             : static_cast<float>(ivals[static_cast<std::size_t>(off)]);
    // NaN compares unequal to zero, so it is written; the older release takes it for zero.
    const bool shown = std::isnan(value) ? !ovrelease::older_release : value != 0.0f;
    if (shown || (count == total && !written)) {
      std::string v;
      for (std::int32_t k = 0; k < nind; ++k) {
        const std::int32_t s = setnos[static_cast<std::size_t>(k)];
        const std::string el = upto(trim(stel(elad(s) + idx[static_cast<std::size_t>(k)] - 1)), 12);
        v += (k > 0 ? "." : "") + ("\"" + el + "\"");
      }
      v = nind == 0 ? " " : v + "  ";
      const std::string field = edit_e(value, 20, 12);
      // The field must be exactly 20 wide; one made up wholly of asterisks marks a number that
      // could not be edited, and it stops the statement instead of being written.
      if (field.size() != 20 || field.find_first_not_of('*') == std::string::npos) {
        ovto2(R"(\n  ** ERROR during internal write.)", R"(\n     (IOSTAT value is %i.))", "", "", 1, 0, errmes);
        if (failed(errmes)) return peret(me, errmes);
        return raise_error(me, "E-INTERNAL WRITE ERROR", errmes);
      }
      ovtog('u', iunit, "%t", R"(\x)", R"(\x)", upto(v + field, 200), "", "", 0, 0, 0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret(me, errmes);
      written = true;
    }
    // Steps the indices like a counter, the first one fastest: for sizes 2 by 3 the order is 1,1
    // then 2,1 then 1,2. An index past its size returns to 1 and carries into the next.
    for (int k = 0; k < 7; ++k) {
      if (++idx[static_cast<std::size_t>(k)] <= n[static_cast<std::size_t>(k)]) break;
      idx[static_cast<std::size_t>(k)] = 1;
    }
  }
  ovtog('u', iunit, R"(\n%t)", R"(\x)", R"(\x)", "/;", "", "", 0, 0, 0.0f, 0.0f, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (echo) {
    Sizes7 sizes = n;
    rprwhs("w", "r", nind, sizes, 0, " ", 78, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
}
