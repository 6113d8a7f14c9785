/*
 * Cuts statement text into tokens, one character at a time. klsnt2 starts undecided and moves to a
 * word or a number state as characters arrive from klsgnc, which reads the context's buffer for
 * "extra" statements and the generator's current line otherwise. Both share klsdec::rdcpos, the
 * 1-based position of the last character consumed, so a word or number ended by a following
 * character steps back by one. klsrrp undoes a lookahead from the saved position, and klsxw checks
 * a token that has already been read.
 */
#include "parser/scanner.h"

#include <array>

#include "messages/messages.h"
#include "messages/status.h"
#include "parser/generator_stubs.h"
#include "utilities/constants.h"
#include "utilities/strings.h"

namespace {

constexpr std::string_view kDigits = "1234567890";
constexpr std::string_view kNameChars =
    "1234567890_@ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kOperators = ",()+-*/=[]{}^:<>&\\";

bool is_digit(char c) { return kDigits.find(c) != std::string_view::npos; }
bool is_name_char(char c) { return kNameChars.find(c) != std::string_view::npos; }
bool is_operator(char c) { return kOperators.find(c) != std::string_view::npos; }

// The length test turns away most words before a copy is made; the listed words have 2 to 4
// letters. Only ASCII letters are folded, so the result does not depend on the locale.
bool is_operator_word(const std::string& w) {
  static constexpr std::array<std::string_view, 14> words = {
      "LT", "LE", "GT", "GE", "EQ", "NE", "OR", "IF", "AND", "NOT", "SUM", "PROD", "MAXS", "MINS"};
  if (w.size() < 2 || w.size() > 4) return false;
  std::string up = w;
  for (char& c : up)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (std::string_view x : words)
    if (up == x) return true;
  return false;
}

// Every parser message goes to the terminal, the log and the parser's message unit.
void say(std::string_view s1, std::string_view s2, std::string_view c1, std::int32_t i1,
         std::string& errmes) {
  ovtog('b', parser_message_unit(), s1, s2, R"(\x)", c1, " ", " ", i1, 0, 0.0f, 0.0f, errmes);
}

// A fault of the scanner itself: the notice on the terminal and on the message unit.
void scanner_fault(std::string_view name, std::string_view text, std::string& errmes) {
  errmes = std::string(text);
  ovpger(0, errmes);
  if (parser_message_unit() != 0) ovpger(parser_message_unit(), errmes);
  peretm(name, errmes);
}

enum class State { undecided, word, number };

}  // namespace

// Gives one character, or a blank with atend or atline set. In an "extra" statement the end does
// not move rdcpos, so a further call reports atend again.
void klsgnc(std::int32_t reader, bool& atend, bool& atline, char& ch, std::string_view cmch,
            std::int32_t last, bool extra, std::string& errmes) {
  atend = false;
  atline = false;
  ch = ' ';
  if (extra) {
    if (klsdec::rdcpos < last) {
      ++klsdec::rdcpos;
      ch = cmch[static_cast<std::size_t>(klsdec::rdcpos - 1)];
    } else {
      atend = true;
    }
    return;
  }
  // The generator's model-definition file, line by line.
  if (klsdec::rdcpos < klsdec::rdlen) {
    ++klsdec::rdcpos;
    ch = klsdec::rdlin[static_cast<std::size_t>(klsdec::rdcpos - 1)];
  } else if (klsdec::rdcpos == klsdec::rdlen) {
    // The line's end takes a position of its own, rdlen + 1. For a line of 10 characters, rdcpos
    // goes from 10 to 11 and atline is reported. A word that ends there steps back to 10, the next
    // call reports atline once more, and the call after that reads a new line.
    ++klsdec::rdcpos;
    atline = true;
  } else if (klsdec::rdcpos == klsdec::rdlen + 1) {
    bool eof = false;
    klsgnl(reader, klsdec::rdlin, klsdec::rdlen, klsdec::rdlno, eof, errmes);
    if (failed(errmes)) return peret("KLSGNC", errmes);
    if (eof) {
      atend = true;
      return;
    }
    ++klsdec::rdlno;
    klsdec::rdcpos = 1;
    ch = klsdec::rdlin[0];
  } else {
    scanner_fault("KLSGNC", "E-Unexpected value of RDCPOS", errmes);
  }
}

// A saved position can be used once: stok is cleared here, so a second restore without a new save
// is a fault. The line and its length come back along with the position, because the lookahead may
// have moved on to another line.
void klsrrp(std::string& errmes) {
  if (!klsdec::stok) return scanner_fault("KLSRRP", "E-values not stored", errmes);
  klsdec::rdlno = klsdec::stlno;
  klsdec::rdlin = klsdec::stlin;
  klsdec::rdlen = klsdec::stlen;
  klsdec::rdcpos = klsdec::stcpos;
  klsdec::stok = false;
}

