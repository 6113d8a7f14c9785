// The growable MA50 and MA48 routines: the algorithms of the plain forms (sparse/factor_core.h)
// with growth policies that stop a block when the store they were given is short, grow the store
// and resume the block where it stopped.
#include "sparse/growable.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "manual/manref.h"
#include "messages/arithmetic.h"
#include "messages/input.h"
#include "messages/messages.h"
#include "messages/reports.h"
#include "messages/run.h"
#include "messages/runcontrol.h"
#include "messages/status.h"
#include "platform/system.h"
#include "sparse/factor_core.h"
#include "sparse/keep_layout.h"
#include "sparse/ma48_analyse.h"
#include "sparse/ma48_factorise.h"
#include "utilities/fixed_text.h"
#include "utilities/format_edit.h"
#include "utilities/numbers.h"

using std::int32_t;
using std::int64_t;

namespace {

// Required lengths are summed in 64 bits and compared with this ceiling before they are narrowed,
// because LA, LFACT and the length passed to the store's grow() are 32-bit integers.
constexpr int64_t kMaxInt = std::numeric_limits<int32_t>::max();

// Options are numbered from 1, and k must be at least 1. An option beyond the end of the span
// counts as off: with 100 entries, option 122 is simply not set, so a short or empty DEBG is
// accepted.
bool debug_on(std::span<const int32_t> debg, int k) {
  return static_cast<std::size_t>(k) <= debg.size() && debg[static_cast<std::size_t>(k - 1)] != 0;
}

// The two lines and the manual reference that explain a required length beyond the integers.
bool overflow_lines(std::string& errmes) {
  ovto1(R"(\n It seems that there has been integer overflow when \n%t)",
        "  calculating minimum size of MMNZ for LU decomposition.", 0, errmes);
  // Every message can itself fail. Stopping at the first failure keeps its text in errmes, and the
  // false result tells the caller to add its traceback line instead of raising the size error.
  if (failed(errmes)) return false;
  ovto1(R"( Sorry, that means that you cannot access enough memory\n%t)",
        "  to complete the LU decomposition.", 0, errmes);
  if (failed(errmes)) return false;
  ovmanref::manreftt("ovd9.4.1.1", "[See section 4.1.1 of OVD-9.]", errmes);
  return !failed(errmes);
}

// A failure shows only in errmes, not in the returned time, so callers that must stop on it test
// failed(errmes) straight afterwards.
float cpu_now(std::string& errmes) {
  float t = 0.0f;
  ovcpu(t, errmes);
  return t;
}

// ------------------------------------------------------------------------------------ MA50AG
class Ma50agPolicy : public sparse_core::Ma50aPolicy {
 public:
  // The policy keeps references and spans, not copies, of the state, the error text, the
  // compression time and the length arrays. They must outlive it, and through st_ the hooks see
  // the values the core holds at the moment of the call.
  Ma50agPolicy(std::span<const int32_t> debg, std::string_view compress, int32_t nogrow,
               float& cpucompress, std::string& errmes, const sparse_core::Ma50aState& st,
               std::span<const int32_t> lenr, std::span<const int32_t> lenc, int32_t denseLimit)
      : debg_(debg),
        compress_(trim(compress)),
        nogrow_(nogrow),
        cpu_(cpucompress),
        errmes_(errmes),
        st_(st),
        lenr_(lenr),
        lenc_(lenc),
        denseLimit_(denseLimit) {}

  // Beyond the density test, the switch also needs the remaining rows to be within the limit,
  // which is inclusive: with a limit of 10000, 10000 rows may switch and 10001 go on with sparse
  // pivoting.
  bool dense_switch_allowed(int64_t rows_left) override { return rows_left <= denseLimit_; }

  bool pivot_step(int32_t pivot, int32_t n) override {
    // Debug option 122: a progress line on standard output at every pivot step.
    if (debug_on(debg_, 122)) {
      platform::console_write(std::string(pivot == 1 ? " " : "+") + " [" + "MA50AG" +
                              ". Finding pivot number " + edit_i(pivot, 9) + " in block of size " +
                              edit_i(n, 9) + ".]");
    }
    return true;
  }

  // The base policy lets the core carry on past such a column. Here it means that the count chains
  // and IQ disagree, so the call ends with an internal error rather than continuing the search on
  // them.
  bool ordered_column_in_chain(int32_t /*j*/) override {
    raise_internal("MA50AG", "E-Expect IQ(J) positive here", errmes_);
    return false;
  }

  // This only reports. The result is true unless a message fails, so the core goes on with the
  // rows that are left.
  bool no_pivot(int32_t info1, int32_t rows_left, int32_t m) override {
    ovto2(" [Information from %t: no suitable diagonal pivot found,",
          R"(\n   so switched to full matrix processing. INFO(1)=%i.)", "MA50AG", "", info1, 0,
          errmes_);
    if (failed(errmes_)) return fail_up();
    ovto2("  Full submatrix has %i rows in a %t block with %i rows.]", R"(\x)", "diagonal", "",
          rows_left, m, errmes_);
    if (failed(errmes_)) return fail_up();
    return true;
  }

  // With compression "no", INFO(3) is raised here, before the fit test, so it records the length a
  // run without compaction wants even where the line happens to fit. A column counts only if the
  // earlier search ran out of positions; a row always counts. The need is capped first: 3000000000
  // is recorded as 2147483647. In the other modes this hook leaves INFO alone.
  void line_moves(sparse_core::Room kind, int64_t need, bool ran_out_before,
                  std::span<int32_t> INFO) override {
    if (compress_ != "no") return;
    if (kind == sparse_core::Room::row || ran_out_before)
      INFO[2] = static_cast<int32_t>(std::max<int64_t>(INFO[2], std::min(need, kMaxInt)));
  }

  sparse_core::Compaction compact(sparse_core::Room /*kind*/, int32_t info2) override {
    using sparse_core::Compaction;
    // INFO(2) has already been raised for this shortage, so "few" allows compaction for the counts
    // up to 5 and skips it from the sixth on. Any word other than "yes" and "few" means no
    // compaction.
    bool yes = compress_ == "yes" || (compress_ == "few" && info2 <= 5);
    // Debug option 121: no compression while the store may not grow.
    if (yes && debug_on(debg_, 121) && nogrow_ != 0) {
      ovto("  [Suppressing next compression - DEBG(121) is set.]", errmes_);
      // The comma runs fail_up() for its traceback line, drops its false, and returns the value
      // this hook's own type needs. The same form is used in the other hooks that do not return
      // bool.
      if (failed(errmes_)) return fail_up(), Compaction::failed;
      return Compaction::skip;
    }
    return yes ? Compaction::run : Compaction::skip;
  }
  // Must be paired with compaction_done(), which adds the elapsed time to the caller's
  // CPUCOMPRESS. The sum therefore carries on over resumed calls and over the blocks of one
  // analyse.
  void compaction_started() override { start_ = cpu_now(errmes_); }
  void compaction_done() override { cpu_ += cpu_now(errmes_) - start_; }

