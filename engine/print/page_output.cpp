// Page output: rows of labels, text slot lines, printer codes and the end of a job.
#include "engine/print/page_output.h"

void print_label_row() {}
void send_printer_code(int entry) { (void)entry; }
void send_code_parameter(int entry) { (void)entry; }
void print_text_line(int line, int slot) {
  (void)line;
  (void)slot;
}
int finish_printing() { return 0; }
