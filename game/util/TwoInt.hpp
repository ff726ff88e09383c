#pragma once
// A pair of ints, readable under several names: x/var1/i are `one`, y/var2/j are `two`.
namespace game {

struct TwoInt {
    TwoInt() = default;
    TwoInt(int first, int second) : one(first), two(second) {}

    int& x() { return one; }
    int& var1() { return one; }
    int& i() { return one; }
    int& y() { return two; }
    int& var2() { return two; }
    int& j() { return two; }
    bool operator==(const TwoInt&) const = default;

    int one = 0;
    int two = 0;
};

}  // namespace game
