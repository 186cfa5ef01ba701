// What the pages show, as register values, for comparing them with the drive.
#pragma once

#include "state/register_image.h"

#include <array>
#include <cstdint>
#include <vector>

using RegisterValues = std::array<int32_t, kRegisterCount>;

// The register image with every page field's value put into its register(s): a plain field as
// it stands, a pair split into its two words, the bit fields of registers 9 and 10 inserted into
// the image's value. Registers no field shows keep the image's value.
RegisterValues PageRegisters();

// The registers first..last, command registers left out, whose low 16 bits (what the drive
// holds) differ between a and b.
std::vector<int> RegistersThatDiffer(const RegisterValues& a, const RegisterValues& b, int first,
                                     int last);
