// The accessors of the run-control string and integers.
#include "messages/runcontrol.h"

#include "messages/messages.h"
#include "utilities/fixed_text.h"
#include "utilities/strings.h"

namespace {

// Positions count from 1, as in the error texts: pos(7) is OVRCON(7:7), at index 6. The index is
// not checked, so k must lie between 1 and the length of the string.
char& pos(int k) { return ovrun::OVRCON[static_cast<std::size_t>(k - 1)]; }

// Files named for deletion at an end without error (0) and with error (1).
std::string& delete_name(int which) {
  // Both names start as 512 blanks and last for the whole run. The argument is used as an index
  // without a check, so it must be 0 or 1.
  static std::string names[2] = {std::string(512, ' '), std::string(512, ' ')};
  return names[which];
}

// Input-line slots: 0 the terminal, 1 the Stored-input file.
struct InputSlot {
  // Action 's' of ovstil replaces ch, line and pos together; count changes only through 'i' and
  // the reset 'b'. Inside ovstil too, pos is a plain integer and hides the accessor above.
  char ch = ' ';
  std::int32_t line = 0;
  std::int32_t pos = 0;
  std::int32_t count = 0;
};
InputSlot slots[2];

// Strict check: the text is set, the banner shown, the traceback started; nothing is changed.
void strict_fail(std::string_view name, std::string_view text, bool banner, std::string& errmes) {
  if (banner)
    raise_internal(name, text, errmes);
  else
    raise_error(name, text, errmes);
}

// Reset check: the position becomes "n"; a status that already failed is left alone.
void reset_fail(int k, std::string_view name, std::string_view text, bool banner,
                std::string& errmes) {
  // The position is rewritten before the test for an earlier failure, so the bad letter is gone in
  // either case and the next call reads a plain 'n'.
  pos(k) = 'n';
  if (failed(errmes)) return;
  strict_fail(name, text, banner, errmes);
}

// Copies into a text that keeps its length (an empty text receives the value as it is).
void give(std::string& out, std::string_view value) {
  if (out.empty())
    out = std::string(value);
  else
    out = pad(value, out.size());
}

}  // namespace

void ovsrec(std::int32_t l, std::string&) { pos(1) = l ? 'r' : 'n'; }
void ovrec(std::int32_t& l, std::string& errmes) {
  const char c = pos(1);
  if (c == 'r') {
    l = 1;
  } else if (c == 'n') {
    l = 0;
  } else {
    // The caller gets a definite 0 even when the letter is bad; reset_fail then puts 'n' in the
    // string to agree with it.
    l = 0;
    reset_fail(1, "OVREC", "E-UNEXPECTED VALUE OF OVRCON(1:1)", false, errmes);
  }
}

// An empty c is stored as a blank, which avoids reading c[0] of an empty view.
void ovsapn(std::string_view c) { pos(2) = c.empty() ? ' ' : c[0]; }
void ovapn(std::string& c) { give(c, std::string(1, pos(2))); }

void ovsscc(std::int32_t l, std::string&) { pos(3) = l ? 'c' : 'n'; }

// The letter for false is 'b' here, where the other flags use 'n'; ovfprt reports an 'n' in this
// position as an error.
void ovsfpr(std::int32_t l, std::string&) { pos(5) = l ? 'f' : 'b'; }
// On a bad letter l keeps the caller's value and the position is not repaired, so a later call
// reports it again. ovcmdf, ovefo and oveci behave the same way.
void ovfprt(std::int32_t& l, std::string& errmes) {
  const char c = pos(5);
  if (c == 'f')
    l = 1;
  else if (c == 'b')
    l = 0;
  else
    strict_fail("OVFPRT", "E-UNEXPECTED VALUE OF OVRCON(5:5)", false, errmes);
}

