// Page output: rows of labels, text slot lines, printer codes and the end of a job.
#pragma once

void print_label_row();
void send_printer_code(int entry);
void send_code_parameter(int entry);
void print_text_line(int line, int slot);
// trim_line(slot_line, 408, true), the scan cut short after the last non-blank byte.
int trim_slot_line(char* slot_line);
int finish_printing();  // 0, or the answer of the report of a failed write
// Upper-cases the first word of the 縮小始= entry in place; true when it then reads "16DOT98" and
// グラフモード= has code bytes: reduced text then goes out in the printer's graphics form.
bool reduced_by_graphics();
