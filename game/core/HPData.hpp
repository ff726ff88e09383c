#pragma once
// A small hit-point record with change notifications.
#include <functional>
#include <utility>
#include <vector>

namespace game {

class HPData {
  public:
    // An ordered list of callbacks; Add returns an id for Remove.
    class Notification {
      public:
        int Add(std::function<void()> callback);
        void Remove(int id);
        void Notify() const;

      private:
        std::vector<std::pair<int, std::function<void()>>> callbacks_;
        int nextId_ = 1;
    };

    void Reset(int vLeftHP, int vMaxHP);
    int HPMax() const { return hpMax_; }
    // Raising the maximum of a living record heals by the difference.
    void SetHPMax(int value);
    void BeenHeal(int healNum);
    void BeenHurt(int atkNum);
    bool IsDead() const { return HP <= 0; }
    bool IsFull() const { return HP >= hpMax_; }
    float Rate() const { return hpMax_ != 0 ? static_cast<float>(HP) / static_cast<float>(hpMax_) : 0.0f; }

    int HP = 3;
    Notification FlushHPVisible;  // after any change of the values
    Notification BeenAttacked;    // after damage

  private:
    int hpMax_ = 3;
};

}  // namespace game
