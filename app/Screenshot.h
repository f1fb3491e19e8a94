#pragma once

#include <string>

namespace ff {
class Log;
}

namespace ff::app {

// Reads the bound framebuffer (width x height) and writes it as a PNG; logs the result. False
// when the file could not be written.
bool WriteScreenshot(const std::string& path, int width, int height, Log& log);

}  // namespace ff::app
