/*
 * Reads lists of whole numbers such as "1, 3 - 5 9", which may run over several lines, into a
 * caller's array. The reader takes a line token by token through three states, storing lone
 * numbers with pone and ranges with prange. What is pending between lines sits in one shared
 * state, so one list must be finished before another is opened. Action 's' or 'w' opens a list,
 * 'c' and 'e' go on with it, and 'w' and 'e' also close it at the end of the line.
 */
#include "cmdfile/component_numbers.h"

#include "cmdfile/words.h"
#include "messages/messages.h"
#include "utilities/constants.h"
#include "utilities/numbers.h"

namespace {

// The parser's state between the lines of one list.
struct ListState {
  std::int32_t state = 1;  // 1 a number expected, 2 M read, 3 "M -" read
  // 1 right after a range, when a comma may follow; 0 when a comma in state 1 is an error.
  std::int32_t comok = 0;
  // The number M, held back until the next token shows whether it stands alone or opens a range.
  std::int32_t int1 = 0;
  std::int32_t int2 = 0;
  std::int32_t mpos = 0;  // where M stood in its line
};
ListState ls;

// Here pos counts from 1 and is not tested; the storing routines compare it with capacity first.
std::int32_t& at(std::span<std::int32_t> list, std::int32_t pos) {
  return list[static_cast<std::size_t>(pos - 1)];
}

// Accepts digits only, so a token with a sign is no number; neither is one that ovctip does not
// convert.
bool number(std::string_view token, std::int32_t& value, std::string& errmes) {
  for (char c : token)
    if (c < '0' || c > '9') return false;
  bool ok = false;
  ovctip(token, ok, value, errmes);
  return ok;
}

}  // namespace

// Stores one number behind those already there. On return kind is 0 for success, 1 for a duplicate
// and 3 for no room, with value giving the number or the size needed. The count has gone up in all
// three cases, and a duplicate stays in the list, which lets a caller accept it.
void pone(std::int32_t capacity, std::span<std::int32_t> list, std::int32_t offset,
          std::int32_t number, std::int32_t& count, std::int32_t& increasing, std::int32_t& kind,
          std::int32_t& value) {
  ++count;
  kind = 0;
  const std::int32_t pos = offset + count;
  if (pos > capacity) {
    kind = 3;
    value = pos;
    return;
  }
  at(list, pos) = number;
  // While the list rises, a larger number cannot be a duplicate and the search is skipped. After
  // 2, 5 the number 3 clears increasing, and from then on each number is compared with all earlier
  // ones.
  if (count == 1 || (increasing != 0 && at(list, pos - 1) < number)) return;
  increasing = 0;
  for (std::int32_t p = offset + 1; p < pos; ++p)
    if (at(list, p) == number) {
      kind = 1;
      value = number;
      return;
    }
}

// Stores M to N in one go, with the kinds of pone and 2 for M greater than N. Kinds 2 and 3 leave
// list and count untouched, whereas a duplicate is stored and counted.
void prange(std::int32_t capacity, std::span<std::int32_t> list, std::int32_t offset,
            std::int32_t m, std::int32_t n, std::int32_t& count, std::int32_t& increasing,
            std::int32_t& kind, std::int32_t& value) {
  kind = 0;
  if (m > n) {
    kind = 2;
    return;
  }
  // Worked out in 64 bits, since a wide range could overflow before it is compared with capacity.
  // With count 2, the range 3 - 7 gives 7.
  const std::int64_t newcount = static_cast<std::int64_t>(count) + n - m + 1;
  if (offset + newcount > capacity) {
    kind = 3;
    value = static_cast<std::int32_t>(offset + newcount);
    return;
  }
  for (std::int32_t v = m; v <= n; ++v) at(list, offset + count + (v - m) + 1) = v;
  // The new numbers lie behind the old ones, so offset + count is still the last old entry. Only a
  // list that has stopped rising, or whose last entry reaches M, can overlap: with 4 stored, 3 - 7
  // reports 4.
  if (count > 0 && (increasing == 0 || at(list, offset + count) >= m)) {
    increasing = 0;
    for (std::int32_t p = offset + 1; p <= offset + count; ++p)
      if (at(list, p) >= m && at(list, p) <= n) {
        kind = 1;
        value = at(list, p);
        break;
      }
  }
  count = static_cast<std::int32_t>(newcount);
}

