// One-norm estimate by reverse communication: the caller forms the products the estimator asks
// for, so the matrix is never needed explicitly.
#include "sparse/mc41.h"

#include <cmath>

#include "sparse/isamax.h"
#include "sparse/one_based.h"

using std::int32_t;

namespace {
// The estimator's state between the calls of one estimate.
struct Mc41State {
  // jump is the stage the next call resumes at, j the unit vector in use, jlast the one before it,
  // and iter bounds the search.
  int32_t jump = 0, iter = 0, j = 0, jlast = 0;
};
Mc41State mc41;

// A zero takes the sign of its sign bit, so the result is never 0 and converts exactly to the
// integers in IW.
float sign_of(float v) { return std::signbit(v) ? -1.0f : 1.0f; }
}  // namespace

// Each call consumes the product left in X and stores the next request in KASE and the resume
// stage in mc41.jump. W (last column product) and IW (last signs) must survive between calls.
void MC41A(int32_t N, int32_t& KASE, std::span<float> X_, float& EST, std::span<float> W_,
           std::span<int32_t> IW_) {
  if (N < 1) {
    KASE = -1;
    return;
  }
  Vec1<float> X(X_), W(W_);
  Vec1<int32_t> IW(IW_);
  auto largest = [&]() { return isamax(N, std::span<const float>(X_.data(), X_.size()), 1); };
  // Closing test vector: signs alternate and magnitudes rise from 1 to 2, as 1, -1.5, 2 for N = 3.
  // N = 1 returns in stage 1, so N - 1 is not zero here.
  auto step_f = [&]() {
    EST = 0.0f;
    for (int32_t i = 1; i <= N; ++i) EST = EST + std::fabs(W(i));
    float altsgn = 1.0f;
    for (int32_t i = 1; i <= N; ++i) {
      X(i) = altsgn * (1.0f + static_cast<float>(i - 1) / static_cast<float>(N - 1));
      altsgn = -altsgn;
    }
    KASE = 1;
    mc41.jump = 5;
  };
  auto step_u = [&]() {
    for (int32_t i = 1; i <= N; ++i) X(i) = 0.0f;
    X(mc41.j) = 1.0f;
    KASE = 1;
    mc41.jump = 3;
  };
  if (KASE == 0) {
    for (int32_t i = 1; i <= N; ++i) X(i) = 1.0f / static_cast<float>(N);
    KASE = 1;
    mc41.jump = 1;
    return;
  }
  switch (mc41.jump) {
    case 1:
      if (N == 1) {
        W(1) = X(1);
        EST = std::fabs(W(1));
        KASE = 0;
        return;
      }
      for (int32_t i = 1; i <= N; ++i) {
        X(i) = sign_of(X(i));
        IW(i) = static_cast<int32_t>(X(i));
      }
      KASE = 2;
      mc41.jump = 2;
      return;
    case 2:
      mc41.j = largest();
      mc41.iter = 2;
      step_u();
      return;
    case 3: {
      for (int32_t i = 1; i <= N; ++i) W(i) = X(i);
      bool same = true;
      // Unchanged signs would repeat the last transposed product and pick the same column again,
      // so the search ends.
      for (int32_t i = 1; i <= N; ++i)
        if (static_cast<int32_t>(sign_of(X(i))) != IW(i)) {
          same = false;
          break;
        }
      if (same) {
        step_f();
        return;
      }
      for (int32_t i = 1; i <= N; ++i) {
        X(i) = sign_of(X(i));
        IW(i) = static_cast<int32_t>(X(i));
      }
      KASE = 2;
      mc41.jump = 4;
      return;
    }
    case 4:
      mc41.jlast = mc41.j;
      mc41.j = largest();
      // iter runs from 2 to 5, so at most four unit vectors are tried; a tie with the previous
      // column also stops the search.
      if (std::fabs(X(mc41.jlast)) != std::fabs(X(mc41.j)) && mc41.iter <= 4) {
        mc41.iter += 1;
        step_u();
        return;
      }
      step_f();
      return;
    case 5: {
      float temp = 0.0f;
      for (int32_t i = 1; i <= N; ++i) temp = temp + std::fabs(X(i));
      // The test vector's one-norm is 3N/2 (1 + 1.5 + 2 = 4.5 for N = 3), so this is a ratio of
      // norms and replaces EST only when larger.
      temp = 2.0f * (temp / static_cast<float>(3 * N));
      if (temp > EST) {
        for (int32_t i = 1; i <= N; ++i) W(i) = X(i);
        EST = temp;
      }
      KASE = 0;
      return;
    }
    default:
      KASE = 0;
      return;
  }
}
