#pragma once
// A one-argument callback, either with a value stored at construction (kinds 1-3) or with the value
// supplied at call time (kinds 4-6).
#include <functional>
#include <string>

namespace game {

using ActionIntPar = std::function<void(int par)>;
using ActionStringPar = std::function<void(const std::string& par)>;
// The wrapper always passes 0 as `anyfloat`; only `par` carries the value.
using ActionFloatPar = std::function<void(float par, float anyfloat)>;

class ActionWithOnePar {
  public:
    ActionWithOnePar() = default;
    ActionWithOnePar(std::function<void(const std::string&)> vaction, std::string value);  // kind 1
    ActionWithOnePar(std::function<void(int)> vaction, int value);                         // kind 2
    ActionWithOnePar(std::function<void(float)> vaction, float value);                     // kind 3
    ActionWithOnePar(ActionFloatPar vaction, float ignored);                               // kind 4
    explicit ActionWithOnePar(ActionIntPar vaction);                                       // kind 5
    explicit ActionWithOnePar(ActionStringPar vaction);                                    // kind 6

    // Stored-value call of kinds 1 to 3.
    void Invoke() const;
    void InvokeI(int par) const;                 // kind 5
    void InvokeF(float par) const;               // kind 4
    void InvokeS(const std::string& par) const;  // kind 6

    std::string message;
    int parInt = 0;
    float parFloat = 0;
    std::function<void(const std::string&)> actionString;
    std::function<void(int)> actionInt;
    std::function<void(float)> actionFloat;
    ActionFloatPar actionF;
    ActionIntPar actionI;
    ActionStringPar actionS;
    int Type = 0;
};

}  // namespace game
