// How the program reads the mouse driver's position: the driver's 640 x 200 units divided onto
// the 360 x 480 layout, and the pointer's hot spot inside its 10 x 10 picture. The program's
// pointer (screen/pointer.cpp) and the backends' mapping of a host pixel back to driver units
// (DriverUnitsForPixel) use these alike. Depends on nothing but the standard library.
#pragma once
#include <cmath>
#include <cstdint>

namespace pc {

// The driver's range: 0..639 across, 0..199 down.
constexpr uint16_t kMouseMaxX = 639, kMouseMaxY = 199;

// Driver units a layout pixel across and down.
constexpr long double kPointerScaleX = 1.825L, kPointerScaleY = 0.416L;

// The hot spot lies this many pixels right of and below the picture's top-left pixel.
constexpr int kPointerHotSpot = 5;

// The layout pixel of the picture's top-left corner for `units` driver units along an axis
// with `scale` units a pixel, rounded to the nearest.
inline uint16_t PointerPixel(uint16_t units, long double scale) {
    return static_cast<uint16_t>(std::lround(static_cast<long double>(units) / scale));
}

} // namespace pc
