// Writing and reading one large "RE" array (FULL, and sparse at 1 %) against plain sequential
// I/O of the same number of bytes in the same run. Reports the throughput ratio
// (header-array / plain) and the peak memory of each operation as a multiple of the array size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "headerarray/headerarray.h"
#include "platform/fileio.h"
#include "utilities/unit_table.h"

namespace {

// Must equal the product of kSizes: 5000 x 100 x 100 = 50 million, or 200 MB as floats.
constexpr std::int64_t kValues = 50'000'000;
const Sizes7 kSizes{5000, 100, 100, 1, 1, 1, 1};
const Sizes7 kOnes{1, 1, 1, 1, 1, 1, 1};

// The directory is made on the first call and the same name is returned from then on. main removes
// it at the end.
std::string dir() {
  static std::string d = [] {
    char tmpl[] = "/tmp/habenchXXXXXX";
    return std::string(::mkdtemp(tmpl));
  }();
  return d;
}

// Peak resident memory since the last reset, in bytes.
void reset_peak() {
  // On Linux, writing 5 here sets VmHWM back to the present resident size. The temporary stream is
  // closed at the end of the statement, so the reset has taken place on return.
  std::ofstream("/proc/self/clear_refs") << "5";
}
// One memory figure of the process status ("VmHWM:", "VmRSS:"), in bytes.
std::int64_t status_bytes(const std::string& wanted) {
  // Reads a key, then either its number or the rest of its line. "VmHWM: 204800 kB" gives 204800 x
  // 1024 = 209 715 200. A key that is not found gives 0.
  std::ifstream in("/proc/self/status");
  std::string key;
  while (in >> key) {
    if (key == wanted) {
      std::int64_t kb = 0;
      in >> kb;
      return kb * 1024;
    }
    std::string rest;
    std::getline(in, rest);
  }
  return 0;
}
std::int64_t peak_bytes() { return status_bytes("VmHWM:"); }
std::int64_t current_bytes() { return status_bytes("VmRSS:"); }

// Starts the unit table on the first call only, then takes a number, opens the file and marks it
// as a header-array file. Every unit goes back through unit_done.
std::int32_t unit_for(const std::string& name, bool fresh) {
  static bool begun = false;
  std::string e;
  std::int32_t u = 0;
  if (!begun) {
    ovunit("begin", u, e);
    begun = true;
  }
  ovunit("new", u, e);
  platform::OpenRequest rq;
  rq.name = name;
  rq.status = fresh ? platform::FileStatus::replace : platform::FileStatus::old_file;
  rq.form = platform::FileForm::unformatted;
  std::string iomsg;
  platform::unit_open(u, rq, iomsg);
  ovbas1::setovishafile(u, 1, e);
  return u;
}
// Called inside the timed part, so that the flush and the close count towards the time. The number
// is released last, once the file is closed.
void unit_done(std::int32_t u) {
  std::string iomsg, e;
  platform::unit_flush(u, iomsg);
  platform::unit_close(u, false, iomsg);
  ovunit("end", u, e);
}

// Dense, or with every hundredth value set: 500 000 of the 50 million. The added 0.5 keeps each
// set value away from zero (k = 9973 gives 0.5), so the share of non-zeros is exactly 1 %.
std::vector<float> make_values(bool sparse) {
  std::vector<float> v(static_cast<std::size_t>(kValues), 0.0f);
  for (std::int64_t k = 0; k < kValues; ++k)
    if (!sparse || k % 100 == 0) v[static_cast<std::size_t>(k)] = static_cast<float>(k % 9973) + 0.5f;
  return v;
}

// The figures of one operation over its repetitions. seconds == 0 means that it has not run.
struct Result {
  double seconds = 0;
  std::int64_t bytes = 0;
  double peak_ratio = 0;
};
std::map<std::string, Result> results;

// Keeps the shortest time but the highest peak. A new key starts with seconds at 0, which is why
// that value is accepted as "no time yet".
void keep_best(const std::string& key, double s, std::int64_t bytes, double peak) {
  auto& r = results[key];
  if (r.seconds == 0 || s < r.seconds) r.seconds = s;
  r.bytes = bytes;
  if (peak > r.peak_ratio) r.peak_ratio = peak;
}

std::int64_t file_size(const std::string& name) { return static_cast<std::int64_t>(std::filesystem::file_size(name)); }

void ha_write(benchmark::State& state, bool sparse, bool whs) {
  // A global switch of the library, not an argument of the call; it is put back to true after the
  // loop so that later benchmarks are not affected.
  ovbas1::writesparseha = whs;
  const std::string name = dir() + (sparse ? "/sparse.har" : "/full.har");
  std::vector<float> v = make_values(sparse);
  const double array_bytes = 4.0 * static_cast<double>(kValues);
  for (auto _ : state) {
    // Taking the array off the present size makes the peak include the caller's own array. With
    // 210 MB resident the base is 10 MB; a peak of 230 MB then gives 220 / 200 = 1.10, and 1.00
    // would mean no extra memory at all.
    const std::int64_t base = current_bytes() - static_cast<std::int64_t>(array_bytes);
    reset_peak();
    // Opening, writing, flushing and closing are all timed, as they are in plain_io.
    auto t0 = std::chrono::steady_clock::now();
    std::int32_t u = unit_for(name, true);
    std::string e;
    SetEltInfo info;
    info.isre = 1;
    info.coefname = "BIG";
    put7re(u, "BIGA", v, kSizes, kOnes, kSizes, info, "a large array", 0, 0, e);
    unit_done(u);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!e.empty()) state.SkipWithError(e.c_str());
    state.SetIterationTime(s);
    // main looks the results up by these exact texts, so a change here needs the same change
    // there.
    keep_best(sparse ? "write sparse" : whs ? "write full" : "write full, WHS off", s, file_size(name),
              static_cast<double>(peak_bytes() - base) / array_bytes);
  }
  ovbas1::writesparseha = true;
}