void ovscmf(std::int32_t l, std::string&) { pos(7) = l ? 'y' : 'n'; }
void ovcmdf(std::int32_t& l, std::string& errmes) {
  const char c = pos(7);
  if (c == 'y')
    l = 1;
  else if (c == 'n')
    l = 0;
  else
    strict_fail("OVCMDF", "E-UNEXPECTED VALUE OF OVRCON(7:7)", true, errmes);
}

void ovssil(std::int32_t l, std::string&) { pos(8) = l ? 's' : 'n'; }
void ovsil(std::int32_t& l, std::string& errmes) {
  const char c = pos(8);
  if (c == 's') {
    l = 1;
  } else if (c == 'n') {
    l = 0;
  } else {
    l = 0;
    reset_fail(8, "OVSIL", "E-Unexpected Report info in OVRCON(8:8)", true, errmes);
  }
}

// The unit is stored only with 'a' or 'u'. With 'n' the old number stays in its word, but ovsti
// does not hand it out while the letter is 'n'. Any other letter changes nothing and is reported.
void ovssti(char c, std::int32_t u, std::string& errmes) {
  if (c == 'a' || c == 'u') {
    pos(9) = c;
    ovruni(ovruniw::sti_unit) = u;
  } else if (c == 'n') {
    pos(9) = c;
  } else {
    raise_internal("OVSSTI", "E-Unexpected ISSTI", errmes);
  }
}
// u is written only when c comes back as 'a' or 'u', so the caller must test c first. ovsif, ovlog
// and ovrpt likewise leave u alone when their flag is off.
void ovsti(char& c, std::int32_t& u, std::string& errmes) {
  c = pos(9);
  if (c == 'a' || c == 'u') {
    u = ovruni(ovruniw::sti_unit);
  } else if (c != 'n') {
    c = 'n';
    reset_fail(9, "OVSTI", "E-Unexpected STI info in OVRCON(9:9)", true, errmes);
  }
}

void ovstlf(std::int32_t l, std::string&) { pos(10) = l ? 'y' : 'n'; }

void ovssif(std::int32_t l, std::int32_t u, std::string&) {
  if (l) {
    ovruni(ovruniw::sif_unit) = u;
    pos(11) = 'y';
  } else {
    pos(11) = 'n';
  }
}
void ovsif(std::int32_t& l, std::int32_t& u, std::string& errmes) {
  const char c = pos(11);
  if (c == 'y') {
    l = 1;
    u = ovruni(ovruniw::sif_unit);
  } else if (c == 'n') {
    l = 0;
  } else {
    l = 0;
    reset_fail(11, "OVSIF", "E-Unexpected SIF info in OVRCON(11:11)", true, errmes);
  }
}

// Packs two flags into one letter: l1 alone gives 'y', both give 'Y', and l1 of 0 gives 'n'
// whatever l2 is. A reader must therefore keep the case of the letter.
void ovsclf(std::int32_t l1, std::int32_t l2, std::string&) {
  pos(12) = !l1 ? 'n' : (l2 ? 'Y' : 'y');
}

// The length is tested before trimming: "on" padded to 5 characters is accepted, but padded to 6
// it is refused. Accepted words return at once; both refusals fall through to ovpger and peretm
// and leave position 13 unchanged.
void ovseha(std::string_view eha, std::string& errmes) {
  if (eha.size() >= 6) {
    errmes = "E-LEN(EHA) problem";
  } else {
    const std::string t = trim(eha);
    if (t == "on") {
      pos(13) = 'y';
      return;
    }
    if (t == "off") {
      pos(13) = 'n';
      return;
    }
    if (t == "local") {
      pos(13) = 'l';
      return;
    }
    errmes = "E-Unexpected EHA";
  }
  ovpger(0, errmes);
  peretm("OVSEHA", errmes);
}
// eha must arrive exactly 5 characters long, the length of each answer. A wrong length or a bad
// letter leaves it unchanged.
void oveha(std::string& eha, std::string& errmes) {
  if (eha.size() != 5) {
    strict_fail("OVEHA", "E-LLEHA problem", true, errmes);
    return;
  }
  switch (pos(13)) {
    case 'y': eha = "on   "; break;
    case 'n': eha = "off  "; break;
    case 'l': eha = "local"; break;
    default: strict_fail("OVEHA", "E-UNEXPECTED VALUE OF OVRCON(13:13)", true, errmes);
  }
}