// A fault in the list's text gives ok 0 and a message, while lack of room and internal errors go
// through errmes, so a caller has to test both. Between the calls for one list, count and
// increasing must be handed back unchanged.
void clcmp2(char action, std::string_view line, std::int32_t chkvar, std::string_view varname,
            std::int32_t varncmp, std::int32_t capacity, std::string_view capname,
            std::span<std::int32_t> list, std::int32_t offset, std::int32_t ntot,
            std::int32_t& count, std::int32_t& ok, std::int32_t& increasing, std::int32_t& ended,
            std::int32_t& endpos, std::int32_t endni, std::int32_t endsco, std::int32_t repok,
            std::string& errmes) {
  if (action != 's' && action != 'c' && action != 'w' && action != 'e')
    return raise_internal("CLCMP2", "E-Unexpected ACTION", errmes);
  // Exactly one way of ending must be chosen: an expected count, the first token that is no
  // integer, or a semicolon.
  if ((ntot > 0 ? 1 : 0) + (endni != 0 ? 1 : 0) + (endsco != 0 ? 1 : 0) != 1)
    return raise_internal("CLCMP2", "E-NTOT,ENDNI,ENDSCO problem", errmes);
  if (action == 's' || action == 'w') {
    ls = ListState{};
    count = 0;
    increasing = 1;
    tstlei(0, offset, "E 1 110", errmes);
    if (!failed(errmes)) tstlei(offset, capacity, "E 1 120", errmes);
    if (!failed(errmes) && ntot > 0) incpar(offset + ntot, capacity, capname, errmes);
    if (failed(errmes)) return peret("CLCMP2", errmes);
  }
  ok = 1;
  ended = 0;
  std::int32_t tabv = 9;
  ovbnf1("tab", tabv, errmes);
  if (failed(errmes)) return peret("CLCMP2", errmes);

  // An error in the list: the line, "?" under the faulty token, and what was wrong.
  auto list_error = [&](std::int32_t pos, std::int32_t kind, std::int32_t value) {
    ok = 0;
    tstlei(pos, 200, "E 1 410", errmes);
    if (failed(errmes)) return peret("CLCMP2", errmes);
    std::string marker(static_cast<std::size_t>(pos), ' ');
    // Tabs are copied into the marker line, so that the "?" lines up under the token however wide
    // tabs are shown.
    for (std::int32_t k = 1; k < pos && static_cast<std::size_t>(k) <= line.size(); ++k)
      if (line[static_cast<std::size_t>(k - 1)] == static_cast<char>(tabv))
        marker[static_cast<std::size_t>(k - 1)] = static_cast<char>(tabv);
    marker[static_cast<std::size_t>(pos - 1)] = '?';
    ovto1("%t", line, 0, errmes);
    if (!failed(errmes)) ovto1("%t", marker, 0, errmes);
    if (!failed(errmes)) {
      if (kind == 1)
        ovto1(" Number %i is duplicated.", " ", value, errmes);
      else if (kind == 2)
        ovto1(" Input of the form M - N is only accepted if M %s", "is less than or equal to N.", 0,
              errmes);
      else if (kind == 4)
        ovto(" Expecting ',', '-' or an integer.", errmes);
      else if (ls.state == 1 && ls.comok != 0)
        ovto(" Expecting ',' or an integer.", errmes);
      else
        ovto(" Expecting an integer.", errmes);
    }
    if (failed(errmes)) return peret("CLCMP2", errmes);
  };
  // After pone or prange: true when the list may go on.
  auto stored = [&](std::int32_t kind, std::int32_t value, std::int32_t pos) -> bool {
    if (kind == 0 || (kind == 1 && repok != 0)) return true;
    if (kind == 3) {
      // Tested before capacity, so that listing more components than the variable has is reported
      // as such and not as a lack of room.
      if (chkvar != 0 && varncmp < value) {
        ovto2(R"(\n You have specified at least %i components of)",
              R"(\n variable '%t' but this only has %i components.)", varname, " ", value, varncmp,
              errmes);
        if (failed(errmes)) return peret("CLCMP2", errmes), false;
        raise_error("CLCMP2", "E-Too many components specified", errmes);
      } else if (capacity < value) {
        incpar(value, capacity, capname, errmes);
        peret("CLCMP2", errmes);
      } else {
        raise_internal("CLCMP2", "E-Expect ERVAL > DCOMP", errmes);
      }
      return false;
    }
    list_error(pos, kind, value);
    return false;
  };

  std::int32_t p = 1;
  std::int32_t stop = 0;  // where the list ended in the line
  while (ended == 0) {
    std::int32_t found = 0, f = 0, l = 0;
    ovgnw2(line, p, 1, "-,;", found, f, l, errmes);
    if (failed(errmes)) return peret("CLCMP2", errmes);
    if (found == 0) break;
    const std::string_view tok = line.substr(static_cast<std::size_t>(f - 1), static_cast<std::size_t>(l - f + 1));
    p = l + 1;
    if (endsco != 0 && tok == ";") {
      // A semicolon cannot complete "M -". A lone M is still pending here and is stored after the
      // loop.
      if (ls.state == 3) return list_error(f, 0, 0);
      ended = 1;
      endpos = l + 1;
      break;
    }
    std::int32_t v = 0;
    const bool isnum = number(tok, v, errmes);
    if (failed(errmes)) return peret("CLCMP2", errmes);
    bool again = true;
    bool after_number = false;  // the token follows a lone number: ',' or '-' could have come
    while (again) {
      again = false;
      if (ls.state == 1) {
        if (tok == ",") {
          if (ls.comok == 0) return list_error(f, 0, 0);
          ls.comok = 0;
        } else if (isnum) {
          ls.int1 = v;
          ls.mpos = f;
          ls.state = 2;
          ls.comok = 0;
        } else if (endni != 0) {
          ended = 1;
          // Points at the token itself, which is not part of the list, so the caller can read it
          // next.
          endpos = f;
          stop = f;
        } else {
          // A typed list (an expected count) says that a comma or a dash could have followed
          // the number; a Command-file list keeps to its own two texts.
          return list_error(f, after_number && ntot > 0 ? 4 : 0, 0);
        }
      } else if (ls.state == 2) {
        if (tok == "-") {
          ls.state = 3;
        } else {
          std::int32_t kind = 0, value = 0;
          pone(capacity, list, offset, ls.int1, count, increasing, kind, value);
          if (!stored(kind, value, ls.mpos)) return;
          ls.state = 1;
          ls.comok = 0;
          // A comma is used up here, but another token only showed that M stood alone and must be
          // handled again in state 1. In "4 7", reading 7 stores 4 and then makes 7 the pending
          // number.
          if (tok != ",") again = after_number = true;
        }
      } else {
        if (isnum) {
          ls.int2 = v;
          std::int32_t kind = 0, value = 0;
          prange(capacity, list, offset, ls.int1, ls.int2, count, increasing, kind, value);
          if (!stored(kind, value, f)) return;
          ls.state = 1;
          // Lets the comma in "3 - 5, 8" pass; after a lone number the comma is taken in state 2
          // instead.
          ls.comok = 1;
        } else if (endni != 0) {
          ended = 1;
          endpos = f;
          // The state stays 3, so the unfinished range is reported below, at this token.
          stop = f;
        } else {
          return list_error(f, 0, 0);
        }
      }
    }
  }
  if (stop == 0) stop = static_cast<std::int32_t>(line.size()) + 1;
  if (ntot > 0) {
    if (count > ntot) {
      ended = 1;
      ls.state = 1;
    } else if (count == ntot && (ls.state == 2 || ls.state == 3)) {
      // A further number is pending although the count is reached. It is not stored, only counted:
      // with 3 expected, "1 2 3 4" is reported as 4 found.
      count = ntot + 1;
      ended = 1;
      ls.state = 1;
    } else if (count == ntot - 1 && ls.state == 2) {
      // The pending number is the last one expected, so it need not wait for a next line that
      // might bring a dash.
      ended = 1;
    }
  }
  // The list goes on in the next line; a pending M or "M -" waits in ls.
  if ((action == 's' || action == 'c') && ended == 0) return;
  if (ls.state == 2) {
    std::int32_t kind = 0, value = 0;
    pone(capacity, list, offset, ls.int1, count, increasing, kind, value);
    if (!stored(kind, value, ls.mpos)) return;
    ls.state = 1;
  } else if (ls.state == 3) {
    // The line ended after "M -", so the mark goes behind its last character, held to the 200 that
    // list_error allows.
    return list_error(std::min<std::int32_t>(stop, 200), 0, 0);
  }
  if (ntot > 0 && count != ntot) {
    ovto2(R"(\n Expected %i integers but found %i.)", R"(\x)", " ", " ", ntot, count, errmes);
    if (failed(errmes)) return peret("CLCMP2", errmes);
    ok = 0;
  }
}

void clcmp(char action, std::string_view line, std::int32_t capacity, std::string_view capname,
           std::span<std::int32_t> list, std::int32_t offset, std::int32_t ntot,
           std::int32_t& count, std::int32_t& ok, std::int32_t& increasing, std::int32_t& ended,
           std::int32_t& endpos, std::int32_t endni, std::int32_t endsco, std::int32_t repok,
           std::string& errmes) {
  // With chkvar 0 the variable's name and size are not used, and running out of room is put down
  // to capacity alone.
  clcmp2(action, line, 0, " ", 0, capacity, capname, list, offset, ntot, count, ok, increasing,
         ended, endpos, endni, endsco, repok, errmes);
  if (failed(errmes)) return peret("CLCMP", errmes);
}
