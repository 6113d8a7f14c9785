// The toy model's Auxiliary files, written by modelgen at build time, read back by the library's
// own readers: every table value is the description's, and the body groups are read by the
// routines that read them in a run, each group ending exactly where the next one or the next
// phase marker begins, in the order of modelgen's listing.
#include <fstream>
#include <sstream>

#include "tables_test_support.h"

#include "headerarray/ha_test_support.h"
#include "messages/run.h"
#include "platform/process.h"
#include "platform/records.h"
#include "tables/aux_files.h"
#include "messages/aux_identity.h"
#include "tables/aux_records.h"
#include "tables/aux_statement_file.h"
#include "tables/aux_table_file.h"
#include "tables/coefficient_tables.h"
#include "tables/mapping_tables.h"
#include "tables/set_tables.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"

namespace {

const std::string kStem = std::string(ORVANTA_BINARY_DIR) + "/toy/toy";
const std::string kToyTime = "at 10:45:37 on 22-SEP-2017";

class ToyRoundTrip : public TablesTest {
 protected:
  // Opens both files beside the stem and reads the header part and the tables as the main
  // program does.
  void read_tables(const std::string& stem = kStem) {
    ovbas1::programfullpathnameknown = 1;
    ovbas1::programfullpathname = pad(stem, 512);
    std::string xs = "toy", xt = "toy", e;
    std::int32_t xsop = 0, xtop = 0, cprun = 1;
    kgoaxf("kg", xs, xt, xs_, xt_, xsop, xtop, 0, e);
    ASSERT_EQ(e, "");
    kgraxs(xs_, auxid::axs_version, h_, cprun, e);
    ASSERT_EQ(e, "");
    ovtables::allocate_model_tables(h_, ExtraCounts{}, false, e);
    ASSERT_EQ(e, "");
    std::string axttime(40, ' ');
    kgcaxd("kg", h_.created, axttime, xt_, kToyTime, e);
    ASSERT_EQ(e, "");
    kgcgrn(xt_, e);
    ASSERT_EQ(e, "");
    kgrxt0(xt_, e);
    ASSERT_EQ(e, "");
    std::string created(40, ' ');
    kgrxt1(xt_, "kg", created, h_.flag(2), h_.flag(5) ? 1 : 0, nucs_, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(created, pad(kToyTime, 40));
    kgrxmf(xt_, e);
    ASSERT_EQ(e, "");
    kgrxt2(xt_, "kg", h_.flag(2), h_.flag(5) ? 1 : 0, h_.ncsmvc, e);
    ASSERT_EQ(e, "");
  }
  // The next record of the statement file, whole.
  std::vector<std::uint8_t> raw() {
    std::vector<std::uint8_t> r;
    std::string iomsg;
    EXPECT_EQ(platform::unit_read_record(xs_, r, iomsg), 0) << iomsg;
    return r;
  }
  std::int32_t xs_ = 0, xt_ = 0, nucs_ = 0;
  AxsHeader h_;
};

template <class T>
std::vector<T> first(const TableArray<T>& a, std::int32_t n) {
  std::vector<T> v;
  for (std::int32_t k = 1; k <= n; ++k) v.push_back(a(k));
  return v;
}
std::vector<std::string> trimmed(std::vector<std::string> v) {
  for (auto& s : v) s = trim(s);
  return v;
}
using S = std::vector<std::string>;
using I = std::vector<std::int32_t>;

TEST_F(ToyRoundTrip, TablesHoldTheDescription) {
  read_tables();
  // The header part: flags 1 2 3 5 8 10, and the counts of what the description declares.
  std::array<bool, 17> flags{};
  for (int k : {1, 2, 3, 5, 8, 10}) flags[static_cast<std::size_t>(k - 1)] = true;
  EXPECT_EQ(h_.flags, flags);
  EXPECT_EQ((I{h_.numcs, h_.numvc, h_.numeq, h_.numfl, h_.numst, h_.numss, h_.numrd, h_.numwr,
               h_.numds, h_.nvcstn, h_.neqstn, h_.ncsstn, h_.numas, h_.numtr, h_.numcp}),
            (I{5, 1, 1, 3, 4, 1, 1, 2, 2, 1, 1, 5, 0, 0, 0}));
  EXPECT_EQ((I{h_.numig, h_.ncsrig, h_.ncsmvc, h_.numin, h_.numfm}), (I{14, 11, 0, 3, 2}));
  EXPECT_EQ(trim(h_.infofile), "toy.inf");
  // Statements in the order the phases list them.
  EXPECT_EQ(trimmed(first(dvinc5::IGTP, 14)),
            (S{"st", "st", "ss", "rd", "fm", "fm", "wr", "ds", "cv", "wm", "ds", "sf", "bs", "ud"}));
  EXPECT_EQ(first(dvinc5::NCSRIG, 14), (I{0, 0, 0, 1, 2, 2, 1, 1, 0, 1, 1, 0, 1, 1}));
  EXPECT_EQ(first(dvinc5::CSRIG, 11), (I{1, 2, 1, 4, 1, 2, 4, 5, 2, 2, 1}));
  EXPECT_EQ(trimmed(first(dvinc5::INNAM, 3)), (S{"c", "r", "k"}));
  // Coefficients.
  EXPECT_EQ(nucs_, 5);
  EXPECT_EQ(trimmed(first(dvinc1::CSNAM, 5)), (S{"V", "SHR", "NYEAR", "TOT", "MCT"}));
  EXPECT_EQ(first(dvinc1::CSNIND, 5), (I{2, 2, 0, 0, 1}));
  EXPECT_EQ(first(dvinc1::CSSTN, 5), (I{1, 2, 1, 2, 1}));
  EXPECT_EQ(trimmed(first(dvinc1::CSTP, 5)), (S{"r", "r", "i", "r", "i"}));
  EXPECT_EQ(trimmed(first(dvinc1::CSLB, 5)),
            (S{"Values of flows", "Regional shares", "Number of years", "Total value", "Commodity to traded group"}));
  EXPECT_EQ(first(dvinc1::CSMPDM, 5), (I{0, 0, 0, 0, 1}));
  EXPECT_EQ(first(dvinc1::CSMPCD, 5), (I{0, 0, 0, 0, 4}));
  // Sets and the subset.
  EXPECT_EQ(trimmed(first(dvinc5::STNM, 4)), (S{"COM", "REG", "TIME", "TRAD"}));
  EXPECT_EQ(trimmed(first(dvinc5::STLB, 4)), (S{"Commodities", "Regions", "Years", "Traded commodities"}));
  EXPECT_EQ(first(dvinc5::SZUB, 4), (I{3, 5, 3, 2}));
  EXPECT_EQ(trimmed(first(dvinc5::STELST, 4)), (S{"f", "r", "i", "f"}));
  EXPECT_EQ(trimmed(first(dvinc5::STTP, 4)), (S{"n", "n", "i", "n"}));
  EXPECT_EQ(first(dvinc5::STELFN, 4), (I{0, 1, 0, 0}));
  EXPECT_EQ(trimmed(first(dvinc5::STELHD, 4)), (S{"", "REG", "", ""}));
  EXPECT_EQ(first(dvinc5::STISIN, 4), (I{0, 0, 0, 0}));
  EXPECT_EQ(first(dvinc5::STIEIN, 4), (I{0, 0, 2, 0}));
  EXPECT_EQ(trimmed(first(dvinc5::STISTM, 4)), (S{"", "", "t", ""}));
  EXPECT_EQ(first(dvinc5::SSLTSN, 1), I{4});
  EXPECT_EQ(first(dvinc5::SSBGSN, 1), I{1});
  // Files.
  EXPECT_EQ(trimmed(first(dvinc5::FLLNAM, 3)), (S{"data", "out", "upd"}));
  EXPECT_EQ(trimmed(first(dvinc5::FLANAM, 3)), (S{"toy.har", "toyout.har", "toyupd.har"}));
  EXPECT_EQ(trimmed(first(dvinc5::FLTYP, 3)), (S{"old", "new", "new"}));
  EXPECT_EQ(trimmed(first(dvinc5::FLFM, 3)), (S{"h", "h", "h"}));
  EXPECT_EQ(trimmed(first(dvinc5::FLUDST, 3)), (S{"n", "n", "y"}));
  // The READ, the two WRITEs.
  EXPECT_EQ(first(dvinc1::RDFLN, 1), I{1});
  EXPECT_EQ(trimmed(first(dvinc1::RDHD, 1)), S{"VVAL"});
  EXPECT_EQ(trimmed(first(dvinc1::RDLNM, 1)), S{"Values of flows"});
  EXPECT_EQ(first(dvinc1::RDCSN, 1), I{1});
  EXPECT_EQ(dvinc1::RDARG(1, 1), 1);
  EXPECT_EQ(dvinc1::RDARG(1, 2), 2);
  EXPECT_EQ(first(dvinc5::WRFLN, 2), (I{2, 2}));
  EXPECT_EQ(trimmed(first(dvinc5::WRHD, 2)), (S{"SHR", "MCT"}));
  // The mapping MCT from COM to TRAD.
  EXPECT_EQ(klkgcom1::NUMMF, 1);
  EXPECT_EQ(klkgcom1::MFDOMAIN(1), 1);
  EXPECT_EQ(klkgcom1::MFCODOMAIN(1), 4);
  // The variable, the equation and its one described submatrix; the update.
  EXPECT_EQ(trimmed(first(dvinc1::VCNAM, 1)), S{"x"});
  EXPECT_EQ(trimmed(first(dvinc1::VCLB, 1)), S{"Percent change in output"});
  EXPECT_EQ(first(dvinc1::VCNIND, 1), I{1});
  EXPECT_EQ(first(dvinc1::VCSTN, 1), I{1});
  EXPECT_EQ(trimmed(first(dvinc1::VCSTAT, 1)), S{"c"});  // in the condensed system
  EXPECT_EQ(trimmed(first(dvinc1::VCTP, 1)), S{"c"});
  // x is in the condensed system and so also in the backsolved-system table.
  EXPECT_EQ((I{h_.numcvc, h_.ncvcstn, h_.numbvc, h_.nbvcstn}), (I{1, 1, 1, 1}));
  EXPECT_EQ(trimmed(first(dvinc1::CVCTP, 1)), S{"c"});
  EXPECT_EQ(trimmed(first(dvinc1::EQNAM, 1)), S{"E_x"});
  EXPECT_EQ(trimmed(first(dvinc1::EQSTAT, 1)), S{"c"});
  EXPECT_EQ(trimmed(first(dvinc1::EQLB, 1)), S{"Output change"});
  EXPECT_EQ(first(dvinc1::EQSTN, 1), I{1});
  EXPECT_EQ(first(dvinc1::EQNSUBMAT, 1), I{1});
  EXPECT_EQ(dvinc1::NUMUD, 1);
  EXPECT_EQ(trimmed(first(dvinc1::UDTP, 1)), S{"p"});
  EXPECT_EQ(first(dvinc1::UDLSCN, 1), I{1});
  EXPECT_EQ(first(dvinc1::UDCVI, 1), I{-1});
}

// Walks the body as a run does, and checks that each group's routines leave the file at the
// next group's kind record or at the next marker.
TEST_F(ToyRoundTrip, BodyGroupsAreConsumedByTheirReaders) {
  read_tables();
  std::ifstream lst(kStem + ".lst");
  ASSERT_TRUE(lst.good());
  std::vector<std::pair<std::string, std::int32_t>> listed;
  std::string line;
  while (std::getline(lst, line)) {
    std::istringstream w(line);
    std::string kind;
    std::int32_t number = -1;
    w >> kind >> number;
    listed.emplace_back(kind, number);
  }
  std::string e, buf(4, ' ');
  bool budx = false;
  for (const auto& [kind, number] : listed) {
    SCOPED_TRACE(kind + " " + std::to_string(number));
    if (kind.size() == 4) {
      // A phase marker: the record that follows the previous group.
      const auto r = raw();
      EXPECT_EQ(std::string(r.begin(), r.end()), kind);
      budx = kind == "BUDX";
      continue;
    }
    axsrec::KindRecord k;
    axsrec::read_kind(xs_, k, e);
    ASSERT_EQ(e, "");
    ASSERT_EQ(k.kind, kind);
    ASSERT_EQ(k.statement, number);
    if (budx) {
      // The update after the extrapolation reads its field records itself.
      if (kind == "sf") {
        const auto r = raw();
        platform::RecordReader rd(r);
        std::string tag, tp;
        std::int32_t rdfn = 0, wrfn = 0;
        rd.get_text(tag, 4);
        rd.get_i32(rdfn);
        rd.get_i32(wrfn);
        rd.get_text(tp, 1);
        EXPECT_EQ(rd.remaining(), 0u);
        EXPECT_EQ((I{rdfn, wrfn}), (I{1, 3}));
        EXPECT_EQ(tp, "h");
      } else if (kind == "wr") {
        const auto r = raw();
        platform::RecordReader rd(r);
        std::string tag, vk, hd, name, inread, extrap, skip;
        std::int32_t x = 0, nind = 0, flno = 0, lnlen = 0, readno = 0;
        rd.get_text(tag, 4);
        rd.get_text(vk, 1);
        rd.get_i32(x);
        rd.get_i32(nind);
        ASSERT_EQ(nind, 2);
        I sets(2);
        rd.get_i32(sets[0]);
        rd.get_i32(sets[1]);
        rd.get_i32(flno);
        rd.get_i32(x);
        rd.get_text(skip, 1);
        rd.get_text(hd, 4);
        rd.get_text(skip, 4);
        rd.get_i32(lnlen);
        rd.get_text(skip, 1);
        rd.get_i32(x);
        rd.get_text(name, 15);
        rd.get_i32(x);
        rd.get_text(inread, 1);
        rd.get_text(skip, 4);
        rd.get_i32(readno);
        rd.get_text(extrap, 1);
        rd.get_text(skip, 80);
        EXPECT_EQ(rd.remaining(), 0u);
        EXPECT_EQ(vk, "s");
        EXPECT_EQ(sets, (I{1, 2}));
        EXPECT_EQ(hd, "VVAL");
        EXPECT_EQ(trim(name), "V");
        EXPECT_EQ(readno, 1);
        std::string ln;
        axsrec::read_long_name(xs_, lnlen, ln, e);
        ASSERT_EQ(e, "");
        EXPECT_EQ(trim(ln), "Values of flows");
      } else if (kind == "ef") {
        const auto r = raw();
        EXPECT_EQ(std::string(r.begin(), r.end()), "    k");
      }
      continue;
    }
    if (kind == "st") {
      axsrec::SetRecord s;
      axsrec::read_set(xs_, s, e);
      ASSERT_EQ(e, "");
      EXPECT_EQ(s.setno, trim(s.name) == "REG" ? 2 : 3);
      EXPECT_EQ(trim(s.name), dvinc5::STNM(s.setno) == pad("REG", 12) ? "REG" : "TIME");
      EXPECT_EQ(s.szub0, dvinc5::SZUB(s.setno));
      EXPECT_EQ(std::string(1, s.elst), trim(dvinc5::STELST(s.setno)));
      EXPECT_EQ(std::string(1, s.type), trim(dvinc5::STTP(s.setno)));
      if (s.setno == 2) {
        EXPECT_EQ(s.elfn, 1);
        EXPECT_EQ(s.elhd, "REG ");
      } else {
        EXPECT_EQ((I{s.isin, s.iein}), (I{0, 2}));
        EXPECT_EQ(trim(s.istem), "t");
      }
    } else if (kind == "ss") {
      axsrec::SubsetRecord s;
      axsrec::read_subset(xs_, s, e);
      ASSERT_EQ(e, "");
      EXPECT_EQ((I{s.ssno, s.small, s.big}), (I{1, 4, 1}));
      EXPECT_EQ(trim(s.small_name), "TRAD");
      EXPECT_EQ(trim(s.big_name), "COM");
    } else if (kind == "rd" || kind == "wr" || kind == "wm" || kind == "ds") {
      if (kind == "wm") {
        axsrec::MappingRecord m;
        axsrec::read_mapping(xs_, m, e);
        ASSERT_EQ(e, "");
        EXPECT_EQ(trim(m.name), "MCT");
        EXPECT_EQ((I{m.domain, m.codomain}), (I{1, 4}));
      }
      axsrec::ActionRecord a;
      axsrec::read_action(xs_, kind, a, e);
      ASSERT_EQ(e, "");
      const std::int32_t cs = a.csno < 0 ? -a.csno : a.csno;
      EXPECT_EQ(a.cvname, pad(trim(dvinc1::CSNAM(cs)), 15));
      EXPECT_EQ(a.nargs, dvinc1::CSNIND(cs));
      for (std::int32_t j = 1; j <= a.nargs; ++j)
        EXPECT_EQ(a.sets[static_cast<std::size_t>(j - 1)], dvinc1::CSSTN(dvinc1::CSSTNP(cs) + j - 1));
      EXPECT_EQ(trim(a.label), trim(dvinc1::CSLB(cs)));
      // Only V is updated: its READ is repeated in later passes.
      EXPECT_EQ(a.updated, cs == dvinc1::UDLSCN(1) ? 'y' : 'n');
      if (kind == "rd") {
        EXPECT_EQ(a.flno, dvinc1::RDFLN(a.readno));
        EXPECT_EQ(a.header, dvinc1::RDHD(a.readno));
        EXPECT_EQ(cs, dvinc1::RDCSN(a.readno));
      }
      if (kind == "ds") {
        EXPECT_EQ(a.flno, -1);
      }
      if (kind == "wr" || kind == "wm") {
        std::string ln;
        axsrec::read_long_name(xs_, a.lnlen, ln, e);
        ASSERT_EQ(e, "");
        EXPECT_EQ(trim(ln), kind == "wr" ? "Regional shares" : "Commodity groups");
        EXPECT_EQ(a.flno, 2);
      }
      if (a.actp == 'c') {
        std::array<std::int32_t, axsrec::max_args> ieint{};
        axsrec::read_elements(xs_, a.nargs, ieint, e);
        ASSERT_EQ(e, "");
        EXPECT_EQ(ieint[0], 1);  // food
        EXPECT_EQ(ieint[1], 0);
      } else {
        EXPECT_EQ(a.actp, 's');
      }
    } else if (kind == "cv") {
      axsrec::RangeRecord c;
      axsrec::read_range(xs_, c, e);
      ASSERT_EQ(e, "");
      EXPECT_EQ(c.when, 's');
      EXPECT_EQ(c.op, "GE");
      EXPECT_EQ(trim(c.bound), "0");
      EXPECT_EQ(c.csno, 2);
      EXPECT_EQ(trim(c.name), "SHR");
    } else if (kind == "sf") {
      // The description record, taken apart here field by field: the equation routines read it.
      std::vector<std::uint8_t> bytes;
      std::string iomsg;
      ASSERT_EQ(platform::unit_read_record(xs_, bytes, iomsg), 0);
      platform::RecordReader r(bytes);
      std::string lead, sign, sfkind, constant, spare, vcname;
      std::int32_t length = 0, na = 0, nb = 0, nall = 0, loop1 = 0, vcno = 0;
      int st = r.get_text(lead, 4) | r.get_text(sign, 1) | r.get_text(sfkind, 2) | r.get_i32(length);
      st |= r.get_text(constant, 20) | r.get_text(spare, 20) | r.get_i32(na) | r.get_i32(nb) | r.get_i32(nall);
      ASSERT_EQ(st, 0);
      ASSERT_EQ(nall, 1);
      st |= r.get_i32(loop1) | r.get_i32(vcno) | r.get_text(vcname, 15);
      ASSERT_EQ(st, 0);
      EXPECT_EQ(sign, "-");
      EXPECT_EQ(vcno, 1);
      EXPECT_EQ(trim(vcname), "x");
      EXPECT_EQ((I{na, nb, loop1}), (I{1, 0, 1}));
    } else {
      // Token arrays that no table reader takes: read past, as the statement routines do.
      ASSERT_TRUE(kind == "fm" || kind == "bs" || kind == "ud" || kind == "as") << kind;
      std::string lead(4, ' ');
      skarb(xs_, 1, "    ", lead, e);
      ASSERT_EQ(e, "");
    }
  }
  // "dn" is the last group: the file ends there.
  std::vector<std::uint8_t> r;
  std::string iomsg;
  EXPECT_EQ(platform::unit_read_record(xs_, r, iomsg), platform::iostat_eof);
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed.back().first, "dn");
}

// The tables fixture's description: the condensed and backsolved variables, the submatrix
// coefficients and the occurrence lists it states reach the tables with the counts of the header.
TEST_F(ToyRoundTrip, FixtureDescriptionThroughTheReaders) {
  hatest::TempDir dir;
  const std::string stem = dir.file("nolvar");
  int status = -1;
  std::string message;
  ASSERT_EQ(platform::spawn_program({std::string(ORVANTA_BINARY_DIR) + "/tools/modelgen",
                                     std::string(ORVANTA_FIXTURES) + "/tables/aux_fixture.model",
                                     "--axs", stem + ".axs", "--axt", stem + ".axt"},
                                    true, status, message),
            0)
      << message;
  ASSERT_EQ(status, 0);
  read_tables(stem);
  EXPECT_EQ(trimmed(first(dvinc1::VCSTAT, 3)), (S{"b", "c", "c"}));
  // The condensed system holds q and r; the backsolved-system table p, q and r.
  EXPECT_EQ((I{dvinc1::NUMCVC, dvinc1::NUMBVC}), (I{2, 3}));
  EXPECT_EQ(trimmed(first(dvinc1::CVCTP, 2)), (S{"c", "c"}));
  EXPECT_EQ(trimmed(first(dvinc1::BVCTP, 3)), (S{"c", "c", "c"}));
  EXPECT_EQ(first(dvinc1::NCSMVC, 3), (I{2, 2, 1}));
  EXPECT_EQ(first(dvinc1::CSMVC, 5), (I{1, 2, 1, 2, 1}));
  EXPECT_EQ((I{dvinc1::TOPEQOCCINFO, dvinc1::TOPVCOCCINFO}), (I{6, 7}));
  EXPECT_EQ(first(dvinc1::EQOCCINFO, 6), (I{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(first(dvinc1::VCOCCINFO, 7), (I{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(trimmed(first(dvinc1::EQSTAT, 2)), (S{"c", "c"}));
  // The assertion's entries: -100, then the coefficient it uses.
  EXPECT_EQ(first(dvinc5::CSRIG, 3), (I{1, -100, 1}));
}

}  // namespace
