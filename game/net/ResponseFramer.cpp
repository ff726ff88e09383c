/*
 * Turns chunks of a byte stream into responses while holding at most one incomplete packet between
 * calls. Feed decodes straight from the caller's chunk when nothing is pending; otherwise it
 * appends to sources_ and decodes from there. Decode reports where it stopped and sets isWait_,
 * waitLen_ and checkAt_, which tell the next Feed how to go on. A length out of range ends
 * decoding until Reset.
 */
#include "game/net/ResponseFramer.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace game {

ResponseFramer::ResponseFramer(Kind kind) : kind_(kind) {}

void ResponseFramer::Reset() {
    sources_.clear();
    isWait_ = false;
    waitLen_ = 0;
    checkAt_ = 0;
    failed_ = false;
    error_.clear();
}

void ResponseFramer::Fail(std::string error, Result& out) {
    failed_ = true;
    error_ = std::move(error);
    out.failed = true;
    // Decode's block may point into sources_, so Decode has to return right after Fail without
    // reading it again.
    sources_.clear();
    isWait_ = false;
    waitLen_ = 0;
}

ResponseFramer::Result ResponseFramer::Feed(const std::uint8_t* data, std::size_t size) {
    Result out;
    // Once a length was bad the next packet start is unknown, so later chunks are refused until
    // Reset.
    if (failed_) {
        out.failed = true;
        return out;
    }
    const bool room = kind_ == Kind::Room;
    if (!isWait_) {
        const std::size_t stop = Decode(data, size, out);
        // Responses decoded before the bad packet stay in out, next to the failed flag.
        if (failed_) return out;
        // Keeps the undecoded tail only; when stop equals size this leaves sources_ empty.
        sources_.assign(data + stop, data + size);
        return out;
    }

    if (room)
        engine::log::Info("Socket  开始粘合包  sources.Length= {}add dd.Length={}", sources_.size(), size);
    sources_.insert(sources_.end(), data, data + size);
    const bool short5 = waitLen_ < 0;
    const std::size_t need = short5 ? 5 : static_cast<std::size_t>(waitLen_);
    // Saves decoding the same start again for every small chunk. With checkAt_ = 17 and 12 bytes
    // pending, Feed just returns.
    if (sources_.size() < std::min(need, checkAt_)) return out;
    if (room) {
        if (short5)
            engine::log::Info("Socket  开始带5长度的粘包  sources.Length= {}", sources_.size());
        else if (sources_.size() >= need)
            engine::log::Info("Socket  粘合包完成  sources.Length= {}", sources_.size());
    }
    const std::size_t stop = Decode(sources_.data(), sources_.size(), out);
    if (failed_) return out;
    // Drops the decoded packets, so the incomplete one starts at index 0 again.
    sources_.erase(sources_.begin(), sources_.begin() + static_cast<std::ptrdiff_t>(stop));
    return out;
}

std::size_t ResponseFramer::Decode(const std::uint8_t* block, std::size_t size, Result& out) {
    const bool room = kind_ == Kind::Room;
    std::size_t p = 0;
    while (p < size) {
        const std::size_t r = size - p;
        // Flag and length take 5 bytes; with fewer, L cannot be read, and waitLen_ = -1 marks that
        // case for Feed.
        if (r < 5) {
            waitLen_ = -1;
            isWait_ = true;
            checkAt_ = 5;
            return p;
        }
        const std::uint8_t flag = block[p];
        const std::int32_t L = ReadInt(block + p + 1);
        out.sawHeader = true;
        if (L == 16) out.sawLength16 = true;
        // Checked before the casts to size_t below, where a negative length would become a huge
        // one.
        if (L < 0 || L > kMaxPacketBytes) {
            Fail("packet length " + std::to_string(L) + " outside 0.." + std::to_string(kMaxPacketBytes),
                 out);
            return p;
        }
        // A packet ends after its body whatever L says; wait for both so that a short L never
        // cuts a body or reads past the data.
        std::size_t need = std::max<std::size_t>(static_cast<std::size_t>(L), kHeaderBytes);
        std::int32_t m = 0;
        if (r >= kHeaderBytes && flag == 1) {
            m = ReadInt(block + p + 13);
            if (m < 0 || m > kMaxPacketBytes) {
                Fail("body length " + std::to_string(m) + " outside 0.." + std::to_string(kMaxPacketBytes),
                     out);
                return p;
            }
            // With L = 16 and m = 20, need goes from 17 to 37, the header plus the body.
            need = std::max(need, static_cast<std::size_t>(kHeaderBytes) + static_cast<std::size_t>(m));
        }
        if (r < need) {
            waitLen_ = static_cast<std::int32_t>(need);
            isWait_ = true;
            // Look again once the body length has arrived, so a bad one is caught however the
            // stream was cut.
            checkAt_ = (r < kHeaderBytes && flag == 1) ? kHeaderBytes : need;
            if (room) {
                engine::log::Info("Socket  开始分包  lens= {}buffers.BaseStream.Length={}", L, size);
                engine::log::Info("LeftLength={}buffers.BaseStream.Length={}buffers.BaseStream.Position={}",
                                  r, size, p + 5);
            }
            return p;
        }
        waitLen_ = 0;
        isWait_ = false;
        ClientResponse res;
        res.headCode = ReadInt(block + p + 5);
        res.status = ReadInt(block + p + 9);
        const std::uint8_t* body = block + p + kHeaderBytes;
        // A packet without a body flag is not delivered; the next one starts after its length field.
        p += kHeaderBytes;
        if (flag != 1) continue;
        p += static_cast<std::size_t>(m);
        if (room) {
            res.message.assign(reinterpret_cast<const char*>(body), static_cast<std::size_t>(m));
            // Bodies can carry login data: the log gets their size only.
            engine::log::Info("response  lens = {} headCode = {} status = {} message.Length = {}", L,
                              res.headCode, res.status, m);
        } else {
            // Chat bodies are kept as raw bytes, and message carries the status as decimal text
            // instead.
            res.bytes.assign(body, body + m);
            res.message = std::to_string(res.status);
            engine::log::Info("chat.headCode = {}  sound.lenght =   {}", res.headCode, m);
        }
        out.responses.push_back(std::move(res));
    }
    waitLen_ = 0;
    isWait_ = false;
    return p;
}

}  // namespace game