  // There are three outcomes. False leaves the shortage to end the call, true with ok untouched
  // stops for growth, and true with ok set to false makes the core set its stop values and then
  // fail, because no growth could satisfy the need.
  bool stop_for_room(sparse_core::Room kind, int64_t need, bool& ok) override {
    // Debug option 109: no interrupting for more room; the shortage ends the call.
    if (debug_on(debg_, 109)) return false;
    if (need <= ma50ag_largest_length) return true;
    // The call stops as for room, and then fails.
    ok = false;
    if (!overflow_lines(errmes_)) return fail_up(), true;
    // The state tells which line was moving: JCOL for a column, IROW for a row, both counted from
    // 1 and hence the minus one. IFILL is passed as a real because the two integer places of the
    // message are already taken.
    if (kind == sparse_core::Room::column) {
      ovtog('t', 0, " [The three integers summed were DISPC=%i, LENC(J)=%i and", " IFILL=%r.]",
            R"(\x)", "", "", "", st_.dispc, lenc_[static_cast<std::size_t>(st_.jcol - 1)],
            static_cast<float>(st_.ifill), 0.0f, errmes_);
    } else {
      ovto2(" [The two integers added were DISPR=%i and LENR(I)=%i.]", R"(\x)", "", "", st_.dispr,
            lenr_[static_cast<std::size_t>(st_.irow - 1)], errmes_);
    }
    if (failed(errmes_)) return fail_up(), true;
    raise_error("MA50AG", "E-MinMMNZ too large", errmes_);
    return true;
  }

  bool resume_allowed(sparse_core::Room kind, bool fits) override {
    // After a real growth the stopped line has to fit, and a line that does not is an internal
    // error. With NOGROW set that is not required: the core restarts the search for room, in which
    // compact() is asked again.
    if (fits || nogrow_ != 0) return true;
    raise_internal("MA50AG",
                   kind == sparse_core::Room::column ? "E-Reallocation does not solve col problem"
                                                     : "E-Reallocation does not solve row problem",
                   errmes_);
    return false;
  }

  bool completed(int32_t rows_left) override {
    // The margin concerns 32-bit squares: 46339 squared is 2147302921, which fits below
    // 2147483647, while 46341 squared is 2147488281 and does not.
    if (rows_left <= 46339) return true;
    ovto2(R"(\n \%\%WARNING. May have integer overflow calculating INFO(4))",
          R"(\n     since M-MORD=%i in routine %t.)", "MA50AG", "", rows_left, 0, errmes_);
    if (failed(errmes_)) return fail_up();
    ovwrn("in", 1);
    // The text is left in errmes as a warning while the hook returns true, so the core completes
    // the block normally.
    errmes_ = "W-May have integer overflow calculating INFO(4) in MA50AG";
    return true;
  }

 private:
  // Adds this routine's line to the traceback and gives the false that a hook returns. It is for
  // failures that come up from a called routine; the hooks do not call it after raising an error
  // of their own.
  bool fail_up() {
    peret("MA50AG");
    return false;
  }
  std::span<const int32_t> debg_;
  std::string compress_;
  int32_t nogrow_;
  float& cpu_;
  std::string& errmes_;
  const sparse_core::Ma50aState& st_;
  std::span<const int32_t> lenr_, lenc_;
  int32_t denseLimit_;
  float start_ = 0.0f;
};

// The dense block may have 45000 rows with a 64-bit build, 10000 otherwise.
int32_t dense_row_limit(std::string& errmes) {
  // A blank text of fixed length for ovccmp to fill, which is why the code is trimmed before it is
  // compared.
  std::string code(6, ' ');
  ovccmp(code, errmes);
  // The zero is no usable limit. MA50AG tests errmes before it builds the policy with the result.
  if (failed(errmes)) return 0;
  const std::string c = trim(code);
  // Even the larger limit keeps a square dense block within 32-bit integers: 45000 squared is
  // 2025000000, below 2147483647.
  return c == "IF64" || c == "GF64" ? 45000 : 10000;
}

// ------------------------------------------------------------------------------------ MA50BG
class Ma50bgPolicy : public sparse_core::Ma50bPolicy {
 public:
  Ma50bgPolicy(std::span<const int32_t> debg, std::string& errmes) : debg_(debg), errmes_(errmes) {}

