// The string, number, component, sorting, list and hashing helpers of the library, and the
// platform and format constants.
#pragma once

#include "utilities/component_lists.h"
#include "utilities/components.h"
#include "utilities/constants.h"
#include "utilities/format_edit.h"
#include "utilities/hashing.h"
#include "utilities/names.h"
#include "utilities/numbers.h"
#include "utilities/sections.h"
#include "utilities/sorting.h"
#include "utilities/string_lists.h"
#include "utilities/strings.h"
#include "utilities/work_arrays.h"