void ha_read(benchmark::State& state, bool sparse) {
  // Reads the file ha_write left in the same directory, so the matching write benchmark has to run
  // first.
  const std::string name = dir() + (sparse ? "/sparse.har" : "/full.har");
  const double array_bytes = 4.0 * static_cast<double>(kValues);
  // The caller's array exists before the read, as the plain reference's buffer does.
  std::vector<float> v(static_cast<std::size_t>(kValues), 1.0f);
  for (auto _ : state) {
    const std::int64_t base = current_bytes() - static_cast<std::int64_t>(array_bytes);
    reset_peak();
    auto t0 = std::chrono::steady_clock::now();
    std::vector<float> work(1);
    std::int32_t u = unit_for(name, false);
    std::string e, ln(70, ' ');
    SetEltBlock blk;
    fgr7ce(u, "BIGA", v, kSizes, kOnes, kSizes, 0, ln, 0, blk, 1, work, 1, e);
    unit_done(u);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!e.empty()) state.SkipWithError(e.c_str());
    state.SetIterationTime(s);
    keep_best(sparse ? "read sparse" : "read full", s, file_size(name),
              static_cast<double>(peak_bytes() - base) / array_bytes);
    benchmark::DoNotOptimize(v.data());
  }
}

// Plain sequential I/O of a byte count, in large pieces through the stream access of the I/O
// layer, from and into one buffer of that many bytes.
void plain_io(benchmark::State& state, bool sparse, bool write, std::size_t piece = 1 << 20) {
  const std::string name = dir() + "/plain.bin";
  // The same number of bytes as the array itself (the sparse file is much smaller, but the
  // array of 50 million values is what is written from and read into).
  const std::int64_t bytes = 4 * kValues;
  (void)sparse;
  std::vector<std::uint8_t> buf(static_cast<std::size_t>(bytes), 7);
  // The file to be read is made once, before any timing.
  if (!write) {
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(buf.data()), static_cast<std::streamsize>(bytes));
  }
  const std::size_t kPiece = piece;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    platform::OpenRequest rq;
    rq.name = name;
    rq.status = write ? platform::FileStatus::replace : platform::FileStatus::old_file;
    rq.access = platform::FileAccess::stream;
    rq.form = platform::FileForm::unformatted;
    std::string iomsg;
    // A fixed number used directly with the I/O layer; the unit table takes no part in the plain
    // reference.
    const int u = 999;
    platform::unit_open(u, rq, iomsg);
    for (std::int64_t at = 0; at < bytes; at += static_cast<std::int64_t>(kPiece)) {
      // The last piece may be shorter: 200 000 000 bytes make 190 pieces of 1 MiB and a rest of
      // 770 560. With 32 000 they divide evenly into 6250.
      std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(kPiece), bytes - at));
      if (write) {
        platform::unit_write_bytes(u, std::span<const std::uint8_t>(buf.data() + at, n), iomsg);
      } else {
        std::size_t got = 0;
        platform::unit_read_bytes(u, std::span<std::uint8_t>(buf.data() + at, n), got, iomsg);
      }
    }
    platform::unit_flush(u, iomsg);
    platform::unit_close(u, false, iomsg);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    // Only a piece size other than the default is added to the key, as in "write full plain
    // 32000", which main looks up for its second table.
    keep_best(std::string(write ? "write " : "read ") + (sparse ? "sparse" : "full") + " plain" +
                  (piece == (1 << 20) ? "" : " " + std::to_string(piece)),
              s, bytes, 0);
    benchmark::DoNotOptimize(buf.data());
  }
}

}  // namespace

