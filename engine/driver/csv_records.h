// The printing run's /PRINT_CSV=: the file read whole ahead (nothing prints when a header name is
// missing, and nothing of a faulty row or after it), then its rows printed as the records of a
// /PRINT_DATA section that ends with the file.
#pragma once
#include "engine/driver/csv_job.h"

// The print sink's csv_rows hook. Result 0 or -1.
int print_csv_rows(CsvJob& job);