  bool column_started(int32_t j, int32_t info4) override {
    // Debug option 20: trace INFO(4) at every 50th column.
    if (debug_on(debg_, 20) && j % 50 == 0) {
      ovto2("MA50BG. When K=%i, INFO(4)=%i", R"(\x)", "", "", j, info4, errmes_);
      if (failed(errmes_)) return fail_up();
    }
    return true;
  }
  bool pivot_chosen(int32_t j, int32_t row) override {
    // Debug option 27: report a recommended pivot moved to another row.
    if (debug_on(debg_, 27) && row != j) {
      ovto2(" [%t. Recommended pivot number %i changed to be in row %i.]", R"(\x)", "MA50BG", "", j,
            row, errmes_);
      if (failed(errmes_)) return fail_up();
    }
    return true;
  }
  sparse_core::Shortage room_short(int64_t need, int32_t /*lend*/, int32_t /*c*/,
                                   int32_t lfact) override {
    // Debug option 109: count the shortage instead of interrupting for more room.
    if (debug_on(debg_, 109)) return sparse_core::Shortage::count;
    // Only a need that a 32-bit LFACT can express is worth stopping for. The core then keeps its
    // state, and MA48BG grows the store and calls again; anything else is explained and fails
    // below.
    if (need > 0 && need <= kMaxInt) return sparse_core::Shortage::stop;
    if (!overflow_lines(errmes_)) return fail_up(), sparse_core::Shortage::fail;
    // The missing part is worked out in 64 bits, and it is capped for the message only.
    const int64_t add = need - lfact;
    ovto2(" [Current value of LFACT is %i. Now need to add %i to it.]", R"(\x)", "", "", lfact,
          static_cast<int32_t>(std::min(add, kMaxInt)), errmes_);
    if (failed(errmes_)) return fail_up(), sparse_core::Shortage::fail;
    raise_error("MA50BG", "E-MinMMNZ too large", errmes_);
    return sparse_core::Shortage::fail;
  }
  bool resume_allowed(int32_t extra, int32_t lfact, int32_t old_lfact) override {
    // A resumed call makes sense only with a larger LFACT, since the core moves its high area up
    // by exactly this growth. Coming back with LFACT still at 1000 after a stop at 1000 gives
    // extra = 0 and ends here.
    if (extra > 0) return true;
    ovtog('t', 0, R"(\n [%t. LFACT=%i, PreviousLFACT=%i.])", R"(\x)", R"(\x)", "MA50BG", "", "",
          lfact, old_lfact, 0.0f, 0.0f, errmes_);
    if (failed(errmes_)) return fail_up();
    raise_internal("MA50BG", "E-Expect LFACTExtra > 0", errmes_);
    return false;
  }
  // Reached when LFACT did grow but column J still has no room. The length asked for at the stop
  // should have been enough, so this is an internal error and not another stop.
  bool resume_failed() override {
    raise_internal("MA50BG", "E-Reallocation does not solve problem", errmes_);
    return false;
  }
  bool dense_size(int pos, int32_t mf, int32_t nf, int32_t m) override {
    ovintop("*", mf, nf);
    // ovintop reports through this shared flag, so it has to be read right after the call. MF = NF
    // = 50000 would give 2500000000 entries, beyond the 2147483647 that a 32-bit integer holds.
    // The position goes into the messages so that the three places in the core can be told apart.
    if (ovbas1::intarithproblem == 0) return true;
    const std::string p = std::to_string(pos);
    ovto2(" Integer overflow calculating MF*NF since", R"(\n    MF=%i, NF=%i (in pos %t).)", p, "",
          mf, nf, errmes_);
    if (failed(errmes_)) return fail_up();
    ovto2(" This occurs because wanted to swith to full matrix processing",
          R"(\n  for a submatrix with %i rows in a %t block with %i rows.)", "diagonal", "", mf, m,
          errmes_);
    if (failed(errmes_)) return fail_up();
    ovto2(" At present, this software cannot handle such a large full",
          R"(\n  submatrix since it would have more than 2^31 entries\n%t)",
          "   so must stop with an error.", "", 0, 0, errmes_);
    if (failed(errmes_)) return fail_up();
    raise_error("MA50BG", "E-Integer overflow calculating MF*NF, pos " + p, errmes_);
    return false;
  }
  // A dense column without room is an internal error here, not a reason to grow: this hook has no
  // way to ask for a stop. JOB only selects the wording, and LFACT travels as a real because IF2
  // and MF take the integer places.
  bool dense_column_room(bool fits, int32_t if2, int32_t mf, int32_t lfact, int32_t job) override {
    if (fits) return true;
    if (job != 2) {
      ovtog('t', 0, R"(\n \%\% IF2=%i, MF=%i so LFACT=%r is too small.)", R"(\x)", R"(\x)", "", "",
            "", if2, mf, static_cast<float>(lfact), 0.0f, errmes_);
      if (failed(errmes_)) return fail_up();
      raise_internal("MA50BG", "E-LFACT too small. Full column case", errmes_);
    } else {
      ovtog('t', 0, R"(\n \%\% IF2=%i, MF=%i so LFACT=%r is too small. [%t])", R"(\x)", R"(\x)",
            "JOB=2", "", "", if2, mf, static_cast<float>(lfact), 0.0f, errmes_);
      if (failed(errmes_)) return fail_up();
      raise_internal("MA50BG", "E-LFACT too small. Full column case [JOB=2]", errmes_);
    }
    return false;
  }

 private:
  bool fail_up() {
    peret("MA50BG");
    return false;
  }
  std::span<const int32_t> debg_;
  std::string& errmes_;
};

// The store as the MA48 cores see it.
sparse_core::Ma48Arrays store_arrays(GrowableStore& store, bool withColumns, std::span<int32_t> jcn) {
  sparse_core::Ma48Arrays arr;
  arr.A = store.values();
  arr.IRN = store.rows();
  // The analyse works on the store's own column indices, which grow with the other arrays. The
  // factorise passes in the caller's map, which is not part of the store and keeps its size.
  arr.JCN = withColumns ? store.columns() : jcn;
  // LA is the shortest of the arrays in use, so that an index up to LA is valid in all of them.
  // With lengths 1000, 1000 and 800 it is 800 when the columns count and 1000 when they do not.
  // The spans are views of the store and must be taken again after every growth.
  int64_t la = std::min<int64_t>(arr.A.size(), arr.IRN.size());
  if (withColumns) la = std::min<int64_t>(la, arr.JCN.size());
  arr.LA = static_cast<int32_t>(la);
  return arr;
}

// A cpu of zero also stands for "no block noted", which is how report() reads it.
struct BlockTime {
  float cpu = 0.0f;
  int32_t block = 0, rows = 0;
};

// The largest and second largest block times.
struct SlowBlocks {
  BlockTime first, second;
  // Keeps the two largest times in one pass. Times 3, 5, 4 leave first = 3, then first = 5 and
  // second = 3, then second = 4. A time equal to the largest does not displace it but can become
  // the second.
  void note(const BlockTime& t) {
    if (t.cpu > first.cpu) {
      second = first;
      first = t;
    } else if (t.cpu > second.cpu) {
      second = t;
    }
  }
  // The end of a timed non-triangular block started at CPU time `start`: its time is shown under
  // debug option 117 and kept for the largest-block lines under 127.
  bool block_done(std::string_view routine, float start, int32_t block, int32_t rows,
                  std::span<const int32_t> debg, std::string& errmes) {
    const BlockTime t{cpu_now(errmes) - start, block, rows};
    if (failed(errmes)) return false;
    // Debug option 117: the CPU time of every block, one line per block.
    if (debug_on(debg, 117)) {
      ovtog('t', 0, std::string(routine) + ". Block %i, size %i (%t). CPU=%r seconds", R"(\x)",
            R"(\x)", "non-triangular", "", "", t.block, t.rows, t.cpu, 0.0f, errmes);
      if (failed(errmes)) return false;
    }
    // Debug option 127: note the largest and second largest CPU times of the blocks.
    if (debug_on(debg, 127)) note(t);
    return true;
  }
  // Nothing is printed for a place whose time is still zero. False means that a message failed,
  // and the caller adds its own traceback line.
  bool report(const char* kind, std::string& errmes) const {
    if (first.cpu > 0.0f) {
      ovtog('t', 0, "Largest CPU is block %i, size %i (%t). CPU=%r seconds", R"(\x)", R"(\x)", kind,
            "", "", first.block, first.rows, first.cpu, 0.0f, errmes);
      if (failed(errmes)) return false;
    }
    if (second.cpu > 0.0f) {
      ovtog('t', 0, "2nd largest CPU is block %i, size %i (%t). CPU=%r seconds", R"(\x)", R"(\x)",
            kind, "", "", second.block, second.rows, second.cpu, 0.0f, errmes);
      if (failed(errmes)) return false;
    }
    return true;
  }
};

// ------------------------------------------------------------------------------------ MA48AG
class Ma48agPolicy : public sparse_core::Ma48aPolicy {
 public:
  Ma48agPolicy(GrowableStore& store, int32_t ne, std::span<const int32_t> debg, std::string& errmes)
      : store_(store), ne_(ne), debg_(debg), errmes_(errmes) {}

