// Vectors written a few values to a line, with optional element labels; plain listings.
#include "text/labelled_output.h"

#include <algorithm>
#include <vector>

#include "messages/messages.h"
#include "text/text_common.h"
#include "text/text_tables.h"
#include "utilities/format_edit.h"

using ovtext::detail::itos;

namespace {

// Groups the label arguments that ovoare and ovoaie pass on to labelled, which splits a vector
// into chunks, builds a heading and a value line for each, and hands them to write_chunk. The
// views and the span refer to the caller's storage, so an object of this type must not outlive the
// call. A set number of 0 in ownset or headset means no such label, and a negative one is an error
// when labels are on.
struct LabelArgs {
  std::int32_t labels, names, firstflag;
  std::string_view owntext, headtext;
  std::int32_t ownset, ownindex, headset;
  std::string_view stelst;
  std::span<const std::int32_t> elad;
  NamesIn stel;
};

// The test set >= 1 comes before the lookup, so set_kind is not called with 0. When this is false,
// labelled prints element numbers instead of names.
bool names_used(const LabelArgs& a, std::int32_t set) {
  return a.names != 0 && set >= 1 && ovtext::set_kind(a.stelst, set) == 'k';
}

// e counts from 1 within the set, hence the -1: a set that starts at 20 gives index 22 for e = 3.
std::string element_name(const LabelArgs& a, std::int32_t set, std::int64_t e) {
  return a.stel(ovtext::set_first(a.elad, set) - 1 + e);
}

std::string one_char(std::string_view s) { return s.empty() ? std::string(" ") : std::string(s.substr(0, 1)); }

// Writes the lines of one chunk to the destinations of the mode.
void write_chunk(char mode, std::int32_t iunit, bool blank_first, const std::vector<std::string>& lines,
                 std::string_view name, std::string& errmes) {
  // Mode 'u' picks one destination by iunit, 0 being the terminal; 'b' writes to both. A mode
  // other than t, b, f or u writes nothing.
  const bool term = mode == 't' || mode == 'b' || (mode == 'u' && iunit == 0);
  const bool unit = mode == 'b' || mode == 'f' || (mode == 'u' && iunit != 0);
  if (term) {
    if (blank_first) ovtowe('t', 0, 'a', " ");
    for (const auto& l : lines) ovtowe('t', 0, 'a', trim(l));
  }
  if (unit) {
    std::vector<std::string> out;
    if (blank_first) out.emplace_back(" ");
    for (const auto& l : lines) {
      // Lines for a unit get a leading blank and are then cut to 80 characters, which leaves 79
      // for the text built by labelled. Terminal lines are passed on without this blank or cut.
      std::string s = " " + l;
      if (s.size() > 80) s.resize(80);
      out.push_back(trim(s));
    }
    for (const auto& s : out) {
      std::string iomsg;
      const int ios = platform::unit_write_line(iunit, s, iomsg);
      if (ios != 0) {
        ovwerr(iunit, ios, errmes);
        // The first failed write ends the chunk; name is the public routine, so the error is
        // reported under the name its caller knows.
        return peretm(name, errmes);
      }
    }
  }
}

// real has to agree with T, because it selects the layout at run time. Positions count from 1, and
// the last one, first + (count - 1) * stride, must lie within values, as it is not checked here.
template <class T>
void labelled(bool real, char mode, std::int32_t iunit, std::span<const T> values, std::int32_t first,
              std::int32_t count, std::int32_t stride, const LabelArgs& a, std::string_view name,
              std::string& errmes) {
  const bool lab = a.labels != 0;
  if (lab && (a.ownset < 0 || a.headset < 0)) {
    return raise_internal(name, "E-Bad SETNO", errmes);
  }
  const std::int32_t v = real ? (lab ? 4 : 5) : 5;
  const bool ownnames = lab && names_used(a, a.ownset);
  const bool headnames = lab && names_used(a, a.headset);
  // Rounds up: 12 values at 5 a line give 11 / 5 + 1 = 3 chunks of 5, 5 and 2. In a plain listing
  // a count of 0 still gives one chunk, without values.
  const std::int32_t chunks = (count - 1) / v + 1;
  // Kept outside the loop because the position runs on from chunk to chunk.
  std::int64_t pos = first;
  for (std::int32_t c = 1; c <= chunks; ++c) {
    const std::int32_t k = std::max<std::int32_t>(0, std::min<std::int32_t>(v, count - v * (c - 1)));
    std::vector<std::string> lines;
    // A vector that fits on one line gets a heading line if firstflag asks for it; a longer one
    // gets a heading above each chunk.
    const bool labline = lab && a.headset >= 1 && (count > v || a.firstflag != 0);
    if (labline) {
      const std::string ht = one_char(a.headtext);
      // Both forms are four characters long, so the labels line up with the values whether or not
      // headtext is blank.
      std::string l = ht == " " ? "!   " : "!%" + ht + "=";
      for (std::int32_t j = 1; j <= k; ++j) {
        // The label number is the place in the listed vector, not in the array: with stride 3 the
        // second value is still labelled 2.
        const std::int64_t e = static_cast<std::int64_t>(v) * (c - 1) + j;
        if (!real) {
          std::string t;
          if (headnames) {
            t = trim(element_name(a, a.headset, e));
            // Nine characters and two dots fill the 11 columns exactly. The subtraction in the
            // padding below relies on this limit, since the sizes are unsigned.
            if (t.size() > 11) t = t.substr(0, 9) + "..";
          } else {
            t = "#" + itos(e);
          }
          l += std::string(11 - t.size(), ' ') + t + " ";  // at most 11 characters, right-aligned
        } else {
          std::string t;
          if (headnames) {
            t = pad(element_name(a, a.headset, e), 12);
          } else {
            const std::string num = itos(e);
            // Centres the number in 12 columns: a one-digit number gets 5 blanks in front.
            t = pad(std::string((12 - std::min<std::size_t>(12, num.size())) / 2, ' ') + num, 12);
          }
          // Labels of 12 characters at positions 6, 21, 37 and 53.
          static const std::size_t at[] = {5, 20, 36, 52, 67};
          const std::size_t p = at[std::min<std::int32_t>(j, 5) - 1];
          if (l.size() < p) l.resize(p, ' ');
          l += t;
        }
      }
      lines.push_back(l);
    }
    // Three blanks plus 12 columns for each value make the first integer end in column 15, where
    // the first label of the heading line also ends.
    std::string vl = (lab && !real) ? "   " : "";
    for (std::int32_t j = 1; j <= k; ++j) {
      const T x = values[static_cast<std::size_t>(pos - 1)];
      pos += stride;
      // This is an ordinary if, so both branches are compiled for both element types and need
      // their casts.
      if (real) {
        if (j > 1) vl += " ";
        vl += edit_pg15(static_cast<float>(x));
      } else {
        vl += " " + edit_i(static_cast<std::int64_t>(x), lab ? 11 : 10);
      }
    }
    if (c == 1 && lab && a.ownset >= 1) {
      // Brings the trailing label to a column that depends on the number of values: two labelled
      // integers take 3 + 24 = 27 characters and are filled to 28.
      const std::size_t at = real ? static_cast<std::size_t>(16 * k) : static_cast<std::size_t>(12 * k + 5);
      if (vl.size() < at - 1) vl.resize(at - 1, ' ');
      vl += " !%" + one_char(a.owntext) + "=";
      if (ownnames) {
        std::string nm = trim(element_name(a, a.ownset, a.ownindex));
        if (real) {
          // The room left for the name keeps the line to 79 characters: four reals leave 75 - 64 =
          // 11. Longer names are cut without a sign.
          const std::int64_t f = 75 - 16 * static_cast<std::int64_t>(k);
          if (f > 0 && static_cast<std::int64_t>(nm.size()) > f) nm.resize(static_cast<std::size_t>(f));
        } else {
          // Five integers leave 70 - 60 = 10 characters, so a longer name is shown as its first 8
          // and two dots.
          const std::int64_t f = 70 - 12 * static_cast<std::int64_t>(k);
          if (static_cast<std::int64_t>(nm.size()) > f)
            nm = nm.substr(0, static_cast<std::size_t>(std::max<std::int64_t>(0, f - 2))) + "..";
        }
        vl += nm;
      } else {
        vl += itos(a.ownindex);
      }
    }
    lines.push_back(vl);
    write_chunk(mode, iunit, c == 1 && labline, lines, name, errmes);
    // write_chunk has already added the routine's name to errmes, so nothing is added here and
    // later chunks are dropped.
    if (failed(errmes)) return;
  }
}

}  // namespace

