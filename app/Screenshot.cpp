/*
 * Reads back the picture just drawn, writes it as a PNG and logs the outcome; in a window it has
 * to run after drawing and before the swap.
 */
#include "app/Screenshot.h"

#include "app/gl/GlRenderer.h"
#include "app/gl/Png.h"
#include "engine/platform/Log.h"

namespace ff::app {

bool WriteScreenshot(const std::string& path, int width, int height, Log& log) {
    std::vector<uint8_t> pixels = ReadPixels(width, height);
    std::string error;
    if (!WritePng(path, width, height, pixels, error)) {
        log.Error("screenshot " + path + " not written: " + error);
        return false;
    }
    log.Info("screenshot " + path + " (" + std::to_string(width) + "x" + std::to_string(height) + ")");
    return true;
}

}  // namespace ff::app
