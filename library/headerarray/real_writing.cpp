// Writing real arrays of up to seven dimensions as "RE" (with set and element information) or
// "RL" header arrays, in FULL or SPSE storage.
#include <new>

#include "headerarray/ha_internal.h"
#include "messages/runcontrol.h"
#if ORVANTA_OLDER_RELEASE
#include "messages/kgdebg.h"
#include "messages/runcontrol.h"
#include "older/header_checks.h"
#endif

using namespace hadetail;

namespace {

// Stores one real array in a header file: the header and its description go out first, then for
// "RE" arrays the set and element information, then the data. put7r and put7re are narrower entry
// points that end in put7ress, which picks full or sparse storage and drives the steps in file
// order. writeseteltinfo is called twice for an "RE" array, once to measure and once to write,
// because the header has to carry the counts and name lengths of records that follow it. Failures
// travel in errmes, which is tested after the steps that can fail, so a failed step ends the
// write.
std::string name40(std::span<const std::string> v, std::int64_t i1) {
  return pad(std::string_view(v[static_cast<std::size_t>(i1 - 1)]).substr(0, 40), 40);
}

}  // namespace

// Checks and measures on every call and writes only when writeflag is not zero. The four counts
// are reset and worked out again from the arguments each time, so a measuring call and a writing
// call with the same arguments agree, as the header written between them requires.
void writeseteltinfo(std::int32_t iunit, std::string_view header, std::int32_t version,
                     const Sizes7& sizes, bool ardim, std::int32_t acdim,
                     std::string_view coefname, bool eltnames, std::int32_t /*unused*/,
                     std::span<const std::string> setnames, std::string_view letters,
                     std::span<const std::int32_t> argints, std::span<const std::int32_t> elad,
                     std::int32_t mmel, std::span<const std::string> eltlist,
                     std::int32_t writeflag, std::int32_t& nruns, std::int32_t& nnames,
                     std::int32_t& maxsetlen, std::int32_t& maxeltlen, std::string& errmes) {
  constexpr std::string_view me = "WriteSetEltInfo";
  if (acdim < 0 || acdim > 7) return raise_internal(me, "E-Unexpected ACDIM", errmes);
  // The loops below index these lists up to acdim without further tests. elad is read only when
  // element names are wanted, so only then must it be long enough.
  if (static_cast<std::size_t>(acdim) > setnames.size() || static_cast<std::size_t>(acdim) > letters.size() ||
      static_cast<std::size_t>(acdim) > argints.size() || (eltnames && static_cast<std::size_t>(acdim) > elad.size()))
    return raise_internal(me, "E-Unexpected ACDIM", errmes);
  // With ardim set, the dimensions past acdim have to be trivial. With acdim 2, sizes
  // 3,4,1,1,1,1,1 pass, while a third size of 5 is refused.
  if (ardim)
    for (int k = acdim; k < 7; ++k)
      if (sizes[static_cast<std::size_t>(k)] > 1) return raise_internal(me, "E-ACDIM,ARDIM problem", errmes);
  nruns = 0;
  nnames = 0;
  // Both lengths start at 1, so a version 2 name field never gets a width below one.
  maxsetlen = 1;
  maxeltlen = 1;
  // Positions in eltlist are held to the smaller of the declared length and the real one, since
  // mmel alone does not prove that the entry exists.
  const std::int64_t listlen = std::min<std::int64_t>(mmel, static_cast<std::int64_t>(eltlist.size()));
  auto setname = [&](int l) { return std::string_view(setnames[static_cast<std::size_t>(l - 1)]).substr(0, 40); };
  // Every set name is stored at one length, so take the longest of all arguments.
  for (int l = 1; l <= acdim; ++l) maxsetlen = std::max(maxsetlen, klen(setname(l)));
  // Indexed by argument number 1 to 7, so slot 0 stays unused. It marks the arguments whose
  // elements need a run of their own.
  std::vector<int> has_run(8, 0);
  std::vector<std::string> enames;
  std::string e;
  if (eltnames) {
    for (int l = 1; l <= acdim; ++l) {
      const char let = letters[static_cast<std::size_t>(l - 1)];
      const std::int32_t el = elad[static_cast<std::size_t>(l - 1)];
      const std::int32_t sz = sizes[static_cast<std::size_t>(l - 1)];
      // A single-element argument gets no run: its name is kept for the first record. It still
      // adds one to nnames, because the reader puts it in the same element list as the runs.
      if (let == 'e') {
        if (el < 1 || el > mmel || el > listlen) {
          ovto2(R"(I=%i, ELAD(I)=%i, HEADER="%t", STNAME(I)="%t")", "", header, setname(l), l, el, e);
          ovto1("MMEL=%i", "", mmel, e);
          return raise_internal(me, "E-Unexpected ELAD", errmes);
        }
        std::string nm = name40(eltlist, el);
        enames.push_back(nm);
        ++nnames;
        maxeltlen = std::max(maxeltlen, klen(nm));
      } else if (let == 'k' || let == 'u') {
        // Looks for an earlier argument over the same set. Sizes must agree whatever the letters
        // are, but only two 'k' arguments can share a run. Two 'k' arguments over one set of 3
        // elements give nruns 1 and nnames 3, where separate runs would give 2 and 6.
        bool shares = false;
        for (int o = 1; o < l && !shares; ++o) {
          if (!eq_nocase_trim(setname(o), setname(l))) continue;
          const std::int32_t so = sizes[static_cast<std::size_t>(o - 1)];
          if (so != sz) {
            ovto2(R"(\n \%\% Two arguments corresponding to set "%t" have)", R"(\n    different sizes, namely %i and %i.\n%t)",
                  setname(l), "    That is not allowed.", so, sz, e);
            return raise_error(me, "E-Size mismatch for arguments over same set", errmes);
          }
          if (let == 'k' && letters[static_cast<std::size_t>(o - 1)] == 'k') {
            const std::int32_t eo = elad[static_cast<std::size_t>(o - 1)];
            // The two arguments may point at different places in eltlist, so sharing is allowed
            // only after the elements match one by one, ignoring case. Both positions are tested
            // at each step before they are used.
            for (std::int32_t i = 0; i < sz; ++i) {
              if (eo + i < 1 || eo + i > listlen || el + i < 1 || el + i > listlen)
                return raise_internal(me, "E-Unexpected ELAD", errmes);
              if (!equal_nocase(name40(eltlist, eo + i), name40(eltlist, el + i))) {
                ovto2(R"(\n \%\% Sets corresponding to arguments number %i and %i)",
                      R"(\n   are both called "%t". But the sets over which these\n%t)", setname(l),
                      "   arguments range have different elements.", o, l, e);
                return raise_error(me, "E-Set has different elements in 2 places", errmes);
              }
            }
            shares = true;
          }
        }
        if (let == 'k' && !shares) {
          // The end of the run is worked out in 64 bits so that a large start plus a large size
          // cannot wrap round. An empty set has no elements to find and skips the test.
          if (sz > 0 && (el < 1 || std::int64_t{el} + sz - 1 > listlen)) {
            ovto2(R"(I=%i, ELAD(I)=%i, HEADER="%t", STNAME(I)="%t")", "", header, setname(l), l, el, e);
            ovto1("MMEL=%i", "", mmel, e);
            return raise_internal(me, "E-Unexpected ELAD", errmes);
          }
          ++nruns;
          nnames += sz;
          has_run[static_cast<std::size_t>(l)] = 1;
          for (std::int32_t i = 0; i < sz; ++i) maxeltlen = std::max(maxeltlen, klen(name40(eltlist, el + i)));
        }
      } else {
        return raise_internal(me, std::string("E-Unexpected STELST ") + let, errmes);
      }
    }
  }
  // A measuring call ends here, with the counts set and nothing written. version has not been
  // looked at yet, so the value passed by such a call has no effect.
  if (writeflag == 0) return;
  ovclog(ardim ? 1 : 0);
  ovclog(eltnames ? 1 : 0);
  const bool v2 = version == 2;
  // Version 2 stores each kind of name at its measured length, other versions at 12. If the
  // longest element name has 9 characters, each element field takes 9 in version 2 and 12
  // otherwise.
  const std::size_t nlen = v2 ? 0 : 12;
  const std::size_t slen = v2 ? static_cast<std::size_t>(maxsetlen) : nlen;
  const std::size_t elen = v2 ? static_cast<std::size_t>(maxeltlen) : nlen;
  const std::size_t clen = v2 ? static_cast<std::size_t>(klen(coefname)) : nlen;
  platform::RecordWriter w;
  // The order of these fields is the format: rdhse in mode 'T' takes them back one by one in this
  // order and with these widths. A change here needs the same change there.
  w.put_text(kBlank4);
  w.put_i32(nruns);
  w.put_i32(ardim ? 1 : 0);
  w.put_i32(acdim);
  w.put_text(coefname.substr(0, std::min<std::size_t>(coefname.size(), 40)), clen);
  w.put_i32(eltnames ? 1 : 0);
  for (int l = 1; l <= acdim; ++l) w.put_text(setname(l), slen);
  for (int l = 1; l <= acdim; ++l) w.put_text(letters.substr(static_cast<std::size_t>(l - 1), 1), 1);
  for (int l = 1; l <= acdim; ++l) w.put_i32(argints[static_cast<std::size_t>(l - 1)]);
  // The count goes before the names because the reader needs it to know how many name fields
  // follow.
  w.put_i32(static_cast<std::int32_t>(enames.size()));
  for (auto& nm : enames) w.put_text(nm, elen);
  if (write_rec(iunit, w, errmes)) return peretm(me, errmes);
  std::int32_t written = 0;
  if (eltnames && acdim > 0 && nruns > 0) {
    const std::int32_t storage = v2 ? 40 : 12;
    // xmpwcb is given one array of equally wide names, so the whole list is copied and padded to
    // 40, or cut to 12 outside version 2. Copying all of it keeps the positions in elad valid.
    std::vector<std::string> copy;
    try {
      copy.reserve(static_cast<std::size_t>(listlen));
      for (std::int64_t i = 1; i <= listlen; ++i)
        copy.push_back(pad(std::string_view(eltlist[static_cast<std::size_t>(i - 1)]).substr(0, static_cast<std::size_t>(storage)),
                           static_cast<std::size_t>(storage)));
    } catch (const std::bad_alloc&) {
      ovaerr(5014, errmes);
      return peret(me, errmes);
    }
    const std::int32_t lim = limit_of("mmrlch", errmes);
    if (failed(errmes)) return peret(me, errmes);
    // Runs go out in argument order, which is how walk in the reader assigns them. An argument
    // that shares an earlier run is passed over.
    for (int l = 1; l <= acdim; ++l) {
      if (!has_run[static_cast<std::size_t>(l)]) continue;
      xmpwcb(iunit, static_cast<std::int32_t>(listlen), StrArrayIn{copy, storage}, elad[static_cast<std::size_t>(l - 1)],
             sizes[static_cast<std::size_t>(l - 1)], v2 ? maxeltlen : 12, lim, kBlank4, errmes);
      if (failed(errmes)) return peret(me, errmes);
      ++written;
    }
  }
  // The number of runs written must equal the nruns already stored in the first record. With no
  // runs to write both are zero.
  tsteqi(written, nruns, "E 1 160", errmes);
  if (failed(errmes)) return peret(me, errmes);
}

