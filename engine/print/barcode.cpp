// Barcode encoders.
#include "engine/print/barcode.h"

int encode_barcode(int, const char*, unsigned char*, int) { return 0; }
int encode_jan(int, const char*, unsigned char*) { return 0; }
int encode_code39(int, const char*, unsigned char*) { return 0; }
int encode_nw7(int, const char*, unsigned char*) { return 0; }
int magnify_pattern(unsigned char*, int, int) { return -1; }
char jan13_check_digit(const char*) { return '0'; }
int char_index(const char*, char) { return 0; }
