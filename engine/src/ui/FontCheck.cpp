/*
 * Walks the directory, metrics, character maps, kerning and glyph outlines of a TrueType file and
 * stops at the first thing it cannot accept. The order in Run matters: Tables fills the directory,
 * Head and Maxp supply the location format and glyph count, Hhea and Loca measure against these,
 * and Glyph relies on the offsets that Loca has verified. A failed check passes its reason to No
 * and returns false up to Run, which writes the error. The byte readers do no range check, so each
 * caller has to prove its range first.
 */
#include "ui/FontCheck.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

namespace engine::detail {

namespace {

struct Box {
    long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Keeps a pointer into the caller's bytes, which must outlive it. Results pile up in the members,
// so one Checker serves one Run.
class Checker {
  public:
    explicit Checker(std::string_view b)
        : d_(reinterpret_cast<const std::uint8_t*>(b.data())), n_(b.size()) {}

    bool Run(std::string& error) {
        if (!Tables()) return Fail(error);
        if (!Head() || !Maxp() || !Hhea() || !Loca() || !Cmap() || !Kern()) return Fail(error);
        for (int g = 0; g < numGlyphs_; ++g)
            if (!Glyph(g, 0)) return Fail(error);
        return true;
    }

  private:
    bool Fail(std::string& error) {
        error = "malformed font: " + why_;
        return false;
    }
    bool No(const char* why) {
        // The first reason wins; later calls cannot replace it.
        if (why_.empty()) why_ = why;
        return false;
    }
    // Compares by subtraction because at + len could wrap. With 100 bytes, at 90 and len 20 it
    // asks whether 20 <= 10 and refuses.
    bool In(std::size_t at, std::size_t len) const { return at <= n_ && len <= n_ - at; }
    std::uint32_t U8(std::size_t at) const { return d_[at]; }
    std::uint32_t U16(std::size_t at) const { return (std::uint32_t(d_[at]) << 8) | d_[at + 1]; }
    // Values are big-endian; the cast restores the sign, so 0xFFFE reads as -2.
    std::int32_t S16(std::size_t at) const { return std::int16_t(U16(at)); }
    std::uint32_t U32(std::size_t at) const { return (U16(at) << 16) | U16(at + 2); }

    struct Table {
        std::size_t at = 0, len = 0;
        bool found = false;
    };

    bool Tables() {
        if (!In(0, 12)) return No("too short");
        const std::uint32_t version = U32(0);
        if (version != 0x00010000 && version != 0x74727565 /* 'true' */)
            return No("only single TrueType fonts are supported");
        const std::size_t count = U16(4);
        // The header is 12 bytes and each record 16, so 10 tables need 172 bytes.
        if (!In(12, count * 16)) return No("table directory past the end");
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t rec = 12 + 16 * i;
            const std::uint32_t at = U32(rec + 8), len = U32(rec + 12);
            if (!In(at, len)) return No("a table lies past the end of the file");
            // stb takes offset 0 for a missing table: a glyf there would send it down its CFF path,
            // a maxp there would give 65535 glyphs.
            if (at == 0) return No("a table at the start of the file");
            const std::string tag(reinterpret_cast<const char*>(d_ + rec), 4);
            // stb takes the first of a tag.
            Table& t = tables_[tag];
            // A repeated tag is ignored here, but its range was still checked above.
            if (!t.found) t = {at, len, true};
        }
        for (const char* need : {"cmap", "loca", "head", "glyf", "hhea", "hmtx", "maxp"})
            if (!tables_[need].found) return No("a required table is missing");
        return true;
    }

    bool Head() {
        const Table& t = tables_["head"];
        if (t.len < 54) return No("head table too short");
        const std::uint32_t unitsPerEm = U16(t.at + 18);
        // stb divides by this value to get its scale, so zero in particular must not pass.
        if (unitsPerEm < 16 || unitsPerEm > 16384) return No("units per em out of range");
        locFormat_ = U16(t.at + 50);
        if (locFormat_ > 1) return No("unknown glyph location format");
        return true;
    }

