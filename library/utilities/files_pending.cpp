// Placeholder definitions so that the library links while the file routines are written. Each is
// removed as its real implementation lands.
#include "utilities/files.h"

