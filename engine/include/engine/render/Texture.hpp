#pragma once
// Images the renderer samples. A Texture2D keeps its RGBA pixels on the CPU (the null back end and
// tests read them); a RenderTexture is an image the GPU draws into (post-processing work images).
// Back ends upload lazily and keep their own handle in `deviceHandle`.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture {
  public:
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // The resource path it came from ("" for made ones).
    const std::string& name() const { return name_; }

    // Back-end data: a handle, the device generation that made it, and the pixel revision uploaded.
    mutable std::uint32_t deviceHandle = 0;
    mutable std::uint64_t deviceGeneration = 0;
    mutable std::uint64_t uploadedRevision = 0;
    mutable bool deviceOpaque = false;  // every uploaded pixel has alpha 255: drawn without blending

  protected:
    Texture(int w, int h, std::string name) : width_(w), height_(h), name_(std::move(name)) {}
    int width_ = 0, height_ = 0;
    std::string name_;
};

class Texture2D final : public Texture {
  public:
    // When a picture file's pixels are decoded: as it loads, or on the first read of pixels() (with
    // nothing drawing them, as under the null back end, that is never; the size is known at once).
    enum class Decode { Now, WhenRead };
    // Now when the current engine's back end draws pixels, else WhenRead.
    static Decode DecodeForCurrentDevice();

    // `rgba` holds width*height*4 bytes, rows from the top. Bad sizes give a 1x1 white texture.
    static std::shared_ptr<Texture2D> FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                                 std::string name = "");
    // nullptr when unreadable
    static std::shared_ptr<Texture2D> FromPng(const std::string& file, Decode decode = Decode::Now);
    // A picture file held in memory; nullptr and `error` when it is not a picture or is larger than
    // kMaxPictureSide on a side or kMaxPicturePixels in all. A picture left to decode when read
    // that then proves damaged logs one line and reads as white.
    static std::shared_ptr<Texture2D> FromPngBytes(std::string_view bytes, std::string& error,
                                                   Decode decode = Decode::Now);
    static constexpr int kMaxPictureSide = 8192;
    static constexpr long long kMaxPicturePixels = 4096LL * 4096LL;
    // By resource path ("Image/BG/bg_1" -> <root>/Image/BG/bg_1.png), cached. A missing or unreadable
    // picture logs one line and gives a shared 1x1 white stand-in.
    static std::shared_ptr<Texture2D> Load(std::string_view resourcePath);
    // Puts a picture decoded elsewhere (a background load) into the cache under its resource
    // path; a picture cached already wins. Returns the cached one.
    static std::shared_ptr<Texture2D> Adopt(std::string_view resourcePath,
                                            std::shared_ptr<Texture2D> texture);
    static bool IsCached(std::string_view resourcePath);
    static std::shared_ptr<Texture2D> White();
    static bool IsStandIn(const Texture2D& t);
    static void ClearCache();

    const std::vector<std::uint8_t>& pixels() const;
    bool pixelsDecoded() const { return encoded_.empty(); }
    // Replaces the pixels (same size); the back end re-uploads on next use.
    void SetPixels(std::vector<std::uint8_t> rgba);
    std::uint64_t revision() const { return revision_; }

    Texture2D(int w, int h, std::vector<std::uint8_t> rgba, std::string name);

  private:
    // Main thread, like the rest of a texture's use once it is made.
    void DecodeNow() const;
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::string encoded_;  // the picture file, while its pixels wait to be read
    std::uint64_t revision_ = 1;
};

class RenderTexture final : public Texture {
  public:
    RenderTexture(int w, int h) : Texture(w, h, "") {}
    ~RenderTexture() override;
    mutable std::uint32_t framebuffer = 0;  // back-end handle of its draw target

    // Work images for post-processing, pooled by size; release what you take within the frame.
    static RenderTexture* GetTemporary(int width, int height);
    static void ReleaseTemporary(RenderTexture* texture);
};

}  // namespace engine
