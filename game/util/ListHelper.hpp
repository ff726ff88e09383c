#pragma once
// Helpers over growable lists (std::vector). Stateless; not for one list on two threads at once.
#include <fmt/format.h>

#include <cmath>
#include <concepts>
#include <cstddef>
#include <optional>
#include <span>

#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace game {

namespace detail {
// Elements that know how to copy themselves (a Clone() member) are copied that way.
template <class T>
T CopyElement(const T& e) {
    if constexpr (requires {
                      { e.Clone() } -> std::convertible_to<T>;
                  })
        return e.Clone();
    else
        return e;
}

template <class T>
std::string ElementText(const T& e) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>)
        return std::string(std::string_view(e));
    else if constexpr (std::is_floating_point_v<T>)
        return fmt::format("{}", e);  // shortest text that reads back the same: 1234567, not 1.23457e+06
    else {
        std::ostringstream s;
        s << e;
        return s.str();
    }
}

// Reports a Push range that reaches past its source.
void LogPushRangeError(std::size_t pos, std::size_t n, std::size_t count);
}  // namespace detail

class ListHelper {
  public:
    template <class T>
    static std::string ToString(const std::vector<T>& list) {
        std::string out;
        for (std::size_t k = 0; k < list.size(); ++k) {
            if (k) out += ",";
            out += detail::ElementText(list[k]);
        }
        return out;
    }

    template <class T, class Map>
    static void AddAll(std::vector<T>& list, const Map& map) requires requires {
        typename Map::mapped_type;
    }
    {
        for (const auto& kv : map) list.push_back(kv.second);
    }
    template <class T>
    static void AddAll(std::vector<T>& list, const std::vector<T>& b) {
        list.insert(list.end(), b.begin(), b.end());
    }

    template <class T>
    static void ClearAndNull(std::optional<std::vector<T>>& list) {
        if (!list) return;
        list->clear();
        list.reset();
    }

    // An empty (or missing) array leaves the list as it was.
    template <class T>
    static void CopyToList(std::vector<T>& list, std::span<const T> array) {
        if (array.empty()) return;
        list.assign(array.begin(), array.end());
    }

    template <class T>
    static std::vector<T> CopyCreateArray(const std::vector<T>& list) {
        return list;
    }

    template <class T>
    static std::vector<T> Clone(const std::vector<T>& list) {
        std::vector<T> out;
        out.reserve(list.size());
        for (const T& e : list) out.push_back(detail::CopyElement(e));
        return out;
    }

    template <class T>
    static std::vector<T> Concat(const std::vector<T>& a, const std::vector<T>& b) {
        std::vector<T> out(a);
        out.insert(out.end(), b.begin(), b.end());
        return out;
    }

    template <class T>
    static void Push(std::vector<T>& dest, std::span<const T> source) {
        dest.insert(dest.end(), source.begin(), source.end());
    }
    template <class T>
    static void Push(std::vector<T>& dest, const std::vector<T>& source) {
        Push(dest, std::span<const T>(source));
    }
    // A range reaching past the source appends only the elements that exist (and logs the error).
    template <class T>
    static void Push(std::vector<T>& dest, const std::vector<T>& source, int pos, int n) {
        if (pos < 0 || n < 0 || static_cast<std::size_t>(pos) + static_cast<std::size_t>(n) > source.size())
            detail::LogPushRangeError(static_cast<std::size_t>(pos < 0 ? 0 : pos),
                                      static_cast<std::size_t>(n < 0 ? 0 : n), source.size());
        for (int k = 0; k < n; ++k) {
            const long idx = static_cast<long>(pos) + k;
            if (idx >= 0 && static_cast<std::size_t>(idx) < source.size())
                dest.push_back(source[static_cast<std::size_t>(idx)]);
        }
    }

    // Elements startIndex .. endIndex, both included; empty unless 0 <= start < end < count.
    template <class T>
    static std::vector<T> GetSubList(const std::vector<T>& list, int startIndex, int endIndex) {
        if (!ValidRange(list.size(), startIndex, endIndex)) return {};
        return std::vector<T>(list.begin() + startIndex, list.begin() + endIndex + 1);
    }

    // The list without the elements strictly between the two indices; empty unless
    // 0 <= start < end < count.
    template <class T>
    static std::vector<T> SubListFromIndexToIndex(const std::vector<T>& list, int startIndex, int endIndex) {
        if (!ValidRange(list.size(), startIndex, endIndex)) return {};
        std::vector<T> out(list.begin(), list.begin() + startIndex + 1);
        out.insert(out.end(), list.begin() + endIndex, list.end());
        return out;
    }

    // count * rate to the nearest integer (halves to even); 0 unless that is below count.
    static int GetRateIndex(int count, float rate);

    static std::vector<int>& ListTest(std::vector<int>& list);

  private:
    static bool ValidRange(std::size_t count, int startIndex, int endIndex) {
        return startIndex >= 0 && startIndex < endIndex && static_cast<std::size_t>(endIndex) < count;
    }
};

}  // namespace game
