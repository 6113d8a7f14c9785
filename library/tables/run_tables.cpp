// Set, statement and file run tables and the largest complementarity size.
#include "tables/run_tables.h"

#include <vector>

#include "messages/messages.h"
#include "messages/status.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"
#include "tables/simulation_modules.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"

void kgszub(std::string_view action, std::int32_t numstf, std::span<const std::int32_t> flimits,
            std::string& errmes) {
  constexpr std::string_view me = "KGSZUB";
  using namespace dvinc5;
  if (numstf < NUMST) return raise_internal(me, "E-NUMST,NUMSTF problem", errmes);
  if (numstf > MMNST || numstf > static_cast<std::int64_t>(flimits.size()))
    return raise_internal(me, "E-NUMST,NUMSTF problem", errmes);
  for (std::int32_t i = 1; i <= numstf; ++i)
    if (flimits[static_cast<std::size_t>(i - 1)] < SSZ(i)) return raise_internal(me, "E-SZUBF/SSZ problem", errmes);
  std::int32_t from = 1;
  if (action == "o") from = NUMST + 1;
  else if (action != "e") return raise_internal(me, "E-Unexpected ACTION " + std::string(action), errmes);
  for (std::int32_t i = from; i <= numstf; ++i) SZUB(i) = SSZ(i);
  NUMST = numstf;
}

void kglssw(std::int32_t modelcount, std::int32_t endflag, std::string& kind,
            std::int32_t& statement, std::int32_t& noneinextra, std::string& /*errmes*/) {
  using namespace dvinc5;
  // The WRITE number of each statement, counted once.
  std::vector<std::int32_t> wrno(static_cast<std::size_t>(NUMIG) + 1, 0);
  std::int32_t w = 0;
  for (std::int32_t j = 1; j <= NUMIG; ++j)
    if (IGTP(j) == "wr") wrno[static_cast<std::size_t>(j)] = ++w;
  auto qualifies = [&](std::int32_t j) {
    if (IGTP(j) != "wr" || IGRAVERAZ(j) != "n") return false;
    const std::int32_t n = wrno[static_cast<std::size_t>(j)];
    if (n < 1 || n > WRFLN.size()) return false;
    const std::int32_t f = WRFLN(n);
    return f != -1 && f >= 1 && f <= FLTYP.size() && FLTYP(f) == "new";
  };
  kind = "1 ";
  statement = 0;
  for (std::int32_t j = NUMIG; j >= 1; --j)
    if (qualifies(j)) {
      kind = "wr";
      statement = j;
      break;
    }
  noneinextra = 1;
  for (std::int32_t j = NUMIG; j >= modelcount + 1; --j)
    if (qualifies(j)) {
      kind = "wr";
      statement = j;
      noneinextra = 0;
      break;
    }
  if (endflag != 0 && noneinextra == 1) {
    kind = "eu";
    statement = NUMIG + 1;
  }
}

void kgrssi(std::int32_t iunit, std::int32_t backspace, std::int32_t& ssno, char& kind,
            std::int32_t& setno, char& creation, std::string& errmes) {
  constexpr std::string_view me = "KGRSSI";
  std::vector<std::uint8_t> rec;
  std::string iomsg;
  const int st = platform::unit_read_record(iunit, rec, iomsg);
  std::string e;
  if (st == platform::iostat_eof) {
    ovto2(R"(\n  **STOP since end of file reached during)", R"(\n    a read statement from unit number %i.)",
          "", "", iunit, 0, e);
    errmes = "E--END OF FILE DURING READ";
    return peretm(me, errmes);
  }
  platform::RecordReader rd(rec);
  std::string tag, k, c;
  int bad = st;
  if (bad == 0) bad = rd.get_text(tag, 4);
  if (bad == 0) bad = rd.get_i32(ssno);
  if (bad == 0) bad = rd.get_text(k, 1);
  if (bad == 0) bad = rd.get_i32(setno);
  if (bad == 0) bad = rd.get_text(c, 1);
  if (bad != 0) {
    ovto2(R"(\n  **STOP since error during read from unit number %i.)", R"(\n     (IOSTAT value is %i.))",
          "", "", iunit, bad, e);
    errmes = "E--READ ERROR";
    return peretm(me, errmes);
  }
  kind = k[0];
  creation = c[0];
  if (backspace != 0) {
    ovbsp(iunit, 1, errmes);
    if (failed(errmes)) peret(me);
  }
}

