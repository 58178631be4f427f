// Where the window and the page show the frame: every mode fills a 4:3 picture, so its pixels
// are not square (the 360x480 layout's are 16:9 wide, 320x200's and 640x400's 5:6 tall). No
// host library here: the choice is plain arithmetic on sizes.
#pragma once

namespace pc {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Placement {
    Rect dst;           // the picture inside the window's drawable area
    int kx = 1, ky = 1; // whole multiples of the frame drawn with sharp pixels
    bool whole = false; // dst is exactly kx by ky frames: no smooth pass is needed
};

// How far the shown aspect of --integer-scale may stray from 4:3 (either way, as a fraction).
constexpr double kWholeAspectTolerance = 0.15;

// The largest 4:3 rectangle of an out_w x out_h area, centred.
Rect FourThree(int outW, int outH);

// The frame (w x h) in an out_w x out_h area. By default the largest 4:3 rectangle, drawn as
// the largest whole multiples that fit inside it and then smoothed to the exact size. With
// integer_scale the largest picture of whole factors (kx, ky may differ) that fits the area
// and whose aspect is within kWholeAspectTolerance of 4:3, centred; never cropped. Where no
// whole factors qualify (the area is too small or too narrow), the default.
Placement Place(int outW, int outH, int w, int h, bool integerScale);

// The interface layout's pixel (0..359, 0..479) under the output position (x, y) while a frame
// is shown in dst, whatever the mode: where the pointer's hot spot goes. A position outside the
// picture gives the nearest edge pixel. False, with nothing set, when dst is empty.
bool LayoutPixelAt(const Rect& dst, double x, double y, int& px, int& py);

} // namespace pc
