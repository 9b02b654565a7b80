// Whether a file is a picture the reader takes (PNG, JPEG, BMP), told from its first bytes,
// and else what to say of it: what it looks like and what to do instead.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace greeting {

// Empty for a PNG, JPEG or BMP; else one line ("this is a WebP picture, which is not read
// here: save it as JPEG or PNG"). A few kilobytes of the file's start are enough.
std::string PictureFileProblem(std::span<const std::uint8_t> head);

}  // namespace greeting