void kgrlut(std::string& errmes) {
  using namespace dvinc5;
  for (std::int32_t r = 1; r <= dvinc1::NUMRD; ++r) {
    if (dvinc1::RDTXOR(r) != "s") continue;
    const std::int32_t f = dvinc1::RDFLN(r);
    if (f < 1 || f > NUMFL) return raise_internal("KGRLUT", "E-FLNO out of range", errmes);
    FLRLS(f) = std::max(FLRLS(f), dvinc1::RDDRLS(r));
  }
  for (std::int32_t f = 1; f <= NUMFL; ++f)
    if (FLRLS(f) > 0) FLRLS(f) = 16 * FLRLS(f) + 1;
}

namespace {
// A number above the table's count is the program's own fault: it never reads past the table.
bool flag_of(std::string_view me, std::string_view what, std::int32_t n, std::int32_t count,
             const TableArray<std::string>& table, std::string& flag, std::string& errmes) {
  if (n < 1) {
    flag = "n";
    return false;
  }
  if (n > count || n > table.size()) {
    raise_internal(me, "E-" + std::string(what) + " out of range", errmes);
    return false;
  }
  flag = table(n);
  return true;
}
bool letter_ok(const std::string& f) { return f == "y" || f == "n"; }
}  // namespace

void klsstp(std::int32_t setno, std::string& flag, std::string& errmes, bool quilma_build) {
  if (!flag_of("KLSSTP", "SETNO", setno, dvinc5::NUMST, dvinc5::STRAVERAZ, flag, errmes)) return;
  if (quilma_build || letter_ok(flag)) return;
  std::string e;
  ovto2(R"(PSIMCH="%t", SETNO=%i)", R"(\x)", flag, "", setno, 0, e);
  raise_internal("KLSSTP", "E-Invalid value for STRAVERAZ", errmes);
}

void klsssp(std::int32_t ssno, std::string& flag, std::string& errmes, bool quilma_build) {
  if (!flag_of("KLSSSP", "SSNO", ssno, dvinc5::NUMSS, dvinc5::SSRAVERAZ, flag, errmes)) return;
  if (quilma_build || letter_ok(flag)) return;
  std::string e;
  ovto2(R"(PSIMCH="%t", SSNO=%i)", R"(\x)", flag, "", ssno, 0, e);
  ovto2("LitSetNo=%i, BigSetNo=%i", R"(\x)", "", "", dvinc5::SSLTSN(ssno), dvinc5::SSBGSN(ssno), e);
  raise_internal("KLSSSP", "E-Invalid value for SSRAVERAZ", errmes);
}

void klscsp(std::int32_t csno, std::string& flag, std::string& errmes, bool quilma_build) {
  if (!flag_of("KLSCSP", "CSNO", csno, dvinc1::NUMCS, dvinc1::CSRAVERAZ, flag, errmes)) return;
  if (quilma_build || letter_ok(flag)) return;
  std::string e;
  ovto2(R"(PSIMCH="%t", CSNO=%i)", R"(\x)", flag, "", csno, 0, e);
  raise_internal("KLSCSP", "E-Invalid value for CSRAVERAZ", errmes);
}

void kgcpms(std::int32_t& largest, std::string& errmes) {
  largest = 1;
  std::int64_t best = 1;
  for (std::int32_t k = 1; k <= dvcomp::NUMCP; ++k) {
    const std::string& ch = dvcomp::CPCHAR(k);
    std::int64_t total = 0;
    auto add = [&](std::int32_t cs) {
      if (cs < 1 || cs > dvinc1::NUMCS) return false;
      std::int64_t first = 1;
      for (std::int32_t c = 1; c < cs; ++c) first += dvinc1::CSNIND(c);
      std::int64_t p = 1;
      for (std::int32_t j = 0; j < dvinc1::CSNIND(cs); ++j) p *= dvinc5::SSZ(dvinc1::CSSTN(first + j));
      total += p;
      return true;
    };
    bool ok = add(dvcomp::CPINT(1, k)) && add(dvcomp::CPINT(2, k));
    if (ok && (ch[0] == 'B' || ch[0] == 'L') && ch[1] == 'a') ok = add(dvcomp::CPINT(5, k));
    if (ok && (ch[0] == 'B' || ch[0] == 'U') && ch[2] == 'a') ok = add(dvcomp::CPINT(6, k));
    if (!ok) return raise_internal("KGCPMS", "E-Unexpected coefficient of a complementarity", errmes);
    best = std::max(best, total);
  }
  largest = static_cast<std::int32_t>(std::min<std::int64_t>(best, INT32_MAX));
}