  // Runs one block to its end: MA50AG is called, and each time it stops with INFO(1) = 11 the
  // store is grown, the call is pointed at the new arrays and the same block is resumed. The core
  // gets back the final INFO and RINFO in c and the current arrays in arr.
  bool analyse_block(sparse_core::Ma48Arrays& arr, sparse_core::Ma50aCall& c) override {
    // Debug option 112: trace the analyse of every non-triangular block.
    if (debug_on(debg_, 112)) {
      ovto2i(" [MA48AX. Calling MA50AX, JB=%i, NR=%i.]", R"(\x)", c.jb, c.nr, errmes_);
      if (failed(errmes_)) return fail_up();
    }
    ovaprw("before calling MA50AG for block number " + edit_i(c.jb, 8), "", errmes_);
    if (failed(errmes_)) return fail_up();
    // These hold the packed Ma50aState between calls, 58 integers and 11 reals. They live outside
    // the loop so that a stop can be resumed, and they start at zero for every block because a
    // zero first word means a fresh call.
    std::vector<int32_t> holdInt(58, 0);
    std::vector<float> holdReal(11, 0.0f);
    // Zero makes MA50AG insist that a resumed line fits. It changes only when the store's grow()
    // reports otherwise below.
    int32_t nogrow = 0;
    // Debug options 117 and 127: time every block.
    const bool timed = debug_on(debg_, 127) || debug_on(debg_, 117);
    float start = 0.0f;
    while (true) {
      // Debug option 136: pause before every call of the block analyse.
      if (debug_on(debg_, 136)) {
        ovto("About to call MA50AG. C/R to continue", errmes_);
        if (failed(errmes_)) return fail_up();
        std::string line(8, ' ');
        ovincs(line, errmes_);
        if (failed(errmes_)) return fail_up();
      }
      if (timed) {
        start = cpu_now(errmes_);
        if (failed(errmes_)) return fail_up();
      }
      MA50AG(c.nr, c.nc, c.nz, c.la50, c.AVAL, c.IRN, c.JCN, c.IQ, c.CNTL, c.ICNTL, c.IP, *c.NP,
             c.JFIRST, c.LENR, c.LASTR, c.NEXTR, c.IW, c.IFIRST, c.LENC, c.LASTC, c.NEXTC,
             std::span<int32_t>(c.INFO, 7), c.RINFO, 0, debg_, holdInt, holdReal,
             store_.compression(), nogrow, cpuCompress, errmes_);
      if (failed(errmes_)) return fail_up();
      ovaprw("after calling MA50AG for block number " + edit_i(c.jb, 8), "", errmes_);
      if (failed(errmes_)) return fail_up();
      // Only 11 asks for more room. Any other value, including the routine's own warnings and
      // errors, is final and is left in c.INFO for the core.
      if (c.INFO[0] != 11) break;
      // More room: grow all three arrays of the store and resume the block.
      const float g0 = cpu_now(errmes_);
      if (failed(errmes_)) return fail_up();
      sparse_core::Ma50aState st;
      st.load(holdInt, holdReal);
      // st.need counts from the block's first position, A(NE+start), but the store has to hold
      // everything in front of it as well. With a need of 500, NE = 1000 and start = 201 the whole
      // length is 500 + 1000 + 200 = 1700.
      const int64_t need = static_cast<int64_t>(st.need) + ne_ + (c.start - 1);
      // The test comes before the casts below, which would otherwise wrap to a wrong length.
      if (need > kMaxInt) {
        if (!overflow_lines(errmes_)) return fail_up();
        raise_error("MA48AG", "E-MinMMNZ too large", errmes_);
        return false;
      }
      ovto2(R"(\n [Exit from MA50AG since must increase MMNZ, MMNZ1 and MMNZ2)",
            R"(\n   from %i to at least %i.])", "", "", arr.LA, static_cast<int32_t>(need),
            errmes_);
      if (failed(errmes_)) return fail_up();
      int32_t compressnow = 0;
      // Debug option 128: grow the store to exactly the length needed.
      store_.grow("ma48ag", "3", debug_on(debg_, 128) ? 0 : 1, static_cast<int32_t>(need),
                  compressnow, errmes_);
      if (failed(errmes_)) return fail_up();
      // The order matters: grow first, then take new views, then rebind the call. The old spans
      // need not point at the store any more once it has grown.
      arr = store_arrays(store_, true, {});
      c.rebind(arr);
      // What grow() reported becomes NOGROW of the resumed call, where it decides whether a line
      // that still does not fit is an error.
      nogrow = compressnow;
      const float g1 = cpu_now(errmes_);
      if (failed(errmes_)) return fail_up();
      growths += 1;
      growthCpu += g1 - g0;
    }
    if (timed && !slow.block_done("MA48AG", start, c.jb, c.nr, debg_, errmes_)) return fail_up();
    return true;
  }

