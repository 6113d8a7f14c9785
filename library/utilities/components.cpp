// Component numbers, array positions and argument texts.
#include "utilities/components.h"

#include <cstdint>

#include "messages/messages.h"
#include "utilities/component_lists.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"
#include "utilities/strings_errors.h"

using ovutil::outside_array;
using ovutil::TextOut;

namespace {

// The digits of v at the end of the text so far; false (error set, caller traced) when they do
// not fit.
bool put_number(TextOut& out, std::int32_t v, std::string_view caller, std::string& errmes) {
  std::int32_t n = 0;
  // A field of no length cannot stand for a full output, because an empty string is what is passed
  // below when there is no limit. The lack of room is therefore raised here by hand.
  if (out.room() == 0) {
    std::string probe;
    ovpitc(v, probe, n, errmes);  // the refusal of a negative value, if that is the fault
    if (!failed(errmes)) raise_internal("OVPITC", "E-CHAR not long enough", errmes);
    peret(caller);
    return false;
  }
  std::string field = out.room() == std::string::npos ? std::string() : std::string(out.room(), ' ');
  ovpitc(v, field, n, errmes);
  // The text is stored before the error is tested, so whatever ovpitc produced stays in the output
  // even on failure. The cut to the field size guards against an n longer than the field.
  out.put(std::string_view(field).substr(0, std::min<std::size_t>(n, field.size())));
  if (failed(errmes)) {
    peret(caller);
    return false;
  }
  return true;
}

// Elements of sets of kind k are written by name; those of other kinds are written as numbers.
bool is_named_kind(std::string_view kind) { return trim(kind) == "k"; }

}  // namespace

// Turns a component number into one element number per argument, with the first argument varying
// fastest. It is the inverse of ovparg with order f. With sizes 3 and 4, component 8 gives
// elements 2 and 3. elems is filled from the last argument down, so a failure can leave its later
// places already written.
void ovcnta(std::int32_t cmpno, std::int32_t narg, std::int32_t, std::span<const std::int32_t> setsz,
            std::span<std::int32_t> elems, std::string& errmes) {
  if (narg > 7) return raise_internal("OVCNTA", "E-NARG too big", errmes);
  if (narg < 1) return;
  if (setsz.size() < static_cast<std::size_t>(narg) || elems.size() < static_cast<std::size_t>(narg))
    return raise_internal("OVCNTA", outside_array, errmes);
  std::int32_t div[7];
  div[0] = 1;
  // div[i] is the number of components covered by one step of argument i + 1, the product of the
  // sizes before it. Sizes 3 and 4 give 1 and 3; the last size is not needed.
  for (int i = 1; i < narg; ++i)
    div[i] = static_cast<std::int32_t>(static_cast<std::int64_t>(div[i - 1]) * setsz[i - 1]);
  std::int64_t r = static_cast<std::int64_t>(cmpno) - 1;
  for (int i = narg; i >= 1; --i) {
    // A set size of zero makes the following divisors zero, so this test has to come before the
    // division.
    if (div[i - 1] <= 0) return raise_internal("OVCNTA", "E-Cannot divide by DIV here", errmes);
    const std::int64_t q = r / div[i - 1];
    // Only the first quotient can show that cmpno is past the end. With sizes 3 and 4, component
    // 13 leaves 12, and 12 / 3 = 4 is not below 4.
    if (i == narg && q >= setsz[narg - 1]) {
      ovtog('t', 0, "CMPNO=%i, NARG=%i, N1=%r, SETSZ(NARG)=%r", R"(\x)", R"(\x)", " ", " ", " ", cmpno, narg,
            static_cast<float>(q), static_cast<float>(setsz[narg - 1]), errmes);
      if (failed(errmes)) return peret("OVCNTA");
      return raise_internal("OVCNTA", "E-CMPNO too big", errmes);
    }
    const std::int64_t e = q + 1;
    // This also catches component numbers below 1. For cmpno 0 and sizes 3 and 4, the last
    // argument gives 1, but the remainder -1 then gives element 0 for the first.
    if (e < 1 || e > setsz[i - 1]) return raise_internal("OVCNTA", "E-Argument out of range", errmes);
    elems[i - 1] = static_cast<std::int32_t>(e);
    r -= q * div[i - 1];
  }
}

