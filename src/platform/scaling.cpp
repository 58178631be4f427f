// Where the window shows the frame.
#include "platform/scaling.h"

#include <algorithm>
#include <cmath>

namespace pc {

Rect FourThree(int outW, int outH) {
    Rect r;
    if (outW * 3 > outH * 4) {
        r.h = outH;
        r.w = outH * 4 / 3;
    } else {
        r.w = outW;
        r.h = outW * 3 / 4;
    }
    r.x = (outW - r.w) / 2;
    r.y = (outH - r.h) / 2;
    return r;
}

namespace {

// How far w x h strays from 4:3, as a fraction of 4:3.
double AspectError(int w, int h) {
    return std::fabs(double(w) * 3.0 / (double(h) * 4.0) - 1.0);
}

Placement Centred(int outW, int outH, int kx, int ky, int w, int h) {
    Placement p;
    p.kx = kx;
    p.ky = ky;
    p.whole = true;
    p.dst.w = kx * w;
    p.dst.h = ky * h;
    p.dst.x = (outW - p.dst.w) / 2;
    p.dst.y = (outH - p.dst.h) / 2;
    return p;
}

} // namespace

Placement Place(int outW, int outH, int w, int h, bool integerScale) {
    if (w <= 0 || h <= 0) return {};
    if (integerScale) {
        int bestX = 0, bestY = 0;
        long long bestArea = 0;
        double bestError = 0;
        for (int ky = 1; ky * h <= outH; ++ky)
            for (int kx = 1; kx * w <= outW; ++kx) {
                const double error = AspectError(kx * w, ky * h);
                if (error > kWholeAspectTolerance) continue;
                const long long area = 1LL * kx * w * ky * h;
                // The larger picture; of two the same size, the one nearer 4:3.
                if (area > bestArea || (area == bestArea && error < bestError)) {
                    bestArea = area;
                    bestError = error;
                    bestX = kx;
                    bestY = ky;
                }
            }
        if (bestArea > 0) return Centred(outW, outH, bestX, bestY, w, h);
    }
    Placement p;
    p.dst = FourThree(outW, outH);
    // Sharp pixels as far as whole multiples go, then one smooth pass to the exact size.
    p.kx = std::max(1, p.dst.w / w);
    p.ky = std::max(1, p.dst.h / h);
    p.whole = p.dst.w == p.kx * w && p.dst.h == p.ky * h;
    return p;
}

bool LayoutPixelAt(const Rect& dst, double x, double y, int& px, int& py) {
    if (dst.w <= 0 || dst.h <= 0) return false;
    px = std::clamp(static_cast<int>(std::floor((x - dst.x) * 360.0 / dst.w)), 0, 359);
    py = std::clamp(static_cast<int>(std::floor((y - dst.y) * 480.0 / dst.h)), 0, 479);
    return true;
}

} // namespace pc
