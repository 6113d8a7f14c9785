// Model-language functions evaluated once per element: id01, id0v, kgfnor, kgfcmn, kgflnor,
// kgfcmln, and the error functions behind the cumulative ones, kgerf and kgerfcc.
#pragma once

// Each takes the 4-byte argument by reference and gives a 4-byte result; none reports anything.
// kgflnor and kgfcmln need a positive argument: the calling formula tests it first.
float id01(const float& x);
float id0v(const float& x, const float& v);
float kgfnor(const float& x);
float kgfcmn(const float& x);
float kgflnor(const float& x);
float kgfcmln(const float& x);
float kgerf(const float& x);
float kgerfcc(const float& x);
