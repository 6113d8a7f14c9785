// The unit table: units 51 to 290 handed out with a role description, their message widths,
// header-array flags and temporary-copy flags.
#include "utilities/unit_table.h"

#include <set>


#include "messages/messages.h"
#include "platform/fileio.h"
#include "utilities/opening_services.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"
#include "utilities/run_inputs.h"
#include "utilities/strings.h"
#include "utilities/format_edit.h"

namespace {

// Stores text into an out argument that keeps its length on entry (empty: natural length).
void put_field(std::string& out, std::string_view text) {
  if (out.empty()) out = std::string(text);
  else out = pad(text, out.size());
}

}  // namespace

// Only an entry that is handed out is matched. The numbers compared are filled in by ovuni2, so a
// unit must have come from its "new" action first.
void ovbas1::setovishafile(std::int32_t iunit, std::int32_t value, std::string& errmes) {
  for (std::int32_t j = 0; j < ovnunits; ++j) {
    if (unitalloc[j] == 1 && ovunitnumber[j] == iunit) {
      ovishafile[j] = value;
      return;
    }
  }
  raise_internal("SetOVIsHAFile", "E-Unit not allocated", errmes);
}

void ovbas1::getovishafile(std::int32_t iunit, std::int32_t& value, std::string& errmes) {
  // Cleared first, so a failed lookup hands back 0 together with the error.
  value = 0;
  for (std::int32_t j = 0; j < ovnunits; ++j) {
    if (unitalloc[static_cast<std::size_t>(j)] != 0 && ovunitnumber[static_cast<std::size_t>(j)] == iunit) {
      value = ovishafile[static_cast<std::size_t>(j)];
      return;
    }
  }
  raise_internal("GetOVISHAFile", "E-Unit not allocated", errmes);
}

// "begin" and "new" are dealt with before the search because they need no existing unit; the other
// actions find their entry by iunit. That search compares numbers only and does not ask whether
// the entry is handed out.
void ovuni2(std::string_view action_in, std::int32_t& iunit, std::string& desc,
            std::string& errmes) {
  using namespace ovbas1;
  // Refilled on each call, so the numbers need no separate set-up: j = 0 gives 51 and j = 239
  // gives 290.
  for (std::int32_t j = 0; j < ovnunits; ++j) ovunitnumber[j] = 50 + j + 1;
  const std::string action = trim(action_in);

  // Refused by name here, because the test for a leading "w" below would let it through as a width
  // action.
  if (action == "w?") {
    ovtowe('t', 0, 'a', " OVUNI2 called with invalid action = (w?)");
    raise_internal("OVUNI2", "E - bad OVUNIT action (w?)", errmes);
    return;
  }
  if (action == "begin") {
    // Only the allocation and temporary-copy flags are reset; width, role and header-array flag
    // keep old values until "new" overwrites them.
    unitalloc.fill(0);
    istempcopyopen.fill('?');
    return;
  }
  if (action == "new") {
    // Takes the lowest free entry, so a unit given back by "end" is handed out again before higher
    // ones that are still free.
    for (std::int32_t j = 0; j < ovnunits; ++j) {
      if (unitalloc[j] == 0) {
        unitalloc[j] = 1;
        unitwidth[j] = 80;
        undsc[j] = pad(desc, 6);
        istempcopyopen[j] = 'n';
        ovishafile[j] = 0;
        iunit = ovunitnumber[j];
        return;
      }
    }
    raise_error("OVUNI2", "E - No unit numbers left", errmes);
    return;
  }
  const bool known = action == "end" || action == "desc" || action == "tempcopy" ||
                     action == "nottempc" || action == "tempc?" ||
                     (!action.empty() && action[0] == 'w');
  if (!known) {
    raise_error("OVUNI2", "E - Unexpected Action - " + std::string(action_in), errmes);
    return;
  }
  std::int32_t pos = -1;
  for (std::int32_t j = 0; j < ovnunits; ++j) {
    if (ovunitnumber[j] == iunit) {
      pos = j;
      break;
    }
  }
  if (pos < 0) {
    raise_error("OVUNI2", "E - LUNIT does not exist", errmes);
    return;
  }

  if (action == "end") {
    unitalloc[pos] = 0;
    istempcopyopen[pos] = '?';
    ovishafile[pos] = 0;
  } else if (action == "width") {
    // The answer replaces the unit number in iunit, so a caller must pass a copy if it still needs
    // the unit. This branch has to precede the general "w" one, which would try to read "idth" as
    // a number.
    iunit = unitwidth[pos];
  } else if (action[0] == 'w') {
    std::int32_t len = klsll(action_in);
    std::int32_t width = 0;
    // Reads what follows the "w": "w132" has length 4, so the 3 characters "132" are converted.
    ovchti(action_in.substr(1, static_cast<std::size_t>(len > 1 ? len - 1 : 0)), width, errmes);
    if (failed(errmes)) return peret("OVUNI2", errmes);
    // Widths are capped, so "w1200" stores 999.
    unitwidth[pos] = width > 999 ? 999 : width;
  } else if (action == "desc") {
    put_field(desc, undsc[pos]);
  } else if (action == "tempcopy") {
    istempcopyopen[pos] = 'y';
  } else if (action == "nottempc") {
    istempcopyopen[pos] = 'n';
  } else {  // "tempc?"
    // The mark '?' stands for an entry not handed out, so asking about one is an internal error;
    // desc is set to "z" before it is raised.
    const char flag = istempcopyopen[pos];
    if (flag != 'y' && flag != 'n') {
      if (!desc.empty()) desc = pad("z", desc.size());
      ovtowe('t', 0, 'x', "");
      ovtowe('t', 0, 'x', "OVUNI2. ACTION=tempc?. UNIT=" + edit_i(iunit, 6) + ". UNDESC=" + undsc[pos]);
      raise_internal("OVUNI2", std::string("E-Unexpected value \"") + flag + "\" in IsTempCopyOpen array", errmes);
      return;
    }
    if (!desc.empty()) desc = pad(std::string(1, flag), desc.size());
  }
}

