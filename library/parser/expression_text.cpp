// Tokens to text: each operand or operator becomes a piece placed on a 75-column line from
// column 6; references are placed argument by argument so that none breaks inside an argument.
#include "parser/expression_text.h"

#include "messages/messages.h"
#include "messages/reports.h"
#include "messages/runcontrol.h"
#include "messages/status.h"
#include "parser/parser_stacks.h"
#include "parser/parser_state.h"
#include "parser/token_reading.h"
#include "statements/arith_report.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"
#include "platform/fileio.h"

namespace {

constexpr std::string_view kMe = "KLCNDM2";
constexpr std::size_t kWidth = 75;

std::string name_of(std::span<const std::string> names, std::int32_t k) {
  if (k < 1 || static_cast<std::size_t>(k) > names.size()) return "?";
  return trim(names[static_cast<std::size_t>(k - 1)]);
}

std::string two_digits(std::int32_t v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

std::string signed_offset(std::int32_t v) { return v > 0 ? "+" + std::to_string(v) : std::to_string(v); }

class Lines {
 public:
  // Lines go to the terminal and log, to the INF file's unit, or to both (terminal first).
  Lines(bool terminal, std::int32_t infunit, std::string& errmes)
      : errmes_(errmes), terminal_(terminal), infunit_(infunit) {
    clear();
  }
  void clear() {
    line_.assign(kWidth, ' ');
    next_ = 6;
  }
  bool write() {
    std::string out = line_.substr(0, next_ - 1);
    if (terminal_) {
      ovto1(R"(%s\n)", out, 0, errmes_);
      if (failed(errmes_)) return peret(kMe), false;
    }
    // The INF file's record is five blanks and the line, then an empty record.
    if (infunit_ != 0 && !(put(std::string(5, ' ') + out) && put(""))) return false;
    clear();
    return true;
  }
  bool place(const std::string& piece) {
    const std::size_t l = piece.size();
    if (l == 0) return true;
    if (l > kWidth) return raise_internal(kMe, "E-NUMADD too long", errmes_), false;
    if (next_ + l > kWidth && !write()) return false;
    if (next_ + l > kWidth + 1) return raise_internal(kMe, "E-NUMADD too long", errmes_), false;
    line_.replace(next_ - 1, l, piece);
    next_ += l;
    return true;
  }
  // A unit of an argument list: a long unit always starts a line of its own.
  bool place_unit(const std::string& unit) {
    if ((unit.size() > 37 || next_ + unit.size() > kWidth) && !write()) return false;
    if (unit.size() > 70) return raise_internal(kMe, "E-NUMADD too long", errmes_), false;
    line_.replace(next_ - 1, unit.size(), unit);
    next_ += unit.size();
    return true;
  }
  bool pending() const { return next_ > 6; }

 private:
  bool put(const std::string& record) {
    std::string iomsg;
    const int ios = platform::unit_write_line(infunit_, record, iomsg);
    if (ios == 0) return true;
    ovwerr(infunit_, ios, iomsg, errmes_);
    return peretm(kMe, errmes_), false;
  }

  std::string& errmes_;
  bool terminal_ = true;
  std::int32_t infunit_ = 0;
  std::string line_;
  std::size_t next_ = 6;
};

}  // namespace

void klcndm2(std::string_view caller, std::int32_t iunit, std::int32_t dim,
             std::span<const std::string> rec, std::int32_t first, std::int32_t last,
             std::string_view mode, std::int32_t /*fileunit*/, std::int32_t /*mmncs*/,
             std::int32_t /*numcs*/, std::span<const std::string> csnam,
             std::span<const std::int32_t> csnind, std::int32_t mmnvc, std::int32_t /*numvc*/,
             std::span<const std::string> vcnam, std::span<const std::int32_t> vcnind,
             std::int32_t /*mmnst*/, std::int32_t numst, std::span<const std::string> stnm,
             std::string_view stelst, std::span<const std::int32_t> ssz,
             std::span<const std::int32_t> elad, std::int32_t mmel,
             std::span<const std::string> stel, std::int32_t /*mmnin*/, std::int32_t /*numin*/,
             std::span<const std::string> innam, std::string& errmes) {
  const std::string who = trim(caller);
  if (who != "kaltor" && who != "kgdv")
    return raise_internal(kMe, "E-unexpected caller: " + std::string(caller), errmes);
  if (!klstack::mosk_allocated()) {
    klstack::klamok("p", 50, 0, errmes);
    if (failed(errmes)) return peret(kMe);
  }
  const std::string md = trim(mode);
  if (md != "INF" && md != "TER" && md != "BOT" && md != "FIL")
    return raise_internal(kMe, "E-Invalid MODE value: " + std::string(mode), errmes);
  if (md == "FIL" && who == "kgdv")
    return raise_internal(kMe, "E-Invalid MODE value for kaltor: " + std::string(mode), errmes);
  // "INF" and "BOT" write to the INF file of the extra statements.
  const std::int32_t infunit = md == "TER" ? 0 : parser_message_unit();

  klstack::tpmosk = 0;
  int bracket = 1;
  Lines out(md != "INF", infunit, errmes);
  const TokenTables tables{csnind, vcnind, numst, stelst, ssz, stnm};
  auto push = [&](char m) -> bool {
    if (klstack::tpmosk >= klstack::mmmosk) {
      klstack::klamok("d", klstack::tpmosk + 1, klstack::tpmosk + 1, errmes);
      if (failed(errmes)) return peret(kMe), false;
    }
    ++klstack::tpmosk;
    klstack::mosk[static_cast<std::size_t>(klstack::tpmosk - 1)] = std::string(1, m);
    return true;
  };

  std::int32_t pos = first;
  while (pos <= last) {
    std::string tktpe(2, ' '), tkcha(5, ' '), text(80, ' ');
    std::int32_t tkint = 0, length = 0, next = 0;
    TokenOperand op;
    op.kinds.assign(7, ' ');
    op.mapcap = 60;
    op.mapcapname = "MXMAP";
    klnxt3(caller, iunit, dim, rec, pos, last, next, tktpe, tkint, tkcha, op, text, length,
           tables, errmes);
    if (failed(errmes)) return peret(kMe);
    const std::string opname = trim(tkcha);
    std::string piece;
    bool args = false;
    bool unexpected = false;
    std::string refname;
    if (tktpe == "op") {
      if (opname == "(") {
        static const char* open[] = {"{", "[", "("};
        piece = open[bracket - 1];
        bracket = bracket % 3 + 1;
      } else if (opname == ")") {
        static const char* close[] = {")", "}", "]"};
        piece = close[bracket - 1];
        bracket = bracket == 1 ? 3 : bracket - 1;
      } else if (opname == "SM" || opname == "*") {
        piece = " * ";
      } else if (opname == "R+" || opname == "V+") {
        piece = " + ";
      } else if (opname == "R-" || opname == "V-") {
        piece = " - ";
      } else if (opname == "RN" || opname == "VN") {
        piece = "-";
      } else if (opname == "RP") {
        piece = " ";
      } else if (opname == ":=") {
        piece = " = ";
      } else if (opname == "/") {
        piece = " / ";
      } else if (opname == "^") {
        piece = "^";
      } else if (opname == "LE" || opname == "LT" || opname == "GE" || opname == "GT" ||
                 opname == "EQ" || opname == "NE") {
        piece = " " + opname + " ";
      } else if (opname == "NOT" || opname == "AND" || opname == "OR") {
        piece = " " + pad(opname, 3) + " ";
      } else if (opname == "IN") {
        piece = "IN ";
      } else if (opname == "ALL" || opname == "RSUM" || opname == "VSUM" || opname == "RPROD" ||
                 opname == "MAXS" || opname == "MINS") {
        const bool all = opname == "ALL";
        if (all) {
          piece = "(ALL," + name_of(innam, op.index) + "," + name_of(stnm, op.set) + ") ";
        } else if (op.index >= 1) {
          const std::string kw = (opname == "RSUM" || opname == "VSUM") ? "SUM"
                                 : opname == "RPROD"                      ? "PROD"
                                                                          : opname;
          piece = kw + "(" + name_of(innam, op.index) + "," + name_of(stnm, op.set) + ",";
        } else {
          piece = "SUM(*" + two_digits(-op.index) + "," + name_of(stnm, op.set) + ",";
        }
        if (op.cond != 0) {
          if (all)
            piece[piece.size() - 2] = ':';
          else
            piece.back() = ':';
          if (!push(all ? 'a' : 's')) return;
        }
      } else if (opname == "BCE") {
        piece = " IF(";
        if (!push('e')) return;
      } else if (opname == "BCOND") {
        if (klstack::tpmosk == 0) return raise_internal(kMe, "E-Expect TPMOSK > 0", errmes);
        piece = " ";
      } else if (opname == "ECOND") {
        const char top = klstack::tpmosk > 0
                             ? klstack::mosk[static_cast<std::size_t>(klstack::tpmosk - 1)][0]
                             : ' ';
        if (top == 'a') {
          piece = " ) ";
        } else if (top == 'e' || top == 's') {
          piece = " , ";
        } else {
          return raise_internal(kMe, "E-MOSK problem", errmes);
        }
        --klstack::tpmosk;
      } else if (opname == "ESUM" || opname == "ECE" || opname == "EPROD" || opname == "EMAXS" ||
                 opname == "EMINS") {
        piece = ")";
      } else if (opname == "BEQ" || opname == "EEQ" || opname == "BFM" || opname == "EFM" ||
                 opname == "BUD" || opname == "EUD" || opname == "BFARG" || opname == "EFARG" ||
                 opname == "EALL") {
      } else if (opname == ",") {
        piece = " , ";
      } else if (opname == ";;") {
        piece = " ; ";
      } else if (opname == "!!") {
        piece = " ! ";
      } else {
        unexpected = true;
      }
    } else if (tktpe == "rc" || tktpe == "fn") {
      piece = trim(text.substr(0, static_cast<std::size_t>(std::max(0, length))));
      if (piece.empty()) piece = trim(text);
    } else if (tktpe == "st") {
      piece = name_of(stnm, tkint) + " ";
    } else if (tktpe == "rv") {
      if (tkint < 1) {
        if (aritherror::currentigtp == "as")
          refname = "Assertion";
        else if (aritherror::currentigtp == "st")
          refname = "Data dependent set";
        else
          return raise_internal(kMe, "E-unexpected currentIGTP with tkint<0", errmes);
      } else {
        refname = name_of(csnam, tkint);
      }
      args = true;
    } else if (tktpe == "vv") {
      refname = tkint == mmnvc + 1 ? "Zero" : name_of(vcnam, tkint);
      args = true;
    } else if (tktpe == "$p") {
      refname = "$POS";
      args = true;
    } else if (tktpe == "ie") {
      args = true;
    } else {
      unexpected = true;
    }

    if (unexpected) {
      ovtog(md == "TER" ? 't' : 'b', infunit, R"(\n \%\%W Record number %i ignored. TKTP is '%t'.)",
            tktpe == "op" ? std::string(R"(  [TKOP=")") + "%t" + R"("])" : std::string(R"(\x)"),
            R"(\x)", tktpe, opname, " ", pos, 0, 0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret(kMe);
      ovwrn("in", 1);
      errmes = "W-Unexpected token encountered in KLCNDM2";
    } else if (args) {
      if (op.nargs == 0) {
        if (tktpe == "$p" || tktpe == "ie") return raise_internal(kMe, "E-Expect 1", errmes);
        if (!out.place(refname)) return;
      } else {
        if ((tktpe == "$p" || tktpe == "ie") && op.nargs != 1)
          return raise_internal(kMe, "E-Expect 1", errmes);
        std::string unit = tktpe == "ie" ? std::string() : refname + "(";
        std::size_t mapat = 0;
        for (std::int32_t a = 0; a < op.nargs; ++a) {
          const std::int32_t nm = a < static_cast<std::int32_t>(op.mapsper.size()) ? op.mapsper[a] : 0;
          for (std::int32_t m = 0; m < nm; ++m)
            unit += name_of(csnam, op.mapnums[mapat + m]) + "(";
          const char kind = op.kinds[static_cast<std::size_t>(a)];
          const std::int32_t v = op.ieint[static_cast<std::size_t>(a)];
          const std::int32_t off = op.offsets[static_cast<std::size_t>(a)];
          if (kind == 'i') {
            unit += name_of(innam, v);
          } else if (kind == 'e') {
            const std::int32_t s = op.elstn[static_cast<std::size_t>(a)];
            const std::int64_t p =
                (s >= 1 && static_cast<std::size_t>(s) <= elad.size())
                    ? static_cast<std::int64_t>(elad[static_cast<std::size_t>(s - 1)]) + v - 1
                    : 0;
            if (p < 1 || p > mmel || static_cast<std::size_t>(p) > stel.size())
              return raise_internal(kMe, "E-Unexpected eltpos", errmes);
            unit += "\"" + trim(stel[static_cast<std::size_t>(p - 1)]) + "\"";
          } else if (kind == '*') {
            unit += "*" + two_digits(v);
          } else {
            return raise_error(kMe, "E-Invalid ISINEL value", errmes);
          }
          if (off != 0) {
            if (kind == 'e') return raise_internal(kMe, "E-No offset with element", errmes);
            unit += signed_offset(off);
          }
          for (std::int32_t m = nm - 1; m >= 0; --m) {
            unit += ")";
            const std::int32_t moff =
                mapat + m < op.mapoffs.size() ? op.mapoffs[mapat + m] : 0;
            if (moff != 0) unit += signed_offset(moff);
          }
          mapat += static_cast<std::size_t>(std::max(0, nm));
          if (a + 1 < op.nargs) {
            unit += ",";
          } else if (tktpe == "$p") {
            unit += " , " + name_of(stnm, op.set) + " )";
          } else if (tktpe == "ie") {
            unit += " ";
          } else {
            unit += ")";
          }
          if (!out.place_unit(unit)) return;
          unit.clear();
        }
      }
    } else if (!out.place(piece)) {
      return;
    }
    pos = next;
  }
  if (out.pending()) out.write();
}
