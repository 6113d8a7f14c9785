// The run settings and services the file routines use, through the message layer.
#include "utilities/opening_services.h"

#include "messages/input.h"
#include "messages/prompts.h"
#include "messages/run.h"
#include "messages/runcontrol.h"
#include "messages/status.h"
#include "platform/fileio.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"

namespace ovfileservices {

// The code is read into a field of six blanks, so the string passed to ovccmp already has the
// width the callers expect.
std::string compiler_code(std::string& errmes) {
  std::string code(6, ' ');
  ovccmp(code, errmes);
  return code;
}

// Positions 10 and 12 (the record-layout switches) are read and reset here directly.
char rcon(std::int32_t position) { return ovrun::OVRCON[static_cast<std::size_t>(position - 1)]; }
// Positions count from 1, so position 10 is OVRCON[9]; the index is used unchecked, so the
// position must lie between 1 and the length of the string.
void set_rcon(std::int32_t position, char value) {
  ovrun::OVRCON[static_cast<std::size_t>(position - 1)] = value;
}
std::int32_t day_number() { return ovruni(ovruniw::start_day); }
bool stop_in_progress() {
  std::int32_t l = 0;
  ovistp(l);
  return l != 0;
}
bool echo_openings(std::string& errmes) {
  std::int32_t l = 0;
  ovefo(l, errmes);
  return l != 0;
}
// An error from ovsefo stays in a local string, so the caller is not told of it.
void set_echo_openings(bool on) {
  std::string e;
  ovsefo(on ? 1 : 0, e);
}
bool echo_creation(std::string& errmes) {
  std::int32_t l = 0;
  oveci(l, errmes);
  return l != 0;
}
bool recovery_mode(std::string& errmes) {
  std::int32_t l = 0;
  ovrec(l, errmes);
  return l != 0;
}
void count_warning() { ovwrn("in", 1); }
void report_file(bool& open, std::int32_t& unit, std::string& errmes) {
  std::int32_t l = 0;
  ovrpt(l, unit, errmes);
  open = l != 0;
}
// The value is read into a field of 512 blanks and trimmed afterwards, so a field left blank comes
// back as an empty string.
std::string environment_value(std::string_view name, std::string& errmes) {
  std::string value(512, ' ');
  std::int32_t length = 0;
  ovgetenv(name, value, length, errmes);
  return trim(value);
}
void pause(std::int32_t milliseconds) { ovjobs::ovsleep(milliseconds * ovopening::pausefactor); }
// When known comes back false the return value says nothing about the file. Both flags start at 0,
// so a query that sets neither gives false and unknown.
bool file_exists(std::string_view name, bool& known) {
  std::int32_t done = 0, exists = 0;
  ovjobs::ovfileexists(name, done, exists, quiet_status{});
  known = done != 0;
  return exists != 0;
}
void read_answer(std::string& line, std::string& errmes) { ovincs(line, errmes); }
void choose(char& answer, std::string_view choices, std::string& errmes) {
  ansck(answer, choices, errmes);
}

NameClaim claim_new_name(const std::string& path) {
  NameClaim claim;
  std::int32_t u = 0;
  std::string local;
  // This function has no error argument, so a failure to get a unit is held here and told only
  // through no_unit.
  ovunit("new", u, local);
  if (failed(local)) {
    claim.no_unit = true;
    return claim;
  }
  platform::OpenRequest rq;
  rq.name = path;
  rq.status = platform::FileStatus::new_file;
  std::string iomsg;
  claim.made = platform::unit_open(u, rq, iomsg) == 0;
  // The close is tried only after a successful open, so removed can never be true while made is
  // false.
  claim.removed = claim.made && platform::unit_close(u, true, iomsg) == 0;
  // The unit is given back whether or not the open succeeded; the one earlier return is where no
  // unit was obtained.
  ovunit("end", u, local);
  return claim;
}

}  // namespace ovfileservices
