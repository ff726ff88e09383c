/*
 * Exposes the key and IV strings to reflection as fields of the component.
 */
#include "game/data/AESEncryptCode.hpp"

#include "engine/core/Reflection.hpp"

namespace game {

SHARDFALL_COMPONENT(AESEncryptCode) {
    type.Field("CryptKey", &AESEncryptCode::CryptKey).Field("CryptIV", &AESEncryptCode::CryptIV);
}

}  // namespace game
