#pragma once
// Frame times of a windowed run: the real time between frames, capped so a stall (a dragged
// window, a debugger) does not throw the game forward, and reset after a pause so the frame after
// focus comes back is an ordinary one.
namespace engine {

class FramePacer {
  public:
    explicit FramePacer(double targetRate = 60.0, double maxDelta = 0.1);
    // The frame time of a frame starting at `now` (seconds, any steady clock).
    float Tick(double now);
    // Call while paused; the next Tick then counts from the moment play resumes.
    void Pause() { paused_ = true; }
    // Seconds to wait after a frame that started at `start` to keep the target rate.
    double Remaining(double start, double now) const;

  private:
    double target_, maxDelta_;
    double last_ = 0;
    bool started_ = false, paused_ = false;
};

}  // namespace engine
