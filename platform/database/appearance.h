#pragma once

// The values that say how entities and layers look.

#include <cstdint>

namespace KvDb {

// Any other weight is a number of hundredths of a millimetre.
enum LineWeight : std::int16_t { kLnWtByLwDefault = -3, kLnWtByBlock = -2, kLnWtByLayer = -1, kLnWt000 = 0 };

enum Visibility : std::int16_t { kVisible = 0, kInvisible = 1 };

enum PlotStyleNameType : std::int16_t { kPlotStyleNameByLayer = 0, kPlotStyleNameByBlock = 1 };

}  // namespace KvDb

// A colour, by default that of the layer.
class KvCmColor {
 public:
  enum ColorMethod : std::uint8_t { kByLayer = 192, kByBlock = 193, kByColor = 194, kByIndex = 195 };

  static constexpr int kByBlockIndex = 0;
  static constexpr int kForegroundIndex = 7;
  static constexpr int kByLayerIndex = 256;

  constexpr KvCmColor() = default;
  constexpr explicit KvCmColor(ColorMethod method) : m_method(method) {}
  // 1 to 255 are the palette; an index beyond it means by layer.
  static constexpr KvCmColor fromIndex(int index) {
    if (index == kByBlockIndex) return KvCmColor(kByBlock);
    return index > 0 && index < kByLayerIndex ? KvCmColor(kByIndex, index) : KvCmColor();
  }
  static constexpr KvCmColor fromRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return {kByColor, red << 16 | green << 8 | blue};
  }

  constexpr ColorMethod colorMethod() const { return m_method; }
  constexpr bool isByLayer() const { return m_method == kByLayer; }
  constexpr bool isByBlock() const { return m_method == kByBlock; }
  // A colour outside the palette answers the foreground's index.
  constexpr int colorIndex() const {
    if (m_method == kByIndex) return m_value;
    return isByLayer() ? kByLayerIndex : isByBlock() ? kByBlockIndex : kForegroundIndex;
  }
  // 0xRRGGBB; 0 unless the method is kByColor.
  constexpr int rgb() const { return m_method == kByColor ? m_value : 0; }

  constexpr bool operator==(const KvCmColor&) const = default;

  template <class Self, class Io>
  static void fileFields(Self& self, Io& io) {
    int index = self.colorIndex();
    int rgb = self.rgb();
    bool isRgb = self.m_method == kByColor;
    io.int16(62, index);
    if constexpr (!Io::kIsDxf) {
      io.boolean(isRgb);
    } else if constexpr (Io::kIsReading) {
      isRgb = io.isAt(420);
    }
    if (isRgb) io.int32(420, rgb);
    if constexpr (Io::kIsReading) self = isRgb ? KvCmColor(kByColor, rgb & 0xFFFFFF) : fromIndex(index);
  }

 private:
  constexpr KvCmColor(ColorMethod method, int value) : m_method(method), m_value(value) {}

  ColorMethod m_method = kByLayer;
  int m_value = 0;
};

// A transparency, by default that of the layer.
class KvCmTransparency {
 public:
  enum Method : std::uint8_t { kByLayer = 0, kByBlock = 1, kByAlpha = 2 };

  static constexpr std::uint8_t kOpaque = 255;

  constexpr KvCmTransparency() = default;
  constexpr explicit KvCmTransparency(Method method) : m_value(method << kMethodShift) {}
  static constexpr KvCmTransparency fromAlpha(std::uint8_t alpha) {
    KvCmTransparency result(kByAlpha);
    result.m_value |= alpha;
    return result;
  }

  constexpr Method method() const { return static_cast<Method>(m_value >> kMethodShift); }
  constexpr bool isByLayer() const { return method() == kByLayer; }
  constexpr bool isByBlock() const { return method() == kByBlock; }
  constexpr std::uint8_t alpha() const { return method() == kByAlpha ? static_cast<std::uint8_t>(m_value) : kOpaque; }

  constexpr bool operator==(const KvCmTransparency&) const = default;

  // DXF readers take a missing group for the layer's transparency, and a group with nothing set as fully transparent.
  template <class Self, class Io>
  static void fileFields(Self& self, Io& io) {
    if constexpr (Io::kIsDxf && Io::kIsReading) {
      if (!io.isAt(kCode)) {
        self = KvCmTransparency();
        return;
      }
    } else if constexpr (Io::kIsDxf) {
      if (self.m_value == KvCmTransparency().m_value) return;
    }
    io.int32(kCode, self.m_value);
  }

 private:
  static constexpr int kMethodShift = 24;
  static constexpr int kCode = 440;

  std::int32_t m_value = 0;
};
