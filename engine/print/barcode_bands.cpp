// Barcode bands.
#include "engine/print/barcode_bands.h"

int print_barcode_row(int) { return 0; }
int barcode_column(int, int, int, int) { return 0; }
