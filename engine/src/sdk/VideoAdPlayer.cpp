/*
 * Shows a clip over the game on an object of its own and reports its course through hooks. Play
 * builds the screen; after that Update moves the clock, uploads the pictures that are due and
 * notices the end, while the corner button leads to Skip or Close. Skips, closes and failures end
 * in Finish, which closed_ lets run only once. The player on screen is kept in g_current, which
 * callers can ask for before starting another.
 */
#include "engine/sdk/VideoAdPlayer.hpp"

#include <algorithm>
#include <cmath>

#include "AdSound.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Texture.hpp"
#include "engine/sdk/VideoDecoder.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine::sdk {

namespace {
// Does not own the player; the destructor and Finish clear it.
VideoAdPlayer* g_current = nullptr;
const StaticReset kReset([] { g_current = nullptr; });

// Anchors in opposite corners and a size delta of zero make the object fill its parent.
RectTransform& Stretch(GameObject& o) {
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    return rt;
}
}  // namespace

// The decoder must not be null. Its fields are set before Build, which reads the picture size and
// the options.
VideoAdPlayer& VideoAdPlayer::Play(std::unique_ptr<VideoDecoder> decoder, Options options, Hooks hooks) {
    auto& o = GameObject::Create("VideoAdPlayer");
    auto& p = o.AddComponent<VideoAdPlayer>();
    p.decoder_ = std::move(decoder);
    p.options_ = options;
    p.hooks_ = std::move(hooks);
    p.duration_ = p.decoder_->duration();
    p.Build();
    g_current = &p;
    return p;
}

VideoAdPlayer* VideoAdPlayer::current() {
    return g_current;
}

VideoAdPlayer::~VideoAdPlayer() {
    // The comparison keeps an older player from clearing the entry of a newer one.
    if (g_current == this) g_current = nullptr;
}

void VideoAdPlayer::Build() {
    GameObject& root = gameObject();
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = 30000;  // over every game canvas
    root.AddComponent<CanvasScaler>().matchWidthOrHeight = 0.5f;

    auto& backdrop = GameObject::Create("Backdrop", &root.transform());
    Stretch(backdrop);
    backdrop.AddComponent<Image>().color = Color{0, 0, 0, 1};  // takes every tap below

    auto& picture = GameObject::Create("Picture", &root.transform());
    Stretch(picture);
    // No picture is decoded yet, so this only gives the texture its size and first contents;
    // Update replaces the pixels.
    const auto px = decoder_->rgba();
    texture_ =
        Texture2D::FromPixels(decoder_->width(), decoder_->height(), {px.begin(), px.end()}, "VideoAd");
    auto& image = picture.AddComponent<Image>();
    image.SetTexture(texture_);
    image.preserveAspect = true;
    picture.AddComponent<Button>().onClick.AddListener([this] {
        if (hooks_.clicked) hooks_.clicked();
    });

    auto& corner = GameObject::Create("CornerButton", &root.transform());
    auto& crt = corner.AddComponent<RectTransform>();
    crt.SetAnchors({1, 1}, {1, 1});
    crt.SetPivot({1, 1});
    crt.SetSizeDelta({190, 64});
    crt.SetAnchoredPosition({-24, -24});
    corner.AddComponent<Image>().color = Color{0, 0, 0, 0.55f};
    corner.AddComponent<Button>().onClick.AddListener([this] { PressCornerButton(); });
    auto& labelObj = GameObject::Create("Label", &corner.transform());
    Stretch(labelObj);
    auto& label = labelObj.AddComponent<Text>();
    label.fontSize = 30;
    label.alignment = TextAnchor::MiddleCenter;
    label.raycastTarget = false;
    label_ = &label;

    if (auto format = OpenMixerFormat()) {
        (void)format;
        sound_ = std::make_unique<AdSound>();
    }
    RefreshButton();
}

// Once the clip has ended there is nothing left to skip and the button closes instead.
bool VideoAdPlayer::skipOffered() const {
    return !ended_ && options_.skipAfter && elapsed_ >= *options_.skipAfter;
}

bool VideoAdPlayer::closeOffered() const {
    return ended_ || options_.closeBeforeEnd;
}

