// Placeholder definitions so that the library links while the sparse LU core is written.
#include "sparse/factor_core.h"

using std::int32_t;
// Short names for writable and read-only views keep each signature below on one line; a span only
// refers to the caller's array and owns nothing.
template <class T> using S = std::span<T>;
template <class T> using C = std::span<const T>;

// The status goes into the first INFO word, so the caller's span must hold at least one element;
// it is set to -1 here.
void MA50C(int32_t, int32_t, C<int32_t>, C<int32_t>, int32_t, bool, int32_t, C<float>, C<int32_t>, C<int32_t>, C<int32_t>, C<float>, S<float>, S<float>, S<int32_t> INFO) { INFO[0] = -1; }
void MA48C(int32_t, int32_t, bool, int32_t, int32_t, C<float>, C<int32_t>, C<int32_t>, C<float>, C<int32_t>, S<float>, S<float>, S<float>, S<float>, S<int32_t>, S<int32_t> INFO) { INFO[0] = -1; }
void MA48D(int32_t, int32_t, int32_t, C<float>, C<float>, C<int32_t>, C<int32_t>, C<int32_t>, C<int32_t>, int32_t, C<int32_t>, C<int32_t>, C<int32_t>, S<float>, S<float>, bool, C<int32_t>, S<float>) {}
void MC19AX(int32_t, int32_t, C<float>, C<int32_t>, C<int32_t>, S<float>, S<float>, S<float>, std::string&) {}
void MC29A(int32_t, int32_t, int32_t, C<float>, C<int32_t>, C<int32_t>, S<float>, S<float>, S<float>, int32_t, int32_t& IFAIL) { IFAIL = -1; }
void bdmc19() {}
