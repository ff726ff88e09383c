#pragma once
// The four and eight grid directions, and the rotations between the four.
namespace game {

enum class Dir4 { up = 0, down = 1, left = 2, right = 3 };
enum class Dir8 {
    up = 0,
    down = 1,
    left = 2,
    right = 3,
    upLeft = 4,
    upRight = 5,
    downLeft = 6,
    downRight = 7
};

class DirRotation {
  public:
    // Clockwise: up -> right -> down -> left -> up; a value outside Dir4 comes back unchanged.
    static Dir4 GetNextDir(Dir4 dir);
    static float GetRotationOffsetFromUP(Dir4 dir);
    static float GetRotation(Dir4 dir, Dir4 startZeroDir);
};

}  // namespace game
