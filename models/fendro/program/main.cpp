// fendro: reads two databases, computes the decomposition's formulas and writes the results.
#include "fendro_run.h"

int main(int argc, char** argv) { fendro_program::run(argc, argv); }
