// SPDX-License-Identifier: MIT
// The real-number format's rounding table.
#pragma once

#include "xreal/xreal.h"

namespace console {

// T[k] = 0.5 * 10^-k for k = 0..20, as the bits of the extended real
// nearest to each: half a unit of the k-th decimal, the rounding step's
// offset.
inline constexpr xr::xreal kRoundingTable[21] = {
    {0x8000000000000000ull, 0x3FFE}, {0xCCCCCCCCCCCCCCCDull, 0x3FFA},
    {0xA3D70A3D70A3D70Aull, 0x3FF7}, {0x83126E978D4FDF3Bull, 0x3FF4},
    {0xD1B71758E219652Cull, 0x3FF0}, {0xA7C5AC471B478423ull, 0x3FED},
    {0x8637BD05AF6C69B6ull, 0x3FEA}, {0xD6BF94D5E57A42BCull, 0x3FE6},
    {0xABCC77118461CEFDull, 0x3FE3}, {0x89705F4136B4A597ull, 0x3FE0},
    {0xDBE6FECEBDEDD5BFull, 0x3FDC}, {0xAFEBFF0BCB24AAFFull, 0x3FD9},
    {0x8CBCCC096F5088CCull, 0x3FD6}, {0xE12E13424BB40E13ull, 0x3FD2},
    {0xB424DC35095CD80Full, 0x3FCF}, {0x901D7CF73AB0ACD9ull, 0x3FCC},
    {0xE69594BEC44DE15Bull, 0x3FC8}, {0xB877AA3236A4B449ull, 0x3FC5},
    {0x9392EE8E921D5D07ull, 0x3FC2}, {0xEC1E4A7DB69561A5ull, 0x3FBE},
    {0xBCE5086492111AEBull, 0x3FBB}};

}  // namespace console
