// Set mappings held as integer coefficients of codomain positions.
#include "statements/mappings.h"

#include <algorithm>
#include <vector>

#include "headerarray/headerarray.h"
#include "messages/input.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "platform/fileio.h"
#include "statements/file_opening.h"
#include "statements/sets.h"
#include "tables/set_expressions.h"
#include "tables/simulation_modules.h"
#include "tables/storage_copies.h"
#include "text/data_format.h"
#include "utilities/component_lists.h"
#include "utilities/fixed_text.h"

namespace {

// Set mappings are kept as plain integers: slot i of a mapping's stretch holds the 1-based
// codomain position that domain element i maps to. One routine fills such a stretch from element
// names, one tests a finished stretch for range and coverage of the codomain, and one appends a
// mapping's values to the shared pool STMVAL, whose top TPSMVL it moves. Failures travel in
// errmes, which is tested after the calls that can set it, so a routine returns before using
// results that were never produced.
constexpr std::string_view kMe = "KGRMPE";

// Both sources that declare a count, a header array and a text header, end here when that count
// differs from the strings wanted. The text source passes blanks as the header.
void count_mismatch(std::string_view mapname, std::string_view header, std::int32_t expect,
                    std::int32_t found, std::string& errmes) {
  ovto1(R"(\n \%\% Error reading elements for set mapping '%t'.)", mapname, 0, errmes);
  ovtog('t', 0, R"(\n  Expected %i strings at header '%s' but found %i.)", R"(\x)", R"(\x)",
        header, " ", " ", expect, found, 0.0f, 0.0f, errmes);
  raise_error(kMe, "E-Unexpected number of strings", errmes);
}

}  // namespace