// Tests skipping first, as PressCornerButton does, so the label matches what a press will do.
void VideoAdPlayer::RefreshButton() {
    if (!label_) return;
    std::string text;
    if (skipOffered()) {
        text = "Skip >";
    } else if (ended_) {
        text = "Close X";
    } else if (options_.closeBeforeEnd) {
        // Closing now gives up the reward; the seconds left say how long it still takes.
        text =
            std::to_string(static_cast<int>(std::ceil(std::max(0.0, duration_ - elapsed_)))) + " s | Close";
    } else if (options_.skipAfter) {
        // Rounded up: with a skip at 5 s and 3.2 s played, it reads "Skip in 2".
        text = "Skip in " + std::to_string(static_cast<int>(std::ceil(*options_.skipAfter - elapsed_)));
    } else {
        const double left = std::max(0.0, duration_ - elapsed_);
        text = std::to_string(static_cast<int>(std::ceil(left))) + " s";
    }
    label_->SetText(std::move(text));
}

void VideoAdPlayer::Update() {
    if (closed_) return;
    // The first update leaves the clock at 0, so time spent on loading is not counted, and starts
    // the sound in the same frame as the first picture.
    if (!started_) {
        started_ = true;
        if (sound_ && !decoder_->pcm().empty()) sound_->Play(decoder_->pcm());
    } else if (!ended_) {
        // Unscaled time keeps the ad running while the game's time scale is 0.
        elapsed_ += Time::unscaledDeltaTime();
    }
    if (!ended_) {
        bool fresh = false;
        // Shows every picture that is due and keeps the next one in the decoder, marked by
        // pending_, for a later frame. With pictures 0.04 s apart and 0.10 s elapsed, those at 0,
        // 0.04 and 0.08 are uploaded and 0.12 waits. The first is shown whatever its time.
        for (;;) {
            if (!pending_) {
                pending_ = decoder_->DecodeNext();
                if (!pending_) break;
            }
            if (pictures_ > 0 && decoder_->pictureTime() > elapsed_) break;
            const auto px = decoder_->rgba();
            texture_->SetPixels(std::vector<std::uint8_t>(px.begin(), px.end()));
            pending_ = false;
            fresh = true;
            // Reported only once a picture has reached the texture, so a clip that shows none
            // counts no impression.
            if (++pictures_ == 1 && hooks_.shown) hooks_.shown();
        }
        (void)fresh;
        if (!decoder_->error().empty()) {
            // Return at once: Finish has emptied the hooks and asked for this object's removal.
            Finish(true, decoder_->error());
            return;
        }
        if (pictures_ == 0) {
            Finish(true, "the clip shows no picture");
            return;
        }
        if (hooks_.progress) hooks_.progress(elapsed_);
        // The end needs all pictures shown and the clock past both the stated duration and the
        // last picture. If the clip states no duration, the last picture's time decides. The ad
        // then stays up until it is closed.
        if (!pending_ && decoder_->ended() && elapsed_ >= std::max(duration_, decoder_->pictureTime())) {
            ended_ = true;
            elapsed_ = std::max(elapsed_, duration_);
            if (hooks_.ended) hooks_.ended();
        }
    }
    RefreshButton();
}

void VideoAdPlayer::PressCornerButton() {
    if (skipOffered()) {
        Skip();
    } else if (closeOffered()) {
        Close();
    }
}

void VideoAdPlayer::Skip() {
    if (!skipOffered() || closed_) return;
    // Must come before Finish, which clears the hooks.
    if (hooks_.skipped) hooks_.skipped();
    Finish(false, "");
}

void VideoAdPlayer::Close() {
    if (!closeOffered() || closed_) return;
    Finish(false, "");
}

// The order matters. closed_ is set first so that a hook calling back in does nothing, and the
// closed hook is moved out and called last, when g_current is already free for another ad.
// `destroy` is false when the object is already being destroyed.
void VideoAdPlayer::Finish(bool failed, const std::string& why, bool destroy) {
    if (closed_) return;
    closed_ = true;
    if (sound_) sound_->Stop();
    if (failed && hooks_.failed) hooks_.failed(why);
    auto closedHook = std::move(hooks_.closed);
    hooks_ = {};
    if (destroy) DestroySelfObject();
    if (g_current == this) g_current = nullptr;
    if (closedHook) closedHook();
}

void VideoAdPlayer::OnDestroy() {
    // Left with its scene (inside a frame): the ad counts as closed. When the engine itself goes
    // there is nobody left to tell.
    if (closed_) return;
    Engine* e = Engine::Current();
    // Outside a frame the hooks are dropped without being called.
    if (!e || !e->inFrame()) {
        closed_ = true;
        if (sound_) sound_->Stop();
        hooks_ = {};
        return;
    }
    Finish(false, "", false);
}

}  // namespace engine::sdk