  // Entries out of range and duplicates in the pattern stop the run (the plain analyse drops the
  // first and sums the second).
  bool entry_out_of_range(int32_t k, int32_t i, int32_t j, int32_t n,
                          std::span<int32_t> INFO) override {
    // Set before the messages, so INFO(12) stands even if one of them fails.
    INFO[11] = 1;
    // One message of two lines; the integers carry the position and the row, so the column and
    // N go as reals.
    ovtog('t', 0, R"(\n Index out of range for entry in position %i.)",
          R"(\n Row and column indices are %i and %r while N=%r.)", R"(\x)", "", "", "", k, i,
          static_cast<float>(j), static_cast<float>(n), errmes_);
    if (failed(errmes_)) return fail_up();
    raise_internal("MA48AG", "E-Entry index out of range", errmes_);
    return false;
  }
  bool duplicate_in_pattern(int64_t position, int32_t i, int32_t j,
                            std::span<int32_t> INFO) override {
    // INFO(11) marks the duplicate, as INFO(12) marks an index out of range, and is likewise set
    // before the message.
    INFO[10] = 1;
    ovtog('t', 0, R"(\n Duplicate entry in position %i with indices %i and %r)", R"(\x)", R"(\x)",
          "", "", "", static_cast<int32_t>(position), i, static_cast<float>(j), 0.0f, errmes_);
    if (failed(errmes_)) return fail_up();
    raise_internal("MA48AG", "E-Duplicate entry", errmes_);
    return false;
  }

  // These totals run over all blocks of one analyse, and MA48AG reads them once the core has
  // returned. A growth is counted only after it has succeeded.
  int32_t growths = 0;
  float growthCpu = 0.0f;
  // Handed by reference to every MA50AG call, so the compression times of all blocks and resumed
  // calls add up here.
  float cpuCompress = 0.0f;
  SlowBlocks slow;

 private:
  bool fail_up() {
    peret("MA48AG");
    return false;
  }
  GrowableStore& store_;
  int32_t ne_;
  std::span<const int32_t> debg_;
  std::string& errmes_;
};

// ------------------------------------------------------------------------------------ MA48BG
class Ma48bgPolicy : public sparse_core::Ma48bPolicy {
 public:
  Ma48bgPolicy(GrowableStore& store, bool reuse, bool pretend, std::span<const int32_t> debg,
               std::span<int32_t> iw, std::string& errmes)
      : store_(store), reuse_(reuse), pretend_(pretend), debg_(debg), iw_(iw), errmes_(errmes) {}

  // Like its counterpart in the analyse, it repeats MA50BG until INFO(1) is no longer 11 and grows
  // the store in between. A false result has three causes: a pretended failure, an error in
  // errmes, or giving up a reuse of pivots.
  bool factorise_block(sparse_core::Ma48Arrays& arr, sparse_core::Ma50bCall& c) override {
    // Returns before anything of the block is touched and without an error text. MA48BG then sets
    // the failure code itself.
    if (pretend_) {
      pretended = true;
      return false;
    }
    // Debug option 114: trace every block factorisation.
    if (debug_on(debg_, 114)) {
      ovtog('t', 0, " [%t. Calling MA50BG, JB=%i, NR=%i.]", R"(\x)", R"(\x)", "MA48BG", "", "",
            c.jb, c.nr, 0.0f, 0.0f, errmes_);
      if (failed(errmes_)) return fail_up();
    }
    // The packed Ma50bState of this block, 34 integers and 5 reals. A zero first word starts a new
    // factorisation, so the arrays are made afresh for each block and kept over its resumed calls.
    std::vector<int32_t> holdInt(34, 0);
    std::vector<float> holdReal(5, 0.0f);
    // Debug options 117 and 127: time every block.
    const bool timed = debug_on(debg_, 127) || debug_on(debg_, 117);
    float start = 0.0f;
    // Grows EQCOEF and EQROW to at least need words; false when the factorisation is to stop
    // (an error, or a partial reuse of pivots that gives up instead).
    auto grow = [&](int64_t need) {
      const float g0 = cpu_now(errmes_);
      if (failed(errmes_)) return fail_up();
      ovto2("[Exit from MA50BG since must increase MMNZ and MMNZ1", R"(\n   from %i to at least %i.])",
            "", "", arr.LA, static_cast<int32_t>(std::min(need, kMaxInt)), errmes_);
      if (failed(errmes_)) return fail_up();
      // The message above prints a capped length; the refusal tests the full 64-bit value, before
      // the cast in the call of grow().
      if (need > kMaxInt) {
        if (!overflow_lines(errmes_)) return fail_up();
        raise_error("MA48BG", "E-MinMMNZ too large", errmes_);
        return false;
      }
      // Debug option 36: grow the store also when reusing pivots with JOB = 1, instead of giving up.
      if (!debug_on(debg_, 36) && reuse_) {
        // A partial reuse of pivots gives up rather than growing: the caller analyses afresh.
        ovto1(R"(\n Since JOB=1, will redo LU from scratch %t.\n)", "rather than increasing MMNZ", 0,
              errmes_);
        if (failed(errmes_)) return fail_up();
        // The caller needs the matrix in its own numbering to analyse it again, so the block's
        // local indices are undone before leaving.
        restore_block(arr, c);
        // Tells this false result from an error: errmes is not raised, and MA48BG checks the flag
        // first and turns it into INFO(1) = -7.
        gaveUp = true;
        return false;
      }
      int32_t compressnow = 0;
      // Debug option 128: grow the store to exactly the length needed.
      store_.grow("ma48bg", "fr", debug_on(debg_, 128) ? 0 : 1, static_cast<int32_t>(need),
                  compressnow, errmes_);
      if (failed(errmes_)) return fail_up();
      // Only the values and row indices are taken anew; the map is passed through unchanged
      // because the store does not own it here.
      arr = store_arrays(store_, false, arr.JCN);
      c.rebind(arr);
      const float g1 = cpu_now(errmes_);
      if (failed(errmes_)) return fail_up();
      growths += 1;
      growthCpu += g1 - g0;
      return true;
    };
    // The block routine refuses outright (not resumably) a factor area below this minimum, which
    // a later block of a small store can meet: grow before the block instead.
    const int64_t minimum = std::max<int64_t>(c.nr, static_cast<int64_t>(c.nzb) + 2);
    // The factors start at A(E+KK+1), so the whole length is the minimum plus E and KK. With 10
    // rows and 40 entries the minimum is max(10, 42) = 42, and with E = 1000 and KK = 200 the
    // store must reach 1242. When pivots are reused this may give up at once instead of growing.
    if (c.lfact < minimum && !grow(c.e + c.kk + minimum)) return false;
    while (true) {
      if (timed) {
        start = cpu_now(errmes_);
        if (failed(errmes_)) return fail_up();
      }
      MA50BG(c.nr, c.nc, c.nzb, c.job, c.AVAL, c.IRNM, c.IPTRM, c.CNTL, c.ICNTL, c.IP, c.IQ, c.np,
             c.lfact, c.FVAL, c.IRNF, c.IPTRL, c.IPTRU, c.W, c.IWK, std::span<int32_t>(c.INFO, 7),
             c.RINFO, 400, debg_, holdInt, holdReal, errmes_);
      if (failed(errmes_)) return fail_up();
      if (c.INFO[0] != 11) break;
      // Word 33 of the saved state is the length needed inside the factor area, and E + KK
      // converts it to a length of the whole store: 900 becomes 2100 with E = 1000 and KK = 200.
      // When grow() returns false it has already dealt with errmes or set gaveUp.
      if (!grow(static_cast<int64_t>(holdInt[32]) + c.e + c.kk)) return false;
    }
    if (!block_reports(c)) return false;
    if (timed && !slow.block_done("MA48BG", start, c.jb, c.nr, debg_, errmes_)) return fail_up();
    return true;
  }

