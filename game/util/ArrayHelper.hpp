#pragma once
// Helpers over fixed arrays (std::vector). Stateless.
#include <cstddef>
#include <vector>

#include "game/util/ListHelper.hpp"

namespace game {

class ArrayHelper {
  public:
    // The source elements, then `count` copies of `value`.
    template <class T>
    static std::vector<T> Fill(const std::vector<T>& source, const T& value, int count) {
        std::vector<T> out(source);
        if (count > 0) out.insert(out.end(), static_cast<std::size_t>(count), value);
        return out;
    }

    // destination[at + k] = source[k] for k < n; positions outside either array are skipped
    // (and logged) rather than written out of bounds.
    template <class T>
    static void Fill(const std::vector<T>& source, std::vector<T>& destination, int at, int n) {
        bool outside = false;
        for (int k = 0; k < n; ++k) {
            const long to = static_cast<long>(at) + k;
            if (static_cast<std::size_t>(k) >= source.size() || to < 0 ||
                static_cast<std::size_t>(to) >= destination.size()) {
                outside = true;
                continue;
            }
            destination[static_cast<std::size_t>(to)] = source[static_cast<std::size_t>(k)];
        }
        if (outside) LogFillRangeError(at, n, source.size(), destination.size());
    }

    // Element-wise copies; an array of arrays gets new rows.
    template <class T>
    static std::vector<T> Clone(const std::vector<T>& array) {
        return ListHelper::Clone(array);
    }

    template <class T>
    static std::vector<T> Concat(const std::vector<T>& a, const std::vector<T>& b) {
        return ListHelper::Concat(a, b);
    }

    template <class T>
    static std::vector<T> CreateArray(int count) {
        return std::vector<T>(count > 0 ? static_cast<std::size_t>(count) : 0);
    }

  private:
    static void LogFillRangeError(int at, int n, std::size_t sourceCount, std::size_t destinationCount);
};

}  // namespace game
