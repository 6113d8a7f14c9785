// The body records of the Auxiliary Statement file, read field by field from whole records. A
// failure is reported here (the read error or end of file, or the internal-error banner of a
// refused field) but starts no traceback: the routine that asked for the record ends through
// peretm under its own name, as it would had it read the record itself.
#include "tables/aux_records.h"

#include <algorithm>
#include <vector>

#include "messages/messages.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"

namespace axsrec {

namespace {

// One record of the unit, its fields taken in order. A record that holds fewer bytes than the
// fields asked for is a read error, as it would be for the run's own reads.
class Fields {
 public:
  Fields(std::int32_t unit, std::string& errmes, ReadReport report = ReadReport::full)
      : unit_(unit), errmes_(errmes), bytes_(buffer()), rd_({}), report_(report) {}

  bool load() {
    std::string iomsg;
    const int st = platform::unit_read_record(unit_, bytes_, iomsg);
    if (st == platform::iostat_eof) {
      end_of_file();
      return false;
    }
    if (st != 0) {
      read_error(st, iomsg);
      return false;
    }
    rd_ = platform::RecordReader(bytes_);
    std::string tag;
    text(tag, 4);
    return true;
  }
  std::int32_t i() {
    std::int32_t v = 0;
    if (rd_.get_i32(v) != 0) short_ = true;
    return v;
  }
  bool l() { return i() != 0; }
  char c() {
    text(one_, 1);
    return one_[0];
  }
  // Into an existing text, whose storage is kept from record to record.
  void into(std::string& v, std::size_t n) { text(v, n); }
  std::string s(std::size_t n) {
    std::string v;
    text(v, n);
    return v;
  }
  // Ends a record: a record shorter than its fields is reported as a read error.
  bool done() {
    if (!short_) return true;
    read_error(platform::iostat_past_record, "");
    return false;
  }
  bool is_short() const { return short_; }

