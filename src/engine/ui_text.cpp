#include "engine/ui_text.h"

#include <algorithm>

namespace eng {

namespace {

// Advance widths of the UI's bold sans font in ems, rounded up and grouped.
float advance(unsigned char c) {
  if (c >= 0x80) return c >= 0xC0 ? 1.0f : 0;  // a UTF-8 sequence counts once, as a wide glyph
  switch (c) {
    case ' ': return 0.35f;
    case 'i':
    case 'j':
    case 'l':
    case 'I':
    case 'J':
    case '!':
    case '.':
    case ',':
    case ':':
    case ';':
    case '\'':
    case '|': return 0.39f;
    case 'f':
    case 't':
    case 'r': return 0.51f;
    case 'm':
    case 'w': return 1.06f;
    case 'M':
    case 'W': return 1.12f;
    default: break;
  }
  if (c >= 'a' && c <= 'z') return 0.73f;
  if (c >= 'A' && c <= 'Z') return 0.87f;
  if (c >= '0' && c <= '9') return 0.72f;
  return 0.84f;
}

constexpr float kWidthUsed = 0.92f;   // of the box's width: a rim stays free
constexpr float kHeightUsed = 0.92f;  // of its height
constexpr float kShrinkOnOneLine = 0.6f;
constexpr float kSmallest = 0.5f;

std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    if (end > i) out.push_back(text.substr(i, end - i));
    i = end;
  }
  return out;
}

// Fills lines word by word at `size`; false when a word alone is wider than `width`.
bool wrap(const std::vector<std::string_view>& ws, float size, float width, std::vector<std::string>& lines) {
  lines.clear();
  bool fits = true;
  std::string line;
  for (std::string_view w : ws) {
    if (textWidth(w, size) > width) fits = false;
    std::string longer = line.empty() ? std::string(w) : line + " " + std::string(w);
    if (!line.empty() && textWidth(longer, size) > width) {
      lines.push_back(line);
      line = std::string(w);
    } else {
      line = std::move(longer);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return fits;
}

}  // namespace

float textWidth(std::string_view text, float size) {
  float ems = 0;
  for (char c : text) ems += advance(static_cast<unsigned char>(c));
  return ems * size;
}

TextLayout layOutText(const std::string& text, float w, float h, float maxSize) {
  TextLayout out;
  float base = std::clamp(h * 0.5f, 12.0f, 56.0f);
  if (maxSize > 0) base = std::min(base, maxSize);
  const float width = w * kWidthUsed, height = h * kHeightUsed;
  const float oneLine = textWidth(text, 1);
  if (oneLine <= 0) {
    out.size = base;
    out.fits = true;
    return out;
  }
  // One line, shrunk a little if need be.
  const float single = std::min(base, width / oneLine);
  if (single >= base * kShrinkOnOneLine && single <= height) {
    out.size = single;
    out.lines = {text};
    out.fits = true;
    return out;
  }
  const std::vector<std::string_view> ws = words(text);
  for (float size = base; size >= base * kSmallest - 1e-3f; size -= base * 0.05f) {
    const bool whole = wrap(ws, size, width, out.lines);
    out.size = size;
    if (whole && static_cast<float>(out.lines.size()) * size <= height) {
      out.fits = true;
      return out;
    }
  }
  out.fits = false;
  return out;
}

}  // namespace eng
