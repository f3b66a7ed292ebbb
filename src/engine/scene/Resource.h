#pragma once

#include "engine/core/Instance.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Something loaded by name: a texture, a clip, a material, a text. (A template is an `Object`
/// tree kept in the world's resource scene.)
class Resource : public Instance {
public:
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    std::string textForm() const override { return name_; }

protected:
    Resource() = default;

private:
    std::string name_;
};

/// The raw bytes of a file, with its text.
class TextAsset final : public Resource {
public:
    TextAsset() = default;
    explicit TextAsset(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace engine
