/*
 * Steps through the four grid directions and turns them into degrees. GetRotation takes the angle
 * of a direction counted from up through left, down and right, then adds the negated angle of the
 * direction that is to count as zero.
 */
#include "game/util/DirRotation.hpp"

namespace game {

Dir4 DirRotation::GetNextDir(Dir4 dir) {
    switch (dir) {
        case Dir4::up:
            return Dir4::right;
        case Dir4::right:
            return Dir4::down;
        case Dir4::down:
            return Dir4::left;
        case Dir4::left:
            return Dir4::up;
    }
    return dir;
}

float DirRotation::GetRotationOffsetFromUP(Dir4 dir) {
    switch (dir) {
        case Dir4::down:
            return -180;
        case Dir4::left:
            return -90;
        case Dir4::right:
            return -270;
        default:
            return 0;
    }
}

float DirRotation::GetRotation(Dir4 dir, Dir4 startZeroDir) {
    float base = 0;
    switch (dir) {
        case Dir4::up:
            base = 0;
            break;
        case Dir4::down:
            base = 180;
            break;
        case Dir4::left:
            base = 90;
            break;
        case Dir4::right:
            base = 270;
            break;
        default:
            return 0;
    }
    // With left as zero, right gives -90 + 270 = 180 and up gives -90. The sum is not folded, so
    // it runs from -270 to 270.
    return GetRotationOffsetFromUP(startZeroDir) + base;
}

}  // namespace game