    bool Maxp() {
        const Table& t = tables_["maxp"];
        if (t.len < 6) return No("maxp table too short");
        numGlyphs_ = int(U16(t.at + 4));
        if (numGlyphs_ < 1) return No("no glyphs");
        return true;
    }

    bool Hhea() {
        const Table& h = tables_["hhea"];
        if (h.len < 36) return No("hhea table too short");
        const std::size_t longMetrics = U16(h.at + 34);
        if (longMetrics < 1 || longMetrics > std::size_t(numGlyphs_))
            return No("bad horizontal metrics count");
        // The first longMetrics glyphs store 4 bytes, advance and side bearing; the rest store a
        // 2-byte bearing and share the last advance, hence at least one long entry. With 100
        // glyphs and 40 long entries that is 160 + 120 = 280 bytes.
        const std::size_t need = 4 * longMetrics + 2 * (std::size_t(numGlyphs_) - longMetrics);
        if (tables_["hmtx"].len < need) return No("hmtx table too short");
        return true;
    }

    bool Loca() {
        const Table& l = tables_["loca"];
        const Table& g = tables_["glyf"];
        const std::size_t entry = locFormat_ ? 4 : 2;
        // One entry more than there are glyphs, because glyph g runs from offset g to offset g +
        // 1.
        if (l.len < (std::size_t(numGlyphs_) + 1) * entry) return No("loca table too short");
        offsets_.resize(std::size_t(numGlyphs_) + 1);
        for (std::size_t i = 0; i < offsets_.size(); ++i) {
            // The short format stores half the offset: 150 means byte 300.
            offsets_[i] = locFormat_ ? U32(l.at + 4 * i) : 2 * U16(l.at + 2 * i);
            if (offsets_[i] > g.len) return No("a glyph lies past the glyf table");
            // Together with the length test this lets Glyph compute to - from without wrapping and
            // stay inside the glyf table.
            if (i > 0 && offsets_[i] < offsets_[i - 1]) return No("glyph locations go backwards");
        }
        return true;
    }

    // stb takes the last Microsoft Unicode (BMP or full) or Unicode-platform map; every one is checked.
    bool Cmap() {
        const Table& c = tables_["cmap"];
        if (c.len < 4) return No("cmap table too short");
        const std::size_t count = U16(c.at + 2);
        if (4 + 8 * count > c.len) return No("cmap encoding records past the table");
        bool any = false;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t rec = c.at + 4 + 8 * i;
            const std::uint32_t platform = U16(rec), encoding = U16(rec + 2);
            // Maps of other platforms are skipped unchecked, since stb does not choose them.
            if (!((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0)) continue;
            const std::uint32_t off = U32(rec + 4);
            // The offset counts from the start of the cmap table, not of the file.
            if (off >= c.len) return No("a character map lies past the cmap table");
            if (!Map(c.at + off, c.at + c.len)) return false;
            any = true;
        }
        return any || No("no Unicode character map");
    }

    // `map` is a position in the file and `end` the end of the cmap table; each format proves its
    // own size from there.
    bool Map(std::size_t map, std::size_t end) {
        if (map + 4 > end) return No("character map too short");
        const std::uint32_t format = U16(map);
        if (format == 0) {
            const std::size_t len = U16(map + 2);
            // A format 0 map has a 6-byte header and 256 one-byte ids, so 262 bytes are required
            // even when its length field claims fewer.
            return map + std::max<std::size_t>(len, 6 + 256) <= end || No("format 0 map past its table");
        }
        if (format == 6) {
            if (map + 10 > end) return No("format 6 map too short");
            return map + 10 + 2 * std::size_t(U16(map + 8)) <= end || No("format 6 map past its table");
        }
        if (format == 12 || format == 13) {
            if (map + 16 > end) return No("format 12 map too short");
            const std::size_t groups = U32(map + 12);
            // Divides the space left instead of multiplying the count, which comes from the file
            // as 32 bits and could overflow a 32-bit size_t.
            return (groups <= (end - map - 16) / 12) || No("format 12 groups past the table");
        }
        if (format == 4) return Format4(map, end);
        return No("unsupported character map format");
    }

