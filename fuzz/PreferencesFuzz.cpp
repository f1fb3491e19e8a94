// Bytes -> a preferences database file, opened as the game opens its save, read, written and
// committed. FF_FUZZ_MAKE_SEED=FILE instead writes a good save to FILE and exits (the seed).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"

namespace fs = std::filesystem;

namespace {

fs::path g_dir;

void WriteSeed(const fs::path& file) {
    ff::Log log;
    std::unique_ptr<ff::Preferences> prefs = ff::Preferences::OpenFile(file, log);
    prefs->SetInt("coins", 1250);
    prefs->SetInt("levelReached", 4);
    prefs->SetFloat("musicVolume", 0.5f);
    prefs->SetInt("gun_owned_2", 1);
    prefs->Commit();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* seed = std::getenv("FF_FUZZ_MAKE_SEED")) {
        WriteSeed(seed);
        std::exit(0);
    }
    // Each process its own folder: runs in parallel must not share a save.
    const char* base = std::getenv("FF_FUZZ_WORK");
    g_dir = fs::path(base != nullptr ? base : fs::temp_directory_path().string()) /
            ("prefs-" + std::to_string(getpid()));
    fs::create_directories(g_dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code ec;
    fs::remove_all(g_dir, ec);
    fs::create_directories(g_dir, ec);
    const fs::path file = g_dir / ff::Preferences::kFileName;
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ff::Log log;
    {
        std::unique_ptr<ff::Preferences> prefs = ff::Preferences::OpenFile(file, log);
        (void)prefs->GetInt("coins");
        (void)prefs->GetFloat("musicVolume");
        (void)prefs->HasKey("levelReached");
        prefs->SetInt("coins", prefs->GetInt("coins") + 1);
        prefs->Commit();
        prefs->SetFloat("musicVolume", 0.25f);
    }  // closing commits again
    return 0;
}
