/*
 * Holds the register image and converts its entries, doing shifts and masks on unsigned values so
 * that a sign bit is never smeared.
 */
#include "state/register_image.h"

std::array<int32_t, kRegisterCount> MB_Data{};
int32_t Reg9Cache = 0;
int32_t Reg10Cache = 0;

void ResetRegisterImage() {
    MB_Data.fill(0);
    Reg9Cache = 0;
    Reg10Cache = 0;
}

double ScaledView(int32_t entry, double scale) {
    return static_cast<uint32_t>(entry) / scale;
}

int32_t Signed16View(int32_t entry) {
    return static_cast<int16_t>(entry & 0xFFFF);
}

int32_t PairView(int32_t low, int32_t high) {
    return static_cast<int32_t>(static_cast<uint32_t>(low) + (static_cast<uint32_t>(high) << 16));
}

static uint32_t maskOf(int width) {
    // Width 32 is a separate case because shifting a 32-bit value by 32 is undefined; width 3
    // gives 7.
    return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1u;
}

int32_t BitFieldView(int32_t value, int position, int width) {
    return static_cast<int32_t>((static_cast<uint32_t>(value) >> position) & maskOf(width));
}

int32_t InsertBitField(int32_t value, int position, int width, int32_t fieldValue) {
    const uint32_t mask = maskOf(width) << position;
    // Putting 5 into width 2 at position 4 gives 0x50 & 0x30 = 0x10, so surplus bits never reach a
    // neighbouring field.
    const uint32_t field = (static_cast<uint32_t>(fieldValue) << position) & mask;
    return static_cast<int32_t>((static_cast<uint32_t>(value) & ~mask) | field);
}

PairWords SplitPair(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    return {static_cast<uint16_t>(bits & 0xFFFF), static_cast<uint16_t>(bits >> 16)};
}