  bool pretended = false;
  bool gaveUp = false;
  int32_t growths = 0;
  float growthCpu = 0.0f;
  SlowBlocks slow;

 private:
  bool fail_up() {
    peret("MA48BG");
    return false;
  }
  // The block's column starts and row indices back to their values in the whole matrix, as the
  // factorise leaves them after a block.
  void restore_block(sparse_core::Ma48Arrays& arr, sparse_core::Ma50bCall& c) {
    // c.IP starts inside IW at the block's first row, so the distance between the pointers is the
    // number of rows before the block. This holds only while IP is a part of the span given to the
    // constructor.
    const int64_t j1m1 = c.IP.data() - iw_.data();
    // The block routine sees the column starts as const, but here they have to be written, so the
    // storage behind the view must be writable.
    int32_t* iptrd = const_cast<int32_t*>(c.IPTRM.data());
    // Inside the block the starts count from 1, in the whole matrix from K. With K = 501 a start
    // of 1 becomes 501 and one of 11 becomes 511. The shift is not repeatable: a second run would
    // move the starts again.
    for (int32_t q = 0; q < c.nc; ++q) iptrd[q] += static_cast<int32_t>(c.k - 1);
    // Only this block's NZB entries are shifted. With 100 rows before the block, local row 3
    // becomes row 103.
    for (int64_t k = c.k; k < c.k + c.nzb; ++k)
      arr.IRN[static_cast<std::size_t>(k - 1)] += static_cast<int32_t>(j1m1);
  }
  bool block_reports(const sparse_core::Ma50bCall& c) {
    // Debug option 137: the sizes of every block and of each new largest block.
    if (!debug_on(debg_, 137)) return true;
    const int64_t mf = c.IRNF[1];
    // The count is read at column NR if that is one of the block's columns, and at the last column
    // otherwise, which keeps the index within NC.
    const int64_t iptrl = c.nr >= 1 && c.nr <= c.nc ? c.IPTRL[static_cast<std::size_t>(c.nr - 1)]
                                                    : c.IPTRL[static_cast<std::size_t>(c.nc - 1)];
    // Adds the full submatrix as MF squared. With a pointer of 102 and MF = 20 the result is 102 +
    // 400 - 2 = 500. The 64-bit sum is clamped below because MF squared alone can pass the 32-bit
    // range.
    const int64_t lunz64 = iptrl + mf * mf - 2;
    const int32_t lunz = static_cast<int32_t>(std::clamp<int64_t>(lunz64, INT32_MIN, kMaxInt));
    ovto2("MA48B. Number of nonzeros in LU decomp of block %i is %i.", R"(\x)", "", "", c.jb, lunz,
          errmes_);
    if (failed(errmes_)) return fail_up();
    ovto2("MA48B. Number of rows for block is %i.", " Number of full rows is %i.", "", "", c.nr,
          static_cast<int32_t>(mf), errmes_);
    if (failed(errmes_)) return fail_up();
    // The square is formed in floating point, since an integer product would overflow from 46341
    // rows on.
    const float nr2 = static_cast<float>(c.nr) * static_cast<float>(c.nr);
    ovtog('t', 0, R"(MA48B. Original block is %r\% full, LU is %r\% full.)", R"(\x)", R"(\x)", "",
          "", "", 0, 0, 100.0f * static_cast<float>(c.nzb) / nr2,
          100.0f * static_cast<float>(lunz) / nr2, errmes_);
    if (failed(errmes_)) return fail_up();
    // The largest count so far is only read for the comparison; nothing here updates it.
    if (lunz > kgma48b1_maxlunz()) {
      ovto2("%t New largest. [Block number %i, LuNz this block is %i.]", R"(\x)", "MA48B.", "",
            c.jb, lunz, errmes_);
      if (failed(errmes_)) return fail_up();
    }
    return true;
  }
  GrowableStore& store_;
  bool reuse_, pretend_;
  std::span<const int32_t> debg_;
  std::span<int32_t> iw_;
  std::string& errmes_;
};

// Argument checks shared by the two MA48 routines: fatal, with the internal-error banner.
bool ma48_arguments(std::string_view name, int32_t M, int32_t N, int32_t NE, int32_t LA,
                    int32_t JOB, std::string& errmes) {
  if (M < 1 || N < 1) {
    raise_internal(name, "E-Expect M and N > 0", errmes);
    return false;
  }
  if (NE < 1) {
    raise_internal(name, "E-Expect NE > 0", errmes);
    return false;
  }
  // Compared in 64 bits because twice NE can overflow: 1200000000 doubled is beyond the 32-bit
  // range. The factor of two ensures that the entries fit twice in the store.
  if (static_cast<int64_t>(LA) < 2 * static_cast<int64_t>(NE)) {
    ovto2i("LA=%i, NE=%i", R"(\x)", LA, NE, errmes);
    if (failed(errmes)) return peret(name), false;
    raise_internal(name, "E-Expect LA >= 2*NE", errmes);
    return false;
  }
  // MA48BG has already turned its special JOB 81 into 1 when it gets here, so 81 is refused only
  // for the analyse.
  if (JOB < 1 || JOB > 3) {
    ovto1("JOB=%i", "", JOB, errmes);
    if (failed(errmes)) return peret(name), false;
    raise_internal(name, "E-Unexpected JOB", errmes);
    return false;
  }
  return true;
}

}  // namespace

