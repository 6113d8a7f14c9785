// Reading the Auxiliary files of a large generated model into the model tables: the header of
// the statement file, the allocation of every table, the table file's headers and every body
// record of the statement file through the shared reader. Reports the time against plain
// sequential reading of the same bytes (record by record, nothing parsed) in the same run, and
// the peak heap during the reading against the size the filled tables keep.
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/runcontrol.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "tables/aux_records.h"
#include "tables/aux_statement_file.h"
#include "tables/aux_table_file.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "utilities/unit_table.h"

// Heap in use and its peak, counted at every allocation of the process.
namespace {
// The program runs on one thread: plain counters.
struct Counter {
  // Signed, because a release is noted as a negative amount.
  std::int64_t v = 0;
  std::int64_t load() const { return v; }
  void store(std::int64_t x) { v = x; }
};
// g_live is the sum of the usable sizes of the blocks now held; g_peak is the highest g_live since
// it was last set. Both start from a constant, so allocations made while other static objects are
// built are already counted correctly.
Counter g_live, g_peak;
// d is positive for an allocation and negative for a release. The peak can rise only here, so a
// store into g_peak starts a new measurement from that level.
void note(std::int64_t d) {
  g_live.v += d;
  if (g_live.v > g_peak.v) g_peak.v = g_live.v;
}
}  // namespace

// Counts the size malloc really gave, not n: the delete below is not told n, but can ask for this
// same figure, so the two cancel exactly. A request for 0 bytes becomes 1, because malloc(0) may
// return null, which would be taken for a lack of memory.
void* operator new(std::size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  note(static_cast<std::int64_t>(malloc_usable_size(p)));
  return p;
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// The size has to be asked for before free, while the block still exists. Deleting null must do
// nothing, hence the early return.
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  note(-static_cast<std::int64_t>(malloc_usable_size(p)));
  std::free(p);
}
// The size passed in is ignored: the usable size is what was added, so that is what must be taken
// off.
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
#pragma GCC diagnostic pop

