#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine::audio {

/// A RIFF WAVE file: PCM of 8 (unsigned), 16, 24 or 32 bits, or IEEE float of 32 bits, plain or
/// in the extensible format. Nothing and `error` set when the bytes are not such a file.
std::optional<ClipData> decodeWav(std::span<const uint8_t> bytes, std::string& error);

/// An Ogg Vorbis stream of one or two channels, decoded with libvorbisfile; at most ten minutes.
std::optional<ClipData> decodeVorbis(std::span<const uint8_t> bytes, std::string& error);

} // namespace engine::audio