// Gives the position, counted from 1, of an element in an array stored with the first argument
// varying fastest (f) or the last (l). With sizes 3 and 4 and elements 2 and 3, the results are 8
// and 7. Errors return 0 with errmes set. The elements are not checked against the set sizes, so
// that is up to the caller.
std::int32_t ovparg(std::string_view fastin, std::int32_t mmarg, std::int32_t narg,
                    std::span<const std::int32_t> setsz, std::span<const std::int32_t> elems,
                    std::string& errmes) {
  if (mmarg < narg) return raise_internal("OVPARG", "E-MMARG is not large enough", errmes), 0;
  const char order = fastin.empty() ? ' ' : fastin[0];
  if (order != 'f' && order != 'l') return raise_internal("OVPARG", "E-Unexpected FASTIN", errmes), 0;
  if (narg < 0 || narg > (order == 'f' ? 10 : 7))
    return raise_internal("OVPARG", "E-Not implemented", errmes), 0;
  if (setsz.size() < static_cast<std::size_t>(narg) || elems.size() < static_cast<std::size_t>(narg))
    return raise_internal("OVPARG", outside_array, errmes), 0;
  // An array without arguments has a single value, at position 1.
  if (narg == 0) return 1;
  std::int64_t pos = 0;
  if (order == 'f') {
    std::int64_t stride = 1;
    pos = elems[0];
    // The stride before argument i + 1 is the product of the earlier sizes: 2 + 3 * (3 - 1) = 8.
    for (int i = 1; i < narg; ++i) {
      stride *= setsz[i - 1];
      pos += stride * (static_cast<std::int64_t>(elems[i]) - 1);
    }
  } else {
    pos = static_cast<std::int64_t>(elems[0]) - 1;
    // Nested multiplication, counting from 0: (2 - 1) * 4 + 3 - 1 = 6, and the final 1 makes it 7.
    // The first size is never used.
    for (int i = 1; i < narg; ++i) pos = pos * setsz[i] + elems[i] - 1;
    pos += 1;
  }
  return static_cast<std::int32_t>(pos);
}

// Writes the elements of one component as text: a plain 1 without arguments, the bare element for
// one argument, and a bracketed list with sep between for more. ovcta2 relies on the missing
// brackets for one argument.
void ovatc2(std::int32_t narg, std::int32_t maxarg, std::span<const std::int32_t> elems,
            std::span<const std::int32_t> setnos, std::int32_t,
            std::span<const std::string> setkinds, std::span<const std::int32_t> firstpos,
            std::int32_t, NamesIn elnames, std::string_view sep, std::int32_t quote,
            std::string& text, std::int32_t& length, std::string& errmes) {
  tstlei(narg, maxarg, "E 1 110", errmes);
  if (failed(errmes)) return peret("OVATC2");
  tstlei(12, elnames.len, "E 1 120", errmes);
  if (failed(errmes)) return peret("OVATC2");
  TextOut out(text);
  if (narg <= 0) {
    out.put("1");
    length = 1;
    return;
  }
  if (elems.size() < static_cast<std::size_t>(narg) || setnos.size() < static_cast<std::size_t>(narg))
    return raise_internal("OVATC2", outside_array, errmes);
  // Sets length to what has been written so far. The error exits below call it first, so the
  // caller also learns the length of an unfinished text.
  auto done = [&] { length = static_cast<std::int32_t>(out.pos()); };
  if (narg >= 2 && !out.put("(")) return done(), raise_error("OVATC2", "E-CHAR too short", errmes);
  for (std::int32_t i = 0; i < narg; ++i) {
    const std::int32_t set = setnos[i];
    if (set < 1 || static_cast<std::size_t>(set) > setkinds.size() ||
        static_cast<std::size_t>(set) > firstpos.size())
      return done(), raise_internal("OVATC2", outside_array, errmes);
    if (!is_named_kind(setkinds[set - 1])) {
      const bool ok = put_number(out, elems[i], "OVATC2", errmes);
      if (!ok) return done();
    } else {
      // firstpos gives the place in elnames of the set's first element: with firstpos 10, element
      // 3 is entry 12.
      const std::int64_t k = static_cast<std::int64_t>(firstpos[set - 1]) + elems[i] - 1;
      if (k < 1 || k > elnames.size()) return done(), raise_internal("OVATC2", outside_array, errmes);
      std::string name = trim(pad(elnames(k), 12));
      if (quote != 0) name = "\"" + name + "\"";
      out.put(name);  // cut at the end of the output; what follows it then fails
    }
    if (i + 1 < narg && !out.put(sep)) return done(), raise_error("OVATC2", "E-CHAR too short", errmes);
  }
  if (narg >= 2 && !out.put(")")) return done(), raise_error("OVATC2", "E-CHAR too short", errmes);
  done();
}

