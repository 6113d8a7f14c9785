// Header-array files: the binary data files of the system (kinds "ha" and "4b", versions 1 and
// 2), their counted runs, and the work-file arrays. Every routine takes the error status last.
#pragma once

#include "headerarray/block_writing.h"
#include "headerarray/counted_runs.h"
#include "headerarray/descriptions.h"
#include "headerarray/finding.h"
#include "headerarray/ha_types.h"
#include "headerarray/identification.h"
#include "headerarray/matrix_reading.h"
#include "headerarray/matrix_writing.h"
#include "headerarray/real_reading.h"
#include "headerarray/real_writing.h"
#include "headerarray/setelt_reading.h"
#include "headerarray/sizes_skipping.h"
#include "headerarray/subset_reading.h"
#include "headerarray/transfer.h"
#include "headerarray/vector_reading.h"
#include "headerarray/workfile_arrays.h"
#include "utilities/unit_table.h"
