#include "engine/layout/fields.h"

char (*prn_data)[kFieldSize];

int split_fields(const char*, char (*)[kFieldSize]) { return 0; }
int data_line(const char*) { return 0; }
