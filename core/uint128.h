#pragma once

// The 64x64 -> 128-bit products and 128-bit quotients that the portable
// Extended and FormatNumber's integer scaling compute. GCC and Clang have
// this type on every 64-bit target; the build checks for it (CMakeLists.txt),
// so a compiler without it (MSVC) stops there with a message.
namespace tobrin {
__extension__ using UInt128 = unsigned __int128;
}  // namespace tobrin