// The arguments after the name are sparse and whs. With manual time the library uses the seconds
// passed to SetIterationTime, so building the values and reading the memory figures are left out.
// Three iterations supply the "best of 3" of the report.
BENCHMARK_CAPTURE(ha_write, full, false, true)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plain_io, write_full, false, true)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
// For comparison only: plain writes and reads in pieces of the format's largest record.
BENCHMARK_CAPTURE(plain_io, write_full_32k, false, true, 32000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plain_io, read_full_32k, false, false, 32000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
// Placed before the run with the switch off, which overwrites the same full.har; the file read
// here is the one written with the switch on.
BENCHMARK_CAPTURE(ha_read, full, false)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plain_io, read_full, false, false)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ha_write, full_whs_off, false, false)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ha_write, sparse, true, true)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plain_io, write_sparse, true, true)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ha_read, sparse, true)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plain_io, read_sparse, true, false)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nheader-array / plain sequential I/O (same bytes, same run), best of 3:\n");
  for (const char* op : {"write full", "write full, WHS off", "read full", "write sparse", "read sparse"}) {
    // Looking up a key that has not run, as under a benchmark filter, adds an empty result; its
    // zero time makes the loop skip the row.
    const Result& ha = results[op];
    // The run with the switch off has no plain counterpart of its own and is measured against the
    // one for "write full".
    const std::string ref = std::string(op) == "write full, WHS off" ? "write full" : op;
    const Result& pl = results[ref + " plain"];
    if (ha.seconds <= 0 || pl.seconds <= 0) continue;
    // Below 1 the header array is slower: 0.10 s plain against 0.125 s gives 0.80.
    double ratio = pl.seconds / ha.seconds;  // throughput ratio for the same bytes
    std::printf("  %-19s file %8.1f MB, plain %6.1f MB  header-array %7.3f s  plain %7.3f s  ratio %.2f  peak %.2f x array\n",
                op, static_cast<double>(ha.bytes) / 1e6, static_cast<double>(pl.bytes) / 1e6, ha.seconds, pl.seconds,
                ratio, ha.peak_ratio);
  }
  for (const char* op : {"write full", "read full"}) {
    const Result& ha = results[op];
    const Result& pl = results[std::string(op) + " plain 32000"];
    if (ha.seconds > 0 && pl.seconds > 0)
      std::printf("  %-19s against plain I/O in 32000-byte pieces: ratio %.2f\n", op, pl.seconds / ha.seconds);
  }
  // With an error code the removal does not throw, so a failed clean-up leaves the result of the
  // run alone.
  std::error_code ec;
  std::filesystem::remove_all(dir(), ec);
  return 0;
}