    bool Format4(std::size_t map, std::size_t end) {
        if (map + 14 > end) return No("format 4 map too short");
        // The field holds twice the segment count.
        const std::size_t segs = U16(map + 6) / 2;
        if (segs < 1) return No("format 4 map without segments");
        // stb's search trusts these three; they must be the ones the segment count implies.
        std::size_t pow = 1, log = 0;
        while (pow * 2 <= segs) pow *= 2, ++log;
        // For 39 segments pow is 32 and log is 5, so the fields must read 64, 5 and 14.
        if (U16(map + 8) != 2 * pow || U16(map + 10) != log || U16(map + 12) != 2 * (segs - pow))
            return No("format 4 search fields do not match the segment count");
        // Four parallel arrays with two bytes per segment; the extra 2 skips a padding word after
        // the end codes.
        const std::size_t ends = map + 14, starts = ends + 2 * segs + 2, deltas = starts + 2 * segs,
                          ranges = deltas + 2 * segs;
        if (ranges + 2 * segs > end) return No("format 4 segments past the table");
        for (std::size_t i = 0; i < segs; ++i) {
            const std::uint32_t last = U16(ends + 2 * i), first = U16(starts + 2 * i),
                                range = U16(ranges + 2 * i);
            // stb searches the end codes by halving, which needs them in rising order.
            if (i > 0 && last < U16(ends + 2 * (i - 1))) return No("format 4 segments out of order");
            // With range 0 the glyph id comes from the delta alone, so no id array is read.
            if (range == 0 || first > last) continue;
            // The range offset counts from its own position. In segment 0 with range 4 and codes
            // 65 to 70, the last id sits at ranges + 4 + 10. Lower codes read lower addresses, so
            // testing the last one covers the segment.
            const std::size_t lastAt = ranges + 2 * i + range + 2 * std::size_t(last - first);
            if (lastAt + 2 > n_) return No("format 4 glyph ids past the end of the file");
        }
        return true;
    }

    bool Kern() {
        const Table& k = tables_["kern"];
        // Kerning is optional, so a font without the table passes.
        if (!k.found) return true;
        // stb reads the table count whatever the table's length says.
        if (k.len < 4) return No("kern table too short");
        if (U16(k.at + 2) < 1) return true;  // stb reads no pairs then
        if (k.len < 18) return No("kern table too short");
        if (U16(k.at + 8) != 1) return true;  // not horizontal: stb stops here
        const std::size_t pairs = U16(k.at + 10);
        // Pairs take 6 bytes each after 18 bytes of headers: 100 pairs need 618 bytes.
        return 18 + 6 * pairs <= k.len || No("kern pairs past the table");
    }

