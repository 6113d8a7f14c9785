// Stacks held as groups of parallel arrays with one size variable. Growth builds the new arrays
// first and swaps them in, so that a growth that cannot be had leaves the stack untouched.
#include "parser/parser_stacks.h"

#include "parser/klstack.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <new>

#include "messages/messages.h"
#include "messages/status.h"

namespace {

// One array of a stack, reduced to steps that no longer mention its element type, so that text and
// integer arrays can stand in one list and be resized together.
struct Column {
  std::function<bool()> allocated;
  std::function<void(std::int64_t)> make;     // temporary of n entries
  std::function<void()> keep;                 // old entries into the temporary
  std::function<void()> swap_in;
};

// Binds the steps to array v. The temporary is held by shared_ptr because the Column and its
// functions get copied, and every copy must work on the same temporary. v and present are captured
// by reference, so they have to outlive the Column; the callers here pass namespace-scope
// variables.
template <class T>
Column column(std::vector<T>& v, T blank, std::int32_t per_entry, bool& present) {
  auto tmp = std::make_shared<std::vector<T>>();
  Column c;
  c.allocated = [&present] { return present; };
  c.make = [tmp, blank, per_entry](std::int64_t n) {
    // The limit counts entries, not cells, and throws what a real shortage of memory would, so
    // both take the same path in allocate.
    if (parser_stacks::entry_limit > 0 && n > parser_stacks::entry_limit) throw std::bad_alloc();
    // An array with two cells per entry gets 20 cells for n = 10. A size of 0 gives an empty
    // array.
    tmp->assign(static_cast<std::size_t>(std::max<std::int64_t>(0, n) * per_entry), blank);
  };
  // Copies by flat cell position up to the shorter length: with two cells per entry, growth from
  // 10 to 15 entries copies 20 cells and leaves the last 10 blank.
  c.keep = [tmp, &v] {
    for (std::size_t i = 0; i < v.size() && i < tmp->size(); ++i) (*tmp)[i] = v[i];
  };
  // Swapping vectors allocates nothing, so this step cannot fail halfway through a group. The old
  // cells end up in the temporary and are freed with it.
  c.swap_in = [tmp, &v] { v.swap(*tmp); };
  return c;
}

// Resizes all arrays of one stack as a unit. The live arrays, mm and present change only after
// every temporary has been built, so each error return leaves them as they were. The stack's top
// is not passed in and stays as it is.
void allocate(std::string_view me, std::vector<Column> cols, std::int32_t& mm, bool& present,
              std::string_view action, std::int32_t size, std::int32_t fallback,
              std::string& errmes) {
  // Trailing blanks do not count, so "p  " works as "p". An action of blanks only finds no last
  // character, npos + 1 wraps to 0, and the empty result is refused below.
  const std::string_view a = action.substr(0, action.find_last_not_of(' ') + 1);
  if (a != "p" && a != "d") return raise_internal(me, "E-Unexpected ACTION", errmes);
  if (a == "p" && present) {
    ovaerr(5014, errmes);
    return peretm(me, errmes);
  }
  // Growth needs an earlier successful "p"; it does not double as a first allocation.
  if (a == "d" && !present) {
    ovderr(1, errmes);
    return peretm(me, errmes);
  }
  // If a later column cannot be built, the earlier ones have filled only their temporaries. A
  // second call assigns every temporary again, so no column keeps the length of the first attempt.
  auto build = [&](std::int32_t n) {
    try {
      for (auto& c : cols) c.make(n);
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  };
  std::int32_t got = size;
  // Only "d" tries the fallback. With entry_limit 50, size 100 and fallback 40, "d" ends with 40
  // entries while "p" fails.
  if (!build(size)) {
    if (a == "p" || !build(fallback)) {
      ovaerr(5014, errmes);
      return peretm(me, errmes);
    }
    got = fallback;
  }
  // Old entries must be copied before the swap: afterwards the array holds the new cells and the
  // temporary the old ones, and the copy would run the wrong way.
  if (a == "d")
    for (auto& c : cols) c.keep();
  for (auto& c : cols) c.swap_in();
  // Records the size really obtained, which is the fallback if that was used; callers should read
  // it back rather than assume their request was met.
  mm = got;
  present = true;
}

using parser_stacks::fnklrwof_present;
using parser_stacks::fnsk_present;
using parser_stacks::insk_present;
using parser_stacks::mosk_present;
using parser_stacks::ncsk_present;
using parser_stacks::opsk_present;
using parser_stacks::vtsk_present;

}  // namespace

namespace klstack {

void klavek(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes) {
  allocate("KLAVEK", {column(vesk, std::string(4, ' '), 1, vesk_allocated)}, mmvesk,
           vesk_allocated, action, size, fallback, errmes);
}
void klaoek(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes) {
  allocate("KLAOEK", {column(oesk, std::string(4, ' '), 1, oesk_allocated)}, mmoesk,
           oesk_allocated, action, size, fallback, errmes);
}
// Every array indexed by operator must be in this list: one left out would keep its old length
// while mmopsk rises, and later accesses would run past its end. opskpr takes two cells per entry,
// yet mmopsk still counts operators.
void klaopk(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes) {
  allocate("KLAOPK",
           {column(opsk, std::string(6, ' '), 1, opsk_present),
            column(oelsk, std::int32_t{0}, 1, opsk_present),
            column(opskch, std::string(1, ' '), 1, opsk_present),
            column(opskin, std::int32_t{0}, 1, opsk_present),
            column(opskpr, std::int32_t{0}, 2, opsk_present)},
           mmopsk, opsk_present, action, size, fallback, errmes);
}
// The five arrays share one flag and one size, so entry i exists in all of them or in none. New
// entries start with blank texts and zero numbers.
void klavtk(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes) {
  allocate("KLAVTK",
           {column(vtsk, std::string(1, ' '), 1, vtsk_present),
            column(velsk, std::int32_t{0}, 1, vtsk_present),
            column(ecsk, std::string(1, ' '), 1, vtsk_present),
            column(eisk, std::string(4, ' '), 1, vtsk_present),
            column(vtskin, std::int32_t{0}, 1, vtsk_present)},
           mmvtsk, vtsk_present, action, size, fallback, errmes);
}
void klamok(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes) {
  allocate("KLAMOK", {column(mosk, std::string(1, ' '), 1, mosk_present)}, mmmosk, mosk_present,
           action, size, fallback, errmes);
}
void klaink(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes) {
  allocate("KLAINK",
           {column(stnisk, std::int32_t{0}, 1, insk_present),
            column(innisk, std::int32_t{0}, 1, insk_present),
            column(inskin, std::int32_t{0}, 1, insk_present),
            column(inskn1, std::string(12, ' '), 1, insk_present),
            column(inskn2, std::string(12, ' '), 1, insk_present)},
           mminsk, insk_present, action, size, fallback, errmes);
}
void klanck(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes) {
  allocate("KLANCK", {column(ncsk, std::int32_t{0}, 1, ncsk_present)}, mmncsk, ncsk_present,
           action, size, fallback, errmes);
}
// Turns true with the first successful "p" of klamok; a failed one leaves it false, and growth
// does not change it.
bool mosk_allocated() { return mosk_present; }

void klaxvk(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes) {
  using parser_stacks::xvesk_present;
  allocate("KLAXVK", {column(xvesk, std::string(4, ' '), 1, xvesk_present)}, mxvesk, xvesk_present,
           action, size, fallback, errmes);
}
void klavnk(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes) {
  using parser_stacks::vnsk_present;
  allocate("KLAVNK", {column(vnsk, std::int32_t{0}, 1, vnsk_present)}, mmvnsk, vnsk_present, action,
           size, fallback, errmes);
}
void klalbk(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes) {
  using parser_stacks::lbsk_present;
  allocate("KLALBK",
           {column(xlbsk, std::int32_t{0}, 1, lbsk_present),
            column(xlbsklgno, std::int32_t{0}, 1, lbsk_present)},
           mmlbsk, lbsk_present, action, size, fallback, errmes);
}

}  // namespace klstack

namespace kldvik {

void klafsk(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes) {
  allocate("KLAFSK",
           {column(fnsk, std::string(12, ' '), 1, fnsk_present),
            column(fnskin, std::int32_t{0}, 1, fnsk_present)},
           mmfsk, fnsk_present, action, size, fallback, errmes);
}
// Has its own flag and size, apart from those of klafsk, so each of the two stacks must be
// allocated and grown by itself.
void klafskklrwof(std::string_view action, std::int32_t size, std::int32_t fallback,
                  std::string& errmes) {
  allocate("KLAFSKKLRWOF",
           {column(fnskklrwof, std::string(12, ' '), 1, fnklrwof_present),
            column(fnnaskklrwof, std::int32_t{0}, 1, fnklrwof_present),
            column(fnvtskklrwof, std::string(1, ' '), 1, fnklrwof_present)},
           mmfskklrwof, fnklrwof_present, action, size, fallback, errmes);
}

void klafxk(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes) {
  using parser_stacks::fxsk_present;
  allocate("KLAFXK",
           {column(fnvtsk, std::string(1, ' '), 1, fxsk_present),
            column(fnrssk, std::int32_t{0}, 1, fxsk_present),
            column(fnlnsk, std::int32_t{0}, 1, fxsk_present)},
           mmfxsk, fxsk_present, action, size, fallback, errmes);
}
void kladvk(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes) {
  using parser_stacks::dvsk_present;
  allocate("KLADVK",
           {column(dvvtsk, std::string(1, ' '), 1, dvsk_present),
            column(dvrssk, std::int32_t{0}, 1, dvsk_present),
            column(dvlnsk, std::int32_t{0}, 1, dvsk_present)},
           mmdvsk, dvsk_present, action, size, fallback, errmes);
}
void klagic(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes) {
  using parser_stacks::dvic_present;
  allocate("KLAGIC", {column(dvic, std::string(20, ' '), 1, dvic_present)}, mmdvic, dvic_present,
           action, size, fallback, errmes);
}
void klagrc(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes) {
  using parser_stacks::dvrc_present;
  allocate("KLAGRC", {column(dvrc, std::string(20, ' '), 1, dvrc_present)}, mmdvrc, dvrc_present,
           action, size, fallback, errmes);
}
// The array is dvint, while its size and flag are mmdvin and dvin_present.
void klagin(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes) {
  using parser_stacks::dvin_present;
  allocate("KLAGIN", {column(dvint, std::int32_t{0}, 1, dvin_present)}, mmdvin, dvin_present,
           action, size, fallback, errmes);
}
void klagop(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes) {
  using parser_stacks::dvop_present;
  allocate("KLAGOP", {column(dvop, std::string(2, ' '), 1, dvop_present)}, mmdvop, dvop_present,
           action, size, fallback, errmes);
}

}  // namespace kldvik
