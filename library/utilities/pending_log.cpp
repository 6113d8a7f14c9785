// The start-up's LOG file, held under a name of our own until its name has been checked against
// the files the run reads.
#include "utilities/pending_log.h"

#include "messages/messages.h"
#include "platform/file_identity.h"
#include "platform/file_locks.h"
#include "platform/file_system.h"
#include "platform/fileio.h"
#include "utilities/opening.h"
#include "utilities/run_inputs.h"
#include "messages/runcontrol.h"
#include "utilities/fixed_text.h"
#include "messages/status.h"

namespace ovpendinglog {

namespace {

struct Held {
  bool deferring = false;
  bool pending = false;
  bool refused = false;
  std::string name;
  std::string temporary;
  std::int32_t unit = 0;
};

Held& held() {
  static Held h;
  return h;
}

}  // namespace

void defer(bool on) { held().deferring = on; }

bool deferring() { return held().deferring; }

std::string beside(const std::string& name) {
  for (int k = 1;; ++k) {
    const std::string t = name + ".new" + std::to_string(k);
    if (!platform::name_present(t)) return t;
  }
}

void hold(std::string_view name, std::string_view temporary, std::int32_t unit) {
  Held& h = held();
  h.pending = true;
  h.refused = false;
  h.name = std::string(name);
  h.temporary = std::string(temporary);
  h.unit = unit;
}

bool pending() { return held().pending; }

std::string name_of(std::int32_t unit) {
  return held().pending && held().unit == unit ? held().name : std::string();
}

void refusing(const std::string& name) {
  Held& h = held();
  if (!h.pending || (name != h.name && !platform::same_file(name, h.name))) return;
  h.refused = true;
  char routing = 'n';
  std::int32_t lu = 0;
  ovlog(routing, lu, quiet_status{});
  if (routing != 'l' || lu != h.unit) return;
  ovslog(1, lu, 'b', quiet_status{});
  ovssil(0, quiet_status{});
}

void settle(std::string& errmes) {
  Held& h = held();
  if (!h.pending) return;
  // A LOG closed since (the basic option that turns it off) has nothing left to move.
  if (!platform::unit_connected(h.unit) || platform::unit_name(h.unit) != h.temporary) {
    h.pending = false;
    return;
  }
  const platform::NameKind kind = platform::name_kind(h.name);
  if (kind == platform::NameKind::other || (kind != platform::NameKind::none && !ovinputs::role_of(h.name).empty()))
    refusing(h.name);
  if (refuse_replacing(h.name, "OVPENDINGLOG", errmes)) {
    h.refused = true;
    return;
  }
  const bool present = kind != platform::NameKind::none;
  // A file another run holds open (its own LOG, say) is not ours to replace, as the opener holds.
  std::string iomsg;
  const bool in_use = present && platform::held_by_another_run(h.name);
  if (in_use || platform::unit_rename(h.unit, h.name, iomsg) != 0) {
    refusing(h.name);
    std::string e;
    ovto1(R"(\n \%\% UNABLE TO CREATE NEW FILE \b'%t'.)", h.name, 0, e);
    return raise_error("OVPENDINGLOG", "E-Unable to open log file", errmes);
  }
  h.pending = false;
  if (present) ovto1(R"(\n  (Existing file \b'%s'\b has been deleted.))", h.name, 0, quiet_status{});
}

void discard(bool tell) {
  Held& h = held();
  if (!h.pending) return;
  h.pending = false;
  if (h.refused) {
    platform::remove_name(h.temporary);
    return;
  }
  // The run ended before the name could be checked: the LOG is the only record of the run, so it
  // stays under its own name, and the file under the name the user gave stays as it was.
  if (tell) {
    ovtowe('t', 0, 'x', "(The LOG of this run is in file '" + h.temporary + "'.");
    ovtowe('t', 0, 'x', " It was not put under its name '" + h.name + "', since the run ended");
    ovtowe('t', 0, 'x', " before that name was checked against the files the run reads.)");
  }
}

}  // namespace ovpendinglog
