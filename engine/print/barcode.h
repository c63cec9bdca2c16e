// Barcode encoders: values into module patterns, 8 modules a byte, most significant bit first.
#pragma once

constexpr int kPatternBytes = 272;
enum BarcodeKind { kBarcodeJan = 1, kBarcodeCode39 = 2, kBarcodeNw7 = 3 };

// pattern: an area of kPatternBytes bytes, never written beyond.
int encode_barcode(int kind, const char* value, unsigned char* pattern, int magnification);
int encode_jan(int length, const char* value, unsigned char* pattern);
int encode_code39(int length, const char* value, unsigned char* pattern);
int encode_nw7(int length, const char* value, unsigned char* pattern);
int magnify_pattern(unsigned char* pattern, int length, int factor);
char jan13_check_digit(const char* value);
int char_index(const char* text, char c);
// The characters a Code 39 (kBarcodeCode39) or Codabar (kBarcodeNw7) value may hold; others are
// drawn as 9 and 0. nullptr for any other kind.
const char* barcode_characters(int kind);
