// The sparse LU routines: orderings (MC21A, MC13D), sorting by columns (MC20A), scalings (MC19AX,
// MC29A), the MA50 block routines (analyse-factorise, factorise, dense kernels, solve), the MA48
// driver (defaults, analyse, factorise, solve with refinement, block-triangular solve) and the
// MA28 family.
//
// The routines keep the argument lists of their family. Arrays are spans over the caller's
// storage, indexed from 1 inside (position k is span[k-1], see one_based.h); a Fortran-style
// section such as A(NE+1) is passed as a subspan. Reals are 4 bytes, integers 4 bytes; index and
// size arithmetic is done in 64 bits. The positions inside KEEP, FVAL/IRNF and JCN are named in
// keep_layout.h; the resumable cores behind MA50A, MA50B, MA48A and MA48B are in factor_core.h.
#pragma once

#include "sparse/dense_kernels.h"
#include "sparse/fd05.h"
#include "sparse/isamax.h"
#include "sparse/keep_layout.h"
#include "sparse/ma28.h"
#include "sparse/ma30_factor.h"
#include "sparse/ma30_refactor.h"
#include "sparse/ma48_analyse.h"
#include "sparse/ma48_factorise.h"
#include "sparse/ma48_solve.h"
#include "sparse/ma50_analyse.h"
#include "sparse/ma50_factorise.h"
#include "sparse/ma50_solve.h"
#include "sparse/mc13.h"
#include "sparse/mc20.h"
#include "sparse/mc21.h"
#include "sparse/mc22.h"
#include "sparse/mc23.h"
#include "sparse/mc24.h"
#include "sparse/mc41.h"
#include "sparse/one_based.h"
#include "sparse/scaling.h"
