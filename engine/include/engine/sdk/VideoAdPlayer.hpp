#pragma once
// Plays one video ad full-screen over the game: a canvas above every other one, a black backdrop
// that takes every tap, the clip's pictures (uploaded as a texture as they fall due, on unscaled
// time so a paused game does not stop the ad) and one button in the corner that offers skip
// once the skip offset has passed, or close (at the end, or at any time when closing early is
// allowed). The owner hears what happens through Hooks, on the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Texture2D;
class Text;
}  // namespace engine

namespace engine::sdk {

class VideoDecoder;
class AdSound;

class VideoAdPlayer final : public Component {
  public:
    struct Hooks {
        std::function<void()> shown;                   // the first picture is on screen
        std::function<void(double elapsed)> progress;  // every frame while playing
        std::function<void()> ended;                   // played to its end
        std::function<void()> skipped;
        std::function<void()> closed;  // last: the player is gone at the end of the frame
        std::function<void(const std::string&)> failed;
        std::function<void()> clicked;  // a tap on the picture
    };
    struct Options {
        std::optional<double> skipAfter;  // seconds; nullopt: no skip
        bool closeBeforeEnd = false;      // rewarded videos may be closed early (no completion)
    };

    // Starts playing on a new object of the active scene; the decoder is freshly opened.
    static VideoAdPlayer& Play(std::unique_ptr<VideoDecoder> decoder, Options options, Hooks hooks);
    // The player on screen, if any.
    static VideoAdPlayer* current();

    ~VideoAdPlayer() override;
    void Update() override;
    void OnDestroy() override;

    bool skipOffered() const;
    bool closeOffered() const;
    bool hasEnded() const { return ended_; }
    double elapsed() const { return elapsed_; }
    double duration() const { return duration_; }
    int picturesShown() const { return pictures_; }
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }

    // What the corner button does: skip when offered, else close when offered; else nothing.
    void PressCornerButton();
    void Skip();
    void Close();

  private:
    void Build();
    void Finish(bool failed, const std::string& why, bool destroy = true);
    void RefreshButton();

    std::unique_ptr<VideoDecoder> decoder_;
    std::unique_ptr<AdSound> sound_;
    Options options_;
    Hooks hooks_;
    std::shared_ptr<Texture2D> texture_;
    Ref<Text> label_;
    double elapsed_ = 0, duration_ = 0;
    int pictures_ = 0;
    bool pending_ = false;  // a decoded picture waits for its time
    bool started_ = false, ended_ = false, closed_ = false;
};

}  // namespace engine::sdk