// Builds the full label of one component: the name of vcno followed by its elements. ovcnta splits
// cmpno into elements, ovatc2 turns them into text, and the brackets are completed here.
void ovcta2(std::int32_t vcno, std::int32_t cmpno, std::int32_t dimvc, std::int32_t numvc,
            NamesIn vcnames, std::span<const std::int32_t> vcnarg, std::int32_t dimargs,
            std::span<const std::int32_t> vcargs, std::int32_t dimset,
            std::span<const std::string> setkinds, std::span<const std::int32_t> setsizes,
            std::span<const std::int32_t> firstpos, std::int32_t dimel, NamesIn elnames,
            std::string_view sep, std::int32_t quote, std::string& text, std::int32_t& length,
            std::string& errmes) {
  (void)dimargs;
  if (vcno < 1 || vcno > numvc) return raise_internal("OVCTA2", "E-VCNO out of range", errmes);
  if (static_cast<std::size_t>(vcno) > vcnarg.size() || vcno > vcnames.size())
    return raise_internal("OVCTA2", outside_array, errmes);
  std::int32_t before = 0;
  // The arguments of all vcno share one array, so the counts of the earlier ones are added to find
  // where these begin. With counts 2, 1, 3 and vcno 3, before is 3 and the arguments are at
  // indexes 3 to 5.
  inttot(dimvc, vcno - 1, vcnarg, before, errmes);
  if (failed(errmes)) return peret("OVCTA2");
  const std::int32_t narg = vcnarg[vcno - 1];
  std::int32_t sets[7] = {0}, sizes[7] = {0}, elems[7] = {0};
  // Must come before the copying loop, as the local arrays have seven places.
  if (narg > 7) return raise_internal("OVCNTA", "E-NARG too big", errmes), peret("OVCTA2");
  for (std::int32_t i = 0; i < narg; ++i) {
    const std::int64_t at = static_cast<std::int64_t>(before) + i;
    if (at < 0 || at >= static_cast<std::int64_t>(vcargs.size()))
      return raise_internal("OVCTA2", outside_array, errmes);
    sets[i] = vcargs[at];
    if (sets[i] < 1 || static_cast<std::size_t>(sets[i]) > setsizes.size())
      return raise_internal("OVCTA2", outside_array, errmes);
    sizes[i] = setsizes[sets[i] - 1];
  }
  // A negative count would turn into an enormous span length, so it is treated as zero.
  const std::int32_t n = narg > 0 ? narg : 0;
  ovcnta(cmpno, narg, 7, std::span<const std::int32_t>(sizes, n), std::span<std::int32_t>(elems, n),
         errmes);
  if (failed(errmes)) return peret("OVCTA2");
  // The size of work is the room ovatc2 has, so the element text is limited to 100 characters.
  std::string work(100, ' ');
  std::int32_t wlen = 0;
  ovatc2(narg, 7, std::span<const std::int32_t>(elems, n), std::span<const std::int32_t>(sets, n),
         dimset, setkinds, firstpos, dimel, elnames, sep, quote, work, wlen, errmes);
  if (failed(errmes)) return peret("OVCTA2");
  const std::string name = trim(pad(vcnames(vcno), 20));
  std::string result = name;
  // With one argument the brackets are added here. Without arguments the 1 from ovatc2 is dropped
  // and the name stands alone.
  if (narg == 1)
    result += "(" + work.substr(0, wlen) + ")";
  else if (narg > 1)
    result += work.substr(0, wlen);
  ovutil::put_text(text, result);
  length = static_cast<std::int32_t>(result.size());
}