namespace {

// These counts go into the header records of write_axs, the array lengths of write_axt and the
// loop of table_read, so the two files and the reading change together when one is changed here.
constexpr std::int32_t kCoefs = 400, kVars = 250, kEqs = 200, kSets = 50, kSubsets = 20,
                       kFiles = 5, kReads = 100, kWrites = 100, kGroups = 15000;

// Takes a unit number, then opens the file on it, then sets its header-array mark (ha). The number
// must be there before the open. Each unit obtained here is given back through close().
std::int32_t unit(const std::string& name, bool fresh, bool ha) {
  std::string e;
  std::int32_t u = 0;
  ovunit("new", u, e);
  platform::OpenRequest rq;
  rq.name = name;
  rq.status = fresh ? platform::FileStatus::replace : platform::FileStatus::old_file;
  rq.form = platform::FileForm::unformatted;
  std::string iomsg;
  platform::unit_open(u, rq, iomsg);
  ovbas1::setovishafile(u, ha ? 1 : 0, e);
  return u;
}
// The counterpart of unit(): the file is closed first, and only then is the number released for
// another use.
void close(std::int32_t u) {
  std::string iomsg, e;
  platform::unit_close(u, false, iomsg);
  ovunit("end", u, e);
}
// Only a text that starts with 'E' ends the run; other texts pass. In a child process the exit
// happens before the figures are written, so the parent sees a short read and stops too.
void check(const std::string& e, const char* what) {
  if (!e.empty() && e[0] == 'E') {
    std::fprintf(stderr, "%s failed: %s\n", what, e.c_str());
    std::exit(1);
  }
}

// Statements: 15 000 groups (52 500 records), each a kind record, an action record, an element record and (for
// WRITEs) a long-name record, after the header records.
std::int32_t numig() { return 2 * kGroups; }

// Writes the records in the order in which table_read consumes them: the header part for kgraxs,
// the "BCBC" marker that posfil looks for, then the groups. Each record starts with a
// four-character field, either a marker or four blanks, so a record added here needs that field as
// well.
void write_axs(const std::string& name) {
  const std::int32_t u = unit(name, true, false);
  std::string iomsg;
  auto rec = [&](const platform::RecordWriter& w) { platform::unit_write_record(u, w.bytes(), iomsg); };
  auto marker = [&](const char* m) {
    platform::RecordWriter w;
    w.put_text(m, 4);
    rec(w);
  };
  auto ints = [&](std::initializer_list<std::int32_t> v) {
    platform::RecordWriter w;
    w.put_text("    ", 4);
    for (auto x : v) w.put_i32(x);
    rec(w);
  };
  marker("XSVN");
  // The same 62 is passed to kgraxs in table_read.
  ints({62});
  marker("BENF");
  ints({kVars, kVars * 2, kVars, kVars * 2});
  ints({numig(), numig(), kVars});
  ints({10});
  ints({kGroups});
  ints({kEqs, kVars});
  marker("DVEN");
  ints({0, 0, 0, 0, 0, 0, 0, 0});
  marker("BPNF");
  ints({1, 1, 1, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 1});
  // The doubled counts are the lengths of arrays in the table file: kVars * 2 = 500 for VSTN, kEqs
  // * 2 = 400 for ESTN and kCoefs * 2 = 800 for CSTN.
  ints({kCoefs, kVars, kEqs, kFiles, kSets, kSubsets, kReads, kWrites, 0, kVars * 2, kEqs * 2,
        kCoefs * 2, 0, 0, 0});
  ints({1, 0, kWrites, kEqs, 0});
  {
    platform::RecordWriter w;
    w.put_text("    ", 4);
    w.put_text("/models/big.inf", 512);
    rec(w);
  }
  {
    platform::RecordWriter w;
    w.put_text("    ", 4);
    w.put_text("at 10:45:37 on 22-SEP-2017", 40);
    rec(w);
  }
  marker("BCBC");
  // Odd groups are "rd" with three records, even ones "wr" with four: 7500 x 3 + 7500 x 4 = 52
  // 500. The kGroups * 7 / 2 printed by main depends on this alternation and on an even kGroups.
  for (std::int32_t g = 1; g <= kGroups; ++g) {
    const bool rd = g % 2 == 1;
    platform::RecordWriter k;
    k.put_text("    ", 4);
    k.put_text(rd ? "rd" : "wr", 2);
    // Gives 1, 3, 5 and so on up to 29 999, which stays within numig() = 30 000.
    k.put_i32(2 * g - 1);
    rec(k);
    platform::RecordWriter a;
    a.put_text("    ", 4);
    a.put_text("c", 1);
    // The references count from 1 and wrap round: g = 399 gives 400, g = 400 gives 1, so none
    // falls outside the table it points into.
    a.put_i32(1 + g % kCoefs);
    a.put_i32(2);
    a.put_i32(1 + g % kSets);
    // The shift by 7 makes this set differ from the one before it in each group: g = 1 gives sets
    // 2 and 9.
    a.put_i32(1 + (g + 7) % kSets);
    a.put_i32(1 + g % kFiles);
    a.put_i32(0);
    a.put_text("h", 1);
    a.put_text("ABCD", 4);
    a.put_text("    ", 4);
    // The 20 has to agree with the width of the long-name record below, because the reader passes
    // the length from this record on to read_long_name. A "rd" group has no such record and
    // carries 0.
    a.put_i32(rd ? 0 : 20);
    a.put_text("r", 1);
    a.put_i32(0);
    a.put_text("COEF", 15);
    a.put_i32(0);
    a.put_text("y", 1);
    a.put_text("row", 3);
    a.put_text(" ", 1);
    a.put_i32(1 + g % kReads);
    a.put_text("n", 1);
    a.put_text("label of the coefficient", 80);
    a.put_text(" ", 1);
    a.put_i32(0);
    a.put_text("n", 1);
    rec(a);
    // Stands between the action and the element record, for "wr" only. table_read makes the same
    // test on the kind, and the two must agree or each later record would be read as the wrong
    // type.
    if (!rd) {
      platform::RecordWriter l;
      l.put_text("    ", 4);
      l.put_text("long name of a written array", 20);
      rec(l);
    }
    platform::RecordWriter el;
    el.put_text("    ", 4);
    el.put_i32(0);
    el.put_i32(1);
    el.put_i32(0);
    rec(el);
  }
  close(u);
}

// Fills the header arrays with repeated or cycling values. Their lengths come from the same
// constants as the counts in the statement file, because the tables are allocated from that file's
// header before these arrays are read into them.
void write_axt(const std::string& name) {
  const std::int32_t u = unit(name, true, true);
  std::string e;
  // Writes n copies of v, each w wide. For n = 0 the vector still holds one string, so there is an
  // element to point at, while the count handed over stays 0.
  auto S = [&](const char* hd, std::int32_t n, std::int32_t w, const std::string& v) {
    std::vector<std::string> s(static_cast<std::size_t>(std::max(n, 1)), v);
    putcv(u, hd, StrArrayIn{s, w}, static_cast<std::int32_t>(s.size()), 1, n, w, hd, e);
    check(e, hd);
  };
  // An n by cols matrix filled with v; RDAG, for one, is 100 x 7 = 700 zeros.
  auto I = [&](const char* hd, std::int32_t n, std::int32_t v, std::int32_t cols = 1) {
    std::vector<std::int32_t> x(static_cast<std::size_t>(std::max(n * cols, 1)), v);
    putim(u, hd, x, n, cols, n, cols, hd, e);
    check(e, hd);
  };
  // For values that differ along the array: one column, with as many rows as x has elements.
  auto Iv = [&](const char* hd, const std::vector<std::int32_t>& x) {
    const auto n = static_cast<std::int32_t>(x.size());
    putim(u, hd, x, n, 1, n, 1, hd, e);
    check(e, hd);
  };
  I("TPCR", 1, 4);
  I("PGCN", 13, 0);
  S("DTXT", 1, 40, "at 10:45:37 on 22-SEP-2017");
  // The first 100 entries are "rd", the next 100 "wr" and the other 29 800 "fm", in step with
  // kReads and kWrites.
  std::vector<std::string> igtp(static_cast<std::size_t>(numig()));
  for (std::size_t k = 0; k < igtp.size(); ++k)
    igtp[k] = k < kReads ? "rd" : k < kReads + kWrites ? "wr" : "fm";
  putcv(u, "IGTP", StrArrayIn{igtp, 2}, numig(), 1, numig(), 2, "IGTP", e);
  I("IGLN", numig(), 1);
  I("NCSR", numig(), 1);
  std::vector<std::int32_t> csri(static_cast<std::size_t>(numig()));
  // Cycles through the coefficients: k = 0 gives 1, k = 399 gives 400, k = 400 gives 1 again.
  for (std::size_t k = 0; k < csri.size(); ++k) csri[k] = 1 + static_cast<std::int32_t>(k) % kCoefs;
  Iv("CSRI", csri);
  S("IGPS", numig(), 1, "n");
  std::vector<std::int32_t> igtn(static_cast<std::size_t>(numig()));
  // Two neighbouring entries share a number: k = 0 and 1 give 1, k = 2 and 3 give 2, and k = 200
  // starts again at 1.
  for (std::size_t k = 0; k < igtn.size(); ++k) igtn[k] = 1 + static_cast<std::int32_t>(k / 2) % kReads;
  Iv("IGTN", igtn);
  S("FMHR", kGroups, 1, "n");
  S("FMRA", kGroups, 1, "n");
  S("INNM", 10, 12, "i");
  S("CSNM", kCoefs, 12, "COEF");
  // The 2 for each coefficient goes with the two CSTN entries per coefficient below; VNIN with
  // VSTN and ENIN with ESTN are paired in the same way.
  I("CNIN", kCoefs, 2);
  std::vector<std::int32_t> cstn(2 * kCoefs);
  for (std::size_t k = 0; k < cstn.size(); ++k) cstn[k] = 1 + static_cast<std::int32_t>(k) % kSets;
  Iv("CSTN", cstn);
  S("CSOW", kCoefs, 1, "n");
  S("CSSM", kCoefs, 1, "n");
  S("CSTP", kCoefs, 1, "r");
  S("CSAS", kCoefs, 1, "a");
  S("CSNU", kCoefs, 1, "n");
  I("CSMD", kCoefs, 0);
  I("CSMC", kCoefs, 0);
  S("CSIU", kCoefs, 1, "y");
  I("CSDI", kCoefs, 0);
  S("CSLB", kCoefs, 80, "label of the coefficient");
  I("CSRP", kCoefs, 1);
  I("TPCR", 1, 4);
  S("CSRT", 4, 1, "x");
  I("NUCS", 1, kCoefs);
  S("CSPI", kCoefs, 1, "n");
  S("CSMT", kCoefs, 2, "  ");
  S("STNM", kSets, 12, "SET");
  I("SZUB", kSets, 100);
  I("ELAD", kSets, 1);
  S("STLB", kSets, 80, "a set");
  S("STEH", kSets, 4, "STEL");
  I("STEF", kSets, 1);
  S("ELST", kSets, 1, "k");
  S("STTP", kSets, 1, "n");
  I("STIS", kSets, 0);
  I("STIE", kSets, 0);
  I("STSI", kSets, 0);
  I("STEI", kSets, 0);
  S("STTM", kSets, 6, "");
  S("STPS", kSets, 1, "n");
  I("SSLS", kSubsets, 1);
  I("SSBS", kSubsets, 2);
  I("SSEF", kSubsets, 1);
  S("SSEH", kSubsets, 4, "SUBS");
  S("SSPS", kSubsets, 1, "n");
  S("FLSM", kFiles, 1, "n");
  S("FLTP", kFiles, 3, "old");
  S("FLST", kFiles, 1, "s");
  S("FLFM", kFiles, 1, "h");
  S("FLLN", kFiles, 20, "file");
  S("FLAN", kFiles, 40, "file.har");
  S("FLTO", kFiles, 3, "row");
  S("FLSP", kFiles, 1, "n");
  // One entry more than the other file arrays: 6 for 5 files.
  S("FLUS", kFiles + 1, 1, "n");
  I("RDFN", kReads, 1);
  I("RDAG", kReads, 0, 7);
  S("RDIN", kReads, 1, "y");
  S("RDHD", kReads, 4, "ABCD");
  S("RDLN", kReads, 70, "a read");
  I("WRFN", kWrites, 1);
  S("WRHD", kWrites, 4, "WRTE");
  S("WRVL", kWrites, 1, "c");
  I("NOMF", 1, 0);
  S("CITS", 1, 1, "n");
  S("VCNM", kVars, 15, "var");
  S("VCST", kVars, 1, "c");
  I("VNIN", kVars, 2);
  std::vector<std::int32_t> vstn(2 * kVars);
  for (std::size_t k = 0; k < vstn.size(); ++k) vstn[k] = 1 + static_cast<std::int32_t>(k) % kSets;
  Iv("VSTN", vstn);
  S("VCPG", kVars, 1, "y");
  S("VCLB", kVars, 80, "a variable");
  I("NCSV", kVars, 1);
  I("CSMV", kVars, 1);
  I("VCLV", kVars, 0);
  S("VCLC", kVars, 16, "");
  S("VCTP", kVars, 1, "p");
  S("CVTP", kVars, 1, "p");
  S("BVTP", kVars, 1, "p");
  S("EQNM", kEqs, 20, "eq");
  S("EQLB", kEqs, 80, "an equation");
  S("EQST", kEqs, 1, "c");
  I("ENIN", kEqs, 2);
  std::vector<std::int32_t> estn(2 * kEqs);
  for (std::size_t k = 0; k < estn.size(); ++k) estn[k] = 1 + static_cast<std::int32_t>(k) % kSets;
  Iv("ESTN", estn);
  S("EQPG", kEqs, 1, "y");
  I("ENSB", kEqs, 1);
  I("EOIN", kEqs, 1);
  I("VOIN", kVars, 1);
  I("VOSI", kVars, 1);
  // Eleven rows and no columns: the helper still supplies one element behind the empty matrix.
  I("CPIN", 11, 0, 0);
  S("CPCH", 0, 63, "");
  close(u);
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Plain sequential reading: every record of both files, nothing parsed.
std::int64_t plain_read(const std::string& axs, const std::string& axt) {
  std::int64_t bytes = 0;
  // Both files are opened without the header-array mark, the table file too, so its records come
  // in as plain bytes.
  for (const auto& f : {axs, axt}) {
    const std::int32_t u = unit(f, false, false);
    std::vector<std::uint8_t> rec;
    std::string iomsg;
    while (platform::unit_read_record(u, rec, iomsg) == 0) bytes += static_cast<std::int64_t>(rec.size());
    close(u);
  }
  return bytes;
}

// The whole start-up reading of the two files into the tables.
void table_read(const std::string& axs, const std::string& axt) {
  std::string e;
  const std::int32_t xs = unit(axs, false, false), xt = unit(axt, false, true);
  AxsHeader h;
  std::int32_t cprun = 0;
  kgraxs(xs, 62, h, cprun, e);
  check(e, "kgraxs");
  // Needs the counts kgraxs has just put into h, and must come before the table file is read,
  // since that reading fills what is allocated here. The tables stay allocated on return; main
  // measures them as the memory kept.
  ovtables::allocate_model_tables(h, ExtraCounts{}, false, e);
  check(e, "allocation");
  kgrxt0(xt, e);
  std::string created(40, ' ');
  std::int32_t nucs = 0;
  kgrxt1(xt, "kg", created, true, 1, nucs, e);
  kgrxmf(xt, e);
  // Takes a count from the statement file's header, so this file cannot be read on its own.
  kgrxt2(xt, "kg", true, 1, h.ncsmvc, e);
  check(e, "table file");
  std::string buf(4, ' ');
  // Moves to the marker in front of the groups, so that the next record read is the first kind
  // record.
  posfil(xs, "BCBC", buf, e);
  axsrec::KindRecord k;
  axsrec::ActionRecord a;
  std::array<std::int32_t, 7> ie{};
  std::string ln;
  // Each record steers the next: the kind goes into read_action, and the lengths and counts found
  // there go into the long name and the elements. The calls must keep the order in which write_axs
  // wrote the records.
  for (std::int32_t g = 1; g <= kGroups; ++g) {
    axsrec::read_kind(xs, k, e);
    axsrec::read_action(xs, k.kind, a, e);
    if (k.kind == "wr") axsrec::read_long_name(xs, a.lnlen, ln, e);
    axsrec::read_elements(xs, a.nargs, ie, e);
    check(e, "body record");
  }
  close(xs);
  close(xt);
}

}  // namespace

// Plays two parts. Started with "--fill" and two file names it fills the tables once and reports
// raw figures; otherwise it generates the files, times the plain reading and starts itself again
// for each table reading.
int main(int argc, char** argv) {
  ovrun::OVRCON.assign(128, 'n');
  ovrun::OVRCON[0] = 'r';
  ovrun::OVRCON.replace(26, 2, "G6");
  std::string e;
  std::int32_t u0 = 0;
  ovunit("begin", u0, e);
  ovslog(0, 0, 'n', e);
  ovseha("off", e);
  if (argc == 4 && std::string(argv[1]) == "--fill") {
    const std::int64_t before = g_live.load();
    // Drops the peak reached during start-up. With 2 MB live here, a peak of 12 and 11 live at the
    // end, the results are a peak of 10 MB and 9 MB kept.
    g_peak.store(before);
    const auto t1 = std::chrono::steady_clock::now();
    table_read(argv[2], argv[3]);
    const double res[3] = {seconds_since(t1), static_cast<double>(g_peak.load() - before),
                           static_cast<double>(g_live.load() - before)};
    // Three raw doubles in the order the parent unpacks them: seconds, peak, kept. Standard output
    // is the pipe here, so anything printed before this point would be taken for part of the
    // figures.
    return ::write(1, res, sizeof res) == static_cast<ssize_t>(sizeof res) ? 0 : 1;
  }
  // mkdtemp writes the final name over the X's, so this must be a writable array and not a
  // literal.
  char tmpl[] = "/tmp/axbenchXXXXXX";
  const std::string dir = ::mkdtemp(tmpl);
  const std::string axs = dir + "/big.axs", axt = dir + "/big.axt";
  write_axs(axs);
  write_axt(axt);
  const auto size = std::filesystem::file_size(axs) + std::filesystem::file_size(axt);

  // Warm the file cache once; then the best of five of each. The tables can be filled once per
  // process, so each reading into them runs in a child of its own.
  plain_read(axs, axt);
  double plain = 1e9, tables = 1e9;
  std::int64_t peak = 0, kept = 0;
  for (int rep = 0; rep < 5; ++rep) {
    auto t0 = std::chrono::steady_clock::now();
    plain_read(axs, axt);
    plain = std::min(plain, seconds_since(t0));
    // A fresh process of this program fills the tables, so that it starts with none allocated.
    int fd[2];
    if (::pipe(fd) != 0) return 1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The write end becomes the child's standard output; the read end is of no use to the child
    // and is closed there.
    posix_spawn_file_actions_adddup2(&fa, fd[1], 1);
    posix_spawn_file_actions_addclose(&fa, fd[0]);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // Named strings, because argv needs writable characters that stay alive until the spawn has
    // returned.
    std::string a1 = "--fill", a2 = axs, a3 = axt;
    char* argv[] = {self.data(), a1.data(), a2.data(), a3.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), &fa, nullptr, argv, environ) != 0) return 1;
    posix_spawn_file_actions_destroy(&fa);
    ::close(fd[1]);
    double res[3] = {0, 0, 0};
    // The parent's own write end is closed by now, so a child that ends without writing gives a
    // read of 0 bytes instead of an endless wait.
    if (::read(fd[0], res, sizeof res) != static_cast<ssize_t>(sizeof res)) return 1;
    ::close(fd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Peak and kept belong to the fastest run; they are not minima of their own.
    if (res[0] < tables) {
      tables = res[0];
      peak = static_cast<std::int64_t>(res[1]);
      kept = static_cast<std::int64_t>(res[2]);
    }
  }
  std::printf("Auxiliary files: %.1f MB, %d statement records in %d groups, %d coefficients, %d variables\n",
              static_cast<double>(size) / 1048576.0, kGroups * 7 / 2, kGroups, kCoefs, kVars);
  std::printf("plain sequential read  %8.2f ms\n", plain * 1e3);
  // The goals are only printed: missing one does not change the exit status.
  std::printf("read into the tables   %8.2f ms   ratio %.2f (goal <= 2)\n", tables * 1e3, tables / plain);
  std::printf("tables keep            %8.2f MB\n", static_cast<double>(kept) / 1048576.0);
  std::printf("peak heap while read   %8.2f MB   ratio %.2f (goal <= 1.5)\n",
              static_cast<double>(peak) / 1048576.0, static_cast<double>(peak) / static_cast<double>(kept));
  // Being set is enough, even to an empty value.
  if (std::getenv("AXBENCH_KEEP") != nullptr)
    std::printf("files kept in %s\n", dir.c_str());
  else
    std::filesystem::remove_all(dir);
  return 0;
}
