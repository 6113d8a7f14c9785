// Stored set expressions, their evaluation stacks and operator codes.
#include "tables/set_expressions.h"

#include <algorithm>
#include <vector>

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "tables/table_alloc.h"

using ovtables::Allocation;

namespace kgbas1 {

namespace {

constexpr std::string_view kOps = "()ui+-\\";

// Grows one array of a group to n elements keeping its contents; the new array is made first,
// so a failed growth keeps the old one whole.
template <class T>
bool grow_one(TableArray<T>& a, std::int32_t oldcap, std::int32_t n, const T& fresh,
              std::vector<T>& out) {
  if (!ovtables::build_array<T, 1>({n}, fresh, out)) return false;
  const std::int64_t keep = std::min<std::int64_t>(std::min<std::int64_t>(oldcap, a.size()), n);
  std::copy_n(a.data(), keep, out.begin());
  return true;
}

bool check_growth(std::string_view name, bool allocated, std::string_view missing,
                  std::int32_t cap, std::int32_t n, std::string& errmes) {
  if (!allocated) {
    raise_internal(name, missing, errmes);
    return false;
  }
  if (n <= cap) {
    raise_internal(name, "E-Expect to be increasing size", errmes);
    return false;
  }
  return true;
}

void memory_failure(std::string_view name, std::string& errmes) {
  ovaerr(5014, errmes);
  peret(name);
}

template <class T>
void grow_single(std::string_view name, std::string_view missing, TableArray<T>& a,
                 std::int32_t& cap, std::int32_t n, const T& fresh, std::string& errmes) {
  if (!check_growth(name, a.allocated(), missing, cap, n, errmes)) return;
  std::vector<T> v;
  if (!grow_one(a, cap, n, fresh, v)) return memory_failure(name, errmes);
  a.adopt(std::move(v), {n});
  cap = n;
}

}  // namespace

void kgantermssetexp(std::int32_t size, std::string& errmes) {
  DIMNTERMSSETEXP = size;
  Allocation a("KGANTermsSetEx", errmes);
  a(NTERMSSETEXP, size);
}

void kganumsetsingleton(std::int32_t size, std::string& errmes) {
  DIMNUMSETSINGLETON = size;
  Allocation a("KGANumSetSingleton", errmes);
  a(NUMSETSINGLETON, size);
}

void kgantermnsing(std::int32_t size, std::string& errmes) {
  kgantermssetexp(size, errmes);
  if (!failed(errmes)) kganumsetsingleton(size, errmes);
  if (failed(errmes)) peret("KGANTermNSing");
}

void kgasetexparray(std::int32_t size, std::string& errmes) {
  DIMSETEXPARRAY = size;
  Allocation a("KGASetExpArray", errmes);
  a(SETEXPARRAY, size);
}

void kgasetsingletonarray(std::int32_t size, std::string& errmes) {
  DIMSETSINGLETONARRAY = size;
  Allocation a("KGASetSingletonArray", errmes);
  a.text(SETSINGLETONARRAY, size, 12);
}

void kgasetexpstack(std::int32_t small, std::string& errmes) {
  DIMSETEXPSTACK = small != 0 ? 2 : 100;
  DIMSETEXPELTSTACK = small != 0 ? 2 : 20000;
  DIMSETEXPOPSTACK = small != 0 ? 2 : 100;
  Allocation a("KGASetExpStack", errmes);
  a(SETEXPSTARTSTACK, DIMSETEXPSTACK) && a(SETEXPSIZESTACK, DIMSETEXPSTACK) &&
      a(SETEXPSTPOSSTACK, DIMSETEXPSTACK) && a(SETEXPENDPOSSTACK, DIMSETEXPSTACK) &&
      a.text(SETEXPELTSTACK, DIMSETEXPELTSTACK, 12) && a.text(SETEXPOPSTACK, DIMSETEXPOPSTACK, 1) &&
      a(SETEXPOPPOSSTACK, DIMSETEXPOPSTACK);
}

void kgrasetexpstack(std::int32_t n, std::string& errmes) {
  constexpr std::string_view me = "KGRASetExpStack";
  if (!check_growth(me, SETEXPSTARTSTACK.allocated(), "E-Expect already allocated",
                    DIMSETEXPSTACK, n, errmes))
    return;
  std::vector<std::int32_t> v1, v2, v3, v4;
  const std::int32_t c = DIMSETEXPSTACK;
  if (!grow_one(SETEXPSTARTSTACK, c, n, 0, v1) || !grow_one(SETEXPSIZESTACK, c, n, 0, v2) ||
      !grow_one(SETEXPSTPOSSTACK, c, n, 0, v3) || !grow_one(SETEXPENDPOSSTACK, c, n, 0, v4))
    return memory_failure(me, errmes);
  SETEXPSTARTSTACK.adopt(std::move(v1), {n});
  SETEXPSIZESTACK.adopt(std::move(v2), {n});
  SETEXPSTPOSSTACK.adopt(std::move(v3), {n});
  SETEXPENDPOSSTACK.adopt(std::move(v4), {n});
  DIMSETEXPSTACK = n;
}

void kgrasetexpeltstack(std::int32_t n, std::string& errmes) {
  grow_single<std::string>("KGRASetExpEltStack", "E-Expect already allocated", SETEXPELTSTACK,
                           DIMSETEXPELTSTACK, n, std::string(12, ' '), errmes);
}

void kgrasetexpopstack(std::int32_t n, std::string& errmes) {
  constexpr std::string_view me = "KGRASetExpOpStack";
  if (!check_growth(me, SETEXPOPSTACK.allocated(), "E-Expect already allocated",
                    DIMSETEXPOPSTACK, n, errmes))
    return;
  std::vector<std::string> v1;
  std::vector<std::int32_t> v2;
  if (!grow_one(SETEXPOPSTACK, DIMSETEXPOPSTACK, n, std::string(1, ' '), v1) ||
      !grow_one(SETEXPOPPOSSTACK, DIMSETEXPOPSTACK, n, 0, v2))
    return memory_failure(me, errmes);
  SETEXPOPSTACK.adopt(std::move(v1), {n});
  SETEXPOPPOSSTACK.adopt(std::move(v2), {n});
  DIMSETEXPOPSTACK = n;
}

void kgrasetexparray(std::int32_t n, std::string& errmes) {
  grow_single<std::int32_t>("KGRASetExpArray", "E-Expect SetExpArray to be allocated",
                            SETEXPARRAY, DIMSETEXPARRAY, n, 0, errmes);
}

void kgrasetsingletonarray(std::int32_t n, std::string& errmes) {
  grow_single<std::string>("KGRASetSingletonArray", "E-Expect SetSingletonArray to be allocated",
                           SETSINGLETONARRAY, DIMSETSINGLETONARRAY, n, std::string(12, ' '),
                           errmes);
}

void kgrantermssetexp(std::int32_t n, std::string& errmes) {
  grow_single<std::int32_t>("KGRANTermsSetExp", "E-Expect NTermsSetExp to be allocated",
                            NTERMSSETEXP, DIMNTERMSSETEXP, n, 0, errmes);
}

void kgranumsetsingleton(std::int32_t n, std::string& errmes) {
  grow_single<std::int32_t>("KGRANumSetSingleton", "E-Expect NumSetSingleton to be allocated",
                            NUMSETSINGLETON, DIMNUMSETSINGLETON, n, 0, errmes);
}

void kgrantermnsing(std::int32_t n, std::string& errmes) {
  kgrantermssetexp(n, errmes);
  if (!failed(errmes)) kgranumsetsingleton(n, errmes);
  if (failed(errmes)) peret("KGRANTermNSing");
}

void kgrdsetexpinfo(std::int32_t nsets, std::int32_t iunit, std::string& errmes) {
  constexpr std::string_view me = "KGRDSetExpInfo";
  std::string buf(4, ' '), ln(70, ' ');
  std::int32_t found = 0;
  psfils(iunit, "NTSE", buf, found, errmes);
  if (failed(errmes)) return peret(me);
  const std::int32_t n = std::max<std::int32_t>(nsets, 0);
  if (n > NTERMSSETEXP.size() || n > NUMSETSINGLETON.size()) {
    incpar(n, static_cast<std::int32_t>(std::min(NTERMSSETEXP.size(), NUMSETSINGLETON.size())),
           "MMNST", errmes);
    return peret(me);
  }
  if (found == 0) {
    for (std::int32_t i = 1; i <= n; ++i) NTERMSSETEXP(i) = NUMSETSINGLETON(i) = 0;
    SETEXPARRAY.release();
    SETSINGLETONARRAY.release();
    kgasetexparray(1, errmes);
    if (!failed(errmes)) kgasetsingletonarray(1, errmes);
    if (failed(errmes)) peret(me);
    return;
  }
  auto sum = [](const TableArray<std::int32_t>& a, std::int32_t k) {
    std::int64_t s = 0;
    for (std::int32_t i = 1; i <= k; ++i) s += a(i);
    return s;
  };
  if (n > 0) getimc(iunit, "NTSE", NTERMSSETEXP.span(), static_cast<std::int32_t>(NTERMSSETEXP.size()), 1, n, 1, ln, errmes);
  if (failed(errmes)) return peret(me);
  const std::int64_t t = sum(NTERMSSETEXP, n);
  if (t < 0 || t > INT32_MAX) return raise_internal(me, "E-Unexpected NTSE total", errmes);
  SETEXPARRAY.release();
  kgasetexparray(std::max<std::int32_t>(1, static_cast<std::int32_t>(t)), errmes);
  if (failed(errmes)) return peret(me);
  if (t > 0)
    getimc(iunit, "SXPA", SETEXPARRAY.span(), DIMSETEXPARRAY, 1, static_cast<std::int32_t>(t), 1, ln, errmes);
  if (failed(errmes)) return peret(me);
  if (n > 0) getimc(iunit, "NSSG", NUMSETSINGLETON.span(), static_cast<std::int32_t>(NUMSETSINGLETON.size()), 1, n, 1, ln, errmes);
  if (failed(errmes)) return peret(me);
  const std::int64_t s = sum(NUMSETSINGLETON, n);
  if (s < 0 || s > INT32_MAX) return raise_internal(me, "E-Unexpected NSSG total", errmes);
  SETSINGLETONARRAY.release();
  kgasetsingletonarray(std::max<std::int32_t>(1, static_cast<std::int32_t>(s)), errmes);
  if (failed(errmes)) return peret(me);
  if (s > 0)
    getcvc(iunit, "SSGA", StrArrayOut{SETSINGLETONARRAY.span(), 12}, DIMSETSINGLETONARRAY, 1,
           static_cast<std::int32_t>(s), 12, ln, errmes);
  if (failed(errmes)) return peret(me);
}

void kgwrsetexpinfo(std::int32_t nsets, std::int32_t iunit, std::string& errmes) {
  constexpr std::string_view me = "KGWRSetExpInfo";
  const std::int32_t n = std::max<std::int32_t>(nsets, 0);
  std::int64_t t = 0, s = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    t += NTERMSSETEXP(i);
    s += NUMSETSINGLETON(i);
  }
  putiv(iunit, "NTSE", NTERMSSETEXP.span(), static_cast<std::int32_t>(NTERMSSETEXP.size()), 1, n, 1, "NTermsSetExp", errmes);
  if (!failed(errmes))
    putiv(iunit, "SXPA", SETEXPARRAY.span(), DIMSETEXPARRAY, 1, static_cast<std::int32_t>(t), 1, "SetExpArray", errmes);
  if (!failed(errmes))
    putiv(iunit, "NSSG", NUMSETSINGLETON.span(), static_cast<std::int32_t>(NUMSETSINGLETON.size()), 1, n, 1, "NumSetSingleton", errmes);
  if (!failed(errmes))
    putcv(iunit, "SSGA", StrArrayIn{SETSINGLETONARRAY.span(), 12}, DIMSETSINGLETONARRAY, 1,
          static_cast<std::int32_t>(s), 12, "SetSingletonArray", errmes);
  if (failed(errmes)) peret(me);
}

std::int32_t kgsetopasint(char op, std::string& errmes) {
  const auto p = kOps.find(op);
  if (p == std::string_view::npos) {
    raise_internal("KGSetOpAsInt", std::string("E-Unexpected ThisOp:") + op, errmes);
    return 0;
  }
  return -static_cast<std::int32_t>(p) - 1;
}

void kgsetopaschar(std::int32_t code, char& op, std::string& errmes) {
  if (code >= -7 && code <= -1) {
    op = kOps[static_cast<std::size_t>(-code - 1)];
    return;
  }
  raise_internal("KGSetOpAsChar", "E-Unexpected ThisOpInt", errmes);
}

bool kgintissetop(std::int32_t term, char& op, std::string& errmes) {
  if (term >= -19 && term <= -1) {
    kgsetopaschar(term, op, errmes);
    if (failed(errmes)) peret("KGIntIsSetOp");
    return true;
  }
  op = ' ';
  return false;
}

}  // namespace kgbas1
