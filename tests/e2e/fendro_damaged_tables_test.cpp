#if defined(ORVANTA_FENDRO)  // built only together with the program

// fendro run on an Auxiliary Table file whose element position of a fixed set is damaged: the
// position is checked when the tables are read, and the run ends with the damaged file named
// and exit 1, instead of reaching outside the element table.
#include <cstdint>
#include <cstring>

#include "fendro_support.h"

namespace {

using namespace fendro_e2e;

// The byte offsets of each header's records on a framed binary file: the record bodies in order.
struct Framed {
  std::string header;
  std::size_t body = 0, size = 0;
};
std::vector<Framed> framed(const std::string& bytes) {
  std::vector<Framed> out;
  std::string header;
  for (std::size_t at = 0; at + 4 <= bytes.size();) {
    std::int32_t n = 0;
    std::memcpy(&n, bytes.data() + at, 4);
    if (n < 0 || at + 8 + static_cast<std::size_t>(n) > bytes.size()) break;
    if (n == 4) header = bytes.substr(at + 4, 4);
    out.push_back({header, at + 4, static_cast<std::size_t>(n)});
    at += 8 + static_cast<std::size_t>(n);
  }
  return out;
}
// The body of the last record at a header (its values).
const Framed* values_at(const std::vector<Framed>& f, const std::string& h) {
  const Framed* last = nullptr;
  for (const Framed& r : f)
    if (r.header == h && r.size != 4) last = &r;
  return last;
}

class FendroDamagedTables : public FendroRun {};

// The element position of the first set whose kind letter is `fixed` ('f') or is not.
struct Placed {
  std::size_t at = 0;
  bool found = false;
};
Placed elad_of(const std::string& good, bool fixed) {
  const auto records = framed(good);
  const Framed* elst = values_at(records, "ELST");
  const Framed* elad = values_at(records, "ELAD");
  if (elst == nullptr || elad == nullptr) return {};
  // The set kinds come after the 16 bytes before them, the positions after 32.
  const std::size_t kinds = elst->body + 16;
  for (std::size_t k = kinds; k < elst->body + elst->size; ++k)
    if ((good[k] == 'f') == fixed) return {elad->body + 32 + 4 * (k - kinds), true};
  return {};
}

TEST_F(FendroDamagedTables, AnElementPositionOutsideTheElementNamesIsADamagedFile) {
  const std::string program = local_program();
  const std::string good = text_of("fendro.axt");
  const auto records = framed(good);
  const Framed* elst = values_at(records, "ELST");
  const Framed* elad = values_at(records, "ELAD");
  ASSERT_NE(elst, nullptr);
  ASSERT_NE(elad, nullptr);
  // The first fixed set: its letter "f" among the set kinds, after the 16 bytes before them.
  const std::size_t kinds = elst->body + 16;
  const std::size_t first = good.find('f', kinds);
  ASSERT_LT(first, elst->body + elst->size);
  const std::size_t set = first - kinds;  // from 0
  // Its position among the values, after the 32 bytes before them.
  const std::size_t at = elad->body + 32 + 4 * set;
  for (const std::int32_t position : {99999, 0, -7, 2147483647}) {
    SCOPED_TRACE(position);
    std::string bad = good;
    std::memcpy(bad.data() + at, &position, 4);
    write_text("fendro.axt", bad);
    for (const auto& e : fs::directory_iterator(kDataDir))
      fs::copy_file(e.path(), e.path().filename(), fs::copy_options::overwrite_existing);
    const Outcome o = run_program(program, {"-cmf", "fendro.cmf"});
    EXPECT_EQ(o.rc, 1) << o.out;
    EXPECT_NE(o.out.find("lie outside the element names\n  on the Auxiliary Table file, which must be damaged."),
              std::string::npos) << o.out;
    EXPECT_NE(o.out.find("File is: "), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("fendro.axt"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("   (E-Auxiliary Table file damaged)\n"), std::string::npos) << o.out;
  }
}

// A set whose names the run places has no position on the file (0); one given there must lie
// inside the table of every set's names too, or the file is damaged. Before, the position was
// used as it stood: an overflow or a read far outside the names.
TEST_F(FendroDamagedTables, APositionOfASetPlacedByTheRunIsCheckedToo) {
  const std::string program = local_program();
  const std::string good = text_of("fendro.axt");
  const Placed p = elad_of(good, false);
  ASSERT_TRUE(p.found);
  for (const std::int32_t position : {1000000, -7, 2147483647}) {
    SCOPED_TRACE(position);
    std::string bad = good;
    std::memcpy(bad.data() + p.at, &position, 4);
    write_text("fendro.axt", bad);
    for (const auto& e : fs::directory_iterator(kDataDir))
      fs::copy_file(e.path(), e.path().filename(), fs::copy_options::overwrite_existing);
    const Outcome o = run_program(program, {"-cmf", "fendro.cmf"});
    EXPECT_EQ(o.rc, 1) << o.out;
    EXPECT_NE(o.out.find("lie outside the element names\n  on the Auxiliary Table file, which must be damaged."),
              std::string::npos) << o.out;
    EXPECT_NE(o.out.find("   (E-Auxiliary Table file damaged)\n"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("internal program error"), std::string::npos) << o.out;
  }
}

}  // namespace

#endif