void ovsefo(std::int32_t l, std::string&) { pos(15) = l ? 'y' : 'n'; }
void ovefo(std::int32_t& l, std::string& errmes) {
  const char c = pos(15);
  if (c == 'y')
    l = 1;
  else if (c == 'n')
    l = 0;
  else
    strict_fail("OVEFO", "E-UNEXPECTED VALUE OF OVRCON(15:15)", true, errmes);
}

void ovseci(std::int32_t l, std::string&) { pos(17) = l ? 'y' : 'n'; }
void oveci(std::int32_t& l, std::string& errmes) {
  const char c = pos(17);
  if (c == 'y')
    l = 1;
  else if (c == 'n')
    l = 0;
  else
    strict_fail("OVECI", "E-UNEXPECTED VALUE OF OVRCON(17:17)", true, errmes);
}

// With l of 0, both u and outch are ignored and the old unit number stays in its word.
void ovslog(std::int32_t l, std::int32_t u, char outch, std::string& errmes) {
  if (!l) {
    pos(19) = 'n';
    return;
  }
  ovruni(ovruniw::log_unit) = u;
  if (outch == 'l' || outch == 'b') {
    pos(19) = outch;
    return;
  }
  raise_internal("OVSLOG", "E-Unexpected OUTCH", errmes);
}
void ovlog(char& outch, std::int32_t& u, std::string& errmes) {
  outch = pos(19);
  if (outch == 'b' || outch == 'l') {
    u = ovruni(ovruniw::log_unit);
  } else if (outch != 'n') {
    outch = 'n';
    reset_fail(19, "OVLOG", "E-Unexpected LOG info in OVRCON(19:19)", true, errmes);
  }
}

// The first letter of the action stores ('s') or asks ('?'); the second picks the end without
// error ('o') or with error ('e'). For example, "se" with l 1 and u 12 puts 12 in the
// delete_error_unit word, the name in entry 1 and 'y' in position 22.
void ovdfro(std::string_view action, std::int32_t& l, std::int32_t& u, std::string& name,
            std::string& errmes) {
  const bool ok_end = action == "so" || action == "?o";
  const bool error_end = action == "se" || action == "?e";
  if (!ok_end && !error_end) {
    if (failed(errmes)) return;
    raise_internal("OVDFRO", "E-Unexpected ACTION " + std::string(action), errmes);
    return;
  }
  const int which = ok_end ? 0 : 1;
  const int position = ok_end ? 20 : 22;
  const int word = ok_end ? ovruniw::delete_ok_unit : ovruniw::delete_error_unit;
  if (action[0] == 's') {
    if (l) {
      ovruni(word) = u;
      delete_name(which) = pad(name, 512);
      pos(position) = 'y';
    } else {
      // Cancelling clears the unit and the name along with the flag, so a later query returns 0,
      // -1000 and blanks and not the earlier file.
      ovruni(word) = -1000;
      delete_name(which) = std::string(512, ' ');
      pos(position) = 'n';
    }
  } else {
    l = pos(position) == 'y' ? 1 : 0;
    give(name, l ? std::string_view(delete_name(which)) : std::string_view());
    // give copies an empty value into an empty text as it is, so without this line a caller
    // passing an empty name would not get the 512 blanks that a cleared entry holds.
    if (!l && name.empty()) name = std::string(512, ' ');
    u = ovruni(word);
  }
}
// For callers that pass constants. The std::string n selects the reference form above, not this
// one again. Answers to a '?' action would land in local copies, so this form serves only to
// store.
void ovdfro(std::string_view action, std::int32_t l, std::int32_t u, std::string_view name,
            std::string& errmes) {
  std::string n(name);
  ovdfro(action, l, u, n, errmes);
}