// With out.flag set the values go straight to wr7rbss and no header or set information is written.
// Otherwise the order is header, information, data, flush and report, and the storage method must
// be settled before the header because the header names it.
void put7ress(std::int32_t iunit, std::string_view header, const OutArrayOpts& out,
              std::span<const float> values, const Sizes7& dims, const Sizes7& starts,
              const Sizes7& sizes, const SubsetMaps& maps, const SetEltInfo& info,
              std::string_view longname, std::int32_t unused, std::int32_t report,
              std::string& errmes) {
  constexpr std::string_view me = "PUT7RESS";
  std::int32_t nnz = 0;
  const Sizes7 ones{1, 1, 1, 1, 1, 1, 1};
  if (out.flag) {
    wr7rbss(iunit, "seq", dims, values, starts, sizes, out, false, {}, ones, maps, false, false, nnz, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return;
  }
#if ORVANTA_OLDER_RELEASE
  // Version 1 only: the header and long name are checked before anything is written.
  std::string ln70(70, ' ');
  // header is a view and is pointed at this local string, as longname is at ln70 below. Both
  // strings must therefore live until the last use of the views at the end of the function.
  const std::string field = header_field(header);
  header = field;
  ckhln(header, longname, ln70, errmes);
  if (failed(errmes)) return peret(me, errmes);
  longname = ln70;
#endif
  const bool re = info.isre != 0;
  const std::string_view dtype = re ? "RE" : "RL";
  std::string_view stmeth = "FULL";
  if (ovbas1::writesparseha) {
    // A first pass over the data to obtain nnz, needed because the fraction test comes before the
    // header. It is skipped when sparse writing is off, and the storage then stays "FULL".
    wr7rbss(iunit, "seq", dims, values, starts, sizes, out, false, {}, ones, maps, true, false, nnz, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // Decided in single precision, as the format always has been.
    float s = 1.0f;
    for (auto n : sizes) s = s * static_cast<float>(n);
    // An empty array gives s zero and stays "FULL", which also avoids dividing by zero. Sizes 10
    // and 5 with the rest 1 give s 50, so 10 nonzeros make a fraction of 0.2 to hold against
    // sparsehamaxfraction. Products of 2147483648 or more stay "FULL".
    if (s != 0.0f && static_cast<float>(nnz) / s <= ovbas1::sparsehamaxfraction && s < 2147483648.0f) stmeth = "SPSE";
  }
  std::int32_t nruns = 0, nnames = 0, maxset = 1, maxelt = 1;
  if (re) {
    // The measuring call: nruns, nnames and the two lengths are wanted by writer2ha7 below. An
    // "RL" array skips it and passes on the starting values 0, 0, 1 and 1.
    writeseteltinfo(iunit, header, 1, sizes, info.ardim, info.acdim, info.coefname, info.eltnames, info.unused,
                    info.setnames, info.letters, info.argints, info.elad, info.mmel, info.eltlist, 0, nruns, nnames,
                    maxset, maxelt, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  // The name is cut to 40 characters before it is measured, as writeseteltinfo cuts it before
  // writing.
  std::int32_t coeflen = klen(std::string_view(info.coefname).substr(0, std::min<std::size_t>(info.coefname.size(), 40)));
  std::int32_t version = 1;
  writer2ha7(iunit, header, dtype, stmeth, longname, 7, sizes, nruns, nnames, maxset, maxelt, coeflen, version, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (re) {
    // The writing call has to come after writer2ha7, so that the information follows the header on
    // the file. It uses the same version variable, which decides the field widths.
    writeseteltinfo(iunit, header, version, sizes, info.ardim, info.acdim, info.coefname, info.eltnames, info.unused,
                    info.setnames, info.letters, info.argints, info.elad, info.mmel, info.eltlist, 1, nruns, nnames,
                    maxset, maxelt, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  const bool sparse = stmeth == "SPSE";
  if (sparse && ovbas1::echosparseheaderreadswrites) {
    ovto1(R"( [Writing sparse header "%t".])", header, 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  // The sparse argument must agree with the storage method in the header just written, since a
  // reader chooses how to decode the data from that.
  wr7rbss(iunit, "seq", dims, values, starts, sizes, OutArrayOpts{}, false, {}, ones, maps, false, sparse, nnz, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (!flush_array(me, iunit, errmes)) return;
  if (report) {
    report_line('w', 7, sizes, header, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  (void)unused;
}

#if ORVANTA_OLDER_RELEASE
namespace {
// The older release's own writer of put7re (debug option 213): it counts the nonzeros itself
// (an element that is not a number counts as zero) and writes the data records through wr7rsp,
// choosing sparse storage by put7ress's rule.
void put7re_inline(std::int32_t iunit, std::string_view header, std::span<const float> values,
                   const Sizes7& dims, const Sizes7& starts, const Sizes7& sizes,
                   const SetEltInfo& info, std::string_view longname, std::int32_t report,
                   std::string& errmes) {
  constexpr std::string_view me = "PUT7RE";
  std::string ln70(70, ' ');
  const std::string field = header_field(header);
  header = field;
  ckhln(header, longname, ln70, errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::int64_t total = 1, declared = 1;
  for (std::size_t k = 0; k < 7; ++k) {
    // Tests the block in each dimension. Start 3 with size 4 fits a dimension of 6, as 2 + 4 is 6,
    // but not one of 5. A size of zero needs only a valid start.
    if (starts[k] < 1 || sizes[k] < 0 || (sizes[k] > 0 && std::int64_t{starts[k]} - 1 + sizes[k] > dims[k]))
      return raise_internal(me, "E-Block outside the array", errmes);
    total *= sizes[k];
    declared *= dims[k];
  }
  if (total > 0 && declared > static_cast<std::int64_t>(values.size()))
    return raise_internal(me, "E-Array smaller than its sizes", errmes);
  std::int32_t nnz = 0;
  if (total > 0) {
    Sizes7 at{};
    for (std::size_t k = 0; k < 7; ++k) at[k] = starts[k];
    for (std::int64_t n = 0; n < total; ++n) {
      // The first dimension varies fastest. With dimensions 4 and 3, element (2,3) lies at 1 + 2*4
      // = 9, counted from zero.
      std::int64_t pos = 0, stride = 1;
      for (std::size_t k = 0; k < 7; ++k) {
        pos += (std::int64_t{at[k]} - 1) * stride;
        stride *= dims[k];
      }
      const float v = values[static_cast<std::size_t>(pos)];
      // A value that is not a number differs from itself, so the first test leaves it out of the
      // count.
      if (v == v && v != 0.0f) ++nnz;
      // Steps the index like an odometer: the first dimension that still has room ends the loop,
      // and those before it go back to their start. A 2 by 2 block is visited as (1,1), (2,1),
      // (1,2), (2,2).
      for (std::size_t k = 0; k < 7; ++k) {
        if (++at[k] < starts[k] + sizes[k]) break;
        at[k] = starts[k];
      }
    }
  }
  const bool re = info.isre != 0;
  bool sparse = false;
  if (ovbas1::writesparseha) {
    float sz = 1.0f;
    for (auto n : sizes) sz = sz * static_cast<float>(n);
    sparse = sz != 0.0f && static_cast<float>(nnz) / sz <= ovbas1::sparsehamaxfraction && sz < 2147483648.0f;
  }
  std::int32_t nruns = 0, nnames = 0, maxset = 1, maxelt = 1;
  if (re) {
    writeseteltinfo(iunit, header, 1, sizes, info.ardim, info.acdim, info.coefname, info.eltnames, info.unused,
                    info.setnames, info.letters, info.argints, info.elad, info.mmel, info.eltlist, 0, nruns, nnames,
                    maxset, maxelt, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  std::int32_t coeflen = klen(std::string_view(info.coefname).substr(0, std::min<std::size_t>(info.coefname.size(), 40)));
  std::int32_t version = 1;
  writer2ha7(iunit, header, re ? "RE" : "RL", sparse ? "SPSE" : "FULL", ln70, 7, sizes, nruns, nnames, maxset,
             maxelt, coeflen, version, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (re) {
    writeseteltinfo(iunit, header, version, sizes, info.ardim, info.acdim, info.coefname, info.eltnames, info.unused,
                    info.setnames, info.letters, info.argints, info.elad, info.mmel, info.eltlist, 1, nruns, nnames,
                    maxset, maxelt, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  const Sizes7 ones{1, 1, 1, 1, 1, 1, 1};
  // The two writers divide the work by storage: wr7rsp is handed the count made above, while the
  // full write only needs a variable to pass, whose value is not used afterwards.
  if (sparse) {
    if (ovbas1::echosparseheaderreadswrites) {
      ovto1(R"( [Writing sparse header "%t".])", header, 0, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
    wr7rsp(iunit, dims, values, starts, sizes, nnz, errmes);
  } else {
    std::int32_t none = 0;
    wr7rbss(iunit, "seq", dims, values, starts, sizes, OutArrayOpts{}, false, {}, ones, SubsetMaps{}, false, false,
            none, errmes);
  }
  if (failed(errmes)) return peret(me, errmes);
  if (!flush_array(me, iunit, errmes)) return;
  if (report) {
    report_line('w', 7, sizes, header, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
}
}  // namespace
#endif

// Supplies default output options and empty subset maps to put7ress.
void put7re(std::int32_t iunit, std::string_view header, std::span<const float> values,
            const Sizes7& dims, const Sizes7& starts, const Sizes7& sizes, const SetEltInfo& info,
            std::string_view longname, std::int32_t unused, std::int32_t report,
            std::string& errmes) {
#if ORVANTA_OLDER_RELEASE
  // Debug option 213: write with the older writer here, which counts the nonzeros itself.
  if (kgdebg::DEBG(213) != 0) return put7re_inline(iunit, header, values, dims, starts, sizes, info, longname, report, errmes);
#endif
  put7ress(iunit, header, OutArrayOpts{}, values, dims, starts, sizes, SubsetMaps{}, info, longname, unused, report,
           errmes);
  if (failed(errmes)) return peret("PUT7RE", errmes);
}

void put7r(std::int32_t iunit, std::string_view header, std::span<const float> values,
           const Sizes7& dims, const Sizes7& starts, const Sizes7& sizes,
           std::string_view longname, std::int32_t unused, std::int32_t report,
           std::string& errmes) {
  SetEltInfo info;
  // isre zero makes put7ress write "RL" and skip both writeseteltinfo calls, so the remaining
  // fields of info only need harmless values.
  info.isre = 0;
  info.coefname = std::string(12, ' ');
  info.mmel = 1;
  put7re(iunit, header, values, dims, starts, sizes, info, longname, unused, report, errmes);
  if (failed(errmes)) return peret("PUT7R", errmes);
}