// Writes a bracketed argument list in which elnos selects the form of each argument: 0 gives the
// set name, a negative number a placeholder, and a positive number that element, quoted if the set
// has named elements.
void ovses2(std::int32_t narg, std::string_view sep, const Sizes7& setnos, const Sizes7& elnos,
            std::int32_t, NamesIn setnames, std::span<const std::string> setkinds,
            std::span<const std::int32_t> firstpos, std::int32_t, NamesIn elnames,
            std::string& sech, std::int32_t& length, std::string& errmes) {
  TextOut out(sech);
  out.put("(");
  length = static_cast<std::int32_t>(out.pos());
  if (narg <= 0) return;
  if (narg > 7) return raise_internal("OVSES2", outside_array, errmes);
  const std::string sepch = sep.empty() ? std::string(" ") : std::string(1, sep[0]);
  std::int32_t placeholders = 0;
  bool toosmall = false;
  for (std::int32_t i = 0; i < narg; ++i) {
    const std::int32_t s = setnos[i], e = elnos[i];
    if (e == 0) {
      if (s < 1 || s > setnames.size()) return raise_internal("OVSES2", outside_array, errmes);
      out.put(trim(setnames(s)));
    } else if (e < 0) {
      // Placeholders are numbered by their own order, not by argument place: elnos of 0, -1, -1
      // give a set name, then %1 and %2.
      ++placeholders;
      out.put("%" + std::to_string(placeholders));
    } else {
      if (s < 1 || static_cast<std::size_t>(s) > setkinds.size())
        return raise_internal("OVSES2", outside_array, errmes);
      if (is_named_kind(setkinds[s - 1])) {
        if (static_cast<std::size_t>(s) > firstpos.size())
          return raise_internal("OVSES2", outside_array, errmes);
        const std::int64_t k = static_cast<std::int64_t>(firstpos[s - 1]) + e - 1;
        if (k < 1 || k > elnames.size()) return raise_internal("OVSES2", outside_array, errmes);
        out.put("\"" + trim(pad(elnames(k), 50)) + "\"");
      } else if (!put_number(out, e, "OVSES2", errmes)) {
        length = static_cast<std::int32_t>(out.pos());
        return;
      }
    }
    // Lack of room does not stop the loop; it is noted and raised once at the end. length moves on
    // only when the separator or closing bracket has fitted.
    if (out.fits(1)) {
      out.put(i + 1 < narg ? sepch : ")");
      length = static_cast<std::int32_t>(out.pos());
    } else {
      toosmall = true;
    }
  }
  if (toosmall) raise_internal("OVSES2", "E-SECH too small", errmes);
}

void ovsesz(std::int32_t narg, const Sizes7& setnos, const Sizes7& elnos, std::int32_t dimset,
            NamesIn setnames, std::span<const std::string> setkinds,
            std::span<const std::int32_t> firstpos, std::int32_t dimel, NamesIn elnames,
            std::string& sech, std::int32_t& length, std::string& errmes) {
  ovses2(narg, ",", setnos, elnos, dimset, setnames, setkinds, firstpos, dimel, elnames, sech,
         length, errmes);
  if (failed(errmes)) return peret("OVSESZ");
}

