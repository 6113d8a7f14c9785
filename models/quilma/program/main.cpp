// quilma: reads its view data, computes the view's formulas and writes the results.
#include "quilma_run.h"

int main(int argc, char** argv) { quilma_program::run(argc, argv); }
