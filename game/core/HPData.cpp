/*
 * Keeps hit points within their rules and calls the registered callbacks in order, after the new
 * values are stored.
 */
#include "game/core/HPData.hpp"

#include <algorithm>

namespace game {

int HPData::Notification::Add(std::function<void()> callback) {
    callbacks_.emplace_back(nextId_, std::move(callback));
    return nextId_++;
}

void HPData::Notification::Remove(int id) {
    std::erase_if(callbacks_, [id](const auto& c) { return c.first == id; });
}

void HPData::Notification::Notify() const {
    // A copy: a callback may add or remove callbacks.
    auto callbacks = callbacks_;
    for (auto& c : callbacks)
        if (c.second) c.second();
}

void HPData::Reset(int vLeftHP, int vMaxHP) {
    HP = vLeftHP;
    hpMax_ = vMaxHP;
    FlushHPVisible.Notify();
}

void HPData::SetHPMax(int value) {
    // Raising the maximum from 3 to 5 turns 2 HP into 4; at 0 HP only the maximum changes, so the
    // dead stay dead.
    if (HP > 0 && value > hpMax_) HP += value - hpMax_;
    hpMax_ = value;
    FlushHPVisible.Notify();
}

void HPData::BeenHeal(int healNum) {
    HP = std::min(HP + healNum, hpMax_);
    FlushHPVisible.Notify();
}

void HPData::BeenHurt(int atkNum) {
    // Hits on a dead record notify nobody.
    if (HP <= 0) return;
    HP = std::max(HP - atkNum, 0);
    FlushHPVisible.Notify();
    BeenAttacked.Notify();
}

}  // namespace game