// Wraps one call of the block core: it unpacks the state if the hold arrays describe a stopped
// call, runs the core with the growable policy, and packs the state again if the call stopped for
// room. The caller must pass the same hold arrays and grown arrays with their contents kept, and
// repeat the call while INFO(1) is 11.
void MA50AG(int32_t M, int32_t N, int32_t NE, int32_t LA, std::span<float> AVAL,
            std::span<int32_t> IRN, std::span<int32_t> JCN, std::span<int32_t> IQ,
            std::span<const float> CNTL, std::span<const int32_t> ICNTL, std::span<int32_t> IP,
            int32_t& NP, std::span<int32_t> JFIRST, std::span<int32_t> LENR,
            std::span<int32_t> LASTR, std::span<int32_t> NEXTR, std::span<int32_t> IW,
            std::span<int32_t> IFIRST, std::span<int32_t> LENC, std::span<int32_t> LASTC,
            std::span<int32_t> NEXTC, std::span<int32_t> INFO, float& RINFO, int32_t /*unused24*/,
            std::span<const int32_t> DEBG, std::span<int32_t> HoldInt50A,
            std::span<float> HoldReal50A, std::string_view COMPRESSMA48A, int32_t NOGROW,
            float& CPUCOMPRESS, std::string& errmes) {
  // Debug option 136: pause before the block analyse.
  if (debug_on(DEBG, 136)) {
    ovto("Called MA50AG. C/R to continue", errmes);
    if (failed(errmes)) return peret("MA50AG");
    std::string line(8, ' ');
    ovincs(line, errmes);
    if (failed(errmes)) return peret("MA50AG");
  }
  sparse_core::Ma50aState st;
  // The first word selects the entry: 0 starts afresh, 1 resumes a column and 2 a row. Any other
  // value is refused before the core runs, since the rest of the arrays could not be trusted to
  // hold a state.
  const int32_t resume = HoldInt50A[0];
  if (resume == 1 || resume == 2) {
    st.load(HoldInt50A, HoldReal50A);
    st.resume = resume;
  } else if (resume != 0) {
    return raise_internal("MA50AG", "E-Unexpected value of HoldInt50A(1)", errmes);
  }
  const int32_t limit = dense_row_limit(errmes);
  if (failed(errmes)) return peret("MA50AG");
  Ma50agPolicy policy(DEBG, COMPRESSMA48A, NOGROW, CPUCOMPRESS, errmes, st, LENR, LENC, limit);
  const bool ok =
      sparse_core::ma50a_core(M, N, NE, LA, AVAL, IRN, JCN, IQ, CNTL, ICNTL, IP, NP, JFIRST, LENR,
                              LASTR, NEXTR, IW, IFIRST, LENC, LASTC, NEXTC, INFO, RINFO, st, policy);
  // The state is also saved when a hook failed after the stop values were set, as happens when the
  // need is too large. In all other cases the first word is cleared, so the next call with these
  // arrays begins a new block.
  if (INFO[0] == 11 || (!ok && st.resume != 0)) {
    st.save(HoldInt50A, HoldReal50A);
  } else {
    HoldInt50A[0] = 0;
  }
}

// The counterpart of MA50AG for the factorise, with the same protocol of hold arrays and INFO(1) =
// 11. The core's result is not used, because the policy leaves the reason for a failure in ERRMES,
// which the caller tests.
void MA50BG(int32_t M, int32_t N, int32_t NE, int32_t JOB, std::span<const float> AVAL,
            std::span<const int32_t> IRNM, std::span<const int32_t> IPTRM,
            std::span<const float> CNTL, std::span<const int32_t> ICNTL, std::span<int32_t> IP,
            std::span<const int32_t> IQ, int32_t NP, int32_t LFACT, std::span<float> FVAL,
            std::span<int32_t> IRNF, std::span<int32_t> IPTRL, std::span<int32_t> IPTRU,
            std::span<float> W, std::span<int32_t> IWK, std::span<int32_t> INFO, float& RINFO,
            int32_t /*NDEBG*/, std::span<const int32_t> DEBG, std::span<int32_t> HoldInt50B,
            std::span<float> HoldReal50B, std::string& ERRMES) {
  sparse_core::Ma50bState st;
  if (HoldInt50B[0] == 1) {
    // Word 3 is checked before loading, as the state may only be taken over if it holds 0 or 1.
    if (HoldInt50B[2] != 0 && HoldInt50B[2] != 1)
      return raise_internal("MA50BG", "E-Unexpected HoldInt50B(3) value", ERRMES);
    st.load(HoldInt50B, HoldReal50B);
    st.resume = 1;
  } else if (HoldInt50B[0] != 0) {
    return raise_internal("MA50BG", "E-Unexpected value of HoldInt50B(1)", ERRMES);
  }
  Ma50bgPolicy policy(DEBG, ERRMES);
  sparse_core::ma50b_core(M, N, NE, JOB, AVAL, IRNM, IPTRM, CNTL, ICNTL, IP, IQ, NP, LFACT, FVAL,
                          IRNF, IPTRL, IPTRU, W, IWK, INFO, RINFO, st, policy);
  // Unlike MA50AG, this saves only on a stop for room. After any other end, failures included, the
  // cleared word makes the next call a new factorisation.
  if (INFO[0] == 11) {
    st.save(HoldInt50B, HoldReal50B);
  } else {
    HoldInt50B[0] = 0;
  }
}