    // Walks glyph `g` as stb does and records its extent; a composite's parts are walked first.
    bool Glyph(int g, int depth) {
        // Each glyph is walked once; later uses as a part take its stored box and point count.
        if (done_.count(g)) return true;
        if (depth > 8) return No("composite glyphs nest too deep");
        if (visiting_.count(g)) return No("a composite glyph contains itself");
        const std::size_t from = tables_["glyf"].at + offsets_[std::size_t(g)];
        const std::size_t to = tables_["glyf"].at + offsets_[std::size_t(g) + 1];
        if (from == to) {
            // An empty glyph records a zero box, so a composite that uses it still grows by the
            // transformed origin.
            done_[g] = {};
            points_[g] = 0;
            return true;
        }
        if (to - from < 10) return No("glyph header too short");
        const Box header{S16(from + 2), S16(from + 4), S16(from + 6), S16(from + 8)};
        if (header.x0 > header.x1 || header.y0 > header.y1) return No("glyph box upside down");
        const std::int32_t contours = S16(from);
        std::size_t expanded = 0;  // points stb makes for this glyph, its parts' included
        Box extent = header;
        bool any = false;
        auto grow = [&](long x, long y) {
            // The first point replaces the header box, so extent then describes the points alone
            // and can be compared with the header.
            if (!any) extent = {x, y, x, y};
            any = true;
            extent.x0 = std::min(extent.x0, x), extent.x1 = std::max(extent.x1, x);
            extent.y0 = std::min(extent.y0, y), extent.y1 = std::max(extent.y1, y);
        };
        if (contours > 0) {
            std::size_t p = from + 10;
            // Two bytes per contour end, then the two-byte instruction length.
            if (p + 2 * std::size_t(contours) + 2 > to) return No("glyph contours past its data");
            for (std::int32_t c = 1; c < contours; ++c)
                if (U16(p + 2 * c) <= U16(p + 2 * (c - 1))) return No("glyph contour ends out of order");
            // The ends are point indices in rising order, so the last one gives the total: ends 3
            // and 7 mean 8 points.
            const std::size_t points = 1 + U16(p + 2 * (contours - 1));
            const std::size_t ins = U16(p + 2 * contours);
            // This jump over the instructions may land past `to`. There is at least one point, so
            // the flag loop tests p before anything is read.
            p += 2 * contours + 2 + ins;
            std::vector<std::uint8_t> flags(points);
            for (std::size_t i = 0; i < points;) {
                if (p >= to) return No("glyph flags past its data");
                const std::uint8_t f = d_[p++];
                std::size_t repeat = 0;
                // Bit 8 says a repeat count follows: a count of 3 gives four points the same flag.
                // Repeats beyond the last point are dropped.
                if (f & 8) {
                    if (p >= to) return No("glyph flags past its data");
                    repeat = d_[p++];
                }
                for (std::size_t r = 0; r <= repeat && i < points; ++r) flags[i++] = f;
            }
            std::vector<long> xs(points), ys(points);
            // All x deltas come before the y deltas, so p carries on from the first pass into the
            // second.
            for (int axis = 0; axis < 2; ++axis) {
                const std::uint8_t shortBit = axis ? 4 : 2, sameBit = axis ? 32 : 16;
                long v = 0;
                for (std::size_t i = 0; i < points; ++i) {
                    // A short delta is one byte whose sign comes from sameBit: byte 5 with the bit
                    // clear moves by -5. Without shortBit, sameBit means no move, and otherwise a
                    // signed two-byte delta follows.
                    if (flags[i] & shortBit) {
                        if (p + 1 > to) return No("glyph points past its data");
                        const long dv = d_[p++];
                        v += (flags[i] & sameBit) ? dv : -dv;
                    } else if (!(flags[i] & sameBit)) {
                        if (p + 2 > to) return No("glyph points past its data");
                        v += S16(p);
                        p += 2;
                    }
                    (axis ? ys : xs)[i] = std::int16_t(v);  // stb keeps 16 bits
                }
            }
            for (std::size_t i = 0; i < points; ++i) grow(xs[i], ys[i]);
            expanded = points;
            // stb looks one point ahead from a contour that starts off the curve; from the very last
            // point that is past its array.
            const std::size_t lastStart = contours > 1 ? U16(from + 10 + 2 * (contours - 2)) + 1u : 0u;
            if (lastStart == points - 1 && !(flags[lastStart] & 1))
                return No("glyph ends with a contour of one off-curve point");
        } else if (contours < 0) {
            // Marks this glyph as open while its parts are walked, so meeting it again below means
            // a cycle. A failure leaves the mark in place, which does not matter because the whole
            // run ends.
            visiting_[g] = true;
            std::size_t p = from + 10;
            for (bool more = true; more;) {
                if (p + 4 > to) return No("composite glyph past its data");
                const std::uint32_t f = U16(p);
                const int part = int(U16(p + 2));
                p += 4;
                if (!(f & 2)) return No("composite glyph placed by points");
                // A point maps to x' = m[0]x + m[2]y + m[4] and y' = m[1]x + m[3]y + m[5],
                // starting as the identity.
                double m[6] = {1, 0, 0, 1, 0, 0};
                const std::size_t args = (f & 1) ? 4 : 2;
                if (p + args > to) return No("composite glyph past its data");
                // Bit 1 selects 16-bit offsets; otherwise they are signed bytes.
                m[4] = (f & 1) ? S16(p) : std::int8_t(d_[p]);
                m[5] = (f & 1) ? S16(p + 2) : std::int8_t(d_[p + 1]);
                p += args;
                const std::size_t scale = (f & 8) ? 2 : (f & 64) ? 4 : (f & 128) ? 8 : 0;
                if (p + scale > to) return No("composite glyph past its data");
                // Scales are fixed point with 14 fraction bits: 8192 / 16384 = 0.5.
                if (f & 8) m[0] = m[3] = S16(p) / 16384.0;
                if (f & 64) m[0] = S16(p) / 16384.0, m[3] = S16(p + 2) / 16384.0;
                if (f & 128)
                    m[0] = S16(p) / 16384.0, m[1] = S16(p + 2) / 16384.0, m[2] = S16(p + 4) / 16384.0,
                    m[3] = S16(p + 6) / 16384.0;
                p += scale;
                more = f & 32;
                if (part >= numGlyphs_) return No("composite glyph names a glyph that is not there");
                if (!Glyph(part, depth + 1)) return false;
                // Parts may repeat: stb copies each use, so shared parts can still multiply.
                expanded += points_[part];
                // Tested after every part, so the sum cannot run away before it is caught.
                if (expanded > kMaxPoints) return No("composite glyph expands to too many points");
                const Box b = done_[part];
                const double sx = std::sqrt(m[0] * m[0] + m[1] * m[1]),
                             sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
                // The transform is affine, so the four corners of the part's box bound all its
                // transformed points.
                for (long x : {b.x0, b.x1})
                    for (long y : {b.y0, b.y1}) {
                        // The scale also multiplies the offset: with m[0] = 0.5, x = 100, no skew
                        // and an offset of 20, tx = 0.5 * (50 + 20) = 35.
                        const double tx = sx * (m[0] * x + m[2] * y + m[4]),
                                     ty = sy * (m[1] * x + m[3] * y + m[5]);
                        // Checked before the cast to long, and keeps coordinates within the 16
                        // bits stb stores.
                        if (std::abs(tx) > 32767 || std::abs(ty) > 32767)
                            return No("composite glyph too large");
                        // The cast drops the fraction; the box test below allows one unit either
                        // way.
                        grow(long(tx), long(ty));
                    }
            }
            visiting_.erase(g);
        }
        // stb sizes the bitmap from the header box; points outside it would be drawn outside.
        if (any && (extent.x0 < header.x0 - 1 || extent.x1 > header.x1 + 1 || extent.y0 < header.y0 - 1 ||
                    extent.y1 > header.y1 + 1))
            return No("glyph outline outside its box");
        // This box, not the header's, is what composites transform when they use the glyph as a
        // part.
        done_[g] = any ? extent : Box{};
        points_[g] = expanded;
        return true;
    }

    const std::uint8_t* d_;
    std::size_t n_;
    std::string why_;
    std::map<std::string, Table> tables_;
    std::uint32_t locFormat_ = 0;
    int numGlyphs_ = 0;
    std::vector<std::size_t> offsets_;
    static constexpr std::size_t kMaxPoints = 1 << 16;
    std::map<int, Box> done_;
    // Counts include nested parts, so a composite needs only the totals of its direct parts.
    std::map<int, std::size_t> points_;
    std::map<int, bool> visiting_;
};

}  // namespace

bool CheckTrueType(std::string_view bytes, std::string& error) {
    // `error` is written only on failure; on success it keeps what the caller had in it.
    return Checker(bytes).Run(error);
}

}  // namespace engine::detail
