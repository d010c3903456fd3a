// An 8-bit PNG file for the build's picture tools (the equation pictures, the verification sketches).
#pragma once

#include <filesystem>
#include <string>

// pixels: height rows of width * channels bytes, top row first; channels 1 (grey) or 3 (RGB). The file is
// written beside its place and renamed onto it, so that no reader sees half a picture; false on failure.
bool WritePngFile(const std::filesystem::path& path, int width, int height, int channels, const std::string& pixels);
