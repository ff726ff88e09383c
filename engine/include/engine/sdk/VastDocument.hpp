#pragma once
// One VAST 4 answer read into what the player needs: an inline linear ad (its media files,
// duration, skip offset and tracking URLs) or a wrapper (the next ad tag URL and the trackers it
// adds). Only the first <Ad> of the answer is used.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine::sdk {

// The VAST error codes the client reports.
namespace VastError {
constexpr int XmlParse = 100;
constexpr int WrapperTimeout = 301;
constexpr int WrapperLimit = 302;
constexpr int NoAd = 303;
constexpr int MediaNotFound = 401;
constexpr int NoSupportedMedia = 403;
constexpr int MediaProblem = 405;
constexpr int Undefined = 900;
}  // namespace VastError

struct VastMediaFile {
    std::string url;
    std::string type;  // MIME type, e.g. "video/webm"
    int width = 0, height = 0;
};

struct VastAd {
    bool wrapper = false;
    std::string adTagUri;  // wrappers: where the next answer is
    std::vector<std::string> impressions;
    std::vector<std::string> errors;
    // Linear tracking events by name ("start", "firstQuartile", "complete", "skip", "closeLinear", ...).
    std::map<std::string, std::vector<std::string>> tracking;
    std::vector<VastMediaFile> mediaFiles;
    double durationSeconds = 0;
    // Skip offset in seconds, or as a share of the duration (0..1) when `skipIsPercent`.
    std::optional<double> skipOffset;
    bool skipIsPercent = false;
    std::string clickThrough;

    // Seconds after which skip is offered (nullopt: never).
    std::optional<double> SkipAfter(double duration) const;
};

struct VastParse {
    std::optional<VastAd> ad;
    int errorCode = 0;  // set when there is no ad
    std::string error;
};

VastParse ParseVast(const std::string& xml);

// "HH:MM:SS" or "HH:MM:SS.mmm" in seconds; nullopt when malformed.
std::optional<double> ParseVastTime(const std::string& text);

// The media file the player can play (WebM first, then MP4 or Ogg); nullptr when none.
const VastMediaFile* PickMediaFile(const VastAd& ad);

// Fills the VAST macros of a tracking URL ([ERRORCODE], [CACHEBUSTING], [TIMESTAMP]).
std::string FillVastMacros(std::string url, int errorCode);

}  // namespace engine::sdk