// The size of text on entry is the longest token allowed, and on return text is padded to that
// same size. start is the position of the token's first character, which for quoted text is the
// opening delimiter. An end of line counts as blank space, so a token cannot run over two lines.
void klsnt2(std::int32_t reader, std::string& kind, std::int32_t& start, std::string& text,
            std::int32_t& length, const StatementContext& ctx, std::string& errmes) {
  std::int32_t tab = 0;
  ovbnf1("tab", tab, errmes);
  if (failed(errmes)) return peret("KLSNT2", errmes);
  const std::size_t cap = text.empty() ? 255 : text.size();
  std::string tk;  // the token so far, never longer than the buffer
  kind = " ";
  length = 1;
  text.assign(cap, ' ');

  // A syntax error at position pos, with its explanation; the token comes back as "e".
  const auto syntax = [&](std::int32_t pos, std::string_view s1, std::string_view s2,
                          std::string_view c1, std::int32_t i1) {
    klsse2(klsdec::rdlno, pos, ctx, errmes);
    if (!failed(errmes)) say(s1, s2, c1, i1, errmes);
    if (failed(errmes)) return peret("KLSNT2", errmes);
    kind = "e";
    length = 1;
    text.assign(cap, ' ');
  };
  // An empty token, such as "" in the input, comes back as a blank text of length 1, so callers
  // can take a length of at least 1 for granted.
  const auto hand_out = [&](std::string_view k) {
    kind = std::string(k);
    text.assign(cap, ' ');
    text.replace(0, tk.size(), tk);
    length = tk.empty() ? 1 : static_cast<std::int32_t>(tk.size());
  };
  const auto all_digits = [&]() {
    for (char c : tk)
      if (!is_digit(c)) return false;
    return true;
  };

  State state = State::undecided;
  for (;;) {
    bool atend = false, atline = false;
    char ch = ' ';
    klsgnc(reader, atend, atline, ch, ctx.cmch, ctx.last, ctx.extra, errmes);
    if (failed(errmes)) return peret("KLSNT2", errmes);
    const bool separator = atend || atline || ch == ' ' || ch == static_cast<char>(tab);

    if (state == State::undecided) {
      if (atend) {
        kind = "f";
        start = klsdec::rdcpos;
        return;
      }
      if (separator) continue;
      start = klsdec::rdcpos;
      if (is_operator(ch)) {
        tk.assign(1, ch);
        // rdcpos counts from 1, so used as an index it points at the character after ch, which is
        // looked at before being taken. With "<=" at positions 5 and 6, index 5 holds "=", the
        // token becomes "LE" and rdcpos moves to 6. Signs and words thus give the same operator
        // text: "<>" and "ne" both end as "NE".
        if ((ch == '<' || ch == '>') ) {
          char next = ' ';
          if (ctx.extra && klsdec::rdcpos < ctx.last)
            next = ctx.cmch[static_cast<std::size_t>(klsdec::rdcpos)];
          else if (!ctx.extra && klsdec::rdcpos < klsdec::rdlen)
            next = klsdec::rdlin[static_cast<std::size_t>(klsdec::rdcpos)];
          if (next == '=') {
            tk = ch == '<' ? "LE" : "GE";
            ++klsdec::rdcpos;
          } else if (ch == '<' && next == '>') {
            tk = "NE";
            ++klsdec::rdcpos;
          } else {
            tk = ch == '<' ? "LT" : "GT";
          }
        }
        return hand_out("o");
      }
      if (ch == ';') {
        tk = ";";
        return hand_out("o");
      }
      if (ch == '!') {
        if (ctx.extra)
          return syntax(klsdec::rdcpos,
                        R"( KALTOR-like comments are not allowed in "extra" statements.)",
                        R"(\x)", " ", 0);
        // The generator skips its comments; model programs never come here.
        if (klsdec::rdcpos + 3 <= klsdec::rdlen &&
            klsdec::rdlin.compare(static_cast<std::size_t>(klsdec::rdcpos - 1), 4, "![[!") == 0)
          klsesc(reader, ctx.extra, errmes);
        else
          klsgsc(reader, atend, atline, ch, ctx.extra, errmes);
        if (failed(errmes)) return peret("KLSNT2", errmes);
        continue;
      }
      if (ch == '"' || ch == '#') {
        const char delim = ch;
        while (klsdec::rdcpos < ctx.last) {
          const char c = ctx.cmch[static_cast<std::size_t>(klsdec::rdcpos)];
          if (c == delim) {
            ++klsdec::rdcpos;
            return hand_out(delim == '"' ? "q" : "i");
          }
          // A delimiter is tested for before the length, so with a buffer of 80 a text of exactly
          // 80 characters is accepted. A longer text leaves the loop and gets the same message as
          // a missing closing delimiter.
          if (tk.size() == cap) break;  // the text does not fit
          tk += c;
          ++klsdec::rdcpos;
        }
        if (klsdec::rdcpos >= ctx.last) klsdec::rdcpos = ctx.last;
        return syntax(klsdec::rdcpos, " Expected '%s'.", R"(\x)", std::string(1, delim), 0);
      }
      // A leading dot starts a number, so ".5" becomes a real; a dot followed by no digit is
      // caught when the number ends.
      if (ch == '.') {
        tk = ".";
        state = State::number;
        continue;
      }
      if (semchk_on() && !is_name_char(ch) && ch != '$')
        return syntax(klsdec::rdcpos, " Unexpected character '%s'.",
                      R"(\n   [ICHAR value is %i.])", std::string(1, ch),
                      static_cast<std::int32_t>(static_cast<unsigned char>(ch)));
      tk.assign(1, ch);
      state = State::word;
      continue;
    }

    if (state == State::word) {
      // Digits are name characters too, so "12ab" grows into a single token and comes out as a
      // name; only a token made up wholly of digits is an integer.
      if (!separator && is_name_char(ch)) {
        if (tk.size() == cap) {
          --klsdec::rdcpos;
          return syntax(klsdec::rdcpos, " Word too long.", R"(\x)", " ", 0);
        }
        tk += ch;
        continue;
      }
      // After digits alone a dot turns the integer into a real: "12" becomes "12." and the number
      // state goes on. After a name the dot ends the word.
      if (!separator && ch == '.' && all_digits()) {
        if (tk.size() == cap) {
          --klsdec::rdcpos;
          return syntax(klsdec::rdcpos, " Word too long.", R"(\x)", " ", 0);
        }
        tk += ch;
        state = State::number;
        continue;
      }
      // The character that ended the word belongs to the next token, so it is given back: in "AB;"
      // the semicolon is read again by the next call.
      --klsdec::rdcpos;
      std::string k = all_digits() ? "d" : "n";
      // Operator words leave as kind "o" in capitals, whatever their case in the input. A caller
      // that accepts any word as a name must therefore allow for kind "o" as well.
      if (tk.size() >= 2 && tk.size() <= 4 && is_operator_word(tk)) {
        kltrcs(tk, "UPPER", errmes);
        if (failed(errmes)) return peret("KLSNT2", errmes);
        return hand_out("o");
      }
      if (k == "d" || tk[0] != '$') return hand_out(k);
      bool ispos = false;
      iccheq(tk, "$POS", ispos, errmes);
      if (failed(errmes)) return peret("KLSNT2", errmes);
      if (ispos) {
        tk = "$POS";
        return hand_out("$");
      }
      return syntax(klsdec::rdcpos, " Unexpected word.", R"(\x)", " ", 0);
    }

    if (state == State::number) {
      // Only digits continue a real, and there is no exponent form: "1.5E3" gives the real "1.5"
      // followed by the name "E3".
      if (!separator && is_digit(ch)) {
        if (tk.size() == cap) {
          --klsdec::rdcpos;
          return syntax(klsdec::rdcpos, " Word too long.", R"(\x)", " ", 0);
        }
        tk += ch;
        continue;
      }
      if (!separator && ch == '.')
        return syntax(klsdec::rdcpos, " Two decimal points.", R"(\x)", " ", 0);
      --klsdec::rdcpos;
      // The number state is entered with a single dot or with digits and a dot, so a token of one
      // character must be the dot. The error is recorded, but the kind stays "r" and not "e", so
      // the caller goes on with its statement.
      if (tk.size() == 1) {
        if (tk != ".") return scanner_fault("KLSNT2", "E-Expect single dot", errmes);
        hand_out("r");
        klsse2(klsdec::rdlno, klsdec::rdcpos, ctx, errmes);
        if (!failed(errmes))
          say(" Not a real number. (No digit before or after dot.)", R"(\x)", " ", 0, errmes);
        if (failed(errmes)) return peret("KLSNT2", errmes);
        return;
      }
      return hand_out("r");
    }
    return scanner_fault("KLSNT2", "E-Unexpected state", errmes);
  }
}

void klsxw(std::string_view text, std::string_view kind, std::int32_t lineno, std::int32_t start,
           std::string_view expected, std::int32_t unit, std::int32_t& notfound,
           const StatementContext& ctx, std::string& errmes) {
  // Set first, so that each early return through a failure also reports the keyword as missing. A
  // token of another kind is refused without comparing its text.
  notfound = 1;
  if (kind == "n") {
    bool equal = false;
    icceq2(text, expected, equal, errmes);
    if (failed(errmes)) return peret("KLSXW", errmes);
    if (equal) {
      notfound = 0;
      return;
    }
  }
  klsse2(lineno, start, ctx, errmes);
  if (failed(errmes)) return peret("KLSXW", errmes);
  ovtog('b', unit, " Expecting '%s'.", R"(\x)", R"(\x)", expected, " ", " ", 0, 0, 0.0f, 0.0f,
        errmes);
  if (failed(errmes)) return peret("KLSXW", errmes);
}