// Refuses "desc" and "tempc?", whose answer would be lost with the local description, and also the
// two actions that set the temporary-copy flag. A unit obtained here through "new" has a blank
// role.
void ovunit(std::string_view action, std::int32_t& iunit, std::string& errmes) {
  const std::string a = trim(action);
  if (a == "desc" || a == "tempcopy" || a == "nottempc" || a == "tempc?") {
    raise_internal("OVUNIT", "E-Unexpected ACTION:" + std::string(action), errmes);
    return;
  }
  std::string desc(6, ' ');
  ovuni2(action, iunit, desc, errmes);
  if (failed(errmes)) return peret("OVUNIT", errmes);
}

void ovtun(std::int32_t iunit) {
  // The lookup reports into its own text, so a failure there cannot overwrite an error the caller
  // is already handling.
  std::string local(70, ' ');
  std::string desc(6, ' ');
  std::int32_t u = iunit;
  // A unit outside the table simply has no description.
  if (iunit >= ovbas1::ovfirstunit && iunit <= ovbas1::ovlastunit) ovuni2("desc", u, desc, local);
  // A first character that is still blank means the lookup raised no error; a blank role prints
  // nothing.
  if (local[0] == ' ' && trim(desc).size() > 0)
    ovtowe('t', 0, 'a', "  [Unit is " + desc + "]");
  if (!platform::unit_connected(iunit)) return;
  ovtowe('t', 0, 'a', "  File is: " + trim(platform::unit_name(iunit).substr(0, 512)));
  ovtowe('t', 0, 'x', "");
}

namespace ovuserfiles {
namespace {
// Built on first use, so it is ready whatever the order in which static objects start up. Names
// are added and never removed.
std::set<std::string>& names() {
  static std::set<std::string> n;
  return n;
}
}  // namespace

// Records the file's name, not its unit, so the mark still holds when the file is opened later on
// another unit. With nothing connected it does nothing.
void mark(std::int32_t iunit) {
  if (platform::unit_connected(iunit)) names().insert(trim(platform::unit_name(iunit)));
}

bool named_by_user(std::int32_t iunit) {
  if (!platform::unit_connected(iunit)) return false;
  const std::string name = trim(platform::unit_name(iunit));
  if (names().count(name) != 0) return true;
  // The program's own files are kept from being replaced, but the user did not name them.
  const std::string role = ovinputs::role_of(name);
  // A file with a role among the run's inputs counts without being marked, except for the two
  // roles excluded here.
  return !role.empty() && role != "an Auxiliary file" && role != "the running program";
}

// The choice between the two errors must be made while the file is still connected, since
// named_by_user answers false for an unconnected unit.
void damaged(std::string_view me, std::int32_t iunit, std::string_view text, std::string& errmes) {
  if (!named_by_user(iunit)) return raise_internal(me, text, errmes);
  ovtun(iunit);
  raise_error(me, text, errmes);
}
}  // namespace ovuserfiles

// With report 0 this is a plain test: connected is set and no message or error follows.
void ovflatun(std::int32_t iunit, std::int32_t report, std::string_view kind,
              std::int32_t& connected, std::string& errmes) {
  const bool stopping = ovfileservices::stop_in_progress();
  connected = 0;
  if (platform::unit_connected(iunit)) {
    connected = 1;
    return;
  }
  if (report == 0) return;
  const std::string line = " [OVFLATUN. %% There is no file connected to unit " + edit_i(iunit, 6) + "]";
  // When an error is pending or a stop is under way, only the lines are written and errmes keeps
  // the earlier text.
  if (failed(errmes) || stopping) {
    ovtowe('t', 0, 'a', line);
    ovtun(iunit);
    return;
  }
  ovtowe('t', 0, 'x', "");
  ovtowe('t', 0, 'a', " [ %% There is no file connected to unit " + edit_i(iunit, 6) + "]");
  ovtun(iunit);
  errmes = "E-No file connected to unit";
  // A "fatal" kind skips ovpger; both paths end in peretm.
  if (trim(kind) != "fatal") ovpger(0, errmes);
  peretm("OVFLATUN", errmes);
}