void ovsstp(std::int32_t l) { pos(21) = l ? 'y' : 'n'; }
// Any letter other than 'y' reads as 0, without a report.
void ovistp(std::int32_t& l) { l = pos(21) == 'y' ? 1 : 0; }

void ovsrpt(std::int32_t l, std::int32_t u, std::string&) {
  if (l) {
    ovruni(ovruniw::report_unit) = u;
    pos(23) = 'y';
  } else {
    pos(23) = 'n';
  }
}
void ovrpt(std::int32_t& l, std::int32_t& u, std::string& errmes) {
  const char c = pos(23);
  if (c == 'y') {
    l = 1;
    u = ovruni(ovruniw::report_unit);
  } else if (c == 'n') {
    l = 0;
  } else {
    l = 0;
    reset_fail(23, "OVRPT", "E-Unexpected Report info in OVRCON(23:23)", true, errmes);
  }
}

void ovswer(std::int32_t l, std::string&) { pos(25) = l ? 'y' : 'n'; }

void ovsprn(std::string_view name, std::string& errmes) {
  std::string n = pad(name, 8);
  kltrcs(n, "upper", errmes);
  if (failed(errmes)) return peret("OVSPRN");
  // Index 30 is position 31 in the count used by pos, so the name fills positions 31 to 38. It was
  // padded to 8 to match the 8 characters replaced, which keeps the rest of the string in place. A
  // failed conversion returns earlier and leaves the old name.
  ovrun::OVRCON.replace(30, 8, n);
}
void ovprn(std::string& name) { give(name, std::string_view(ovrun::OVRCON).substr(30, 8)); }

void ovspvi(std::int32_t n) { ovruni(ovruniw::program_version) = n; }
void ovpvi(std::int32_t& n, std::string&) {
  n = ovruni(ovruniw::program_version);
  // Only the returned value is adjusted: a stored -1 is given as 1 and stays -1 in its word, while
  // 0 is returned as 0.
  if (n < 0) n = 1;
}

// "hm" is the one action that writes to n, so it needs a variable. The cast sends the other
// actions to the const form; without it this function would call itself endlessly.
void ovwrn(std::string_view action, std::int32_t& n) {
  if (action == "hm")
    n = ovruni(ovruniw::warnings);
  else
    ovwrn(action, static_cast<const std::int32_t&>(n));
}
// "st" sets the count and "in" adds n to it: "st" with 0, then "in" with 2 and with 1, makes "hm"
// return 3. Other actions, "hm" included, do nothing in this form.
void ovwrn(std::string_view action, const std::int32_t& n) {
  if (action == "st")
    ovruni(ovruniw::warnings) = n;
  else if (action == "in")
    ovruni(ovruniw::warnings) += n;
}

void ovstil(char action, char kind, std::string& ch, std::int32_t& line, std::int32_t& pos,
            std::int32_t& count, std::string& errmes) {
  // Only 'n' selects the terminal; any other kind means the Stored-input file. Action 'b' ignores
  // the kind and resets both slots.
  InputSlot& s = slots[kind == 'n' ? 0 : 1];
  switch (action) {
    case 's':
      s.ch = ch.empty() ? ' ' : ch[0];
      s.line = line;
      s.pos = pos;
      break;
    case 'i':
      // The count goes up before it is returned, so the first 'i' after a reset gives 1. 's'
      // leaves the count as it is.
      s.count += 1;
      count = s.count;
      break;
    case '?':
      give(ch, std::string(1, s.ch));
      line = s.line;
      pos = s.pos;
      count = s.count;
      break;
    case 'L':
      count = s.count;
      break;
    case 'b':
      slots[0] = InputSlot{};
      slots[1] = InputSlot{};
      break;
    default:
      raise_internal("OVSTIL", std::string("E-Unexpected ACTION=") + action, errmes);
  }
}

void ovclog(std::int32_t) {}