// Writes the set names of narg arguments, taken from setlist beginning at firstarg, as a bracketed
// list.
void ovagst(std::int32_t narg, std::int32_t, std::span<const std::int32_t> setlist,
            std::int32_t firstarg, std::int32_t, NamesIn setnames, std::string_view sep,
            std::string& text, std::int32_t& length, std::string& errmes) {
  length = 0;
  if (narg <= 0) return;
  // The incoming size of text is its capacity; an empty text means no limit.
  const bool limited = !text.empty();
  const std::int32_t cap = limited ? static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX)) : INT32_MAX;
  TextOut out(text);
  const std::string sepch = sep.empty() ? std::string(" ") : std::string(1, sep[0]);
  out.put("(");
  for (std::int32_t i = 0; i < narg; ++i) {
    const std::int64_t at = static_cast<std::int64_t>(firstarg) + i;
    if (at < 1 || at > static_cast<std::int64_t>(setlist.size()))
      return length = static_cast<std::int32_t>(out.pos()), raise_internal("OVAGST", outside_array, errmes);
    const std::int32_t s = setlist[at - 1];
    if (s < 1 || s > setnames.size())
      return length = static_cast<std::int32_t>(out.pos()), raise_internal("OVAGST", outside_array, errmes);
    const std::string name = trim(setnames(s));
    // The extra 1 reserves room for the separator or closing bracket, so neither is cut off. After
    // the opening bracket, a three-letter name needs 1 + 3 + 1 = 5.
    const std::int64_t need = static_cast<std::int64_t>(out.pos()) + name.size() + 1;
    tstlei(static_cast<std::int32_t>(std::min<std::int64_t>(need, INT32_MAX)), cap, "E 3 110", errmes);
    if (failed(errmes)) return length = static_cast<std::int32_t>(out.pos()), peret("OVAGST");
    out.put(name);
    out.put(i + 1 < narg ? sepch : ")");
  }
  length = static_cast<std::int32_t>(out.pos());
}

// Writes the sizes joined by x. A negative acdim asks for the number of dimensions to be worked
// out, and the result is handed back through acdim.
void ovcxsz2(std::int32_t& acdim, const Sizes7& sizes, std::string& text, std::int32_t& length,
             std::string& errmes) {
  if (acdim < 0) {
    acdim = 0;
    // Searches from the end, so only trailing sizes of 1 are dropped: 3, 1, 4, 1, 1, 1, 1 gives
    // acdim 3 and 3x1x4. A size of 0 counts as a real dimension. If every size is 1, acdim stays 0
    // and the text is 1.
    for (int i = 7; i >= 1; --i)
      if (sizes[i - 1] == 0 || sizes[i - 1] >= 2) {
        acdim = i;
        break;
      }
  }
  if (acdim > 7) return raise_internal("OVCXSZ2", "E-ACDIM is out of range", errmes);
  TextOut out(text);
  if (acdim == 0) {
    out.put("1");
    acdim = 1;
    length = 1;
    return;
  }
  length = 0;
  for (std::int32_t i = 0; i < acdim; ++i) {
    if (i > 0) {
      if (!out.fits(1)) return raise_internal("OVCXSZ2", "E-CHAR is not long enough (case 1)", errmes);
      out.put("x");
    }
    // length is set before the number too, so a failure for lack of room still reports the text up
    // to the last x.
    length = static_cast<std::int32_t>(out.pos());
    if (!out.fits(1)) return raise_internal("OVCXSZ2", "E-CHAR is not long enough (case 2)", errmes);
    const bool ok = put_number(out, sizes[i], "OVCXSZ2", errmes);
    length = static_cast<std::int32_t>(out.pos());
    if (!ok) return;
  }
}

// The form with a fixed acdim: only the first acdim sizes are read and the remaining places are
// set to 1. The work is done by ovcxsz2 on a copy, so the caller's value does not change.
void ovcxsz(std::int32_t acdim, const Sizes7& sizes, std::string& text, std::int32_t& length,
            std::string& errmes) {
  if (acdim < 0 || acdim > 7) return raise_internal("OVCXSZ", "E-ACDIM is out of range", errmes);
  Sizes7 local{1, 1, 1, 1, 1, 1, 1};
  for (std::int32_t i = 0; i < acdim; ++i) local[i] = sizes[i];
  std::int32_t localacdim = acdim;
  ovcxsz2(localacdim, local, text, length, errmes);
  if (failed(errmes)) return peret("OVCXSZ");
  // ovcxsz2 reports acdim 0 as 1, which is accepted; any other difference is raised as an internal
  // error.
  if (localacdim != acdim && !(acdim == 0 && localacdim == 1)) {
    ovtog('t', 0, "ACDIM=%i but LocalAcdim=%i. Expect these equal.", R"(\x)", R"(\x)", " ", " ", " ", acdim,
          localacdim, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret("OVCXSZ");
    raise_internal("OVCXSZ", "E-LocalAcdim problem", errmes);
  }
}
