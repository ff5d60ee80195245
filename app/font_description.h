#pragma once
// A font as the settings keep it: a 92-byte little-endian block.
//
//   0  int32 height in pixels (> 0)
//   4  int32 average character width, 0 = the face's own
//   8  int32 escapement, tenths of a degree
//  12  int32 orientation, tenths of a degree
//  16  int32 weight, 0 = default, 400 normal, 700 bold (at most 1000)
//  20  uint8 italic, 21 underline, 22 strike-out (0 or not 0)
//  23  uint8 character set
//  24  uint8 output precision, 25 clip precision, 26 output quality,
//  27  uint8 pitch and family
//  28  face name, 32 UTF-16LE code units, ends at the first 0
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/settings_backend.h"

namespace kovaro {

struct FontDescription {
    static constexpr size_t kBytes = 92;
    static constexpr size_t kFaceUnits = 32;
    static constexpr uint8_t kDefaultCharSet = 1;
    static constexpr uint8_t kLowestQuality = 0;
    static constexpr int32_t kMaxHeight = 1000;

    int32_t height = 0;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint8_t charSet = kDefaultCharSet;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = kLowestQuality;
    uint8_t pitchAndFamily = 0;
    // UTF-16 code units of the face name, without the terminating 0.
    std::u16string faceName;

    friend bool operator==(const FontDescription&, const FontDescription&) = default;

    // The graph's font until the user picks one: Arial, 16 pixels high.
    static FontDescription DefaultGraphFont();

    std::array<uint8_t, kBytes> ToBytes() const;
    // None when the block is not a usable font: a height outside 1 to 1000,
    // a weight outside 0 to 1000 or an empty face name.
    static std::optional<FontDescription> FromBytes(const uint8_t* bytes, size_t size);

    // The face name as UTF-8; unpaired surrogates become U+FFFD.
    std::string FaceNameUtf8() const;
    void SetFaceNameUtf8(const std::string& name);
};

}  // namespace kovaro
