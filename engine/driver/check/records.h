// The check of data records: the copy count and the values of the barcode items as the bars take
// them.
#pragma once

namespace check {

// A record of a /PRINT_DATA section, split into the fields as a run splits it; every finding is
// placed at the line being handled.
void check_record(const char* line);
// The same for a record already in prn_data (a row of a CSV file).
void check_record_fields();

}  // namespace check
