#pragma once
// How a label's text sits in its box: one size for the whole text, lines broken only at spaces.
// The window draws the lines it gives, and the layout checks ask it whether every caption fits,
// so what fits here fits on screen. Widths come from a table of the UI font's glyph widths
// rounded up, so a caption that fits by the table fits in the font.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The width of `text` on one line at font size `size` (both in the same units).
float textWidth(std::string_view text, float size);

struct TextLayout {
  float size = 0;  // font size, in the units of the box; a line is this high
  std::vector<std::string> lines;
  bool fits = false;  // false: even at the smallest size a word or the lines stick out
};

// Lays out `text` in a box of w x h: as large as the box's height allows (half of it, within
// 12 … 56, and at most `maxSize` when that is set), shrunk a little to stay on one line, else
// broken at spaces into more lines, else shrunk further; never broken inside a word.
TextLayout layOutText(const std::string& text, float w, float h, float maxSize = 0);

}  // namespace eng
