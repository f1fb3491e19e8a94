#pragma once

#include <cstdint>

namespace ff {

// The world's clocks. They count whole microseconds, so a test stepping 0.1 s frames reaches
// exactly 1 s on the tenth frame and waits end on the frame that crosses them.
class TimeState {
public:
    static constexpr int64_t kFixedStepUs = 20000;      // 0.02 s
    static constexpr int64_t kMaximumDeltaUs = 333333;  // fixed steps per frame are capped at this
    static int64_t ToMicros(double seconds);

    [[nodiscard]] float time() const { return Seconds(inFixedStep_ ? fixedNowUs_ : scaledNowUs_); }
    [[nodiscard]] float deltaTime() const { return Seconds(inFixedStep_ ? kFixedStepUs : scaledDeltaUs_); }
    [[nodiscard]] float unscaledDeltaTime() const { return Seconds(realDeltaUs_); }
    [[nodiscard]] float unscaledTime() const { return Seconds(realNowUs_); }
    [[nodiscard]] float realtimeSinceStartup() const { return Seconds(realNowUs_); }
    [[nodiscard]] float fixedDeltaTime() const { return Seconds(kFixedStepUs); }
    [[nodiscard]] float fixedTime() const { return Seconds(fixedNowUs_); }
    [[nodiscard]] float timeScale() const { return timeScale_; }
    [[nodiscard]] int frameCount() const { return frameCount_; }
    [[nodiscard]] bool inFixedStep() const { return inFixedStep_; }

    // Negative scales are refused (false); the new scale applies from the next frame.
    bool SetTimeScale(float scale);

    [[nodiscard]] int64_t scaledNowUs() const { return scaledNowUs_; }
    [[nodiscard]] int64_t realNowUs() const { return realNowUs_; }

    // ---- driven by the world ----
    void BeginFrame(int64_t realDeltaUs);
    // Pops one fixed step off the accumulator; false when less than a step is left.
    bool NextFixedStep();
    void EndFixedSteps() { inFixedStep_ = false; }

private:
    static float Seconds(int64_t us) { return static_cast<float>(static_cast<double>(us) * 1e-6); }

    float timeScale_ = 1;
    int64_t scaledNowUs_ = 0;
    int64_t scaledDeltaUs_ = 0;
    int64_t realNowUs_ = 0;
    int64_t realDeltaUs_ = 0;
    int64_t fixedNowUs_ = 0;
    int64_t accumulatorUs_ = 0;
    int frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace ff