// The work runs in stages: fix how many strings to expect, locate the single element if only one
// is read, prepare the source, then turn each string into a codomain position and store it. The
// count and type are checked before any string is converted. Strings are stored one at a time, so
// a failure at string 4 leaves the first three already written in values.
void kgrmpe(std::int32_t fileno, std::string_view header, std::int32_t nvalues,
            std::int32_t codsize, std::int32_t domsize, std::string_view mapname,
            std::string_view domname, std::string_view codname, std::int32_t /*valsize*/,
            std::span<std::int32_t> values, std::int32_t start, std::int32_t mmel,
            const TableArray<std::string>& stel, std::int32_t eladcod, std::int32_t eladdom,
            std::int32_t nchain, const std::array<std::int32_t, 6>& chain,
            std::string_view subsetname, char sstp0, std::string_view element,
            std::int32_t /*dssmp*/, const TableArray<std::int32_t>& ssmp, std::int32_t /*mmnss*/,
            const TableArray<std::int32_t>& ssmpst, const TableArray<std::int32_t>& ssios,
            std::int32_t rdun, std::int32_t& lfnord, std::int32_t version, std::int32_t mmnfl,
            const TableArray<std::string, 2>& afn, TableArray<std::string, 2>& afs,
            std::string& errmes) {
  const bool one = sstp0 == 'e';
  // A single-element read wants exactly one string whatever nvalues says, and ignores any subset
  // chain. The clamp keeps the loops over links inside the six slots of chain.
  const std::int32_t n = one ? 1 : nvalues;
  const std::int32_t links = one ? 0 : std::clamp(nchain, 0, 6);
  // 2. Title.
  std::string title = trim(mapname);
  if (one)
    title += "(\"" + trim(element) + "\")";
  else if (links > 0)
    title += "(" + trim(subsetname) + ")";
  if (title.size() > 80) title.resize(80);
  ovto1(R"(\n Reading the values of set mapping '%t')", title, 0, errmes);
  if (failed(errmes)) return peret(kMe);
  // The same name view serves domain and codomain lookups; the starting place and size passed to
  // gicfd choose which set's names are searched.
  const NamesIn names{stel.span(), 12};
  // 3. The one element's place.
  std::int32_t onepos = 0;
  if (one) {
    std::int32_t found = 0, pos = 0;
    gicfd(pad(element, 12), mmel, names, eladdom, domsize, found, pos, errmes);
    if (failed(errmes)) return peret(kMe);
    if (found == 0) {
      ovto2(R"(\n \%\% Element "%t" is not in the domain "%t")", R"( of this mapping.)",
            trim(element), trim(domname), 0, 0, errmes);
      return raise_error(kMe, "E-Element not in domain of mapping", errmes);
    }
    // The search gives a place in the whole element list, so the set's own start is taken off:
    // with eladdom 41 and pos 43, the element is number 3 of the domain.
    onepos = pos - eladdom + 1;
  }
  // 4. Source.
  const bool terminal = fileno == -1;
  const bool text = !terminal && trim(header).empty();
  // A file that is already the one open on rdun, as lfnord tells, is not opened again. Otherwise
  // its name must be resolved first, because kgcofl is given the entry of afn for this file and
  // version.
  if (!terminal && fileno != lfnord) {
    kgcfn(mmnfl, afn, fileno, version, errmes);
    if (!failed(errmes))
      kgcofl(afn(fileno, version), rdun, lfnord, " ", "r", text ? "t" : "h", fileno, version, mmnfl,
             afs, 0, errmes);
    if (failed(errmes)) return peret(kMe);
  }
  std::vector<std::string> strings;
  if (!terminal && !text) {
    char type = ' ';
    std::int32_t ndim = 0;
    Sizes7 sizes{1, 1, 1, 1, 1, 1, 1};
    std::int64_t total = 0;
    // Type and size are asked for before the strings are read, so real or integer data and a wrong
    // count get their own messages and nothing is read into a buffer of the wrong size.
    hahmd7(rdun, header, 1, 1, 0, ' ', type, ndim, sizes, total, errmes);
    if (failed(errmes)) return peret(kMe);
    if (type == 'r' || type == 'i') {
      const std::string what = type == 'r' ? "real" : "integer";
      ovto(R"(\n Expected character data, found )" + what + " data", errmes);
      if (!failed(errmes))
        ovtog('t', 0, R"(  at header '%s'.)", R"(\x)", R"(\x)", header, " ", " ", 0, 0, 0.0f, 0.0f,
              errmes);
      if (failed(errmes)) return peret(kMe);
      return raise_error(kMe, "E-Expected character data, found " + what + " data", errmes);
    }
    if (type != 'c') {
      ovtog('t', 0, R"(\n Unexpected data type at header '%s'.)", R"(\x)", R"(\x)", header, " ",
            " ", 0, 0, 0.0f, 0.0f, errmes);
      return raise_internal(kMe, "E-Unexpected data type: " + std::string(1, type), errmes);
    }
    if (total != n)
      return count_mismatch(mapname, header, n, static_cast<std::int32_t>(total), errmes);
    // At least one string is allocated, so a mapping with no values still hands getcvn a buffer of
    // size 1.
    strings.assign(static_cast<std::size_t>(std::max(1, n)), std::string(12, ' '));
    std::int32_t nread = 0, lread = 0;
    std::string longname(70, ' ');
    getcvn(rdun, header, StrArrayOut{strings, 12}, static_cast<std::int32_t>(strings.size()), 1,
           nread, lread, longname, errmes);
    if (failed(errmes)) return peret(kMe);
  } else if (text) {
    Sizes7 sizes{1, 1, 1, 1, 1, 1, 1};
    std::int32_t nsizes = 0, atend = 0, ok = 0, hflag = 0, lflag = 0, cflag = 0;
    // The strings of a mapping are character data: any other type is refused as it is read.
    char dtype = 'c';
    std::string order(3, ' '), hd(4, ' '), ln(70, ' '), coef(12, ' ');
    // Only the heading is taken here; the strings follow on lines of their own and are read one by
    // one in the loop below. sizes[0] is then the number of strings and sizes[1] their length.
    txhmdf(rdun, sizes, nsizes, 1, dtype, order, atend, ok, hflag, hd, lflag, ln, 0, cflag, 0, 0,
           NamesIn{}, coef, {}, {}, errmes);
    if (failed(errmes)) return peret(kMe);
    if (atend == 1) {
      oveofe(rdun, errmes);
      return peretm(kMe, errmes);
    }
    if (ok == 0) {
      ovrerr(rdun, -1, errmes);
      return peretm(kMe, errmes);
    }
    if (sizes[0] != n) return count_mismatch(mapname, "    ", n, sizes[0], errmes);
    if (sizes[1] > 12) {
      ovto1(R"(\n \%\% Error reading elements for set mapping '%t'.)", mapname, 0, errmes);
      ovtog('t', 0, R"(\n Found strings of length %i but expect strings of %s.)", R"(\x)",
            R"(\x)", "length 12 or less", " ", " ", sizes[1], 0, 0.0f, 0.0f, errmes);
      return raise_error(kMe, "E-Unexpected length of strings", errmes);
    }
  } else {
    ovto1(R"(\n Reading the set mapping '%t' which maps)", mapname, 0, errmes);
    ovto2(R"(  the set '%t' into the set '%t'.)", R"(\x)", domname, codname, 0, 0, errmes);
    if (one)
      ovtog('t', 0, R"(Just reading %s "%t".)", R"(\x)", R"(\x)",
            "where the mapping maps the element", trim(element), " ", 0, 0, 0.0f, 0.0f, errmes);
    else if (links > 0)
      ovtog('t', 0, R"(Just reading %s \n the subset %t.)", R"(\x)", R"(\x)",
            "where the mapping maps the elements of", trim(subsetname), " ", 0, 0, 0.0f, 0.0f,
            errmes);
    ovto2(R"(\n Expecting %i character strings, all elements of)",
          R"(\n  the set '%t'. Please input them one per line.)", codname, " ", n, 0, errmes);
    if (failed(errmes)) return peret(kMe);
  }
  // 8. Each string to its codomain position.
  std::int32_t offset = 0;
  // For 'i' the shifts of all the links simply add up, so they are summed once before the loop.
  // With ssios values 2 and 5 the offset is 7, and string 1 belongs to domain element 8.
  if (links > 0 && sstp0 == 'i')
    for (std::int32_t k = 0; k < links; ++k) offset += ssios(chain[k]);
  for (std::int32_t i = 1; i <= n; ++i) {
    std::string s;
    if (!terminal && !text) {
      s = strings[i - 1];
    } else if (text) {
      std::string iomsg;
      // End of file and other read errors are kept apart, since each has its own report; either
      // one ends the whole read.
      const int st = platform::unit_read_line(rdun, s, iomsg);
      if (st == platform::iostat_eof) {
        oveofe(rdun, errmes);
        return peretm(kMe, errmes);
      }
      if (st != 0) {
        ovrerr(rdun, st, iomsg, errmes);
        return peretm(kMe, errmes);
      }
    } else {
      ovincs(s, errmes);
      if (failed(errmes)) return peret(kMe);
    }
    // Names are compared at a width of 12, so short input is filled with blanks and anything past
    // the twelfth character is dropped before the lookup.
    s = pad(s, 12).substr(0, 12);
    std::int32_t found = 0, pos = 0;
    gicfd(s, mmel, names, eladcod, codsize, found, pos, errmes);
    if (failed(errmes)) return peret(kMe);
    if (found == 0) {
      ovto2(R"(\n \%\% The element '%t' is not in the codomain of)",
            R"(\n     the set mapping '%t'.)", s, mapname, 0, 0, errmes);
      return raise_error(kMe, "E-Element not in codomain", errmes);
    }
    // q is the place in the full domain. It starts as the string's own number, which is right for
    // a read over the whole domain, and is changed for one element or a subset.
    std::int32_t q = i;
    if (one) {
      q = onepos;
    } else if (links > 0) {
      if (sstp0 == 'n') {
        // Each link turns a position in a subset into a position in the set around it, so the
        // links must be taken innermost first. With q 2 and ssmpst 11, ssmp(12) is looked up; if
        // it holds 5, the next link starts from q 5.
        for (std::int32_t k = 0; k < links; ++k) q = ssmp(ssmpst(chain[k]) + q - 1);
      } else if (sstp0 == 'i') {
        q = i + offset;
      } else {
        return raise_internal(kMe, "E-Unexpected SSTP0", errmes);
      }
    }
    // start and q both count from 1 while the span counts from 0, hence the 2 taken off: start 101
    // and q 3 give index 102. The stored value is relative to the codomain: pos 24 with eladcod 21
    // is stored as 4.
    values[static_cast<std::size_t>(start + q - 2)] = pos - eladcod + 1;
  }
}

