// Backdrops of the interface screens and the bevelled frame.
#pragma once
#include <cstdint>

void ShowScreen(uint8_t kind);
void DrawFrame(int16_t x, int16_t y, int16_t w, int16_t h);
void DrawDoubledPicture(int16_t x, int16_t y, const uint8_t* picture, uint16_t rowLength, uint16_t rows,
                        uint16_t width);