 private:
  // The plain form is the two lines of each full report, without the unit's file or the status
  // text.
  void end_of_file() {
    if (report_ == ReadReport::full) return oveofe(unit_, errmes_);
    std::string local;
    ovto2(R"(\n  **STOP since end of file reached during)",
          R"(\n    a read statement from unit number %i.)", " ", " ", unit_, 0, local);
    errmes_ = "E--END OF FILE DURING READ";
  }
  void read_error(int st, std::string_view iomsg) {
    if (report_ == ReadReport::full) return ovrerr(unit_, st, iomsg, errmes_);
    std::string local;
    ovto2(R"(\n  **STOP since error during read from unit number %i.)",
          R"(\n     (IOSTAT value is %i.))", " ", " ", unit_, st, local);
    errmes_ = "E--READ ERROR";
  }
  void text(std::string& v, std::size_t n) {
    if (rd_.get_text(v, n) != 0) {
      short_ = true;
      v.assign(n, ' ');
    }
  }
  // One buffer for every record read, so that reading a record allocates nothing.
  static std::vector<std::uint8_t>& buffer() {
    thread_local std::vector<std::uint8_t> b;
    return b;
  }
  std::int32_t unit_;
  std::string& errmes_;
  std::vector<std::uint8_t>& bytes_;
  platform::RecordReader rd_;
  std::string one_;
  ReadReport report_;
  bool short_ = false;
};

// A field that would reach outside a table: an internal error, the traceback left to the caller.
bool refuse(std::string_view field, std::string_view kind, std::string& errmes) {
  errmes = "E-Unexpected " + std::string(field) + " in " + std::string(kind) + " record";
  ovpger(0, errmes);
  return false;
}
bool within(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }
bool set_ok(std::int32_t s) { return within(s, 1, dvinc5::NUMST); }
bool subset_ok(std::int32_t s) { return within(s, 1, dvinc5::NUMSS); }
bool cs_ok(std::int32_t c) { return within(c, 1, dvinc1::NUMCS); }

// Reads a count and then that many integers, refusing a count outside 0..cap before any of them
// is stored.
bool counted(Fields& f, std::int32_t n, std::int32_t cap, std::int32_t* into) {
  if (n < 0 || n > cap) return false;
  for (std::int32_t k = 0; k < n; ++k) into[k] = f.i();
  return true;
}

}  // namespace

void read_kind(std::int32_t iunit, KindRecord& rec, std::string& errmes) {
  read_kind(iunit, rec, ReadReport::full, errmes);
}
void read_kind(std::int32_t iunit, KindRecord& rec, ReadReport report, std::string& errmes) {
  Fields f(iunit, errmes, report);
  if (!f.load()) return;
  f.into(rec.kind, 2);
  rec.statement = f.i();
  if (f.is_short()) {
    // The SET and SUBSET readers' own records hold only the tag and the kind.
    rec.statement = 0;
    if (rec.kind == "  ") f.done();
    return;
  }
  if (!within(rec.statement, 0, dvinc5::NUMIG)) refuse("statement number", "kind", errmes);
}

void read_mapping(std::int32_t iunit, MappingRecord& rec, std::string& errmes) {
  Fields f(iunit, errmes);
  if (!f.load()) return;
  rec.form = f.c();
  rec.csno = f.i();
  f.into(rec.name, 12);
  rec.domain = f.i();
  rec.codomain = f.i();
  if (!f.done()) return;
  if (!set_ok(rec.domain)) return void(refuse("domain", "mapping", errmes));
  if (!set_ok(rec.codomain)) refuse("codomain", "mapping", errmes);
}

// The fields an action record and an update-write record share, from the action code to the
// label; false when the record failed or ended early (then checked as a short record). nfield
// names the argument count in a refusal, what the record.
bool action_fields(Fields& f, ActionRecord& rec, const char* nfield, const char* what,
                   std::string& errmes) {
  if (!f.load()) return false;
  rec.actp = f.c();
  rec.csno = f.i();
  rec.nargs = f.i();
  if (f.is_short()) {
    f.done();
    return false;
  }
  if (!counted(f, rec.nargs, max_args, rec.sets.data())) return refuse(nfield, what, errmes);
  for (std::int32_t k = rec.nargs; k < max_args; ++k) rec.sets[k] = 0;
  rec.flno = f.i();
  rec.nwflno = f.i();
  rec.flform = f.c();
  f.into(rec.header, 4);
  f.into(rec.header2, 4);
  rec.lnlen = f.i();
  rec.cstp = f.c();
  rec.csow = f.l();
  f.into(rec.cvname, 15);
  rec.updmod = f.l();
  rec.prelim = f.c();
  f.into(rec.txoo, 3);
  rec.separator = f.c();
  rec.readno = f.i();
  rec.updated = f.c();
  f.into(rec.label, 80);
  return true;
}
// The checks both records make of the shared fields: the argument sets, the long-name length and
// the logical file.
bool action_fields_ok(const ActionRecord& rec, const char* what, std::string& errmes) {
  for (std::int32_t k = 0; k < rec.nargs; ++k)
    if (!set_ok(rec.sets[k])) return refuse("argument set", what, errmes);
  if (!within(rec.lnlen, 0, max_long_name)) return refuse("long-name length", what, errmes);
  if (rec.flno < -1 || rec.flno > dvinc5::NUMFL + 1) return refuse("FLNO", what, errmes);
  return true;
}

void read_action(std::int32_t iunit, std::string_view kind, ActionRecord& rec,
                 std::string& errmes) {
  Fields f(iunit, errmes);
  if (!action_fields(f, rec, "N", "action", errmes)) return;
  rec.unused21 = f.c();
  rec.isvar = f.l();
  rec.ifexists = f.c();
  if (!f.done()) return;
  if (!action_fields_ok(rec, "action", errmes)) return;
  // A write to the terminal carries -1 in both file fields.
  if (rec.nwflno < -1 || rec.nwflno > dvinc5::NUMFL + 1) return void(refuse("NWFLNO", "action", errmes));
  bool obj = true;
  if (rec.csno > 0) {
    obj = rec.isvar ? within(rec.csno, 1, dvinc1::NUMVC) : cs_ok(rec.csno);
  } else if (rec.csno < 0) {
    if (rec.cstp == 's') obj = set_ok(-rec.csno);
    else if (rec.cstp != 'S') obj = within(-rec.csno, 1, dvinc1::NUMVC);
  } else {
    obj = false;
  }
  if (!obj) return void(refuse("CSNO", "action", errmes));
  if (kind == "rd" && !within(rec.readno, 1, dvinc1::NUMRD)) refuse("READNO", "action", errmes);
}

void read_elements(std::int32_t iunit, std::int32_t nargs, std::array<std::int32_t, max_args>& ieint,
                   std::string& errmes) {
  if (!within(nargs, 0, max_args)) return void(refuse("N", "element", errmes));
  Fields f(iunit, errmes);
  if (!f.load()) return;
  ieint.fill(0);
  for (std::int32_t k = 0; k < nargs; ++k) ieint[k] = f.i();
  f.l();
  if (!f.done()) return;
  for (std::int32_t k = 0; k < nargs; ++k)
    if (ieint[k] < 0) return void(refuse("IEINT", "element", errmes));
}

void read_subset_args(std::int32_t iunit, std::int32_t nargs, SubsetArgRecord& rec,
                      std::string& errmes) {
  if (!within(nargs, 0, max_args)) return void(refuse("N", "subset argument", errmes));
  Fields f(iunit, errmes);
  if (!f.load()) return;
  rec.ieint.fill(0);
  rec.sets.fill(0);
  rec.nssmap.fill(0);
  for (std::int32_t k = 0; k < nargs; ++k) rec.ieint[k] = f.i();
  for (std::int32_t k = 0; k < nargs; ++k) rec.sets[k] = f.i();
  for (std::int32_t k = 0; k < nargs; ++k) rec.nssmap[k] = f.i();
  rec.m = f.i();
  if (f.is_short()) return void(f.done());
  if (rec.m < 0) return void(refuse("M", "subset argument", errmes));
  const std::int32_t take = std::min(rec.m, max_map_entries);
  rec.maps.assign(static_cast<std::size_t>(take), 0);
  for (std::int32_t k = 0; k < take; ++k) rec.maps[k] = f.i();
  f.l();
  if (!f.done()) return;
  // The count of entries and the map counts against it are the reading routine's own checks.
  for (std::int32_t k = 0; k < nargs; ++k) {
    if (rec.ieint[k] < 0) return void(refuse("IEINT", "subset argument", errmes));
    if (!set_ok(rec.sets[k])) return void(refuse("argument set", "subset argument", errmes));
  }
  for (std::int32_t s : rec.maps)
    if (!subset_ok(s)) return void(refuse("subset number", "subset argument", errmes));
}

void read_long_name(std::int32_t iunit, std::int32_t length, std::string& name,
                    std::string& errmes) {
  if (!within(length, 0, max_long_name)) return void(refuse("long-name length", "long-name", errmes));
  Fields f(iunit, errmes);
  if (!f.load()) return;
  name = f.s(static_cast<std::size_t>(length));
  name.resize(max_long_name, ' ');
  f.done();
}

void read_set(std::int32_t iunit, SetRecord& rec, std::string& errmes) {
  read_set(iunit, rec, ReadReport::full, errmes);
}
void read_set(std::int32_t iunit, SetRecord& rec, ReadReport report, std::string& errmes) {
  Fields f(iunit, errmes, report);
  if (!f.load()) return;
  rec.setno = f.i();
  f.into(rec.name, 12);
  rec.szub0 = f.i();
  rec.type = f.c();
  rec.szst = f.c();
  rec.elst = f.c();
  rec.elfn = f.i();
  f.into(rec.elhd, 4);
  rec.isin = f.i();
  rec.iein = f.i();
  rec.szcn = f.i();
  rec.iscn = f.i();
  rec.iecn = f.i();
  f.into(rec.istem, 6);
  rec.setcnd = f.c();
  rec.setno1 = f.i();
  rec.setno2 = f.i();
  rec.iscomp = f.l();
  rec.raveraz = f.c();
  if (!f.done()) return;
  if (!set_ok(rec.setno)) return void(refuse("SETNO", "set", errmes));
  if (rec.szub0 < 0) return void(refuse("SZUB0", "set", errmes));
  // The ends of an intertemporal set name coefficients; a set made from other sets carries its
  // definition code there instead.
  // -1 marks a set of an extra SET statement whose ends name no coefficient.
  auto definition = [](std::int32_t c) {
    return c == -1 || c == -100 || c == -130 || c == -140 || c == -150 || c == -200 || c == -210;
  };
  if (rec.szcn != 0 && !cs_ok(rec.szcn)) return void(refuse("coefficient number", "set", errmes));
  for (std::int32_t c : {rec.iscn, rec.iecn})
    if (c != 0 && !cs_ok(c) && !definition(c))
      return void(refuse("coefficient number", "set", errmes));
  if ((rec.setcnd == '=' || rec.setcnd == 'p') && !set_ok(rec.setno1))
    return void(refuse("SETNO1", "set", errmes));
  if (rec.setcnd == 'p' && !set_ok(rec.setno2)) return void(refuse("SETNO2", "set", errmes));
  if (rec.setcnd == 'r' && !set_ok(rec.isin)) refuse("ISIN", "set", errmes);
}

void read_subset(std::int32_t iunit, SubsetRecord& rec, std::string& errmes) {
  read_subset(iunit, rec, ReadReport::full, errmes);
}
void read_subset(std::int32_t iunit, SubsetRecord& rec, ReadReport report, std::string& errmes) {
  Fields f(iunit, errmes, report);
  if (!f.load()) return;
  rec.ssno = f.i();
  rec.small = f.i();
  rec.big = f.i();
  rec.sstp = f.c();
  rec.file = f.i();
  f.into(rec.header, 4);
  f.into(rec.small_name, 12);
  f.into(rec.big_name, 12);
  rec.raveraz = f.c();
  if (!f.done()) return;
  if (!subset_ok(rec.ssno)) return void(refuse("subset number", "subset", errmes));
  if (!set_ok(rec.small)) return void(refuse("subset set", "subset", errmes));
  if (!set_ok(rec.big)) return void(refuse("superset", "subset", errmes));
  if (rec.sstp == 'n' && !within(rec.file, 1, dvinc5::NUMFL)) refuse("file", "subset", errmes);
}

void read_intertemporal_subset(std::int32_t iunit, IntertemporalSubsetRecord& rec,
                               std::string& errmes) {
  read_intertemporal_subset(iunit, rec, ReadReport::full, errmes);
}
void read_intertemporal_subset(std::int32_t iunit, IntertemporalSubsetRecord& rec,
                               ReadReport report, std::string& errmes) {
  Fields f(iunit, errmes, report);
  if (!f.load()) return;
  rec.ssno = f.i();
  rec.small = f.i();
  rec.big = f.i();
  rec.elst = f.c();
  f.into(rec.small_name, 12);
  f.into(rec.big_name, 12);
  rec.raveraz = f.c();
  if (!f.done()) return;
  if (!subset_ok(rec.ssno)) return void(refuse("subset number", "subset", errmes));
  if (!set_ok(rec.small)) return void(refuse("subset set", "subset", errmes));
  if (!set_ok(rec.big)) refuse("superset", "subset", errmes);
}

void read_set_difference(std::int32_t iunit, SetDifferenceRecord& rec, std::string& errmes) {
  read_set_difference(iunit, rec, ReadReport::full, errmes);
}
void read_set_difference(std::int32_t iunit, SetDifferenceRecord& rec, ReadReport report,
                         std::string& errmes) {
  Fields f(iunit, errmes, report);
  if (!f.load()) return;
  rec.superset = f.i();
  rec.removed = f.i();
  const std::int32_t n = f.i();
  if (f.is_short()) return void(f.done());
  if (n < 0) return void(refuse("NSSMAP", "subset", errmes));
  rec.chain.clear();
  for (std::int32_t k = 0; k < n && !f.is_short(); ++k) rec.chain.push_back(f.i());
  f.into(rec.small_name, 12);
  f.into(rec.big_name, 12);
  if (!f.done()) return;
  if (!set_ok(rec.superset)) return void(refuse("superset", "subset", errmes));
  if (!set_ok(rec.removed)) return void(refuse("removed set", "subset", errmes));
  for (std::int32_t s : rec.chain)
    if (!subset_ok(s)) return void(refuse("subset number", "subset", errmes));
}

void read_range(std::int32_t iunit, RangeRecord& rec, std::string& errmes) {
  Fields f(iunit, errmes);
  if (!f.load()) return;
  rec.when = f.c();
  f.into(rec.op, 2);
  f.into(rec.bound, 20);
  rec.csno = f.i();
  rec.nind = f.i();
  if (f.is_short()) return void(f.done());
  if (!counted(f, rec.nind, max_args, rec.sets.data())) return void(refuse("NIND", "range", errmes));
  for (std::int32_t k = rec.nind; k < max_args; ++k) rec.sets[k] = 1;
  f.into(rec.name, 12);
  rec.nostart = f.l();
  if (!f.done()) return;
  for (std::int32_t k = 0; k < rec.nind; ++k)
    if (!set_ok(rec.sets[k])) return void(refuse("argument set", "range", errmes));
}

void read_update_type(std::int32_t iunit, std::string& actp, std::string& errmes) {
  Fields f(iunit, errmes);
  if (!f.load()) return;
  f.into(actp, 2);
  f.done();
}

void read_update_file(std::int32_t iunit, UpdateFileRecord& rec, std::string& errmes) {
  Fields f(iunit, errmes);
  if (!f.load()) return;
  rec.rdfn = f.i();
  rec.wrfn = f.i();
  rec.fltp = f.c();
  if (!f.done()) return;
  if (!within(rec.rdfn, 0, dvinc5::NUMFL + 1)) return void(refuse("RDFN", "update file", errmes));
  if (!within(rec.wrfn, 0, dvinc5::NUMFL + 1)) refuse("WRFN", "update file", errmes);
}

void read_update_char(std::int32_t iunit, char& value, std::string& errmes) {
  Fields f(iunit, errmes);
  if (!f.load()) return;
  value = f.c();
  f.done();
}

void read_update_range(std::int32_t iunit, std::string& relation, std::string& bound,
                       std::string& errmes) {
  Fields f(iunit, errmes);
  if (!f.load()) return;
  f.into(relation, 2);
  f.into(bound, 20);
  f.done();
}

void read_update_set(std::int32_t iunit, UpdateSetRecord& rec, std::string& errmes) {
  Fields f(iunit, errmes);
  if (!f.load()) return;
  rec.setno = f.i();
  f.into(rec.header, 4);
  if (!f.done()) return;
  if (!set_ok(rec.setno)) refuse("set number", "update set", errmes);
}

void read_update_write(std::int32_t iunit, ActionRecord& rec, std::string& errmes) {
  Fields f(iunit, errmes);
  if (!action_fields(f, rec, "NIND", "update write", errmes)) return;
  if (!f.done()) return;
  if (!action_fields_ok(rec, "update write", errmes)) return;
  if (rec.readno < 0) refuse("READNO", "update write", errmes);
}

}  // namespace axsrec