// Checks the arguments, lets the core analyse the matrix with a policy that grows the store block
// by block, then copies the statistics and reports. On failure it returns with errmes set and
// leaves the stat arguments as they were.
void MA48AG(GrowableStore& store, int32_t M, int32_t N, int32_t NE, int32_t JOB,
            std::span<int32_t> KEEP,
            std::span<const float> CNTL, std::span<const int32_t> ICNTL, std::span<int32_t> IW,
            std::span<int32_t> INFO, std::span<float> RINFO, int32_t /*NDEBG*/,
            std::span<const int32_t> DEBG, int32_t& stat1, int32_t& stat2, int32_t& stat3,
            int32_t& stat4, int32_t& stat5, std::string& errmes) {
  constexpr std::string_view me = "MA48AG";
  const bool cpuKnown = ovbas1::pgknowscputimes != 0;
  // Debug option 113: report the compressions and their CPU time.
  const bool reportCompress = debug_on(DEBG, 113) && cpuKnown;
  // Debug option 178: report the number and CPU time of the reallocations.
  const bool reportGrowth = debug_on(DEBG, 178) && cpuKnown;
  // All three arrays belong to the store here, so LA is limited by the shortest of them.
  sparse_core::Ma48Arrays arr = store_arrays(store, true, {});
  if (!ma48_arguments(me, M, N, NE, arr.LA, JOB, errmes)) return;

  Ma48agPolicy policy(store, NE, DEBG, errmes);
  const bool ok =
      sparse_core::ma48a_core(M, N, NE, JOB, arr, KEEP, CNTL, ICNTL, IW, INFO, RINFO, policy);
  if (!ok) {
    // A failure inside a block has already added this routine's traceback line.
    if (failed(errmes)) return;
    // Reached only if the core returned false without an error text; raising one here keeps such
    // an end from passing as success.
    return raise_internal(me, "E-Analyse failed", errmes);
  }
  // The core leaves its counts in shared statistics, so they are fetched before anything else can
  // run another analyse.
  stat1 = kgma48a1_nz();
  stat2 = kgma48a1_block();
  stat3 = kgma48a1_rows();
  stat4 = kgma48a2_trinz();
  stat5 = kgma48a2_offnz();
  // Debug option 127: the largest and second largest CPU times of the blocks.
  if (debug_on(DEBG, 127) && !policy.slow.report("non-triangular", errmes)) return peret(me);

  // Closing report.
  ovto2(R"( [%t. Minimum value of MMNZ to analyse is %i.\n%t %i.])", R"(\x)", "MA48AG",
        "    Estimate of minimum value to factorise is", INFO[2], INFO[3], errmes);
  if (failed(errmes)) return peret(me);
  // The time is booked with the store whether or not debug option 178 asks for the report below.
  store.add_growth_cpu(policy.growthCpu);
  if (reportCompress && policy.cpuCompress > 0.0f) {
    ovtog('t', 0, " CPU time for compressions in MA50A is %r seconds", R"(\x)", R"(\x)", "", "", "",
          0, 0, policy.cpuCompress, 0.0f, errmes);
    if (failed(errmes)) return peret(me);
  }
  store.add_compression_cpu(policy.cpuCompress);
  if (reportGrowth && policy.growths > 0) {
    ovto2(" There were %i reallocations of MMNZ etc in %t via routine %t.", R"(\x)", "MA48AG",
          "KGSVRAMNZ", policy.growths, 0, errmes);
    if (failed(errmes)) return peret(me);
    ovtog('t', 0, "  CPU time for these reallocations was %r seconds.", R"(\x)", R"(\x)", "", "",
          "", 0, 0, policy.growthCpu, 0.0f, errmes);
    if (failed(errmes)) return peret(me);
  }
}

// Factorises with the pattern and pivots kept in KEEP, growing only the values and row indices. It
// ends in one of three ways: success, an error in errmes, or INFO(1) = -7 without an error of its
// own, which tells the caller that this factorisation was given up.
void MA48BG(GrowableStore& store, int32_t M, int32_t N, int32_t NE, int32_t& JOB,
            std::span<const int32_t> JCN,
            std::span<int32_t> KEEP, std::span<const float> CNTL, std::span<const int32_t> ICNTL,
            std::span<float> W, std::span<int32_t> IW, std::span<int32_t> INFO,
            std::span<float> RINFO, int32_t /*NDEBG*/, std::span<const int32_t> DEBG,
            std::string& errmes) {
  constexpr std::string_view me = "MA48BG";
  bool reuse = false;
  // JOB 81 is JOB 1 with permission to give up when room is short. JOB is a reference, so the
  // caller finds it changed to 1 afterwards.
  if (JOB == 81) {
    JOB = 1;
    reuse = true;
  }
  // The core never writes the map.
  std::span<int32_t> jcn(const_cast<int32_t*>(JCN.data()), JCN.size());
  sparse_core::Ma48Arrays arr = store_arrays(store, false, jcn);
  // The column permutation of every block is the natural order: IQB(1) = 0.
  std::vector<int32_t> iqb;
  try {
    // The arguments are checked only after this allocation, so N may still be zero or negative
    // here. The lower bound of 1 avoids a wrapped size and makes sure that IQB(1) exists.
    iqb.assign(static_cast<std::size_t>(std::max(N, 1)), 0);
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return peret(me, errmes);
  }
  if (!ma48_arguments(me, M, N, NE, arr.LA, JOB, errmes)) return;

  // Debug option 31: pretend a refactorisation with JOB = 2 failed.
  const bool pretend31 = debug_on(DEBG, 31) && JOB == 2;
  // Debug option 33: pretend a factorisation reusing pivots with JOB = 1 failed.
  const bool pretend33 = !pretend31 && debug_on(DEBG, 33) && reuse;
  // A pretended failure leaves the statistics of the previous call.
  const auto savedStats = kgma48b1;
  // The policy keeps IW so that restore_block() can work out a block's row offset from it.
  Ma48bgPolicy policy(store, reuse, pretend31 || pretend33, DEBG, IW, errmes);
  const bool ok =
      sparse_core::ma48b_core(M, N, NE, JOB, arr, KEEP, CNTL, ICNTL, W, IW, INFO, RINFO, iqb, policy);
  bool gaveUp = false;
  if (pretend31 || pretend33) {
    // The core may have changed the statistics before it reached the first block that the policy
    // refused, so the copy is put back. This branch is taken whatever the core returned.
    kgma48b1 = savedStats;
    INFO[0] = -7;
    ovto(pretend31 ? "DEBG(31). Pretending MA48BG failed (JOB=2)"
                   : "DEBG(33). Pretending MA48BG failed (ReuseJob1)",
         errmes);
    if (failed(errmes)) return peret(me);
    gaveUp = true;
  } else if (!ok) {
    // Giving up is tested before errmes, because it is a planned end and must not be turned into
    // the internal error below.
    if (!policy.gaveUp) {
      // A failure inside a block has already added this routine's traceback line.
      if (failed(errmes)) return;
      return raise_internal(me, "E-Factorise failed", errmes);
    }
    // The same code as for a pretended failure, so the debug options exercise the caller's
    // handling of a real one.
    INFO[0] = -7;
    gaveUp = true;
  }
  // Debug option 127: the largest and second largest CPU times of the blocks.
  if (!gaveUp && debug_on(DEBG, 127) && !policy.slow.report("non-triangular", errmes))
    return peret(me);

  // Common end.
  store.add_growth_cpu(policy.growthCpu);
  // Debug option 178: report the number and CPU time of the reallocations.
  if (debug_on(DEBG, 178) && policy.growths > 0) {
    // Growths can be reported even after a later failure was turned into INFO(1) = -7, since this
    // part is common to both ends.
    ovto2(" There were %i reallocations of MMNZ etc in %t via routine %t.", R"(\x)", "MA48BG",
          "KGSVRAMNZ", policy.growths, 0, errmes);
    if (failed(errmes)) return peret(me);
    ovtog('t', 0, "  CPU time for these reallocations was %r seconds.", R"(\x)", R"(\x)", "", "",
          "", 0, 0, policy.growthCpu, 0.0f, errmes);
    if (failed(errmes)) return peret(me);
  }
}
