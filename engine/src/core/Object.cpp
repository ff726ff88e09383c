#include "engine/core/Object.hpp"

namespace engine {

namespace {
std::uint64_t g_nextId = 1;
}

Object::Object() : token_(std::make_shared<Object*>(this)), id_(g_nextId++) {}

Object::~Object() {
    *token_ = nullptr;
}

}  // namespace engine
