// Page output: rows of labels, text slot lines, printer codes and the end of a job.
#pragma once

void print_label_row();
void send_printer_code(int entry);
void send_code_parameter(int entry);
void print_text_line(int line, int slot);
int finish_printing();  // 0, or the answer of the report of a failed write
