// The run-wide records between test cases. Every test program keeps a copy of every module
// variable (the inline variables of the library's headers, listed by module_state_gen) as the
// test program found it, and of the state the library keeps inside its sources (the unit table,
// the memory gate of the LHS store ...), and puts them back after every test case, so that a test
// program run whole in one process gives what its cases give each in a process of its own.
//
// The copy is taken when the global set-up of the test program (its environments) is done.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace test_support {

// One kept variable: the copy of its value and how to put it back.
class KeptVariable {
 public:
  virtual ~KeptVariable() = default;
  virtual void keep() = 0;
  virtual void restore() = 0;
};

void add_kept_variable(std::unique_ptr<KeptVariable> v);

// Run-wide state that is not a variable of a header: how to take its copy and put it back.
void add_kept_state(std::function<void()> keep, std::function<void()> restore);

// Takes the copy of every kept variable and state; puts them back.
void keep_module_state();
void restore_module_state();

namespace detail {

template <class T>
struct Copy {
  std::optional<T> v;
  void take(const T& x) { v.emplace(x); }
  void put(T& x) const {
    if (v) x = *v;
  }
};

template <class T, std::size_t N>
struct Copy<T[N]> {
  std::array<Copy<T>, N> e;
  void take(const T (&x)[N]) {
    for (std::size_t i = 0; i < N; ++i) e[i].take(x[i]);
  }
  void put(T (&x)[N]) const {
    for (std::size_t i = 0; i < N; ++i) e[i].put(x[i]);
  }
};

template <class T>
class Kept final : public KeptVariable {
 public:
  explicit Kept(T& v) : v_(v) {}
  void keep() override { copy_.take(v_); }
  void restore() override { copy_.put(v_); }

 private:
  T& v_;
  Copy<T> copy_;
};

}  // namespace detail

// A variable the tests put back: one that can be assigned a copy of its value. Constants,
// references and what cannot be copied (a mutex, an atomic) are passed over.
template <class T>
bool keep_variable(T& v, const char* /*name*/) {
  using E = std::remove_all_extents_t<T>;
  if constexpr (!std::is_const_v<E> && std::is_copy_constructible_v<E> && std::is_copy_assignable_v<E>) {
    add_kept_variable(std::make_unique<detail::Kept<T>>(v));
    return true;
  } else {
    return false;
  }
}

}  // namespace test_support
