// Data record fields: the field buffer and the splitter.
#pragma once

constexpr int kFieldCount = 30;
constexpr int kFieldSize = 409;
extern char (*prn_data)[kFieldSize];

int split_fields(const char* text, char (*fields)[kFieldSize]);
int data_line(const char* line);