// The range test comes first and must pass before the onto test, which uses the values as indexes.
// Each test lists all its offenders before raising one error, so the user sees every bad value in
// a single run. With check false nothing is tested.
void kgchmr(bool check, std::string_view mapname, std::int32_t domain, std::int32_t codomain,
            std::int32_t /*mmnst*/, const TableArray<std::int32_t>& ssz, std::int32_t /*unused*/,
            std::span<const std::int32_t> values, std::int32_t start, char ontoch,
            std::string_view domname, std::string_view codname, std::int32_t /*mmel*/,
            const TableArray<std::string>& stel, std::int32_t codoffset, std::string& errmes) {
  constexpr std::string_view me = "KGCHMR";
  if (!check) return;
  const std::int32_t nd = ssz(domain), nc = ssz(codomain);
  bool out = false;
  for (std::int32_t i = 1; i <= nd; ++i) {
    const std::int32_t v = values[static_cast<std::size_t>(start + i - 2)];
    if (v >= 1 && v <= nc) continue;
    out = true;
    ovtog('t', 0, R"(\n \%\% The value %i in position %i of set mapping '%t')",
          R"(\n     is out of range.)", R"(\x)", mapname, " ", " ", v, i, 0.0f, 0.0f, errmes);
    ovto1(R"( (This value should be between 1 and %i.))", " ", nc, errmes);
    if (failed(errmes)) return peret(me);
  }
  if (out) return raise_error(me, "E-Set mapping goes out of range", errmes);
  // The range has been tested by now even when the onto property is not asked for. Codes other
  // than '?' and 'o' are an internal error.
  if (ontoch == '?') return;
  if (ontoch != 'o')
    return raise_internal(me, "E-Unexpected ONTOCH: " + std::string(1, ontoch), errmes);
  // One slot per codomain position, indexed by the value itself, with slot 0 left unused. Values
  // 1, 3, 3 and a codomain of 3 leave slot 2 unset, so element 2 is reported. An empty domain
  // passes the range test but leaves every codomain element unset.
  std::vector<char> hit(static_cast<std::size_t>(std::max(0, nc)) + 1, 0);
  for (std::int32_t i = 1; i <= nd; ++i) hit[values[static_cast<std::size_t>(start + i - 2)]] = 1;
  bool any = false;
  for (std::int32_t f = 1; f <= nc; ++f) {
    if (hit[f]) continue;
    // The blank line is written once, ahead of the first element reported.
    if (!any) ovto(" ", errmes);
    any = true;
    // Element f has its name at codoffset + f: with codoffset 20, element 2 is stel(22). Without
    // names the position itself is printed.
    if (codoffset >= 0) {
      ovto1(R"( \%\% Set mapping "%t" is not onto since nothing from)", mapname, 0, errmes);
      ovtog('t', 0, R"(  set "%t" maps onto element "%t" of set "%t".)", R"(\x)", R"(\x)",
            domname, stel(codoffset + f), codname, 0, 0, 0.0f, 0.0f, errmes);
    } else {
      ovtog('t', 0, R"( \%\% Set mapping "%t" is not onto since nothing from)",
            R"(\n  set "%t" maps onto element number %i of set "%t".)", R"(\x)", mapname,
            domname, codname, f, 0, 0.0f, 0.0f, errmes);
    }
    if (failed(errmes)) return peret(me);
  }
  if (any) raise_error(me, "E-Mapping " + pad(mapname, 12) + " is not onto", errmes);
}

