// The register image: one program-wide mirror of the drive's 900 holding registers, its views
// and the two bit-field caches.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kRegisterCount = 900;

// Entry i holds holding register i: 0..65535 after a read, any value after a file load.
extern std::array<int32_t, kRegisterCount> MB_Data;
// Old values on which bit-field edits of registers 9 and 10 are based.
extern int32_t Reg9Cache;
extern int32_t Reg10Cache;

// Sets the image and both caches back to 0 (start of the program, and tests).
void ResetRegisterImage();

// The entry taken as an unsigned 32-bit number, divided by scale (registers 1 and 2).
double ScaledView(int32_t entry, double scale);
// The low 16 bits read as two's complement: 65535 gives -1.
int32_t Signed16View(int32_t entry);
// low + high * 65536, computed in 32 bits and read as two's complement.
int32_t PairView(int32_t low, int32_t high);
// (value >> position) AND (2^width - 1).
int32_t BitFieldView(int32_t value, int position, int width);
// value with the field at position replaced by fieldValue cut to width; other bits kept.
int32_t InsertBitField(int32_t value, int position, int width, int32_t fieldValue);

// The two register values a 32-bit pair write sends: low word first, then the high word.
struct PairWords {
    uint16_t low;
    uint16_t high;
};
PairWords SplitPair(int32_t value);
