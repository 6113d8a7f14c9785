// The left-hand-side store of module kgmnz: allocation with room to spare, cutting back the column
// array, growth by increments and growth on demand. Contents survive a reallocation through a
// work file of counted runs.
#include "solve/lhs_store.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "cmdfile/kgdebg.h"
#include "cmdfile/start_sizes.h"
#include "headerarray/headerarray.h"
#include "manual/manref.h"
#include "messages/messages.h"
#include "platform/file_system.h"
#include "platform/fileio.h"
#include "platform/system.h"
#include "utilities/constants.h"
#include "utilities/files.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

namespace kgmnz {

namespace {

// Keeps the arrays EQCOEF, EQROW and EQCOL at sizes the machine can give. Resizing that preserves
// contents follows one path: write to a work file, free, allocate, rewind, read back and delete
// the file, so the old and new copies of an array are not in memory together. allmnz2 and allmnz
// allocate without preserving anything. Each array's flag must follow its allocation, and
// recompute must run after a size change, since the read-back takes its room from the MMNZ values.
// kgsvramnz grows on demand, but may switch on compression and keep the old sizes instead.
MemoryGate& gate() { return memory_gate; }

// Overcommitted memory is handed out and the process killed when it is touched, so a request is
// checked against what the machine can still give, keeping a margin for everything else.
}  // namespace

// The margin is 64 MiB or a twentieth of what is available, whichever is larger. With 1 GiB
// available the twentieth is about 51 MiB, so 64 MiB is held back and requests up to 960 MiB pass;
// with 10 GiB, 512 MiB is held back. When less than the margin is available, a positive request is
// refused.
bool default_memory_gate(std::int64_t bytes) {
  const std::int64_t avail = platform::available_memory_bytes();
  if (avail <= 0) return true;  // unknown: let the allocator decide
  const std::int64_t margin = std::max<std::int64_t>(64LL << 20, avail / 20);
  return bytes <= avail - margin;
}

namespace {

// A request for nothing passes without asking. A gate that has been set takes the place of the
// default check entirely.
bool allows(std::int64_t bytes) {
  if (bytes <= 0) return true;
  return gate() ? gate()(bytes) : default_memory_gate(bytes);
}

// A negative size is taken as zero. The flag is raised only after the resize succeeded; a refusal
// by the gate leaves the array and flag untouched, while a failed resize leaves the array empty.
// Callers free an array first, so that false means it is not held.
template <class T>
bool alloc(OvArray<T, 1>& arr, bool& flag, std::int64_t n) {
  const std::int64_t len = std::max<std::int64_t>(n, 0);
  if (!allows(len * static_cast<std::int64_t>(sizeof(T)))) return false;
  try {
    arr.resize(len);
  } catch (const std::bad_alloc&) {
    arr.clear();
    return false;
  }
  flag = true;
  return true;
}

template <class T>
void release(OvArray<T, 1>& arr, bool& flag) {
  arr.clear();
  flag = false;
}

// MMNZ counts the rows array, MMNZ1 the coefficients and MMNZ2 the columns. MMNZ48 is the room
// shared by rows and coefficients, MINMMNZ the room for whole triplets. Sizes 100, 120 and 80 give
// MMNZ48=100 and MINMMNZ=80.
void recompute() {
  MMNZ = static_cast<std::int32_t>(EQROW.size());
  MMNZ1 = static_cast<std::int32_t>(EQCOEF.size());
  MMNZ2 = static_cast<std::int32_t>(EQCOL.size());
  MMNZ48 = std::min(MMNZ, MMNZ1);
  MINMMNZ = std::min(MMNZ48, MMNZ2);
}

// The work file of one call: a unit, the process-unique name, opened "new".
struct WorkFile {
  std::int32_t unit = 0;
  bool open = false;
  // On each failure after the unit was obtained the unit is given back and open stays false, so a
  // later finish does nothing. The name is already added to the error, so callers just return.
  bool open_file(std::string_view name, bool described, std::string& errmes) {
    std::string desc = "NZWKUN";
    if (described) {
      ovuni2("new", unit, desc, errmes);
    } else {
      ovunit("new", unit, errmes);
    }
    if (failed(errmes)) {
      peret(name);
      return false;
    }
    const std::string path = workfile_name();
    // A leftover of a crashed run under this name would make the "new" open fail.
    platform::remove_name(path);
    std::int32_t opened = 0;
    opflpn(unit, path, "new", "unformatted", opened, errmes);
    if (failed(errmes)) {
      ovunit("end", unit, quiet_status{});
      peret(name);
      return false;
    }
    // The open can fail without an error text; the zero in opened is then the only sign of it.
    if (opened == 0) {
      ovunit("end", unit, quiet_status{});
      raise_error(name, "E-Unable to open work file", errmes);
      return false;
    }
    open = true;
    return true;
  }
  // Close with delete and give the unit back; keeps an earlier error text.
  void finish(std::string& errmes) {
    // Clearing open at once makes a second call harmless. The test for an earlier error is
    // repeated for the unit below, so an error from closing is also kept from being overwritten.
    if (!open) return;
    open = false;
    std::string e2;
    clseq(unit, "delete", failed(errmes) ? e2 : errmes);
    std::string e3;
    ovunit("end", unit, failed(errmes) ? e3 : errmes);
    // The file lives only during the call, whatever happened to it.
    platform::remove_name(workfile_name());
  }
};

std::string itext(std::int64_t v) { return std::to_string(v); }

// Back to the start of the work file; a failure is reported as the rewind routine reports it.
void rewind_work(std::int32_t unit, std::string& errmes) {
  ovrew(unit, errmes);
}

// Single-precision product truncated to an integer; false when it leaves the integer range.
bool scaled(std::int32_t n, float f, std::int32_t& out) {
  // The negated comparisons also turn away a NaN. A float holds 24 significant bits, so 2147483647
  // times 1 becomes 2147483648 and is refused although the integer itself would fit. 1000 times
  // 1.2 gives 1200. On false, out keeps its earlier value.
  const float x = static_cast<float>(n) * f;
  if (!(x < 2147483648.0f) || !(x > -2147483649.0f)) return false;
  out = static_cast<std::int32_t>(x);
  return true;
}

// Which of the three arrays a reallocation touches, with the sizes they had before it.
struct Grown {
  bool coef, row, col;
  std::int32_t old1, old, old2;
};

// Saves the arrays about to be reallocated to the work file, coefficients first; false on failure.
bool save_grown(std::int32_t unit, const Grown& g, std::int32_t mmrlr, std::int32_t mmrli,
                std::string& errmes) {
  if (g.coef) {
    wr1r1(unit, g.old1, EQCOEF.storage(), 1, g.old1, mmrlr, errmes);
    if (failed(errmes)) return false;
  }
  if (g.row) {
    wr1i1(unit, g.old, EQROW.storage(), 1, g.old, mmrli, errmes);
    if (failed(errmes)) return false;
  }
  if (g.col) {
    wr1i1(unit, g.old2, EQCOL.storage(), 1, g.old2, mmrli, errmes);
    if (failed(errmes)) return false;
  }
  return true;
}

// Frees the arrays about to be reallocated; false (with the error set) when one is not held.
bool release_grown(const Grown& g, std::string& errmes) {
  if (g.coef) {
    // The comma sets the error and then yields false. Arrays released before this one stay freed,
    // so the contents must already be in the work file.
    if (!eqcoef_allocated) return ovderr(1, errmes), false;
    release(EQCOEF, eqcoef_allocated);
  }
  if (g.row) {
    if (!eqrow_allocated) return ovderr(1, errmes), false;
    release(EQROW, eqrow_allocated);
  }
  if (g.col) {
    if (!eqcol_allocated) return ovderr(1, errmes), false;
    release(EQCOL, eqcol_allocated);
  }
  return true;
}

// Reads the saved arrays back in the order they were saved. Returns 0 when all came back whole,
// 1..3 for the first one (coefficients, rows, columns) that came back with another length, and
// -1 when a read failed.
int reload_grown(std::int32_t unit, const Grown& g, std::string& errmes) {
  std::int32_t ntot = 0;
  // The room offered to the read is the new size, so recompute must have run after the allocation.
  // The length that comes back must equal the old size: growing from 1000 to 1200 reads 1000
  // values and leaves the last 200 places as they are.
  if (g.coef) {
    rd1r1(unit, MMNZ1, EQCOEF.storage(), 1, ntot, errmes);
    if (failed(errmes)) return -1;
    if (ntot != g.old1) return 1;
  }
  if (g.row) {
    rd1i1(unit, MMNZ, EQROW.storage(), 1, ntot, errmes);
    if (failed(errmes)) return -1;
    if (ntot != g.old) return 2;
  }
  if (g.col) {
    rd1i1(unit, MMNZ2, EQCOL.storage(), 1, ntot, errmes);
    if (failed(errmes)) return -1;
    if (ntot != g.old2) return 3;
  }
  return 0;
}

// Reads the saved arrays back from the start of the work file and closes it. An array that
// comes back with another length is the internal error problem names for it. False on failure.
bool restore_grown(WorkFile& wf, std::string_view me, const Grown& g,
                   const char* const (&problem)[3], std::string& errmes) {
  // A failed rewind is folded into the same -1 as a failed read, so both close the file and pass
  // the error on in one place.
  rewind_work(wf.unit, errmes);
  const int shortone = failed(errmes) ? -1 : reload_grown(wf.unit, g, errmes);
  if (shortone < 0) {
    wf.finish(errmes);
    peret(me);
    return false;
  }
  if (shortone > 0) {
    wf.finish(errmes);
    raise_internal(me, problem[shortone - 1], errmes);
    return false;
  }
  wf.finish(errmes);
  if (failed(errmes)) {
    peret(me);
    return false;
  }
  return true;
}

// The three arrays within the machine's physical memory: sizes that no machine of this size could give (a "start with"
// statement far too large) are refused before anything is allocated, where an allocation that
// overcommits would only be killed later. The statement, the bytes and the memory are named.
bool store_fits_memory(std::int32_t n1, std::int32_t n2, std::int32_t n3, std::string& errmes) {
  // An unknown memory size lets the request through, leaving the decision to the later checks.
  const std::int64_t phys = platform::physical_memory_bytes();
  if (phys <= 0) return true;
  // Each element takes 4 bytes in all three arrays. The sum is formed in 64 bits, because three
  // sizes of 1000000000 already need 12000000000 bytes.
  const std::int64_t need =
      4 * (std::int64_t{std::max(n1, 0)} + std::int64_t{std::max(n2, 0)} + std::int64_t{std::max(n3, 0)});
  if (need <= phys) return true;
  std::string e;
  ovto2(R"(\n \%\% The nonzero store would need %t bytes, more than the %t bytes)",
        R"( of physical memory of this machine.)", std::to_string(need), std::to_string(phys), 0, 0, e);
  const std::pair<const char*, std::int32_t> given[3] = {
      {"MMNZ", kgstmnz_mmnz()}, {"MMNZ1", kgstmnz_mmnz1()}, {"MMNZ2", kgstmnz_mmnz2()}};
  // A start value is blamed only if it equals one of the sizes asked for, and the first match ends
  // the search. Without a match the message gives just the bytes.
  for (const auto& [word, value] : given) {
    if (value <= 0 || (value != n1 && value != n2 && value != n3)) continue;
    ovto1(R"( (The sizes come from the statement "start with %t ;" of the Command file.))",
          std::string(word) + " = " + std::to_string(value), 0, e);
    break;
  }
  raise_error("ALLMNZ2", "E-Insufficient memory", errmes);
  return false;
}

}  // namespace

// Setting an empty gate brings back default_memory_gate.
void set_memory_gate(MemoryGate g) { gate() = std::move(g); }

// The name is built anew at each call, and finish uses it again to remove the file, so the
// configured name must not change between opening and finishing a work file.
std::string workfile_name() {
  // The process number goes between the name's stem and its extension.
  const std::string p = trim(ovbas1::kgmnzworkfile);
  const std::size_t slash = p.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  // With process 4711, /tmp/work.nz becomes /tmp/work-4711.nz. A dot in a directory name or at the
  // very start of the file name is no extension, so /tmp/a.b/work becomes /tmp/a.b/work-4711.
  std::size_t dot = p.rfind('.');
  if (dot == std::string::npos || dot <= base || p.substr(base) == "..") dot = p.size();
  return p.substr(0, dot) + "-" + std::to_string(platform::process_id()) + p.substr(dot);
}

// Action 'p' allocates without freeing first, 'd' frees and allocates exactly the sizes asked for,
// and 'e' frees and tries to add room to spare. n1 is for the rows, n2 for the coefficients and n3
// for the columns. The contents are not carried over by this routine.
void allmnz2(char action, std::int32_t n1, std::int32_t n2, std::int32_t n3,
             std::string& errmes) {
  constexpr std::string_view me = "ALLMNZ2";
  if (action == 'd' || action == 'e') {
    if (!eqrow_allocated) {
      ovderr(1, errmes);
      return peret(me);
    }
    release(EQROW, eqrow_allocated);
    if (!eqcol_allocated) {
      ovderr(1, errmes);
      return peret(me);
    }
    release(EQCOL, eqcol_allocated);
    if (!eqcoef_allocated) {
      ovderr(1, errmes);
      return peret(me);
    }
    release(EQCOEF, eqcoef_allocated);
  } else if (action != 'p') {
    return raise_internal(me, "E-Unexpected ACTION", errmes);
  }
  // The rows array may not be longer than the coefficients; equal sizes pass, and n3 is not
  // compared.
  if (n1 > n2) return raise_internal(me, "E-MMNZ/MMNZ1 problem", errmes);
  ovtog('t', 0, R"((ALLMNZ2 - ACTION="%s", N1=%i, N2=%i, N3=%t, MNZNOX is FALSE))", R"(\x)", R"(\x)",
        std::string(1, action), itext(n3), "", n1, n2, 0.0f, 0.0f, errmes);
  if (failed(errmes)) return peret(me);
  // The refusal has already been raised under this routine's name, so nothing is added to it.
  if (!store_fits_memory(n1, n2, n3, errmes)) return;

  auto free_all = [&]() {
    if (eqrow_allocated) release(EQROW, eqrow_allocated);
    if (eqcol_allocated) release(EQCOL, eqcol_allocated);
    if (eqcoef_allocated) release(EQCOEF, eqcoef_allocated);
  };
  auto fits_all = [&](std::int32_t a, std::int32_t b, std::int32_t c) {
    return allows(4LL * std::max(a, 0)) && allows(4LL * std::max(c, 0)) &&
           allows(4LL * std::max(b, 0));
  };
  // The chain stops at the first array that cannot be had, with the earlier ones still held. That
  // is why free_all follows a failure and looks at each flag.
  auto alloc_all = [&](std::int32_t a, std::int32_t b, std::int32_t c) {
    return alloc(EQROW, eqrow_allocated, a) && alloc(EQCOL, eqcol_allocated, c) &&
           alloc(EQCOEF, eqcoef_allocated, b);
  };
  const float factors[3] = {1.2f, 1.1f, 1.05f};
  bool done = false;
  // Tries 1 to 3 use the enlarged sizes and run only for action 'e'; try 4 asks for the plain
  // sizes and is open to each action.
  for (int b = 1; b <= 4 && !done; ++b) {
    std::int32_t s1 = n1, s2 = n2, s3 = n3;
    float f = 1.0f;
    if (b <= 3) {
      if (action != 'e') continue;
      f = factors[b - 1];
      // The flag is cleared before the three products and read after them, so trouble in one of
      // them drops the whole try and the next smaller factor gets its turn.
      ovbas1::intarithproblem = 0;
      s1 = ovrintop("*", f, n1, errmes);
      if (failed(errmes)) return peret(me);
      s2 = ovrintop("*", f, n2, errmes);
      if (failed(errmes)) return peret(me);
      s3 = ovrintop("*", f, n3, errmes);
      if (failed(errmes)) return peret(me);
      if (ovbas1::intarithproblem != 0) continue;
    }
    ovtog('t', 0, "%t. Trying MMNZ=%i, MMNZ1=%i, MMNZ2=%t", R"(\x)", R"(\x)", "ALLMNZ2", itext(s3), "",
          s1, s2, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret(me);
    // A try that would only be freed again is decided by the memory check alone: allocating it
    // proves nothing under overcommit and costs a pass over the memory.
    const bool fits = b <= 3 ? fits_all(s1, s2, s3) : alloc_all(s1, s2, s3);
    if (!fits) {
      free_all();
      if (b <= 3) {
        ovtog('t', 0, "(%t - TRY %i did not work)", R"(\x)", R"(\x)", "ALLMNZ2", "", "", b, 0, 0.0f, 0.0f,
              errmes);
        if (failed(errmes)) return peret(me);
        continue;
      }
      // No smaller try follows the plain sizes, so this failure is final.
      ovaerr(5014, errmes);
      return peret(me);
    }
    if (b <= 3) {
      // Only half of the surplus that passed the check is taken, leaving the other half to the
      // rest of the program. With n1=1000000 and factor 1.2, 1200000 is checked and 1100000 is
      // allocated.
      const float fk = (1.0f + f) * 0.5f;
      std::int32_t u1 = 0, u2 = 0, u3 = 0;
      scaled(n1, fk, u1);
      scaled(n2, fk, u2);
      scaled(n3, fk, u3);
      ovtog('t', 0, "%t. Trying (to be used) MMNZ=%i, MMNZ1=%i, MMNZ2=%t", R"(\x)", R"(\x)", "ALLMNZ2",
            itext(u3), "", u1, u2, 0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret(me);
      if (!alloc_all(u1, u2, u3)) {
        free_all();
        ovto(R"(\n ** Reallocation failed.)", errmes);
        if (failed(errmes)) return peret(me);
        ovaerr(5014, errmes);
        return peret(me);
      }
    }
    done = true;
  }
  recompute();
  if (action != 'p') {
    ovtog('t', 0, "(Reallocated MMNZ=%i, MMNZ1=%i, MMNZ2=%t)", R"(\x)", R"(\x)", itext(MMNZ2), "", "", MMNZ,
          MMNZ1, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret(me);
  }
  EQCOEF.fill(-246.123f);
}

// The columns array gets the same size as the coefficients.
void allmnz(char action, std::int32_t n1, std::int32_t n2, std::string& errmes) {
  allmnz2(action, n1, n2, n2, errmes);
  if (failed(errmes)) return peret("ALLMNZ");
}

// Cuts the columns array to newval places and keeps the first newval entries. Anything beyond is
// lost, so the entries in use must fit in newval. An unchanged size is accepted, a larger one is
// an internal error.
void kgsvraeqcol(std::int32_t newval, std::string& errmes) {
  constexpr std::string_view me = "KGSVRAEQCOL";
  const std::int32_t dimorig = static_cast<std::int32_t>(EQCOL.size());
  if (newval > dimorig) return raise_internal(me, "E-NewValue,DimOrig problem", errmes);
  std::int32_t mmrli = 0;
  ovbnf1("mmrli", mmrli, errmes);
  if (failed(errmes)) return peret(me);
  WorkFile wf;
  if (!wf.open_file(me, false, errmes)) return;
  auto bail = [&]() {
    wf.finish(errmes);
    peret(me);
  };
  // Only the part that will fit afterwards is written, so the later read must bring back exactly
  // newval values.
  wr1i1(wf.unit, dimorig, EQCOL.storage(), 1, newval, mmrli, errmes);
  if (failed(errmes)) return bail();
  if (!eqcol_allocated) {
    ovderr(1, errmes);
    return bail();
  }
  release(EQCOL, eqcol_allocated);
  ovtog('t', 0, "  [%t. Reallocating MMNZ2 from %i down to %i.]", R"(\x)", R"(\x)", "KGSVRAEQCOL", "", "",
        dimorig, newval, 0.0f, 0.0f, errmes);
  if (failed(errmes)) return bail();
  if (!alloc(EQCOL, eqcol_allocated, newval)) {
    ovaerr(5014, errmes);
    return bail();
  }
  // Shrinking this array can lower MINMMNZ, which is the room for whole triplets.
  recompute();
  rewind_work(wf.unit, errmes);
  if (failed(errmes)) return bail();
  std::int32_t ntot = 0;
  rd1i1(wf.unit, newval, EQCOL.storage(), 1, ntot, errmes);
  if (failed(errmes)) return bail();
  if (ntot != newval) {
    wf.finish(errmes);
    return raise_internal(me, "E-NHERE,NewValue problem", errmes);
  }
  wf.finish(errmes);
  if (failed(errmes)) return peret(me);
}

// Grows each array by its own increment, given in the order coefficients, rows, columns; zero or a
// negative increment leaves that array untouched and out of the work file. There is no fallback to
// smaller sizes: one refused allocation ends the call with an error.
void kgsvramnzxx(std::int32_t inc1, std::int32_t inc, std::int32_t inc2, std::string& errmes) {
  constexpr std::string_view me = "KGSVRAMNZ";
  std::int32_t mmrlr = 0, mmrli = 0;
  ovbnf1("mmrlr", mmrlr, errmes);
  if (failed(errmes)) return peret(me);
  ovbnf1("mmrli", mmrli, errmes);
  if (failed(errmes)) return peret(me);
  WorkFile wf;
  if (!wf.open_file(me, false, errmes)) return;
  auto bail = [&]() {
    wf.finish(errmes);
    peret(me);
  };
  const std::int32_t old1 = MMNZ1, old = MMNZ, old2 = MMNZ2;
  const Grown grown{inc1 > 0, inc > 0, inc2 > 0, old1, old, old2};
  if (!save_grown(wf.unit, grown, mmrlr, mmrli, errmes)) return bail();
  struct Grow {
    bool on;
    const char* name;
    std::int32_t oldsize, incr;
  };
  if (!release_grown(grown, errmes)) return bail();
  // The order of allocation is free, since each array is found by name. Only saving and reloading
  // must agree, because the work file is read from front to back.
  const Grow order[3] = {{inc2 > 0, "MMNZ2", old2, inc2},
                         {inc1 > 0, "MMNZ1", old1, inc1},
                         {inc > 0, "MMNZ", old, inc}};
  for (const Grow& g : order) {
    if (!g.on) continue;
    ovtog('t', 0, (std::string("  [%t. Increasing ") + g.name + " by %i.]").c_str(), R"(\x)", R"(\x)",
          "KGSVRAMNZ", "", "", g.incr, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return bail();
    // The sum is taken in 64 bits: 2147483000 plus 1000 gives 2147484000, which is refused below
    // without an allocation. The message shows the value capped at the largest integer.
    const std::int64_t newsize = static_cast<std::int64_t>(g.oldsize) + g.incr;
    ovtog('t', 0, (std::string("  [%t. Increasing ") + g.name + " from %i to %i.]").c_str(), R"(\x)", R"(\x)", "KGSVRAMNZ", "", "", g.oldsize,
          static_cast<std::int32_t>(std::min<std::int64_t>(newsize, INT32_MAX)), 0.0f, 0.0f,
          errmes);
    if (failed(errmes)) return bail();
    bool ok = newsize <= INT32_MAX;
    if (ok) {
      if (g.name == std::string_view("MMNZ2")) {
        ok = alloc(EQCOL, eqcol_allocated, newsize);
      } else if (g.name == std::string_view("MMNZ1")) {
        ok = alloc(EQCOEF, eqcoef_allocated, newsize);
      } else {
        ok = alloc(EQROW, eqrow_allocated, newsize);
      }
    }
    if (!ok) {
      ovaerr(5014, errmes);
      return bail();
    }
  }
  recompute();
  static constexpr const char* problem[3] = {"E-NHERE1,MMNZ1Orig problem",
                                             "E-NHERE2,MMNZOrig problem",
                                             "E-NHERE3,MMNZ2Orig problem"};
  if (!restore_grown(wf, me, grown, problem, errmes)) return;
  recompute();
}

// Brings the arrays up to at least newminvalue: "3" means all three, "fr" coefficients and rows.
// Without an error, compressnow=0 says that they have grown, and compressnow=1 that the sizes are
// unchanged and compression was switched on, so the caller must go on with the room it had.
void kgsvramnz(std::string_view calledby, std::string_view dowhich, std::int32_t withfactors,
               std::int32_t newminvalue, std::int32_t& compressnow, std::string& errmes) {
  constexpr std::string_view me = "KGSVRAMNZ";
  compressnow = 0;
  const std::string which = trim(dowhich);
  const bool all3 = which == "3";
  if (!all3 && which != "fr")
    return raise_internal(me, "E-Unexpected DOWHICH: " + std::string(dowhich), errmes);
  if (newminvalue <= 0) {
    ovto1(" NewMinValue=%i", "", newminvalue, errmes);
    if (failed(errmes)) return peret(me);
    return raise_internal(me, "E-Negative NewMinValue", errmes);
  }
  // The shortest array concerned decides. If it already has the room asked for, the call itself is
  // wrong and is reported as an internal error.
  const std::int32_t testval = all3 ? std::min({MMNZ, MMNZ1, MMNZ2}) : std::min(MMNZ, MMNZ1);
  if (newminvalue <= testval) {
    ovto2i(" NewMinValue=%i, TestVal=%i", R"(\x)", newminvalue, testval, errmes);
    if (failed(errmes)) return peret(me);
    return raise_internal(me, "E-NewMinValue not bigger than TESTVAL", errmes);
  }
  const bool fromAnalyse = trim(calledby) == "ma48ag";
  const bool compressing = trim(ovbas1::compressma48a) == "yes";

  // Early switch to compression when growing looks unpromising.
  // Debug option 138: no early switch to compression.
  if (kgdebg::DEBG(138) == 0 && fromAnalyse && !compressing) {
    const char* reason = nullptr;
    // These counters outlast the call. The switch comes after three failed first or second tries
    // in total, or once four earlier calls have grown the arrays. Nothing has been saved or freed
    // yet, so returning early leaves the store as it was.
    if (NUMTRY1FAILS + NUMTRY2FAILS > 2) {
      reason = "Looks like cannot increase MMNZ etc much more";
    } else if (NUMNWALNZ > 3) {
      reason = "Have increased MMNZ etc a few times before";
    }
    if (reason != nullptr) {
      ovbas1::compressma48a = "yes";
      ovtog('t', 0, R"(\n \%\%INFORMATION. %t. So, \n%t,)", R"(\x)", R"(\x)", pad(reason, 60),
            "     instead of increasing MMNZ etc", "", 0, 0, 0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret(me);
      ovto1(R"(\n    are turning on compression within MA48AG and\n%t.)",
            "     continuing with the same MMNZ etc values", 0, errmes);
      if (failed(errmes)) return peret(me);
      compressnow = 1;
      return;
    }
  }

  std::string maxtext;
  std::int32_t maxlen = 0;
  ovbnfc("max int", maxtext, maxlen, errmes);
  if (failed(errmes)) return peret(me);
  bool isint = false;
  std::int32_t maxint = 0;
  ovctip(trim(maxtext), isint, maxint, errmes);
  if (failed(errmes)) return peret(me);
  if (!isint) return raise_internal(me, "E-Expect integer from max int call", errmes);

  // Slow down near the largest integer.
  {
    std::string rate = trim(ovbas1::increasemmnzratema48);
    const float nm = static_cast<float>(newminvalue);
    const float bound = 0.98f * static_cast<float>(maxint);
    bool changed = false;
    // The bound is about 2104500000. A minimum of 1800000000 times 1.2 is 2160000000, so the rate
    // becomes slow. 1700000000 passes that test with 2040000000 but fails with 1.3 at 2210000000,
    // so fast and veryfast drop to medium. The lowered rate stays in force for later calls.
    if (nm * 1.2f > bound && rate != "slow") {
      rate = "slow";
      changed = true;
    } else if (nm * 1.3f > bound && (rate == "fast" || rate == "veryfast")) {
      rate = "medium";
      changed = true;
    }
    if (changed) {
      ovbas1::increasemmnzratema48 = rate;
      ovtog('t', 0, R"(\n Are setting INCREASE_MMNZ )",
            R"(\n  to "%t" since new minimum value %i for MMNZ)",
            R"(\n   is close to the largest value %i allowed.)", rate, "", "", newminvalue, maxint,
            0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret(me);
      ovmanref::manreftt("ovd5.5.2.2", "[See section 5.2.2 of OVD-5.]", errmes);
      if (failed(errmes)) return peret(me);
    }
  }

  const std::string rate = trim(ovbas1::increasemmnzratema48);
  std::vector<float> fac;
  int kept = 0;  // 0 none, 1 medium, 2 fast, 3 veryfast
  // Each list falls to 1, which stands for the bare minimum. Without factors, or at the slow rate,
  // that is the single try.
  if (withfactors == 0 || rate == "slow") {
    fac = {1.0f};
  } else if (rate == "medium") {
    fac = {1.2f, 1.1f, 1.05f, 1.0f};
    kept = 1;
  } else if (rate == "fast") {
    fac = {1.3f, 1.2f, 1.1f, 1.0f};
    kept = 2;
  } else if (rate == "veryfast") {
    fac = {1.5f, 1.35f, 1.15f, 1.0f};
    kept = 3;
  } else {
    return raise_internal(me, "E-Unexpected value of IncreaseMMNZRateMA48: " + rate, errmes);
  }
  if (rate == "slow" && withfactors != 0) {
    // "slow" has no kept factor either
    kept = 0;
  }
  std::int32_t target = newminvalue;
  // The largest size that may be tried decides which arrays take part. With a minimum of 1000 at
  // the medium rate the target is 1200, so an array of 1100 is saved and freed too, although it
  // already meets the minimum. If the product leaves the integer range, the minimum itself is the
  // target.
  if (withfactors != 0 && rate != "slow") {
    std::int32_t t = 0;
    if (scaled(newminvalue, fac[0], t)) target = std::max(newminvalue, t);
  }

  const std::int32_t old1 = MMNZ1, old = MMNZ, old2 = MMNZ2;
  const bool grow1 = old1 < target;
  const bool grow = old < target;
  const bool grow2 = all3 && old2 < target;

  // Save the arrays to grow.
  WorkFile wf;
  if (!wf.open_file(me, true, errmes)) return;
  auto bail = [&]() {
    wf.finish(errmes);
    peret(me);
  };
  std::int32_t mmrlr = 0, mmrli = 0;
  ovbnf1("mmrlr", mmrlr, errmes);
  if (failed(errmes)) return bail();
  ovbnf1("mmrli", mmrli, errmes);
  if (failed(errmes)) return bail();
  const Grown saved{grow1, grow, grow2, old1, old, old2};
  if (!save_grown(wf.unit, saved, mmrlr, mmrli, errmes)) return bail();
  // From here until the reload, the contents of these arrays exist only in the work file. Leaving
  // through bail deletes that file, and the contents go with it.
  if (!release_grown(saved, errmes)) return bail();

  auto free_grown = [&]() {
    if (grow1 && eqcoef_allocated) release(EQCOEF, eqcoef_allocated);
    if (grow && eqrow_allocated) release(EQROW, eqrow_allocated);
    if (grow2 && eqcol_allocated) release(EQCOL, eqcol_allocated);
  };
  // Sizes the arrays get for a wanted size; the others keep theirs.
  auto sizes_for = [&](std::int32_t want, std::int32_t& s1, std::int32_t& s, std::int32_t& s2) {
    // Taking the larger of the two sizes means that an array which was already longer than the
    // wanted size does not shrink.
    s1 = grow1 ? std::max(want, old1) : old1;
    s = grow ? std::max(want, old) : old;
    s2 = grow2 ? std::max(want, old2) : old2;
  };
  // A try that is freed again at once is decided by the memory check alone.
  auto fits_grown = [&](std::int32_t s1, std::int32_t s, std::int32_t s2) {
    return (!grow1 || allows(4LL * std::max(s1, 0))) && (!grow || allows(4LL * std::max(s, 0))) &&
           (!grow2 || allows(4LL * std::max(s2, 0)));
  };
  auto alloc_grown = [&](std::int32_t s1, std::int32_t s, std::int32_t s2) {
    if (grow1 && !alloc(EQCOEF, eqcoef_allocated, s1)) return false;
    if (grow && !alloc(EQROW, eqrow_allocated, s)) return false;
    if (grow2 && !alloc(EQCOL, eqcol_allocated, s2)) return false;
    return true;
  };
  auto trying = [&](const char* fmt3, const char* fmtfr, std::int32_t s1, std::int32_t s,
                    std::int32_t s2) {
    if (all3) {
      ovtog('t', 0, fmt3, R"(\x)", R"(\x)", "KGSVRAMNZ", itext(s2), "", s, s1, 0.0f, 0.0f, errmes);
    } else {
      ovtog('t', 0, fmtfr, R"(\x)", R"(\x)", "KGSVRAMNZ", "", "", s, s1, 0.0f, 0.0f, errmes);
    }
    return !failed(errmes);
  };
  // The part of the checked surplus that is really taken depends on the rate: medium turns 1.2
  // into 1.1, fast turns 1.3 into 1.25, and veryfast takes the factor whole.
  auto kept_factor = [&](float f) {
    switch (kept) {
      case 1:
        return (1.0f + f) / 2.0f;
      case 2:
        return (5.0f * f + 1.0f) / 6.0f;
      default:
        return f;
    }
  };

  bool grown = false;     // a try succeeded
  bool lastFailed = false;
  // Holds the smallest size that has failed so far; only smaller sizes are worth trying. The first
  // try sets it one above itself so that it passes its own test.
  std::int32_t limit = 0;
  bool firstTry = true;
  while (!grown && !lastFailed) {
    const std::size_t nt = fac.size();
    bool newSeries = false;
    for (std::size_t i = 1; i <= nt; ++i) {
      const float f = fac[i - 1];
      std::int32_t tryv = newminvalue;
      // The last try uses the minimum directly, avoiding the rounding of a float product. A
      // product out of range is turned into 0, which the next test reports as an error.
      if (i < nt && !scaled(newminvalue, f, tryv)) tryv = 0;
      if (tryv < 1 || tryv < newminvalue) {
        ovto2i("NewMinValue=%i but TryValue=%i.", R"(\x)", newminvalue, tryv, errmes);
        if (failed(errmes)) return bail();
        wf.finish(errmes);
        return raise_internal(me, "E-Bad TryValue", errmes);
      }
      if (firstTry) {
        limit = tryv == INT32_MAX ? INT32_MAX : tryv + 1;
        firstTry = false;
      }
      // A size that is no smaller than a failed one is skipped. If that happens at the end of the
      // series, nothing is left to try.
      if (tryv >= limit) {
        if (i == nt) lastFailed = true;
        continue;
      }
      std::int32_t s1, s, s2;
      sizes_for(tryv, s1, s, s2);
      if (!trying("  [%t. Trying MMNZ=%i, MMNZ1=%i, MMNZ2=%t.]", "  [%t. Trying MMNZ=%i, MMNZ1=%i.]",
                  s1, s, s2))
        return bail();
      const bool fits = i < nt ? fits_grown(s1, s, s2) : alloc_grown(s1, s, s2);
      if (fits) {
        if (i < nt) {
          std::int32_t want = 0;
          scaled(newminvalue, kept_factor(f), want);
          // The check was made with the full factor, but the arrays get the reduced one. After
          // this point a failed allocation is final and does not lead to smaller tries.
          sizes_for(want, s1, s, s2);
          if (!trying("  [%t. Trying (to be used) MMNZ=%i, MMNZ1=%i, MMNZ2=%t.]",
                      "  [%t. Trying (to be used) MMNZ=%i, MMNZ1=%i.]", s1, s, s2))
            return bail();
          if (!alloc_grown(s1, s, s2)) {
            free_grown();
            ovto(R"(\n ** Reallocation failed.)", errmes);
            if (failed(errmes)) return bail();
            ovaerr(5014, errmes);
            return bail();
          }
        }
        // Successful growth is counted here for the early switch to compression in later calls.
        NUMNWALNZ += 1;
        grown = true;
        break;
      }
      free_grown();
      limit = tryv;
      if (i == nt) {
        lastFailed = true;
        break;
      }
      // When the last enlarged size fails, a finer series starts below it. A failure at 1.05 leads
      // to factors of about 1.033, 1.017 and 1. This can repeat until the enlarged size is cut
      // down to the minimum itself, which ends the loop.
      if (i == nt - 1 && tryv > newminvalue) {
        ovto1(" [Trying %i failed. Trying smaller values.]", "", tryv, errmes);
        if (failed(errmes)) return bail();
        fac = {(2.0f * f + 1.0f) / 3.0f, (f + 2.0f) / 3.0f, 1.0f};
        newSeries = true;
        break;
      }
      ovtog('t', 0, "(%t - TRY %i did not work)", R"(\x)", R"(\x)", "KGSVRAMNZ", "", "",
            static_cast<std::int32_t>(i), 0, 0.0f, 0.0f, errmes);
      if (failed(errmes)) return bail();
      // The counts go by the place in the current series, so the first try of a finer series
      // counts as a first try too.
      if (i == 1) NUMTRY1FAILS += 1;
      if (i == 2) NUMTRY2FAILS += 1;
    }
    if (!grown && !lastFailed && !newSeries) lastFailed = true;
  }

  if (lastFailed) {
    // Debug option 134: no late switch to compression.
    if (kgdebg::DEBG(134) == 0 && fromAnalyse && trim(ovbas1::compressma48a) != "yes") {
      // The arrays were freed before the tries, so the old sizes must be obtained again before the
      // contents can return. If even that fails, the call ends in an error.
      if (!alloc_grown(old1, old, old2)) {
        free_grown();
        ovaerr(5014, errmes);
        return bail();
      }
      ovbas1::compressma48a = "yes";
      ovto1(R"(\n \%\%INFORMATION. Could not increase MMNZ etc because\n%t.)",
            "     of insufficient memory", 0, errmes);
      if (failed(errmes)) return bail();
      ovto1(R"(\n  Instead turning on compression within MA48AG and\n%t.)",
            "     continuing with the same MMNZ etc values", 0, errmes);
      if (failed(errmes)) return bail();
      // Control runs on into the restore below, which fills the arrays at their old sizes.
      compressnow = 1;
    } else {
      ovaerr(5014, errmes);
      return bail();
    }
  }

  // Restore.
  if (grow1) EQCOEF.fill(-123.123f);
  // The reload reads the new sizes from MMNZ, MMNZ1 and MMNZ2, so they must be brought up to date
  // first.
  recompute();
  if (!trying("  [%t. Reallocated MMNZ=%i, MMNZ1=%i, MMNZ2=%t.]",
              "  [%t. Reallocated MMNZ=%i, MMNZ1=%i.]", MMNZ1, MMNZ, MMNZ2))
    return bail();
  static constexpr const char* problem[3] = {"E-NHERE1,CoefDimOrig problem",
                                             "E-NHERE2,RowDimOrig problem",
                                             "E-NHERE3,ColDimOrig problem"};
  // The result is not needed here, because a failure is already in errmes and nothing follows.
  restore_grown(wf, me, saved, problem, errmes);
}

}  // namespace kgmnz