// Values are appended at the top of the pool and smvlst keeps the 1-based place where they begin.
// With TPSMVL 40 and a domain of 5, slots 41 to 45 are filled, smvlst becomes 41 and TPSMVL 45.
// When ISKGPROG is 0 nothing is stored and smvlst is left as it was.
void kgrsmv(std::int32_t csno, std::int32_t domain, std::int32_t /*mmnst*/,
            const TableArray<std::int32_t>& ssz, std::int32_t /*mmncs*/,
            TableArray<std::int32_t>& smvlst, std::string& errmes) {
  constexpr std::string_view me = "KGRSMV";
  if (kgbas1::ISKGPROG == 0) return;
  // An empty domain still takes one slot, so the start recorded for it is not shared with the next
  // mapping.
  const std::int32_t n = std::max(1, ssz(domain));
  // Room must be asked for before the span is taken below, so that the span covers the pool as
  // allsmv leaves it.
  kgsmvl::allsmv("d", kgsmvl::TPSMVL + n, errmes);
  if (failed(errmes)) return peret(me);
  ssctri(csno, 0, {}, n,
         kgsmvl::STMVAL.span().subspan(static_cast<std::size_t>(kgsmvl::TPSMVL),
                                       static_cast<std::size_t>(n)),
         errmes);
  if (failed(errmes)) return peret(me);
  // The start and the new top are recorded only once the values are in place; after a failure in
  // ssctri this routine has moved neither.
  smvlst(csno) = kgsmvl::TPSMVL + 1;
  kgsmvl::TPSMVL += n;
}
