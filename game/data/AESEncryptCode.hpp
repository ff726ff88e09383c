#pragma once
// The AES key and IV, deployment settings held on the scene object "KeyCode". Never logged.
#include <string>

#include "engine/core/Component.hpp"

namespace game {

class AESEncryptCode : public engine::Component {
  public:
    std::string CryptKey;
    std::string CryptIV;
};

}  // namespace game
