/*
 * Turns a VAST answer into a VastAd, chooses a playable clip from it and fills the macros in
 * tracking URLs. ParseVast sets an ad only on success; otherwise it sets an error code and a text.
 * It reads just the first Ad and the first Linear creative, and a malformed duration or skip
 * offset leaves the default in place instead of failing the ad.
 */
#include "engine/sdk/VastDocument.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

namespace engine::sdk {

namespace {

// Null gives an empty string. The lambda takes unsigned char because isspace is undefined for
// negative values, and base() turns the reverse iterator into the position just after the last
// kept character.
std::string Trimmed(const char* text) {
    std::string s = text ? text : "";
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

// Blank elements are left out, so no empty address is ever requested.
void AddUri(std::vector<std::string>& list, const pugi::xml_node& node) {
    std::string uri = Trimmed(node.child_value());
    if (!uri.empty()) list.push_back(std::move(uri));
}

// Serves wrappers as well as inline ads; a wrapper often carries only tracking events here.
void ReadLinear(const pugi::xml_node& linear, VastAd& ad) {
    if (auto d = linear.child("Duration")) {
        if (auto secs = ParseVastTime(Trimmed(d.child_value()))) ad.durationSeconds = *secs;
    }
    if (auto skip = linear.attribute("skipoffset")) {
        const std::string s = Trimmed(skip.value());
        if (!s.empty() && s.back() == '%') {
            char* end = nullptr;
            const double p = std::strtod(s.c_str(), &end);
            // The number must end exactly at the percent sign: "25%" gives 0.25, while "2x%" and
            // "101%" are ignored.
            if (end == s.c_str() + s.size() - 1 && p >= 0 && p <= 100) {
                ad.skipOffset = p / 100.0;
                ad.skipIsPercent = true;
            }
        } else if (auto secs = ParseVastTime(s)) {
            ad.skipOffset = *secs;
        }
    }
    for (auto t : linear.child("TrackingEvents").children("Tracking")) {
        const std::string event = t.attribute("event").value();
        // Several elements with the same event name collect in one list; one without a name is
        // dropped.
        if (!event.empty()) AddUri(ad.tracking[event], t);
    }
    for (auto m : linear.child("MediaFiles").children("MediaFile")) {
        VastMediaFile f;
        f.url = Trimmed(m.child_value());
        f.type = m.attribute("type").value();
        f.width = m.attribute("width").as_int();
        f.height = m.attribute("height").as_int();
        if (!f.url.empty()) ad.mediaFiles.push_back(std::move(f));
    }
    if (auto click = linear.child("VideoClicks").child("ClickThrough"))
        ad.clickThrough = Trimmed(click.child_value());
}

}  // namespace

// No value means the ad cannot be skipped. An offset of 25% in a 20 s ad gives 5 s, while a fixed
// time ignores the duration.
std::optional<double> VastAd::SkipAfter(double duration) const {
    if (!skipOffset) return std::nullopt;
    return skipIsPercent ? *skipOffset * duration : *skipOffset;
}

// Reads hours:minutes:seconds, so "00:01:30.5" gives 90.5. The %n does not count towards the 3
// results; it stores how much was read, and trailing text is rejected by comparing that with the
// length.
std::optional<double> ParseVastTime(const std::string& text) {
    int h = 0, m = 0, consumed = 0;
    double s = 0;
    if (std::sscanf(text.c_str(), "%d:%d:%lf%n", &h, &m, &s, &consumed) != 3) return std::nullopt;
    if (consumed != static_cast<int>(text.size()) || h < 0 || m < 0 || m > 59 || s < 0 || s >= 60)
        return std::nullopt;
    return h * 3600.0 + m * 60.0 + s;
}

VastParse ParseVast(const std::string& xml) {
    VastParse out;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        out.errorCode = VastError::XmlParse;
        out.error = std::string("the VAST answer is not XML: ") + parsed.description();
        return out;
    }
    const pugi::xml_node vast = doc.child("VAST");
    if (!vast) {
        out.errorCode = VastError::XmlParse;
        out.error = "the answer has no <VAST> root";
        return out;
    }
    const pugi::xml_node adNode = vast.child("Ad");
    VastAd ad;
    for (auto e : vast.children("Error")) AddUri(ad.errors, e);
    if (!adNode) {
        out.errorCode = VastError::NoAd;
        out.error = "the VAST answer holds no ad";
        out.ad = std::nullopt;
        return out;
    }
    pugi::xml_node body = adNode.child("InLine");
    if (!body) {
        body = adNode.child("Wrapper");
        if (!body) {
            out.errorCode = VastError::XmlParse;
            out.error = "the ad is neither InLine nor Wrapper";
            return out;
        }
        ad.wrapper = true;
        // pugixml lets a missing node be read as an empty one, so an absent element ends up in the
        // empty check below.
        ad.adTagUri = Trimmed(body.child("VASTAdTagURI").child_value());
        if (ad.adTagUri.empty()) {
            out.errorCode = VastError::XmlParse;
            out.error = "the wrapper has no VASTAdTagURI";
            return out;
        }
    }
    for (auto e : body.children("Error")) AddUri(ad.errors, e);
    for (auto i : body.children("Impression")) AddUri(ad.impressions, i);
    bool linearFound = false;
    // Creatives without a Linear part are passed over, and the loop stops at the first one that
    // has it.
    for (auto c : body.child("Creatives").children("Creative")) {
        if (auto linear = c.child("Linear")) {
            ReadLinear(linear, ad);
            linearFound = true;
            break;
        }
    }
    // A wrapper may lack a clip, since the ad it points to supplies one.
    if (!ad.wrapper && (!linearFound || ad.mediaFiles.empty())) {
        out.errorCode = VastError::NoSupportedMedia;
        out.error = "the ad has no linear creative with media files";
        return out;
    }
    out.ad = std::move(ad);
    return out;
}

// Format matters before order: a WebM file listed last still beats an MP4 listed first. Within one
// type the first listed wins, whatever its size. The pointer is valid only while the ad's
// mediaFiles stay unchanged.
const VastMediaFile* PickMediaFile(const VastAd& ad) {
    for (const char* type : {"video/webm", "video/mp4", "video/ogg"})
        for (const auto& f : ad.mediaFiles)
            if (f.type == type) return &f;
    return nullptr;
}

std::string FillVastMacros(std::string url, int errorCode) {
    const auto replace = [&url](const std::string& macro, const std::string& value) {
        // The search goes on behind the inserted value, so inserted text is never replaced again
        // and the loop must end.
        for (std::size_t at = url.find(macro); at != std::string::npos;
             at = url.find(macro, at + value.size()))
            url.replace(at, macro.size(), value);
    };
    // Seeded once per process and shared by all calls.
    static std::mt19937 rng{std::random_device{}()};
    char bust[16];
    // Always eight digits: 42 becomes "00000042".
    std::snprintf(bust, sizeof bust, "%08u", static_cast<unsigned>(rng() % 100000000u));
    // ISO 8601 in UTC, its colons escaped for the query.
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char stamp[64];
    // Each %% prints one percent sign, so 09:05:07.004 comes out as "09%3A05%3A07.004Z".
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d%%3A%02d%%3A%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    replace("[ERRORCODE]", std::to_string(errorCode));
    replace("[CACHEBUSTING]", bust);
    replace("[TIMESTAMP]", stamp);
    return url;
}

}  // namespace engine::sdk