void ovoare(char mode, std::int32_t iunit, std::int32_t, std::span<const float> values,
            std::int32_t first, std::int32_t count, std::int32_t stride, std::int32_t labels,
            std::int32_t names, std::int32_t firstflag, std::string_view owntext,
            std::string_view headtext, std::int32_t ownset, std::int32_t ownindex,
            std::int32_t headset, std::int32_t, std::string_view stelst,
            std::span<const std::int32_t> elad, std::int32_t, NamesIn stel, std::string& errmes) {
  const LabelArgs a{labels, names, firstflag, owntext, headtext, ownset, ownindex, headset, stelst, elad, stel};
  labelled<float>(true, mode, iunit, values, first, count, stride, a, "OVOARE", errmes);
}

void ovoaie(char mode, std::int32_t iunit, std::int32_t, std::span<const std::int32_t> values,
            std::int32_t first, std::int32_t count, std::int32_t stride, std::int32_t labels,
            std::int32_t names, std::int32_t firstflag, std::string_view owntext,
            std::string_view headtext, std::int32_t ownset, std::int32_t ownindex,
            std::int32_t headset, std::int32_t, std::string_view stelst,
            std::span<const std::int32_t> elad, std::int32_t, NamesIn stel, std::string& errmes) {
  const LabelArgs a{labels, names, firstflag, owntext, headtext, ownset, ownindex, headset, stelst, elad, stel};
  labelled<std::int32_t>(false, mode, iunit, values, first, count, stride, a, "OVOAIE", errmes);
}

void ovtoar(char mode, std::int32_t iunit, std::int32_t unused, std::span<const float> values,
            std::int32_t first, std::int32_t count, std::int32_t stride, std::string& errmes) {
  // labels = 0 turns off the label code, so the empty sets and names that follow are not looked
  // at. Without labels five reals go on a line instead of four.
  ovoare(mode, iunit, unused, values, first, count, stride, 0, 0, 0, " ", " ", 0, 0, 0, 0, "", {}, 0,
         NamesIn{}, errmes);
  if (failed(errmes)) return peret("OVTOAR", errmes);
}

void ovtoai(char mode, std::int32_t iunit, std::int32_t unused, std::span<const std::int32_t> values,
            std::int32_t first, std::int32_t count, std::int32_t stride, std::string& errmes) {
  // Plain integers are edited 10 wide instead of 11 and have no indent.
  ovoaie(mode, iunit, unused, values, first, count, stride, 0, 0, 0, " ", " ", 0, 0, 0, 0, "", {}, 0,
         NamesIn{}, errmes);
  if (failed(errmes)) return peret("OVTOAI", errmes);
}
